#pragma once
// "Confirm changes in the tables of possible bond lengths": the proposed changes of the bond
// table, row by row, for the command that adapts the table to the drawn bonds.
#include "molecule/moldecl_u.h"

#include <QDialog>
#include <vector>

class QPushButton;
class TOriginGrid;

// Index of a change flag: first element, second element, bond type.
inline int BondChangeIndex(int e1, int e2, int typ) { return (e1 * kElementsCount + e2) * 5 + typ; }

class TConfirmBondLenChangesForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmBondLenChangesForm(QWidget* parent = nullptr);
    // changed holds kElementsCount * kElementsCount * 5 flags (BondChangeIndex). Modal; true on
    // "Apply" when there was at least one row.
    bool ConfirmBondDataChange(const TPossibleBondsDataList& olddata, const TPossibleBondsDataList& newdata,
                               const std::vector<bool>& changed);
    // Fills the grid (also for tests); returns the number of rows.
    int FillGrid(const TPossibleBondsDataList& olddata, const TPossibleBondsDataList& newdata,
                 const std::vector<bool>& changed);

    TOriginGrid* Grid;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
};

TConfirmBondLenChangesForm& ConfirmBondLenChangesForm();
