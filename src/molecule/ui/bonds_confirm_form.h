#pragma once
// "Confirm changes in the tables of possible bond lengths": the proposed changes of the bond
// table, row by row, for the command that adapts the table to the drawn bonds.
#include "molecule/bond_table_edit.h"

#include <QDialog>
#include <vector>

class QPushButton;
class TOriginGrid;

class TConfirmBondLenChangesForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmBondLenChangesForm(QWidget* parent = nullptr);
    // changed holds kElementsCount * kElementsCount * 5 flags (BondChangeIndex). Modal; true on
    // "Apply" when there was at least one row.
    bool ConfirmBondDataChange(const TPossibleBondsDataList& olddata, const TPossibleBondsDataList& newdata,
                               const std::vector<bool>& changed);

    TOriginGrid* Grid;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;

private:
    // Fills the grid; returns the number of rows.
    int FillGrid(const TPossibleBondsDataList& olddata, const TPossibleBondsDataList& newdata,
                 const std::vector<bool>& changed);
};

TConfirmBondLenChangesForm& ConfirmBondLenChangesForm();
