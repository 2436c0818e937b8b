/*
 * Puts a chart, its value table and an energy recount panel in one stay-on-top window over a core
 * that holds the chart, the table text and the control states. A View method lets the core build
 * the graph, sets which results the window is tied to, and shows it only if the core reports
 * success. Panel callbacks store their values in the core and call a handler through Run, after
 * which MirrorControls refills the table and repaints the chart. Clicks on a point or a table row
 * end in ShowStepOfRow, which passes the step on to ShowStep.
 */
#include "charts/ui/scan_graph_form.h"

#include "charts/ui/chart_dialogs.h"
#include "charts/ui/chart_style_form.h"
#include "charts/chart_layout.h"
#include "charts/ui/chart_view.h"
#include "charts/ui/energy_recount_panel.h"
#include "foundation/simple_helpers.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/window_helpers.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "results/result_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace scangraphform_detail {
QPushButton* NewButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
} // namespace scangraphform_detail

TScanGraphForm::TScanGraphForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    using scangraphform_detail::NewButton;
    setWindowTitle("Scan results");
    resize(1000, 560);
    auto* main = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    Chart1 = new TChartView(Core.Chart1, left);
    lv->addWidget(Chart1, 1);
    auto* bar = new QHBoxLayout;
    SpeedButton1 = new QToolButton(left);
    SpeedButton1->setText("\xE2\x86\xBA");
    SpeedButton1->setToolTip("Axes back to automatic ranges");
    SpeedButton2 = NewButton("Set custom frame", left);
    StyleButton = NewButton("Style", left);
    Button1 = NewButton("Copy picture", left);
    Button2 = NewButton("Copy text", left);
    PosLabel = new QLabel(left);
    QFont bold = PosLabel->font();
    bold.setBold(true);
    PosLabel->setFont(bold);
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, StyleButton, Button1, Button2})
        bar->addWidget(w);
    bar->addWidget(PosLabel, 1);
    lv->addLayout(bar);
    splitter->addWidget(left);

    auto* right = new QWidget(splitter);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new TOriginGrid(right);
    StringGrid1->SetColCount(2);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetEditing(false);
    StringGrid1->SetDefaultColWidth(135);
    rv->addWidget(StringGrid1, 1);
    Recount = new TEnergyRecountPanel(Core.C.StandERecountTypeCombo.Items, right);
    rv->addWidget(Recount);
    Button3 = NewButton("Close", right);
    rv->addWidget(Button3);
    splitter->addWidget(right);
    // Only the chart side has a stretch factor, so widening the window widens the chart while the
    // table keeps its width.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({680, 290});
    main->addWidget(splitter, 1);

    Chart1->OnMouseMove = [this](int x, int y) { PosLabel->setText(QString::fromStdString(Core.MouseReadout(x, y))); };
    // A click on a point or a row of a step's graph shows that step.
    Chart1->OnMouseUp = [this](int x, int y, bool leftbutton) {
        if (!leftbutton) return;
        // A click goes from pixel to point, from point to source value and from there to a table
        // row. A negative point means that no point was hit.
        const int point = SeriesClicked(Core.Chart1, *Core.Series1, x, y);
        if (point < 0) return;
        const int source = Core.GetSourceValNumByPoint(point);
        // Row 0 is the header, so source value 4 is table row 5. A point without a source value
        // selects nothing and asks for row 0.
        if (source >= 0) StringGrid1->selectRow(source + 1);
        ShowStepOfRow(source + 1);
    };
    // The clicked signal covers the mouse, and activated adds the Enter key on the current row.
    connect(StringGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) { ShowStepOfRow(at.row()); });
    connect(StringGrid1, &QAbstractItemView::activated, this, [this](const QModelIndex& at) { ShowStepOfRow(at.row()); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        // The axes belong to the core's chart, and changing them does not repaint the view by
        // itself.
        Core.Chart1.ResetAxes();
        Chart1->update();
    });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        if (ChooseChartFrameForm().UpdateChartFrame(Core.Chart1)) Chart1->update();
    });
    // The style form receives a callback that repaints this chart when it is called.
    connect(StyleButton, &QPushButton::clicked, this,
            [this] { ChartStyleForm().EditOneLineChart(Core.Chart1, {}, 3, [this] { Chart1->update(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { CopyChartToClipboard(Core.Chart1, Chart1->width(), Chart1->height()); });
    connect(Button2, &QPushButton::clicked, this, &TScanGraphForm::CopyTextClick);
    connect(Recount->CopyButton, &QPushButton::clicked, this, &TScanGraphForm::CopyTextClick);
    connect(Button3, &QPushButton::clicked, this, &QWidget::close);
    // The new value must be in the core's controls before the handler runs, because the handler
    // takes no arguments.
    Recount->OnRecountClick = [this](bool checked) {
        Core.C.RecountECheck.Checked = checked;
        Run([this] { Core.RecountECheckClick(); });
    };
    Recount->OnUnitsChange = [this](int item) {
        Core.C.StandERecountTypeCombo.ItemIndex = item;
        Run([this] { Core.StandERecountTypeComboChange(); });
    };
    Recount->OnFactorsOk = [this](const std::string& mult, const std::string& substr) {
        Core.C.MultECoefEdit.Text = mult;
        Core.C.SubstrECoefEdit.Text = substr;
        Run([this] { Core.SetScaleCoefButtonClick(); });
    };
    // Shows the core's starting state; the panel and the grid must exist by now.
    MirrorControls();
    // 90 % of the screen, its shape kept, inside the screen.
    AlignResizeForm(this, 0.9, 600);
}

// An EQuorvantaError becomes a message, while other exceptions pass through. The widgets are
// mirrored in both cases, so after a failure they show the core's values and not the rejected
// input.
void TScanGraphForm::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
    MirrorControls();
}

void TScanGraphForm::MirrorControls() {
    FMirroring = true;
    const TScanGraphControls& c = Core.C;
    Recount->Mirror(c);
    const int rows = static_cast<int>(Core.Grid.size());
    StringGrid1->SetRowCount(std::max(2, rows));
    // Writes the header and at least one body row. Where the core has no cell the text is cleared,
    // so rows of a longer earlier table do not linger.
    for (int r = 0; r < std::max(2, rows); ++r)
        for (int col = 0; col < 2; ++col) {
            const std::string text = r < rows && col < static_cast<int>(Core.Grid[static_cast<size_t>(r)].size())
                                         ? Core.Grid[static_cast<size_t>(r)][static_cast<size_t>(col)]
                                         : std::string();
            StringGrid1->SetCells(col, r, text);
        }
    setWindowTitle(QString::fromStdString(Core.Caption));
    FMirroring = false;
    Chart1->update();
}

// The text comes from the core, not from the grid. Both copy buttons and Ctrl+C end here.
void TScanGraphForm::CopyTextClick() { qv::GetClipboard().SetText(Core.CopyText()); }

// A negative step means the row stands for no step, and ShowStep may be unset; in both cases the
// click does nothing.
void TScanGraphForm::ShowStepOfRow(int row) {
    const int step = Core.StepOfRow(row);
    if (step >= 0 && ShowStep) ShowStep(Core.fJobNum, step);
}

// With false the window is left as it is, whether hidden or still showing an earlier graph.
void TScanGraphForm::Shown(bool show) {
    if (!show) return;
    // Nothing of the previous graph's readout or row stays.
    PosLabel->clear();
    StringGrid1->clearSelection();
    // clearSelection leaves the current cell in place, so that is reset separately; otherwise
    // Enter could still act on the old row.
    StringGrid1->setCurrentIndex(QModelIndex());
    StringGrid1->scrollToTop();
    // The View methods do not go through Run, so this call is what brings the new graph's table
    // and caption into the widgets.
    MirrorControls();
    this->show();
    raise();
    activateWindow();
}

// The window joins the new results only when their graph is shown. After a failed attempt it stays
// tied to the earlier ones.
void TScanGraphForm::ShownOf(bool show, const TResultData& results) {
    if (show) FResults.Join(results.ReplacedListeners);
    Shown(show);
}

// The core call is an argument, so the graph is built completely before ShownOf joins the results
// and shows the window. The other one-line View methods follow the same order.
void TScanGraphForm::ViewScanGraph(TResultData& results, int jobnum, int graphtype) {
    ShownOf(Core.ViewScanGraph(results, jobnum, graphtype), results);
}
void TScanGraphForm::ViewScanFromParamGraph(TResultData& results, int jobnum, const TVariInfo& paramvari) {
    ShownOf(Core.ViewScanFromParamGraph(results, jobnum, paramvari), results);
}
void TScanGraphForm::ViewScanParamFromStepGraph(TResultData& results, int jobnum, const TVariInfo& paramvari) {
    ShownOf(Core.ViewScanParamFromStepGraph(results, jobnum, paramvari), results);
}
void TScanGraphForm::ViewOptGraph(TResultData& results, int jobnum, int scannum, int graphtype) {
    ShownOf(Core.ViewOptGraph(results, jobnum, scannum, graphtype), results);
}
// The results are reached through the step here, and the step may be null. If the core still
// reports success without one, the existing tie is left unchanged.
void TScanGraphForm::ViewSCFConvergenceGraph(int jobnum, const TStepGeometry* geometry) {
    const bool shown = Core.ViewSCFConvergenceGraph(jobnum, geometry);
    if (shown && geometry) FResults.JoinOf(*geometry);
    Shown(shown);
}
void TScanGraphForm::ViewBOMDGraph(TResultData& results, int jobnum, int scannum, int graphtype) {
    ShownOf(Core.ViewBOMDGraph(results, jobnum, scannum, graphtype), results);
}
void TScanGraphForm::ViewBOMD1GeomParamGraph(TResultData& results, int jobnum, int scannum, const TVariInfo& vari) {
    ShownOf(Core.ViewBOMD1GeomParamGraph(results, jobnum, scannum, vari), results);
}
// These values come from the caller's arrays and not from a results object, so a shown graph drops
// the earlier tie. Otherwise a replacement of those results would still reach this window.
void TScanGraphForm::ViewCustomDataGraph(const TDoubleArray& xvals, const TDoubleArray& yvals,
                                         const std::string& chartname, const std::string& xname,
                                         const std::string& yname, bool enrecountenabled) {
    const bool shown = Core.ViewCustomDataGraph(xvals, yvals, chartname, xname, yname, enrecountenabled);
    if (shown) FResults.Leave();
    Shown(shown);
}
void TScanGraphForm::ViewCustomGraph(const TDoubleArray& XValues, const TDoubleArray& YValues,
                                     const TBoolArray& hasyvalues, const std::string& chartname,
                                     const std::string& xname, const std::string& yname, int recounttype) {
    const bool shown = Core.ViewCustomGraph(XValues, YValues, hasyvalues, chartname, xname, yname, recounttype);
    if (shown) FResults.Leave();
    Shown(shown);
}

void TScanGraphForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Copies the same text as the copy buttons, whichever child passed the key up.
    if (e->matches(QKeySequence::Copy)) {
        CopyTextClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Created on the first call, which must come after QApplication exists, and never deleted, so
// callers share one window and its last graph.
TScanGraphForm& ScanGraphForm() {
    static auto* f = new TScanGraphForm();
    return *f;
}
