#pragma once
// "Console Editor": geometric parameters typed as text with their target values, applied all
// at once to the molecule the window works on.
#include "molecule/geometric_parameters.h"

#include <QDialog>
#include <string>
#include <vector>

class TMolecule;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class Tfrmzmateditor : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmzmateditor(QWidget* parent = nullptr);
    // Applies the text to the molecule; false (with the message shown) on a bad text.
    bool ApplyText();
    TMolecule* FMol = nullptr; // the molecule the text is applied to

    QPlainTextEdit* Memo;
    QCheckBox* RebondCheck;
    QPushButton* HelpButton;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
};

// Makes the window on first use; it works on mol from now on.
Tfrmzmateditor& ZmatEditorForm(TMolecule& mol);
