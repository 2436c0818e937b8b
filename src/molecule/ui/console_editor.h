#pragma once
// "Console Editor": geometric parameters typed as text with their target values, applied all
// at once to the current molecule.
#include "molecule/geometric_parameters.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class Tfrmzmateditor : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmzmateditor(QWidget* parent = nullptr);
    // Applies the text to the current molecule; false (with the message shown) on a bad text.
    bool ApplyText();

    QPlainTextEdit* Memo;
    QCheckBox* RebondCheck;
    QPushButton* HelpButton;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
};

Tfrmzmateditor& ZmatEditorForm();
