#pragma once
// The basis-set window: the available sets, the rows of elements or atoms with their sets,
// and the input text for GAMESS or Gaussian built from them.
#include <QDialog>

#include <memory>
#include <string>

#include "jobs/basis_input.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TSelBasisForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelBasisForm(QWidget* parent = nullptr);

    // Menu "GAMESS-US ($basis, $ecp only)" and "Gaussian (basis sets, ecp)" for mol.
    // The texts of the molecule with its charge and multiplicity.
    void ShowGamessData(TMolecule& mol, const TChargeMultRec& chargemult = {});
    void ShowGaussData(TMolecule& mol, const TChargeMultRec& chargemult = {});
    void ShowData(TMolecule& mol, TBasisesType kind, const TChargeMultRec& chargemult = {});

    TSelBasisModel Model;
    std::unique_ptr<TBasisSourceList> FBasises;

    QListWidget* SelBasisList;
    QListWidget* BasisesCheckList;
    QCheckBox* MultiSelectCheck;
    QListWidget* AtomTypesCheckList;
    QComboBox* SelIndividAtomsCombo;
    QPlainTextEdit* OutMemo;
    QPushButton* AddBuiltButton;
    QPushButton* AddGaussButton;
    QPushButton* CustomizeButton;
    QPushButton* SaveBasisButton;
    QPushButton* CopyButton;
    QPushButton* SaveFileButton;

    void SelBasisListClick();
    void BasisesCheckListClick();
    void MultiSelectClick();
    void SelIndividAtomsChange();
    void CheckRows(int how); // 0 all, 1 none, 2 invert
    void AddBuiltIn(const std::string& line);
    void AddFunction(int primtype, const std::vector<std::string>& lines);
    void Customize();
    void SaveToFile(const std::string& path) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowBasisesList();
    void UpdateCheckList();
    void ApplyChoice();
    void RefreshAtomsList();
    void RefreshOutMemo();
    bool FFilling = false;
    TMolecule* FMol = nullptr; // the molecule the window was opened for
};
TSelBasisForm& SelBasisForm();

// Opens the window for mol.
void ShowBasisInputWindow(TMolecule& mol, TBasisesType kind, const TChargeMultRec& chargemult);
