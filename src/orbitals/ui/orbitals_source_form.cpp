/*
 * Lists the raw contents of an orbital list in three read-only tables: basis functions,
 * coefficients and centres. ShowOrbitals borrows the list, fills the tables for the first set and
 * blocks in exec, during which the combo box calls FillSet for other sets. When the dialog closes,
 * the tables are emptied and the pointer is dropped, so the list has to live only as long as the
 * call. The first two tables share their row numbering and their first five columns, one row per
 * AO.
 */
#include "orbitals/ui/orbitals_source_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "foundation/number_format.h"
#include "orbitals/ao_components.h"
#include "orbitals/orbital_list.h"

namespace orbitalssourceform {
// The buffer holds 63 characters; snprintf cuts a longer number instead of writing past the end.
QString F(const char* fmt, double v) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}
// The table takes ownership of the new item and deletes the one it replaces. Row and column counts
// must be set first, as the cell has to exist.
void Set(QTableWidget* t, int r, int c, const QString& s) { t->setItem(r, c, new QTableWidgetItem(s)); }
} // namespace orbitalssourceform

TOrbitalsSourceForm::TOrbitalsSourceForm(QWidget* parent) : QDialog(parent) {
    setObjectName("OrbitalsSourceForm");
    setWindowTitle("Molecular orbitals source");
    resize(760, 520);
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    top->addLayout(head);
    SourceLabel = new QLabel(this);
    head->addWidget(SourceLabel, 1);
    ComboBox1 = new QComboBox(this);
    head->addWidget(ComboBox1);
    auto* basis = new QPushButton("Basis set", this);
    auto* vectors = new QPushButton("Vectors", this);
    head->addWidget(basis);
    head->addWidget(vectors);
    Pages = new QStackedWidget(this);
    OrbsGrid = new QTableWidget(this);
    auto* vpage = new QWidget(this);
    auto* vl = new QVBoxLayout(vpage);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(new QLabel("Eigenvectors:", vpage));
    VectorsGrid = new QTableWidget(vpage);
    vl->addWidget(VectorsGrid, 1);
    Pages->addWidget(OrbsGrid);
    Pages->addWidget(vpage);
    // The pages are numbered in the order they were added: 0 is the basis table, 1 the vectors,
    // which are shown first. The two buttons rely on these numbers.
    Pages->setCurrentIndex(1);
    top->addWidget(Pages, 3);
    top->addWidget(new QLabel("Center coordinates:", this));
    CentCoordsGrid = new QTableWidget(this);
    top->addWidget(CentCoordsGrid, 1);
    auto* close = new QPushButton("Close", this);
    auto* cl = new QHBoxLayout;
    cl->addStretch(1);
    cl->addWidget(close);
    cl->addStretch(1);
    top->addLayout(cl);
    for (QTableWidget* t : {OrbsGrid, VectorsGrid, CentCoordsGrid}) t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(basis, &QPushButton::clicked, this, [this] { Pages->setCurrentIndex(0); });
    connect(vectors, &QPushButton::clicked, this, [this] { Pages->setCurrentIndex(1); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // activated fires only for a choice by the user, not when ShowOrbitals refills the box, so
    // ShowOrbitals has to call FillSet itself.
    connect(ComboBox1, &QComboBox::activated, this, [this](int i) { FillSet(i); });
}

void TOrbitalsSourceForm::FillSet(int set) {
    using orbitalssourceform::F;
    using orbitalssourceform::Set;
    // Without a list or with a set number out of range the tables stay as they are; this also
    // covers an empty list, for which ShowOrbitals still asks for set 0.
    if (!FOrbitals || set < 0 || set >= FOrbitals->FCount) return;
    const TOrbitalsMatrix& m = *FOrbitals->GetMatrix(set);
    const TBasisData* b = FOrbitals->FBasisData;
    // Gives null when there is no basis data or the AO's function index lies outside it. Such a
    // row keeps its number, centre, name and type but shows no shell number and no primitives.
    auto shell = [&](int ao) -> const TBasisShell* {
        const int f = m.AO(ao).basisfunc;
        return b && f >= 0 && f < b->FuncsCount() ? &b->Func(f) : nullptr;
    };
    // The widest shell of the set decides the number of columns: with at most 3 primitives the
    // basis table has 5 + 3 * 3 = 14, and shorter shells leave the rest of their row blank.
    int p = 0;
    for (int ao = 0; ao < m.FYCount; ++ao)
        if (const TBasisShell* s = shell(ao)) p = std::max(p, s->primscount);
    QStringList lead{"N", "Shell num.", "Center", "Name in file", "Type"};
    QStringList bh = lead;
    for (int k = 1; k <= p; ++k) bh << QString("Exp%1").arg(k) << QString("Coef%1").arg(k) << QString("Norm. coef%1").arg(k);
    // clear() also removes the header texts but keeps the table's size, so labels and counts are
    // set again for each set.
    OrbsGrid->clear();
    OrbsGrid->setColumnCount(static_cast<int>(bh.size()));
    OrbsGrid->setHorizontalHeaderLabels(bh);
    OrbsGrid->setRowCount(m.FYCount);
    QStringList vh = lead;
    for (int j = 0; j < m.FXCount; ++j) vh << QString("Orbital %1").arg(m.MO(j).orbnum + 1);
    VectorsGrid->clear();
    VectorsGrid->setColumnCount(static_cast<int>(vh.size()));
    VectorsGrid->setHorizontalHeaderLabels(vh);
    VectorsGrid->setRowCount(m.FYCount);
    for (int ao = 0; ao < m.FYCount; ++ao) {
        const TAtomOrbitalRec& a = m.AO(ao);
        const TBasisShell* s = shell(ao);
        const QString cells[5] = {QString::number(ao + 1), s ? QString::number(s->OrigShellNum + 1) : QString(),
                                  QString::number(a.atomnum + 1), QString::fromStdString(a.orbname),
                                  QString::fromStdString(OrbTypeName(a.orbtype))};
        for (int c = 0; c < 5; ++c) {
            Set(OrbsGrid, ao, c, cells[c]);
            Set(VectorsGrid, ao, c, cells[c]);
        }
        // Primitive k fills three columns from 5 + 3 * k, so the second one (k = 1) goes to
        // columns 8, 9 and 10. The loop is bounded by both the stated count and the actual length
        // of prims.
        for (int k = 0; s && k < s->primscount && k < static_cast<int>(s->prims.size()); ++k) {
            Set(OrbsGrid, ao, 5 + 3 * k, QString::fromStdString(FloatToStr(s->prims[size_t(k)].exponent)));
            Set(OrbsGrid, ao, 6 + 3 * k, F("%.10f", s->prims[size_t(k)].coef));
            Set(OrbsGrid, ao, 7 + 3 * k, F("%.10f", s->prims[size_t(k)].origcoef));
        }
        // Each orbital is a column and each AO a row; the first orbital follows the five lead
        // columns.
        for (int j = 0; j < m.FXCount; ++j) Set(VectorsGrid, ao, 5 + j, F("%.8f", m.Coef(ao, j)));
    }
    CentCoordsGrid->clear();
    CentCoordsGrid->setColumnCount(4);
    CentCoordsGrid->setHorizontalHeaderLabels({"N", "X", "Y", "Z"});
    // The centres belong to the whole list, so this table comes out the same for every set.
    CentCoordsGrid->setRowCount(FOrbitals->FCenters.Count());
    for (int i = 0; i < FOrbitals->FCenters.Count(); ++i) {
        const TVect& c = FOrbitals->FCenters[i];
        Set(CentCoordsGrid, i, 0, QString::number(i + 1));
        Set(CentCoordsGrid, i, 1, F("%.6f", c.x));
        Set(CentCoordsGrid, i, 2, F("%.6f", c.y));
        Set(CentCoordsGrid, i, 3, F("%.6f", c.z));
    }
}

void TOrbitalsSourceForm::ShowOrbitals(const TOrbitalsMatrixList& orbitals) {
    FOrbitals = &orbitals;
    ComboBox1->clear();
    for (int i = 0; i < orbitals.FCount; ++i) ComboBox1->addItem(QString::fromStdString(orbitals.GetMatrix(i)->FSecName));
    SourceLabel->setText(QString::fromStdString(orbitals.FName));
    ComboBox1->setCurrentIndex(0);
    FillSet(0);
    exec();
    // The form lives on between calls, so the items are released here and a later call with an
    // empty list starts from blank tables.
    for (QTableWidget* t : {OrbsGrid, VectorsGrid, CentCoordsGrid}) {
        t->clear();
        t->setRowCount(0);
    }
    FOrbitals = nullptr;
}

TOrbitalsSourceForm& OrbitalsSourceForm() {
    static TOrbitalsSourceForm* form = new TOrbitalsSourceForm();
    return *form;
}
