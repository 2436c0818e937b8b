#pragma once
// "Bonds table": the length ranges in which each bond type is recognised for the element pairs
// of the current molecule, and the bond-detection options; changes act on the molecule at once.
#include "molecule/bond_table.h"

#include <QDialog>
#include <array>
#include <utility>
#include <vector>

class TMolecule;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// "Possible bond types": which of Single, Aromatic, Double, Triple, H-bond a pair may form.
class TCheckListDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TCheckListDialogForm(QWidget* parent = nullptr);
    // False for a list without exactly 5 flags; modal; "Ok" writes the ticks back.
    bool ProceedPossibleBondsList(std::vector<bool>& bondslist);
    std::array<QCheckBox*, 5> Checks{};
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
TCheckListDialogForm& CheckListDialogForm();

struct TBondsTableRow {
    bool shown = false;
    QLabel* pair = nullptr;
    std::array<bool, 5> present{};
    std::array<QLineEdit*, 5> minedit{};
    std::array<QLabel*, 5> dash{};
    std::array<QLineEdit*, 5> maxedit{};
    std::array<int, 5> mintype{};
    QPushButton* choose = nullptr;
    QPushButton* plus = nullptr;
    QPushButton* minus = nullptr;
};

class TBondsTableForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int FAllComponentsCount = 40;
    explicit TBondsTableForm(QWidget* parent = nullptr);

    // Shows the pairs of mol's elements; rebonding works on mol until the next Proceed.
    void Proceed(TMolecule& mol);
    void UpdateComponents();
    void UpdateBondsData();
    void UpdateStandBondLengthsByOldData();
    void Rebond();
    void ChangedByControl(); // update, then rebond when automatic
    void AddToRow(int row, double delta);
    void ChooseForRow(int row);
    void SavePreferences();
    void RestoreOld();

    std::array<TBondsTableRow, FAllComponentsCount> FComponents;
    TPossibleBondsDataList FOldPossibleBondsData;
    bool FOldBondsDataAlreadySaved = false;
    int FEditingBondsCount = 0;
    std::vector<std::pair<int, int>> FEditingBonds;

    QCheckBox* CalculateBondsCheck;
    QCheckBox* AngleCutoffCheck;
    QLineEdit* AngleCutoffEdit;
    QComboBox* BondTypeCombo;
    QComboBox* HBondsCombo;
    QCheckBox* HBondAngleCutoffCheck;
    QLineEdit* HBondAngleEdit;
    QCheckBox* NoHBondsOnCCheck;
    QCheckBox* NoIntramHBondsCheck;
    QCheckBox* AutoRebondCheck;
    QPushButton* SaveButton;
    QPushButton* RestoreButton;
    QPushButton* CloseButton;
    QPushButton* CountBondsButton;
    QPushButton* HelpButton;

private:
    void FillRow(int row);
    void RefreshMinFields(int row);
    TMolecule* FMol = nullptr;
    bool FFilling = false;
};

TBondsTableForm& BondsTableForm();
