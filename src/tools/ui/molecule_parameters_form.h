#pragma once
// "Molecular properties": a molecule's bond lengths, angles, modes
// and average lengths per element pair as a two-column table.
#include <QDialog>

#include "tools/molecule_parameters.h"

class QComboBox;
class QLineEdit;
class TOriginGrid;
class TJobData;
class TMolecule;
class TResultData;

class TMolPropsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMolPropsForm(QWidget* parent = nullptr);
    // Shows the table of mol, which the window then follows; each update lists the modes of the
    // job of results that MolPropsFreqJob picks (the one selected in the results tree).
    void ShowCurParams(const TMolecule& mol, const TResultData* results = nullptr);
    void UpdateComponents();

    TOriginGrid* OriginGrid1 = nullptr;
    QComboBox* AllOrSelCombo = nullptr;
    QLineEdit* NumDistEdit = nullptr;
    QLineEdit* NumAngEdit = nullptr;
    QLineEdit* NumFreqEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    const TMolecule* FMol = nullptr;
    const TResultData* FResults = nullptr;
};

TMolPropsForm& MolPropsForm();
