#pragma once
// "Custom isotopes selection": edits the masses of a job's Hessian, one isotope
// per element, one per atom, or explicit masses. Works on copies; the job's
// Hessian changes only on "Ok".
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "molecule/mol_data.h"
#include "results/hessian.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

class TCustomIsotopesSelectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustomIsotopesSelectionForm(QWidget* parent = nullptr);

    std::unique_ptr<TMolData> FMoldata;
    std::unique_ptr<THessian> FHessian;   // the working copy
    THessian* FOuterHessian = nullptr;    // the job's, not owned
    TAtomsMassesBaseType FMode = ambTypeIsotopes;
    std::vector<bool> FLastItemsChecked;
    bool FRes = false;

    // Modal; true when confirmed with "Ok" (the job's Hessian has the new masses).
    bool DoEditCurrIsotopes(const TMolData& moldata, THessian& hessian);

    void SetMode(TAtomsMassesBaseType newmode);
    void UpdateComponents();
    void PrepareCheckList();
    void SaveLastItems();
    void DoUpdateClickedCheckList();
    // Raises on an explicit mass that is no number.
    void UpdateCurrCalcIsotopes();
    // What the list click, "Check all", "Set only basic isotopes", "Check source
    // data on atomic masses" and "Set" do.
    void CheckListBox1Click();
    void CheckAllClick();
    void SetOnlyBasicIsotopesClick();
    void CheckSourceDataClick();
    void SetExplicitMassesClick();
    std::string GetAtomStr(bool byatomtype, int atomnum) const;

    QToolButton* IsAtomTypesModeButton;
    QToolButton* IsIndAtomsModeButton;
    QToolButton* ExplicMassesModeButton;
    QListWidget* CheckListBox1;
    QWidget* CheckOptionsPanel;
    QPushButton* CheckAllButton;
    QPushButton* SpeedButton1;  // Set only basic isotopes
    QWidget* ExplValsPanel;
    QPlainTextEdit* ExplValsMemo;
    QPushButton* Button4;       // Set
    QPlainTextEdit* Memo1;
    QPushButton* Button2;       // Ok
    QPushButton* Button1;       // Cancel
    QPushButton* Button3;       // Check source data on atomic masses

private:
    bool fupdating = false;
    TAtomsIsotopesData& Iso() { return FHessian->FAtomsIsotopesData; }
    const TAtomsIsotopesData& Iso() const { return FHessian->FAtomsIsotopesData; }
};

TCustomIsotopesSelectionForm& CustomIsotopesSelectionForm();
