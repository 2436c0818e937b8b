#pragma once
// "Molecular properties": a molecule's bond lengths, angles, modes
// and average lengths per element pair as a two-column table.
#include <QDialog>
#include <functional>

#include "tools/molecule_parameters.h"

class QComboBox;
class QLineEdit;
class TOriginGrid;
class TJobData;
class TMolecule;

class TMolPropsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMolPropsForm(QWidget* parent = nullptr);
    // Shows the table of mol, which the window then follows.
    void ShowCurParams(const TMolecule& mol);
    void UpdateComponents();
    // The job whose modes are listed, asked at each update.
    std::function<const TJobData*()> FreqJob;

    TOriginGrid* OriginGrid1 = nullptr;
    QComboBox* AllOrSelCombo = nullptr;
    QLineEdit* NumDistEdit = nullptr;
    QLineEdit* NumAngEdit = nullptr;
    QLineEdit* NumFreqEdit = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    const TMolecule* FMol = nullptr;
};

TMolPropsForm& MolPropsForm();
