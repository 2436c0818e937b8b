#pragma once
// "Multiple input files changer" (Gaussian .gjf) and "Modify multiple Orca files" (.inp): rewrite
// a list of inputs from a template, put geometries of their outputs into them, or delete outputs.
#include "jobs/input_changer.h"
#include "jobs/ui/batch_list_form.h"

class QCheckBox;
class QComboBox;

class TInpChangerForm : public TBatchListForm {
    Q_OBJECT
public:
    TInpChangerForm(TInputKind kind, const QString& caption, QWidget* parent = nullptr);
    void WatchCompsEnabled();
    // The template from the first listed file.
    void UpdateFromFirstFile();
    // Asks, runs the action on every listed file and shows the summary.
    void PerformAction();

    QPlainTextEdit* RouteSecMemo;
    QLabel* RouteSecLabel;
    QComboBox* ActionCombo;
    QLabel* OutExtLabel;
    QComboBox* outextcombo;
    QCheckBox* DelOutFilesCheck;
    QPushButton* UpdateButton;

protected:
    TInputKind FKind;
};

class TGjfChangerForm : public TInpChangerForm {
    Q_OBJECT
public:
    explicit TGjfChangerForm(QWidget* parent = nullptr);
    void AddFilesFromBcfFile();
};

class TOrcaInpChangerForm : public TInpChangerForm {
    Q_OBJECT
public:
    explicit TOrcaInpChangerForm(QWidget* parent = nullptr);
};

TGjfChangerForm& GjfChangerForm();
TOrcaInpChangerForm& OrcaInpChangerForm();
