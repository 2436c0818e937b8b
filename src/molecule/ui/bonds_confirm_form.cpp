/*
 * Shows proposed bond length changes as a table and returns whether the user accepts them.
 * ConfirmBondDataChange fills the grid, runs the window modally and empties the grid again; it
 * only answers the question and leaves both data lists unmodified, so applying the new one is up
 * to the caller.
 */
#include "molecule/ui/bonds_confirm_form.h"

#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "molecule/bond_table_edit.h"

#include <QGridLayout>
#include <QPushButton>

namespace bondsconfirm_detail {
TConfirmBondLenChangesForm* gConfirmForm = nullptr;
} // namespace bondsconfirm_detail

TConfirmBondLenChangesForm::TConfirmBondLenChangesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Confirm changes in the tables of possible bond lengths");
    Grid = new TOriginGrid(this);
    ApplyButton = new QPushButton("Apply", this);
    CancelButton = new QPushButton("Cancel", this);
    HelpButton = new QPushButton("Help", this);
    auto* l = new QGridLayout(this);
    l->addWidget(Grid, 0, 0, 1, 3);
    l->addWidget(ApplyButton, 1, 0);
    l->addWidget(CancelButton, 1, 1);
    l->addWidget(HelpButton, 1, 2);
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 360);
    AlignForm(this, 0, -0.5);
}

// BondRangeChanges supplies ready texts, five per row in the order of the headings. Grid row 0 is
// the heading, so three changes make four grid rows, while the result is 3.
int TConfirmBondLenChangesForm::FillGrid(const TPossibleBondsDataList& olddata, const TPossibleBondsDataList& newdata,
                                         const std::vector<bool>& changed) {
    const std::vector<std::array<std::string, 5>> rows = BondRangeChanges(olddata, newdata, changed);
    Grid->SetColCount(5);
    Grid->SetRowCount(int(rows.size()) + 1);
    // The heading row is fixed only when data rows follow it; with no changes it is the grid's
    // single row.
    Grid->SetFixedRows(rows.empty() ? 0 : 1);
    const char* head[] = {"Bond type", "Old min", "Old max", "New min", "New max"};
    for (int c = 0; c < 5; ++c) Grid->SetCells(c, 0, head[c]);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 5; ++c) Grid->SetCells(c, r + 1, rows[r][c]);
    return int(rows.size());
}

bool TConfirmBondLenChangesForm::ConfirmBondDataChange(const TPossibleBondsDataList& olddata,
                                                       const TPossibleBondsDataList& newdata,
                                                       const std::vector<bool>& changed) {
    const int count = FillGrid(olddata, newdata, changed);
    // "Apply" on an empty table counts as a refusal, so the caller never gets true with nothing to
    // change.
    const bool ok = exec() == QDialog::Accepted && count > 0;
    // Shrinks the grid to the heading row, so the window, which is kept for the next call, does
    // not hold old rows.
    Grid->SetRowCount(1);
    Grid->SetFixedRows(0);
    return ok;
}

TConfirmBondLenChangesForm& ConfirmBondLenChangesForm() {
    if (!bondsconfirm_detail::gConfirmForm) bondsconfirm_detail::gConfirmForm = new TConfirmBondLenChangesForm();
    return *bondsconfirm_detail::gConfirmForm;
}
