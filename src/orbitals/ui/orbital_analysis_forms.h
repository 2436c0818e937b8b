#pragma once
// "Interpretation of molecular orbitals" and "Orbitals involving selected
// atoms": text windows on an orbital list.
#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class TOrbitalsMatrixList;
class TMolecule;

class TOrbsAnalysisForm : public QDialog {
    Q_OBJECT
public:
    explicit TOrbsAnalysisForm(QWidget* parent = nullptr);
    void PerformAnalysis(const TOrbitalsMatrixList& orbitals, const std::vector<int>& orbnums);
    QPlainTextEdit* Memo1 = nullptr;

private:
    const TOrbitalsMatrixList* FOrbitals = nullptr;
};

class TCheckMosForSelForm : public QDialog {
    Q_OBJECT
public:
    explicit TCheckMosForSelForm(QWidget* parent = nullptr);
    ~TCheckMosForSelForm() override;
    // A copy of the list and the selection of mol.
    void DoCheckMOs(const TMolecule& mol, const TOrbitalsMatrixList& orbs);
    void UpdateList();

    QListWidget* EnumOccList = nullptr;
    QListWidget* EnumAlphaList = nullptr;
    QCheckBox* ShowFullUnsListCheck = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

private:
    std::unique_ptr<TOrbitalsMatrixList> FOrbs;
    std::vector<int> FSelAtoms;
};

TOrbsAnalysisForm& OrbsAnalysisForm();
TCheckMosForSelForm& CheckMosForSelForm();
