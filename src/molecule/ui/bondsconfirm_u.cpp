#include "molecule/ui/bondsconfirm_u.h"

#include "foundation/ui/FormPlacement_u.h"
#include "foundation/ui/OriginGrid_u.h"
#include "molecule/chemdata_u.h"

#include <QGridLayout>
#include <QPushButton>
#include <cmath>
#include <cstdio>

namespace bondsconfirm_detail {
TConfirmBondLenChangesForm* gConfirmForm = nullptr;

std::string Six(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// Max and min (the max of the present kind tried just before) of a type; false when absent.
bool TypeRange(const TPossibleBondData& d, int typ, double& mn, double& mx) {
    double prev = 0;
    for (int t : BondTypesOrder) {
        int k = -1;
        for (int i = 0; i < d.typescount; ++i)
            if (d.types[i].typ == t) k = i;
        if (k < 0) continue;
        const double m = std::sqrt(d.types[k].maxvalue2);
        if (t == typ) {
            mn = prev;
            mx = m;
            return true;
        }
        prev = m;
    }
    return false;
}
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

int TConfirmBondLenChangesForm::FillGrid(const TPossibleBondsDataList& olddata, const TPossibleBondsDataList& newdata,
                                         const std::vector<bool>& changed) {
    using namespace bondsconfirm_detail;
    std::vector<std::vector<std::string>> rows;
    const int n = std::min<int>(int(changed.size()), kElementsCount * kElementsCount * 5);
    for (int idx = 0; idx < n; ++idx) {
        if (!changed[idx]) continue;
        const int typ = idx % 5, e2 = (idx / 5) % kElementsCount, e1 = idx / 5 / kElementsCount;
        std::vector<std::string> row{AtomTypeName(e1) + "-" + AtomTypeName(e2) + " " + BondTypeName(typ), "", "", "", ""};
        double mn = 0, mx = 0;
        if (TypeRange(olddata.Bonds(e1, e2), typ, mn, mx)) {
            row[1] = Six(mn);
            row[2] = Six(mx);
        } else {
            row[1] = row[2] = "-";
        }
        if (TypeRange(newdata.Bonds(e1, e2), typ, mn, mx)) {
            row[3] = Six(mn);
            row[4] = Six(mx);
        }
        rows.push_back(row);
    }
    Grid->SetColCount(5);
    Grid->SetRowCount(int(rows.size()) + 1);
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
    const bool ok = exec() == QDialog::Accepted && count > 0;
    Grid->SetRowCount(1);
    Grid->SetFixedRows(0);
    return ok;
}

TConfirmBondLenChangesForm& ConfirmBondLenChangesForm() {
    if (!bondsconfirm_detail::gConfirmForm) bondsconfirm_detail::gConfirmForm = new TConfirmBondLenChangesForm();
    return *bondsconfirm_detail::gConfirmForm;
}
