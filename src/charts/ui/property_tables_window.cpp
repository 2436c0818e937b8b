/*
 * Builds two top-level table windows in code and fills them through helpers that write straight
 * into the grids. The coupling window first copies the elements and couplings out of the step it
 * is given, so ShowVals can refill both grids from those copies whenever the checkbox is clicked.
 * The extracted-table window keeps no data outside its widgets: the grid holds the values, and
 * ShowGraph reads two of its columns back for the spectrum window. Each window is reached through
 * an accessor that creates it on the first call.
 */
#include "charts/ui/property_tables_window.h"

#include "charts/property_tables.h"
#include "charts/ui/spectrum_window.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/step_geometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace propertytables_detail {
QPushButton* Btn(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
// A read-only grid with one header row. The caller decides whether column 0 is a header too: 1 for
// a table with row names, 0 for a plain list.
TOriginGrid* Grid(QWidget* parent, int fixedcols) {
    auto* g = new TOriginGrid(parent);
    g->SetEditing(false);
    g->SetDefaultColWidth(80);
    g->SetFixedRows(1);
    g->SetFixedCols(fixedcols);
    return g;
}
} // namespace propertytables_detail

// The raw widget pointers are owned by their Qt parents and go with the window, so nothing here is
// deleted by hand.
TSpinSpinConstShowForm::TSpinSpinConstShowForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    using propertytables_detail::Btn;
    setWindowTitle("NMR spin-spin coupling constants");
    resize(734, 384);
    auto* main = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    main->addWidget(PageControl1, 1);
    auto* big = new QWidget(PageControl1);
    auto* bl = new QVBoxLayout(big);
    OriginGrid1 = propertytables_detail::Grid(big, 1);
    bl->addWidget(OriginGrid1, 1);
    auto* bb = new QHBoxLayout;
    DuplDiagCheck = new QCheckBox("Duplicate the values below the diagonal", big);
    CopyBigButton = Btn("Copy", big);
    bb->addWidget(DuplDiagCheck);
    bb->addStretch(1);
    bb->addWidget(CopyBigButton);
    bl->addLayout(bb);
    PageControl1->addTab(big, "Big table");
    auto* narrow = new QWidget(PageControl1);
    auto* nl = new QVBoxLayout(narrow);
    OriginGrid2 = propertytables_detail::Grid(narrow, 0);
    OriginGrid2->SetColCount(3);
    // One header row and one blank row, so the grid has a body before the first fill.
    OriginGrid2->SetRowCount(2);
    OriginGrid2->SetCells(0, 0, "Atom 1");
    OriginGrid2->SetCells(1, 0, "Atom 2");
    OriginGrid2->SetCells(2, 0, "Isotropic");
    nl->addWidget(OriginGrid2, 1);
    CopyNarrowButton = Btn("Copy", narrow);
    nl->addWidget(CopyNarrowButton, 0, Qt::AlignRight);
    PageControl1->addTab(narrow, "Narrow table");
    CloseButton = Btn("Close", this);
    main->addWidget(CloseButton, 0, Qt::AlignRight);
    // The clicked signal comes from the user only, not from setChecked, so setting the box in code
    // would need its own ShowVals call.
    connect(DuplDiagCheck, &QCheckBox::clicked, this, &TSpinSpinConstShowForm::ShowVals);
    connect(CopyBigButton, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllToClipboard(); });
    connect(CopyNarrowButton, &QPushButton::clicked, this, [this] { OriginGrid2->CopyAllToClipboard(); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    AlignForm(this);
}

// Defined here because destroying FCouplings needs the complete TConnectionData, which the header
// itself only names.
TSpinSpinConstShowForm::~TSpinSpinConstShowForm() = default;

// Ties the window to the results of this step, then replaces both copies before filling. A step
// without a job or without couplings gives empty lists, and the window is still shown.
void TSpinSpinConstShowForm::ShowSSConsts(const TStepGeometry& geometry) {
    FResults.JoinOf(geometry);
    FElements.clear();
    // Atom i lands at FElements[i], so the order of the job's atom list is kept.
    if (const TJobData* job = geometry.FParentJob)
        for (int i = 0; i < job->fatoms.Count(); ++i) FElements.push_back(job->fatoms[i]);
    FCouplings = geometry.FSpinSpinCoupConstants ? *geometry.FSpinSpinCoupConstants : std::vector<TConnectionData>();
    ShowVals();
    show();
    raise();
}

void TSpinSpinConstShowForm::ShowVals() {
    FillSpinSpinTables(FElements, FCouplings, DuplDiagCheck->isChecked(), *OriginGrid1, *OriginGrid2);
}

void TSpinSpinConstShowForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The big table was added first and so has tab index 0; with the other tab in front, the pair
    // list is copied.
    if (e->matches(QKeySequence::Copy)) {
        (PageControl1->currentIndex() == 0 ? OriginGrid1 : OriginGrid2)->CopyAllToClipboard();
        return;
    }
    QWidget::keyPressEvent(e);
}

TSpinSpinConstShowForm& SpinSpinConstShowForm() {
    // Held by a pointer that is never deleted, so no widget is destroyed after QApplication has
    // gone at exit. The first call must come after QApplication exists.
    static auto* f = new TSpinSpinConstShowForm();
    return *f;
}

TExtractTableShowForm::TExtractTableShowForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    using propertytables_detail::Btn;
    setWindowTitle("Table extracted from opened file");
    // Paints the window background in the colour used behind item views, so the margins match the
    // table.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    auto* main = new QVBoxLayout(this);
    OriginGrid1 = propertytables_detail::Grid(this, 1);
    OriginGrid1->SetDefaultColWidth(130);
    main->addWidget(OriginGrid1, 1);
    auto* bar = new QHBoxLayout;
    CopyTableButton = Btn("Copy table", this);
    XColCombo = new QComboBox(this);
    YColCombo = new QComboBox(this);
    ShowGraphButton = Btn("Show graph", this);
    CloseButton = Btn("Close", this);
    bar->addWidget(CopyTableButton);
    bar->addWidget(new QLabel("X:", this));
    bar->addWidget(XColCombo);
    bar->addWidget(new QLabel("Y:", this));
    bar->addWidget(YColCombo);
    bar->addWidget(ShowGraphButton);
    bar->addStretch(1);
    bar->addWidget(CloseButton);
    main->addLayout(bar);
    connect(CopyTableButton, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllToClipboard(); });
    connect(ShowGraphButton, &QPushButton::clicked, this, &TExtractTableShowForm::ShowGraph);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // 80 % of the free screen area: 1920 x 1040 gives 1536 x 832. Without a primary screen Qt's
    // own size stays.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        resize(qRound(s->availableGeometry().width() * 0.8), qRound(s->availableGeometry().height() * 0.8));
    AlignForm(this);
}

// The grid is filled first, since that step can throw; a failure returns before the column lists
// are touched and before the window is brought up.
void TExtractTableShowForm::DoShowExtractedTable(const std::vector<std::vector<std::string>>& extrtable) {
    if (extrtable.empty()) return;
    std::vector<std::string> names;
    try {
        names = FillExtractedTable(extrtable, *OriginGrid1);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    for (QComboBox* c : {XColCombo, YColCombo}) {
        c->clear();
        for (const std::string& n : names) c->addItem(QString::fromStdString(n));
    }
    XColCombo->setCurrentIndex(0);
    // Y starts at the second name. With a single name it has no selection (-1), which ShowGraph
    // passes on as column 0.
    YColCombo->setCurrentIndex(names.size() > 1 ? 1 : -1);
    show();
    raise();
}

bool TExtractTableShowForm::ShowGraph() {
    std::vector<double> x, y;
    try {
        // Grid column 0 is fixed and not offered in the lists, hence the shift by one: list index
        // 0 reads grid column 1.
        ExtractedColumns(*OriginGrid1, XColCombo->currentIndex() + 1, YColCombo->currentIndex() + 1, x, y);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    SpectrumForm().ViewSpectrum(x, y, "X", "Y", "Extracted columns", false);
    return true;
}

void TExtractTableShowForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        OriginGrid1->CopyAllToClipboard();
        return;
    }
    QWidget::keyPressEvent(e);
}

TExtractTableShowForm& ExtractTableShowForm() {
    static auto* f = new TExtractTableShowForm();
    return *f;
}
