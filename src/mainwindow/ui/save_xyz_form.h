#pragma once
// "Save structure options": the current molecule as a simple XYZ file (element
// numbers or symbols, with captions and bonds if wished) or as an XMOL file.
#include <QDialog>

class TMolecule;
class TResultData;
class QCheckBox;
class QListWidget;
class QPushButton;

class TSaveXYZForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaveXYZForm(QWidget* parent = nullptr);
    // Shows the window; "Save" writes mol and closes it (the save dialog starts in the folder of
    // the results' file).
    void SaveCurMol(TMolecule& mol, const TResultData& results);
    void UpdateEnabled();
    // The "Save" button: asks the name and writes; false (the window stays open) when cancelled.
    bool SaveClick(TMolecule& mol, const TResultData& results);

    QListWidget* TypeList = nullptr;
    QCheckBox* CaptionsCheck = nullptr;
    QCheckBox* BondsCheck = nullptr;
    QPushButton* SaveButton = nullptr;

private:
    // The molecule and results of the SaveCurMol running.
    TMolecule* FMol = nullptr;
    const TResultData* FResults = nullptr;
};

TSaveXYZForm& SaveXYZForm();
