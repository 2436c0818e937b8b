/*
 * Lets the user choose how atoms weigh in the superposition of two structures and shows the
 * resulting deviations. The weights in use live in the comparer, not in the window: they are
 * written from the check list or from an editable table, and Display compares with whatever is
 * stored there. Changing the mode or a tick affects only the window until Recalculate is pressed.
 * The window keeps a plain pointer to the comparer it was last opened on, so that object must stay
 * alive while the window can be used.
 */
#include "tools/ui/structures_comparer_window.h"

#include "charts/ui/chart_dialogs.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/web_pages.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"
#include "platform/notifier.h"

namespace compstructform_detail {
// The weights (one per atom, named like "C12") in the shared data table of the chart windows.
// False when cancelled or when a cell is no number.
bool EditWeightsInTable(const std::vector<std::string>& atoms, std::vector<double>& weights) {
    TExportDataForm& f = ExportDataForm();
    TOriginGrid& g = *f.OriginGrid1;
    // Row 0 is the heading, so atom i sits in row i + 1 and 3 atoms take 4 rows. Cells are
    // addressed column first. The weights vector must have an entry for each atom.
    g.SetColCount(2);
    g.SetRowCount(int(atoms.size()) + 1);
    g.SetFixedRows(1);
    g.SetCells(0, 0, "Atom");
    g.SetCells(1, 0, "Weight");
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        g.SetCells(0, int(i) + 1, atoms[i]);
        g.SetCells(1, int(i) + 1, FloatToStr(weights[i]));
    }
    if (!f.ShowEditing(1, true, true, true, true, false)) return false;
    // Starts from the old weights, so an atom whose row is missing from the result table keeps its
    // value. The caller's vector is replaced only after the whole loop has converted, so one bad
    // cell changes nothing.
    std::vector<double> w = weights;
    try {
        for (std::size_t i = 0; i < atoms.size() && int(i) + 1 < f.FResultTable.RowCount(); ++i)
            w[i] = StrToFloat(f.FResultTable.Cells(1, int(i) + 1));
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    weights = w;
    return true;
}
} // namespace compstructform_detail

TShowCompStructForm::TShowCompStructForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ShowCompStructForm");
    setWindowTitle("Structures Comparer");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* lay = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Minimize RMSD for:", this));
    FCalcType = new QComboBox(this);
    FCalcType->setObjectName("CalcTypeCombo");
    // The order must match TCompCalcType, because Mode() casts the index. The change signal is
    // connected further down, when FWeights exists, so filling the box does not call RebuildList.
    FCalcType->addItems({"All atoms", "Specify types", "Specify atoms"});
    left->addWidget(FCalcType);
    FWeights = new QListWidget(this);
    FWeights->setObjectName("WeigthsList");
    left->addWidget(FWeights);
    FCustom = new QPushButton("Use custom weights", this);
    FCustom->setCheckable(true);
    left->addWidget(FCustom);
    lay->addLayout(left);
    auto* right = new QVBoxLayout;
    FGrid = new QTableWidget(this);
    FGrid->setObjectName("RMSDGrid");
    FGrid->setColumnCount(2);
    FGrid->setHorizontalHeaderLabels({"Atom", "RMSD, A"});
    FGrid->verticalHeader()->hide();
    right->addWidget(FGrid);
    FRmsd = new QLineEdit(this);
    FRmsd->setObjectName("RMSDEdit");
    FRmsd->setReadOnly(true);
    right->addWidget(FRmsd);
    auto* buttons = new QHBoxLayout;
    FRecalc = new QPushButton("Recalculate", this);
    auto* close = new QPushButton("Close", this);
    auto* help = new QPushButton("Help", this);
    buttons->addWidget(FRecalc);
    buttons->addWidget(close);
    buttons->addWidget(help);
    right->addLayout(buttons);
    lay->addLayout(right);
    connect(FCalcType, &QComboBox::currentIndexChanged, this, [this] {
        RebuildList();
        FCustom->setChecked(false);
    });
    // Ticking an item gives up custom weights, so the next Recalculate reads the list again.
    // setChecked does not emit clicked, so the weights table is not opened by this.
    connect(FWeights, &QListWidget::itemChanged, this, [this] { FCustom->setChecked(false); });
    connect(FRecalc, &QPushButton::clicked, this, [this] {
        // While the button is down the weights from the table are kept; reading the list here
        // would overwrite them.
        if (!FCustom->isChecked()) WeightsFromList();
        Display();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage("https://quorvanta.org/structcomparerwindow.html"); });
    connect(FCustom, &QPushButton::clicked, this, [this](bool on) {
        // Releasing the button changes no weights; the list supplies them at the next Recalculate.
        if (!on || !FComparer) return;
        // The table therefore opens with the weights of the ticked items, not with those of an
        // earlier custom edit. They are in the comparer before the table is shown and stay there
        // if the user cancels.
        WeightsFromList();
        const TMolData& first = FComparer->FStructures[0];
        std::vector<std::string> names;
        // Names count from 1: a carbon at index 11 is listed as C12.
        for (int i = 0; i < first.FAtomsCount; ++i)
            names.push_back(AtomTypeName(first.FAtoms[i].AtomType) + std::to_string(i + 1));
        std::vector<double> w = FComparer->FWeights;
        if (!compstructform_detail::EditWeightsInTable(names, w)) {
            FCustom->setChecked(false);
            return;
        }
        // The grid is not refreshed here; the new weights show their effect on Recalculate.
        FComparer->FWeights = w;
    });
    resize(560, 420);
}

TCompCalcType TShowCompStructForm::Mode() const { return TCompCalcType(FCalcType->currentIndex()); }

void TShowCompStructForm::RebuildList() {
    // Without the blocker, setting the check states would emit itemChanged and so release the
    // custom weights button.
    QSignalBlocker block(FWeights);
    FWeights->clear();
    if (!FComparer || FComparer->FStructuresCount < 1) return;
    FEntries = CompListEntries(FComparer->FStructures[0], Mode());
    for (const TCompListEntry& e : FEntries) {
        auto* it = new QListWidgetItem(QString::fromStdString(e.Text), FWeights);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
}

void TShowCompStructForm::WeightsFromList() {
    if (!FComparer) return;
    // Row i of the list stands for FEntries[i], because RebuildList adds the rows in that order.
    for (int i = 0; i < FWeights->count() && i < int(FEntries.size()); ++i)
        FEntries[i].Checked = FWeights->item(i)->checkState() == Qt::Checked;
    FComparer->FWeights = CompWeightsFromList(FComparer->FStructures[0], Mode(), FEntries);
}

void TShowCompStructForm::Display() {
    std::vector<double> displ2;
    double rmsd = 0;
    // When the comparison fails, the previous grid and RMSD stay on screen.
    if (!FComparer || !FComparer->CompareStructures(displ2, rmsd)) return;
    std::vector<TCompGridRow> rows = CompGridRows(FComparer->FStructures[0], displ2, rmsd);
    FGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // The table owns the items it is given and deletes the ones they replace.
        FGrid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(rows[r].Name)));
        FGrid->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(rows[r].Value)));
    }
    FRmsd->setText(QString::fromStdString(CompRmsdText(rmsd)));
}

void TShowCompStructForm::CompareStructures(TComparer& comparer) {
    if (comparer.FStructuresCount != 2) return;
    FComparer = &comparer;
    // The order matters: the list is built from the first structure, the weights are read from
    // that list, and Display compares with them. Each opening thus starts with all rows ticked and
    // custom weights off, while the mode chosen earlier is kept.
    comparer.InitWeights();
    RebuildList();
    WeightsFromList();
    FCustom->setChecked(false);
    Display();
    show();
    raise();
}

TShowCompStructForm& ShowCompStructForm() {
    // Made on first use and not deleted here; opening it on another comparer takes over the same
    // window.
    static TShowCompStructForm* form = new TShowCompStructForm();
    return *form;
}
