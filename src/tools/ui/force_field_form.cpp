/*
 * Builds a dialog that lists seven bond kinds and four elements with their force field values,
 * with a scroll bar for each row. Two constant tables hold the row names and the lookup keys
 * (atomic numbers, and for bonds the bond type), so one index links a table entry, a grid row and
 * a bar. FillFrom looks each key up in the parameters it is given and writes what it finds to the
 * grid and the bar. MolMechForm hands out one shared dialog.
 */
#include "tools/ui/force_field_form.h"

#include "foundation/number_format.h"
#include "tools/mini_force_field.h"
#include "tools/ui/calculator_window_helpers.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <cmath>

namespace molmechform {

struct TBondRow {
    const char* name;
    int z1, z2;
    TBondType type;
};
// Entry r fills grid row r + 1, below the captions in row 0. The row count is also written out in
// the loops, the grid size and the BondBars array, so a new entry means changing all of them.
constexpr TBondRow BondRows[7] = {{"C-H", 6, 1, btSingle},    {"C-C", 6, 6, btSingle}, {"C-C ar.", 6, 6, btAromatic},
                                  {"C=C", 6, 6, btDouble},    {"C-N", 6, 7, btSingle}, {"C-O", 6, 8, btSingle},
                                  {"C=O", 6, 8, btDouble}};
constexpr struct {
    const char* name;
    int z;
} AtomRows[4] = {{"H", 1}, {"C", 6}, {"N", 7}, {"O", 8}};

} // namespace molmechform

TMolMechForm::TMolMechForm(QWidget* parent) : QDialog(parent) {
    using namespace molmechform;
    setObjectName("MolMechForm");
    setWindowTitle("Molecular mechanics");
    auto* lay = new QGridLayout(this);
    BondsGrid = new QTableWidget(8, 3, this);
    AtomsGrid = new QTableWidget(5, 2, this);
    for (QTableWidget* g : {BondsGrid, AtomsGrid}) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
    }
    const char* bh[] = {"Bond", "R", "FC"};
    for (int c = 0; c < 3; ++c) BondsGrid->setItem(0, c, new QTableWidgetItem(bh[c]));
    const char* ah[] = {"Atom", "Charge"};
    for (int c = 0; c < 2; ++c) AtomsGrid->setItem(0, c, new QTableWidgetItem(ah[c]));
    lay->addWidget(BondsGrid, 0, 0, 8, 1);
    for (int r = 0; r < 7; ++r) {
        BondsGrid->setItem(r + 1, 0, new QTableWidgetItem(BondRows[r].name));
        BondBars[r] = new QScrollBar(Qt::Horizontal, this);
        lay->addWidget(BondBars[r], r + 1, 1);
    }
    lay->addWidget(AtomsGrid, 8, 0, 5, 1);
    for (int r = 0; r < 4; ++r) {
        AtomsGrid->setItem(r + 1, 0, new QTableWidgetItem(AtomRows[r].name));
        AtomBars[r] = new QScrollBar(Qt::Horizontal, this);
        lay->addWidget(AtomBars[r], r + 9, 1);
    }
    ApplyButton = new QPushButton("Apply", this);
    lay->addWidget(ApplyButton, 13, 1);
    resize(460, 480);
}

void TMolMechForm::FillFrom(const TMMParams& params) {
    using namespace molmechform;
    for (int r = 0; r < 7; ++r) {
        const int p = params.FindBondParam(BondRows[r].z1, BondRows[r].z2, BondRows[r].type);
        // A negative index means there is no such parameter; the row then keeps what it showed
        // before.
        if (p < 0) continue;
        const TMMBondParam& b = params.BondsData[size_t(p)];
        BondsGrid->setItem(r + 1, 1, new QTableWidgetItem(QStr(FloatToStr(b.EqDist))));
        BondsGrid->setItem(r + 1, 2, new QTableWidgetItem(QStr(FloatToStr(b.ForceConst))));
        // Full scale is a length of 4. With Qt's default maximum of 99, a length of 1.09 gives 99
        // * 1.09 / 4 = 26.98, rounded to 27.
        BondBars[r]->setValue(static_cast<int>(std::lround(BondBars[r]->maximum() * b.EqDist / 4)));
    }
    for (int r = 0; r < 4; ++r) {
        const int p = params.FindAtomParam(AtomRows[r].z);
        if (p < 0) continue;
        const double q = params.AtomsData[size_t(p)].Charge;
        AtomsGrid->setItem(r + 1, 1, new QTableWidgetItem(QStr(FloatToStr(q))));
        // Full scale is a charge of 5, so 0.5 gives 99 * 0.5 / 5 = 9.9, rounded to 10.
        AtomBars[r]->setValue(static_cast<int>(std::lround(AtomBars[r]->maximum() * q / 5)));
    }
}

// Created on the first call, so the QApplication must exist by then; it is never deleted.
TMolMechForm& MolMechForm() {
    static auto* f = new TMolMechForm();
    return *f;
}
