/*
 * Lets the user enter a spectrum in a grid, lay a background line through anchor points on its
 * chart and calculate the area of a peak. The work is done by Core; this window only carries text,
 * ticks and clicks to it. A handler that needs the whole input calls ReadControls, then one core
 * method, then MirrorControls, and this order matters because mirroring overwrites the edits. The
 * chart view displays the core's own chart, so after a change it needs just a repaint, whereas the
 * grid is a separate copy moved cell by cell.
 */
#include "charts/ui/peak_area_form.h"
#include "foundation/ui/web_pages.h"

#include "charts/two_line_chart_style.h"
#include "charts/ui/chart_dialogs.h"
#include "charts/ui/two_line_chart_style_form.h"
#include "charts/ui/chart_view.h"
#include "foundation/number_format.h"
#include "foundation/ui/table_grid.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/clipboard.h"
#include "platform/clock.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace peakareaform_detail {
QPushButton* NewButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
} // namespace peakareaform_detail

// Buttons used only here stay local variables, since the connections below are all that needs
// them; their Qt parents keep them alive. Members are the widgets other methods read or write.
TSpectrumPeakAreaCalcForm::TSpectrumPeakAreaCalcForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    using peakareaform_detail::NewButton;
    setWindowTitle(QString::fromStdString(Core.Caption));
    resize(1000, 620);
    auto* main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto* src = new QWidget(Pages);
    auto* sl = new QVBoxLayout(src);
    SourceDataGrid = new TOriginGrid(src);
    SourceDataGrid->SetDefaultColWidth(160);
    sl->addWidget(SourceDataGrid, 1);
    auto* sb = new QHBoxLayout;
    EnterBackgroundCheck = new QCheckBox("Enter background curve values", src);
    QPushButton* paste = NewButton("Paste", src);
    QPushButton* copy = NewButton("Copy", src);
    sb->addWidget(EnterBackgroundCheck);
    sb->addWidget(paste);
    sb->addWidget(copy);
    sl->addLayout(sb);
    Pages->addTab(src, "Source values");

    auto* graph = new QWidget(Pages);
    auto* gl = new QHBoxLayout(graph);
    auto* chartcol = new QVBoxLayout;
    Chart1 = new TChartView(Core.Chart1, graph);
    chartcol->addWidget(Chart1, 1);
    auto* cbar = new QHBoxLayout;
    auto* reset = new QToolButton(graph);
    reset->setText("\xE2\x86\xBA");
    QPushButton* frame = NewButton("Set custom frame", graph);
    QPushButton* copypic = NewButton("Copy picture", graph);
    QPushButton* style = NewButton("Style", graph);
    PosLabel = new QLabel(graph);
    cbar->addWidget(reset);
    cbar->addWidget(frame);
    cbar->addWidget(PosLabel, 1);
    cbar->addWidget(copypic);
    cbar->addWidget(style);
    chartcol->addLayout(cbar);
    gl->addLayout(chartcol, 1);
    auto* side = new QVBoxLayout;
    QPushButton* draw2 = nullptr;
    QPushButton* draw4 = nullptr;
    QPushButton* pick[6];
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(g == 0 ? "Draw background line along 2 anchor points"
                                         : "Draw background line along 4 anchor points",
                                  graph);
        auto* bl = new QGridLayout(box);
        // Both groups share one run of indices: the pair takes k = 0 and 1, the four points k = 2
        // to 5. Point 4 of the second group has i = 3, so k = 5, although its label counts from 1
        // again. Anchor(k) relies on the same split.
        const int first = g == 0 ? 0 : 2, count = g == 0 ? 2 : 4;
        for (int i = 0; i < count; ++i) {
            const int k = first + i;
            const std::string n = std::to_string(i + 1);
            bl->addWidget(new QLabel(QString::fromStdString("Point " + n + " X"), box), i, 0);
            AnchorEdits[k][0] = new QLineEdit(box);
            bl->addWidget(AnchorEdits[k][0], i, 1);
            bl->addWidget(new QLabel(QString::fromStdString("Point " + n + " Y"), box), i, 2);
            AnchorEdits[k][1] = new QLineEdit(box);
            bl->addWidget(AnchorEdits[k][1], i, 3);
            pick[k] = NewButton("Pick on graph", box);
            bl->addWidget(pick[k], i, 4);
        }
        QPushButton* draw = NewButton("Draw background line", box);
        // The row after the last point, spanning all five columns.
        bl->addWidget(draw, count, 0, 1, 5);
        (g == 0 ? draw2 : draw4) = draw;
        side->addWidget(box);
    }
    QPushButton* calc = NewButton("Calculate the peak area", graph);
    side->addWidget(calc);
    auto* area = new QHBoxLayout;
    area->addWidget(new QLabel("Peak area:", graph));
    PeakAreaEdit = new QLineEdit(graph);
    area->addWidget(PeakAreaEdit);
    QPushButton* copyarea = NewButton("Copy", graph);
    area->addWidget(copyarea);
    side->addLayout(area);
    SmoothCheck = new QCheckBox("Perform function smoothing when calculating the area", graph);
    SmoothCheck->setChecked(true);
    ShowAnchorsCheck = new QCheckBox("ShowAnchors", graph);
    ShowAnchorsCheck->setChecked(true);
    side->addWidget(SmoothCheck);
    side->addWidget(ShowAnchorsCheck);
    side->addStretch(1);
    gl->addLayout(side);
    Pages->addTab(graph, "Graph");
    main->addWidget(Pages, 1);
    auto* bottom = new QHBoxLayout;
    QPushButton* help = NewButton("Help", this);
    QPushButton* close = NewButton("Close", this);
    bottom->addStretch(1);
    bottom->addWidget(help);
    bottom->addWidget(close);
    main->addLayout(bottom);
    // Gives the visible grid the core's size and contents before any handler is connected.
    CopyGridFromCore();

    // Connected after the pages were added, because adding the first one already changes the
    // current index. When this runs the tab has switched but the core still has the old page, and
    // ReadControls needs that to notice that the data page is being left.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        ReadControls();
        Core.SetViewMode(page);
        MirrorControls();
    });
    connect(paste, &QPushButton::clicked, this, [this] {
        // Cells typed by hand go to the core first, or the refresh after the paste would wipe them
        // out.
        CopyGridToCore();
        const std::uint32_t now = qv::GetTickCount();
        // The tick count can be exactly 0, and 1 is passed instead so that the core never gets 0
        // as a time. A true result switches to the graph, where the currentChanged handler does
        // the reading and mirroring; otherwise only the grid is refreshed.
        if (Core.PasteClick(now == 0 ? 1 : now, qv::GetClipboard().GetText())) {
            Pages->setCurrentIndex(1);
            return;
        }
        CopyGridFromCore();
    });
    connect(copy, &QPushButton::clicked, this, [this] { SourceDataGrid->CopyAllToClipboard(); });
    // The core gets the typed cells and the new tick before it reacts, and the grid is then
    // refilled from it. MirrorControls also sets this box, but setChecked does not emit clicked,
    // so that does not lead back here.
    connect(EnterBackgroundCheck, &QCheckBox::clicked, this, [this] {
        CopyGridToCore();
        ReadControls();
        Core.EnterBackgroundClick();
        CopyGridFromCore();
    });
    // The straight line uses the two-point anchors, which ReadControls has just copied from the
    // edits; the next handler does the same for the curve through four points.
    connect(draw2, &QPushButton::clicked, this, [this] {
        ReadControls();
        Core.DrawStraightBackground();
        MirrorControls();
    });
    connect(draw4, &QPushButton::clicked, this, [this] {
        ReadControls();
        Core.DrawCurvedBackground();
        MirrorControls();
    });
    for (int k = 0; k < 6; ++k)
        connect(pick[k], &QPushButton::clicked, this, [this, k] {
            // Reading first keeps coordinates typed for the other points, which MirrorControls
            // would otherwise reset to the core's older text.
            ReadControls();
            Core.StartPicking(k);
            MirrorControls();
        });
    // The "Copy" beside the area picks point 4 of the curve, as the window always did.
    connect(copyarea, &QPushButton::clicked, this, [this] {
        ReadControls();
        Core.StartPicking(5);
        MirrorControls();
    });
    connect(calc, &QPushButton::clicked, this, [this] {
        // The smoothing box has no handler of its own, so its state reaches the core here, just
        // before the area is calculated.
        ReadControls();
        Core.CalculatePeakArea();
        MirrorControls();
    });
    connect(ShowAnchorsCheck, &QCheckBox::clicked, this, [this] {
        ReadControls();
        Core.UpdateGraph();
        MirrorControls();
    });
    // Turns the pixel position into axis values, so the label shows spectrum coordinates at any
    // zoom.
    Chart1->OnMouseMove = [this](int x, int y) {
        const double vx = Core.Chart1.BottomAxis().CalcPosPoint(x), vy = Core.Chart1.LeftAxis().CalcPosPoint(y);
        PosLabel->setText(QString::fromStdString(Format("(%.6f ; %.6f)", {vx, vy})));
    };
    Chart1->OnMouseUp = [this](int x, int y, bool left) {
        // Outside picking mode a click must not move an anchor. In that mode the core gets the
        // point in axis values and is told whether the left button was used.
        if (!Core.FAnchorPointPickingMode) return;
        ReadControls();
        Core.PickAt(Core.Chart1.BottomAxis().CalcPosPoint(x), Core.Chart1.LeftAxis().CalcPosPoint(y), left);
        MirrorControls();
    };
    connect(reset, &QToolButton::clicked, this, [this] {
        // Automatic scaling drops a zoomed or typed range on these three axes; the repaint makes
        // it visible.
        for (TChartAxis* a : {&Core.Chart1.BottomAxis(), &Core.Chart1.TopAxis(), &Core.Chart1.LeftAxis()})
            a->SetAutomatic(true);
        Chart1->update();
    });
    connect(frame, &QPushButton::clicked, this, [this] {
        if (ChooseChartFrameForm().UpdateChartFrame(Core.Chart1)) Chart1->update();
    });
    // The picture is made at the present size of the view, so resizing the window changes the size
    // of the copy.
    connect(copypic, &QPushButton::clicked, this,
            [this] { CopyChartToClipboard(Core.Chart1, Chart1->width(), Chart1->height()); });
    connect(style, &QPushButton::clicked, this,
            [this] { ChartStyle2linesForm().Edit2LinesChart(Core.Chart1, {}, [this] { Chart1->update(); }); });
    connect(help, &QPushButton::clicked, this, [] { OpenHelpPage("peakareacalculator.html"); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// The size is set before the cells so that each target cell exists. Fixed rows and columns are not
// copied, because the core decides them and CopyGridFromCore brings them the other way.
void TSpectrumPeakAreaCalcForm::CopyGridToCore() {
    TOriginGridCells& to = Core.SourceDataGrid;
    to.SetColCount(SourceDataGrid->ColCount());
    to.SetRowCount(SourceDataGrid->RowCount());
    for (int r = 0; r < SourceDataGrid->RowCount(); ++r)
        for (int c = 0; c < SourceDataGrid->ColCount(); ++c) to.SetCells(c, r, SourceDataGrid->Cells(c, r));
}

// Takes over the layout first and then every cell, so anything typed in the grid and not yet sent
// to the core is lost.
void TSpectrumPeakAreaCalcForm::CopyGridFromCore() {
    const TOriginGridCells& from = Core.SourceDataGrid;
    SourceDataGrid->SetColCount(from.ColCount());
    SourceDataGrid->SetRowCount(from.RowCount());
    SourceDataGrid->SetFixedCols(from.FixedCols());
    SourceDataGrid->SetFixedRows(from.FixedRows());
    SourceDataGrid->SetEditing(true);
    for (int r = 0; r < from.RowCount(); ++r)
        for (int c = 0; c < from.ColCount(); ++c) SourceDataGrid->SetCells(c, r, from.Cells(c, r));
}

void TSpectrumPeakAreaCalcForm::ReadControls() {
    // The grid counts if the data page is open or was open until now. Going from page 0 to 1, the
    // tab index is already 1 but Core.Page is still 0, so the last edits are saved. Once both are
    // 1, the core's data is left alone.
    if (Pages->currentIndex() == 0 || Core.Page == 0) CopyGridToCore();
    for (int k = 0; k < 6; ++k) {
        Anchor(k).X.Text = AnchorEdits[k][0]->text().toStdString();
        Anchor(k).Y.Text = AnchorEdits[k][1]->text().toStdString();
    }
    Core.EnterBackgroundCheck.Checked = EnterBackgroundCheck->isChecked();
    Core.SmoothCheck.Checked = SmoothCheck->isChecked();
    Core.ShowAnchorsCheck.Checked = ShowAnchorsCheck->isChecked();
    // Comes last because the options are taken from the ticks set just above.
    Core.UpdateOptions();
}

// Writes the core's state over the edits, so call ReadControls first if typed text must survive.
// The smoothing and anchor boxes are left out: they are only ever read, and keep what the user
// set.
void TSpectrumPeakAreaCalcForm::MirrorControls() {
    FMirroring = true;
    for (int k = 0; k < 6; ++k) {
        AnchorEdits[k][0]->setText(QString::fromStdString(Anchor(k).X.Text));
        AnchorEdits[k][1]->setText(QString::fromStdString(Anchor(k).Y.Text));
    }
    EnterBackgroundCheck->setChecked(Core.EnterBackgroundCheck.Checked);
    PeakAreaEdit->setText(QString::fromStdString(Core.PeakAreaEdit.Text));
    setWindowTitle(QString::fromStdString(Core.Caption));
    CopyGridFromCore();
    FMirroring = false;
    Chart1->update();
}

void TSpectrumPeakAreaCalcForm::Proceed() {
    Core.Proceed();
    // The saved style is applied after the core has prepared the chart, and only if it could be
    // loaded; otherwise the chart keeps the look it has.
    if (CustomGraphPrefs().LoadFromFile()) CustomGraphPrefs().UpdateChart(Core.Chart1);
    MirrorControls();
    show();
    raise();
    activateWindow();
}

void TSpectrumPeakAreaCalcForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// One window for the whole run, created at the first call and never deleted. Closing only hides
// it, so the core and its data are still there at the next call.
TSpectrumPeakAreaCalcForm& SpectrumPeakAreaCalcForm() {
    static auto* f = new TSpectrumPeakAreaCalcForm();
    return *f;
}
