#include "charts/ui/spectrum_window.h"
#include "foundation/ui/web_pages.h"

#include "charts/ui/chart_dialogs.h"
#include "charts/ui/chart_style_form.h"
#include "charts/ui/chart_view.h"
#include "foundation/simple_helpers.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/window_helpers.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "results/ui/hint_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace spectrumform_detail {

QString Text(const std::string& s) { return QString::fromStdString(s); }

void Mirror(QCheckBox* w, const TCheckState& s) {
    w->setChecked(s.Checked);
    w->setEnabled(s.Enabled);
}
void Mirror(QWidget* w, const TCheckState& s) { w->setEnabled(s.Enabled); }
void Mirror(QLineEdit* w, const TLineEditState& s) {
    if (w->text().toStdString() != s.Text) w->setText(Text(s.Text));
    w->setEnabled(s.Enabled);
}
void Mirror(QComboBox* w, const TComboState& s) {
    bool same = w->count() == s.Count();
    for (int i = 0; same && i < s.Count(); ++i) same = w->itemText(i).toStdString() == s.Items[static_cast<size_t>(i)];
    if (!same) {
        w->clear();
        for (const std::string& t : s.Items) w->addItem(Text(t));
    }
    w->setCurrentIndex(s.ItemIndex);
    w->setEnabled(s.Enabled);
}
void Mirror(QScrollBar* w, const TScrollState& s) {
    w->setRange(s.Min, s.Max);
    w->setValue(s.Position);
    w->setEnabled(s.Enabled);
}

QPushButton* Button(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace spectrumform_detail

TSpectrumForm::TSpectrumForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    using namespace spectrumform_detail;
    setWindowTitle("Vibrational spectrum");
    resize(1092, 550);
    auto* main = new QVBoxLayout(this);
    GraphTypesCombo = new QComboBox(this);
    main->addWidget(GraphTypesCombo);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    Chart1 = new TChartView(Core.Chart1, left);
    lv->addWidget(Chart1, 1);
    lv->addWidget(BuildBroadeningPanel());
    lv->addWidget(BuildBottomBar());
    splitter->addWidget(left);
    splitter->addWidget(BuildRightPanel());
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({1092 - 268, 268});
    main->addWidget(splitter, 1);
    Core.ValueTable = OriginGrid1;
    OriginGrid1->SetColCount(2);
    OriginGrid1->SetRowCount(2);
    OriginGrid1->SetFixedCols(0);
    OriginGrid1->SetFixedRows(1);
    OriginGrid1->SetEditing(false);

    auto on = [this](auto signal, auto* sender, std::function<void()> apply) {
        connect(sender, signal, this, [this, apply] {
            if (FMirroring) return;
            Run(apply);
            MirrorControls();
        });
    };
    on(&QComboBox::currentIndexChanged, GraphTypesCombo, [this] {
        Core.C.GraphTypesCombo.ItemIndex = GraphTypesCombo->currentIndex();
        Core.GraphTypesComboChange();
    });
    for (auto [box, state] : {std::pair{ShowNumbersCheck, &Core.C.ShowNumbersCheck}, std::pair{ScaleXCheck, &Core.C.ScaleXCheck},
                              std::pair{ScaleYCheck, &Core.C.ScaleYCheck}, std::pair{NormalizeYCheck, &Core.C.NormalizeYCheck}})
        on(&QCheckBox::clicked, box, [this, box, state] {
            state->Checked = box->isChecked();
            Core.ValuePanelCheckClick();
        });
    for (QPushButton* b : {SetScaleCoefButton, SetScaleYCoefButton})
        on(&QPushButton::clicked, b, [this] {
            Core.C.ScaleCoefEdit.Text = ScaleCoefEdit->text().toStdString();
            Core.C.ScaleYCoefEdit.Text = ScaleYCoefEdit->text().toStdString();
            Core.SetScaleCoefClick();
        });
    for (QLineEdit* e : {ScaleCoefEdit, ScaleYCoefEdit})
        on(&QLineEdit::returnPressed, e, [this] {
            Core.C.ScaleCoefEdit.Text = ScaleCoefEdit->text().toStdString();
            Core.C.ScaleYCoefEdit.Text = ScaleYCoefEdit->text().toStdString();
            Core.SetScaleCoefClick();
        });
    on(&QCheckBox::clicked, ColorbandsCheck, [this] {
        Core.C.ColorbandsCheck.Checked = ColorbandsCheck->isChecked();
        Core.ColorbandsCheckClick();
    });
    on(&QComboBox::currentIndexChanged, ColorModeCombo, [this] {
        Core.C.ColorModeCombo.ItemIndex = ColorModeCombo->currentIndex();
        Core.ColorModeComboChange();
    });
    on(&QCheckBox::clicked, BroadCheck, [this] {
        Core.C.BroadCheck.Checked = BroadCheck->isChecked();
        Core.BroadCheckClick();
    });
    on(&QComboBox::currentIndexChanged, BroadList, [this] {
        Core.C.BroadList.ItemIndex = BroadList->currentIndex();
        Core.BroadListChange();
    });
    on(&QScrollBar::valueChanged, BandWidthScroll, [this] { Core.BandWidthScrollChange(BandWidthScroll->value()); });
    auto setwidth = [this] {
        Core.C.BandWidthEdit.Text = BandWidthEdit->text().toStdString();
        Core.SetBandWidthClick();
    };
    on(&QPushButton::clicked, SetBandWidthButton, setwidth);
    on(&QLineEdit::returnPressed, BandWidthEdit, setwidth);
    on(&QCheckBox::clicked, ScaleIntensityCheck, [this] {
        Core.C.ScaleIntensityCheck.Checked = ScaleIntensityCheck->isChecked();
        Core.C.ScaleIntensCoefEdit.Text = ScaleIntensCoefEdit->text().toStdString();
        Core.ScaleIntensityCheckClick();
    });
    auto setintens = [this] {
        Core.C.ScaleIntensCoefEdit.Text = ScaleIntensCoefEdit->text().toStdString();
        Core.SetScaleIntensClick();
    };
    on(&QPushButton::clicked, SetScaleIntensButton, setintens);
    on(&QLineEdit::returnPressed, ScaleIntensCoefEdit, setintens);
    on(&QCheckBox::clicked, HideVertsCheck, [this] {
        Core.C.HideVertsCheck.Checked = HideVertsCheck->isChecked();
        Core.HideVertsCheckClick();
    });
    auto peaks = [this] {
        Core.C.ShowPeaksCheck.Checked = ShowPeaksCheck->isChecked();
        Core.C.PeaksTypeCombo.ItemIndex = PeaksTypeCombo->currentIndex();
        Core.ShowPeaksCheckClick();
    };
    on(&QCheckBox::clicked, ShowPeaksCheck, peaks);
    on(&QComboBox::currentIndexChanged, PeaksTypeCombo, peaks);
    auto marks = [this] {
        Core.C.ShowMarksCheck.Checked = ShowMarksCheck->isChecked();
        Core.C.MarksTypeCombo.ItemIndex = MarksTypeCombo->currentIndex();
        Core.ShowMarksCheckClick();
    };
    on(&QCheckBox::clicked, ShowMarksCheck, marks);
    on(&QComboBox::currentIndexChanged, MarksTypeCombo, marks);
    on(&QCheckBox::clicked, InvertXCheck, [this] {
        Core.C.InvertXCheck.Checked = InvertXCheck->isChecked();
        Core.InvertXCheckClick();
    });
    connect(ChangeInteprCoordsButton, &QPushButton::clicked, this, [this] { InterpolationCoordinatesClick(); });
    connect(EsportInterpValuesButton, &QPushButton::clicked, this, [this] { ExportValuesClick(); });
    connect(Button5, &QPushButton::clicked, this, [this] { ImportValuesClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Core.CopyValues(); });
    connect(StyleButton, &QPushButton::clicked, this, [this] { StyleButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { CopyPictureClick(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SetCustomFrameClick(); });
    connect(ResetButton, &QToolButton::clicked, this, [this] {
        Core.ResetRanges();
        Chart1->update();
    });
    connect(Button4, &QPushButton::clicked, this, [] { OpenHelpPage("spectrumwindow.html"); });
    connect(Button3, &QPushButton::clicked, this, &QWidget::close);
    Chart1->OnMouseMove = [this](int x, int y) { PosLabel->setText(Text(Core.MouseReadout(x, y))); };
    Chart1->OnZoom = [this] { Core.AfterZoom(); };
    Chart1->OnMouseUp = [this](int, int, bool) { Core.AfterZoom(); };
    Chart1->OnReset = [this] { Core.ResetRanges(); };
    AlignResizeForm(this, 0.88, 600);
    MirrorControls();
}

TSpectrumForm::~TSpectrumForm() = default;

QWidget* TSpectrumForm::BuildBroadeningPanel() {
    using namespace spectrumform_detail;
    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(2, 2, 2, 2);
    BroadCheck = new QCheckBox("Broaden bands", panel);
    BroadList = new QComboBox(panel);
    ChangeInteprCoordsButton = Button("Interpolation coordinates", panel);
    EsportInterpValuesButton = Button("Export values", panel);
    HideVertsCheck = new QCheckBox("Hide verticals", panel);
    ScaleIntensityCheck = new QCheckBox("Scale curve", panel);
    ScaleIntensCoefEdit = new QLineEdit("1.0", panel);
    ScaleIntensCoefEdit->setMaximumWidth(60);
    SetScaleIntensButton = Button("Ok", panel);
    BandWidthLabel = new QLabel("Band width on 1/2 height:", panel);
    BandWidthEdit = new QLineEdit(panel);
    BandWidthEdit->setMaximumWidth(90);
    SetBandWidthButton = Button("Ok", panel);
    BandWidthScroll = new QScrollBar(Qt::Horizontal, panel);
    BandWidthScroll->setRange(0, 200);
    BandWidthScroll->setValue(20);
    BandWidthScroll->setMinimumWidth(160);
    ShowPeaksCheck = new QCheckBox("Show peaks", panel);
    PeaksTypeCombo = new QComboBox(panel);
    ShowMarksCheck = new QCheckBox("Show marks", panel);
    MarksTypeCombo = new QComboBox(panel);
    InvertXCheck = new QCheckBox("Invert X axis", panel);
    ColorbandsCheck = new QCheckBox("Color bands", panel);
    ColorModeCombo = new QComboBox(panel);
    g->addWidget(BroadCheck, 0, 0);
    g->addWidget(BroadList, 0, 1);
    g->addWidget(ChangeInteprCoordsButton, 0, 2);
    g->addWidget(EsportInterpValuesButton, 0, 3);
    g->addWidget(HideVertsCheck, 0, 4);
    auto* scale = new QHBoxLayout;
    scale->addWidget(ScaleIntensityCheck);
    scale->addWidget(ScaleIntensCoefEdit);
    scale->addWidget(SetScaleIntensButton);
    g->addLayout(scale, 0, 5);
    auto* width = new QHBoxLayout;
    width->addWidget(BandWidthLabel);
    width->addWidget(BandWidthEdit);
    width->addWidget(SetBandWidthButton);
    width->addWidget(BandWidthScroll, 1);
    g->addLayout(width, 1, 0, 1, 4);
    g->addWidget(ShowPeaksCheck, 1, 4);
    g->addWidget(PeaksTypeCombo, 1, 5);
    g->addWidget(ShowMarksCheck, 2, 0);
    g->addWidget(MarksTypeCombo, 2, 1);
    g->addWidget(InvertXCheck, 2, 2);
    g->addWidget(ColorbandsCheck, 2, 3);
    g->addWidget(ColorModeCombo, 2, 4, 1, 2);
    return panel;
}

QWidget* TSpectrumForm::BuildBottomBar() {
    using namespace spectrumform_detail;
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(2, 0, 2, 2);
    ResetButton = new QToolButton(bar);
    ResetButton->setText("\xE2\x86\xBA");  // the ranges back to automatic
    ResetButton->setToolTip("Reset the ranges (Home on the chart)");
    SpeedButton2 = Button("Set custom frame", bar);
    PosLabel = new QLabel(bar);
    QFont bold = PosLabel->font();
    bold.setBold(true);
    PosLabel->setFont(bold);
    StyleButton = Button("Style", bar);
    Button1 = Button("Copy picture", bar);
    h->addWidget(ResetButton);
    h->addWidget(SpeedButton2);
    h->addWidget(PosLabel, 1);
    h->addWidget(StyleButton);
    h->addWidget(Button1);
    return bar;
}

QWidget* TSpectrumForm::BuildRightPanel() {
    using namespace spectrumform_detail;
    auto* panel = new QWidget(this);
    FRightPanel = panel;
    panel->installEventFilter(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    OriginGrid1 = new TOriginGrid(panel);
    v->addWidget(OriginGrid1, 1);
    auto* values = new QGridLayout;
    Button5 = Button("Import values", panel);
    Button2 = Button("Copy", panel);
    ShowNumbersCheck = new QCheckBox("Show numbers", panel);
    ScaleXCheck = new QCheckBox("Scale X", panel);
    ScaleCoefEdit = new QLineEdit("1.0", panel);
    SetScaleCoefButton = Button("Ok", panel);
    ScaleYCheck = new QCheckBox("Scale Y", panel);
    ScaleYCoefEdit = new QLineEdit("1.0", panel);
    SetScaleYCoefButton = Button("Ok", panel);
    NormalizeYCheck = new QCheckBox("Normalize Y", panel);
    values->addWidget(Button5, 0, 0);
    values->addWidget(Button2, 0, 1);
    values->addWidget(ShowNumbersCheck, 0, 2);
    values->addWidget(ScaleXCheck, 1, 0);
    values->addWidget(ScaleCoefEdit, 1, 1);
    values->addWidget(SetScaleCoefButton, 1, 2);
    values->addWidget(ScaleYCheck, 2, 0);
    values->addWidget(ScaleYCoefEdit, 2, 1);
    values->addWidget(SetScaleYCoefButton, 2, 2);
    values->addWidget(NormalizeYCheck, 3, 0, 1, 2);
    v->addLayout(values);
    auto* buttons = new QHBoxLayout;
    Button4 = Button("Help", panel);
    Button3 = Button("Close", panel);
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    buttons->addWidget(Button3);
    v->addLayout(buttons);
    // Wide enough for its controls' texts in the fonts of this system.
    panel->setMinimumWidth(std::max(268, panel->minimumSizeHint().width()));
    return panel;
}

void TSpectrumForm::MirrorControls() {
    using namespace spectrumform_detail;
    FMirroring = true;
    const TSpectrumControls& c = Core.C;
    Mirror(GraphTypesCombo, c.GraphTypesCombo);
    GraphTypesCombo->setVisible(c.GraphTypesCombo.Count() > 0);
    Mirror(BroadCheck, c.BroadCheck);
    Mirror(BroadList, c.BroadList);
    Mirror(ChangeInteprCoordsButton, c.ChangeInteprCoordsButton);
    Mirror(EsportInterpValuesButton, c.EsportInterpValuesButton);
    Mirror(HideVertsCheck, c.HideVertsCheck);
    Mirror(ScaleIntensityCheck, c.ScaleIntensityCheck);
    Mirror(ScaleIntensCoefEdit, c.ScaleIntensCoefEdit);
    Mirror(SetScaleIntensButton, c.SetScaleIntensButton);
    Mirror(BandWidthLabel, c.BandWidthLabel);
    Mirror(BandWidthEdit, c.BandWidthEdit);
    Mirror(SetBandWidthButton, c.SetBandWidthButton);
    Mirror(BandWidthScroll, c.BandWidthScroll);
    Mirror(ShowPeaksCheck, c.ShowPeaksCheck);
    Mirror(PeaksTypeCombo, c.PeaksTypeCombo);
    Mirror(ShowMarksCheck, c.ShowMarksCheck);
    Mirror(MarksTypeCombo, c.MarksTypeCombo);
    Mirror(InvertXCheck, c.InvertXCheck);
    Mirror(ColorbandsCheck, c.ColorbandsCheck);
    Mirror(ColorModeCombo, c.ColorModeCombo);
    Mirror(ShowNumbersCheck, c.ShowNumbersCheck);
    Mirror(ScaleXCheck, c.ScaleXCheck);
    Mirror(ScaleCoefEdit, c.ScaleCoefEdit);
    Mirror(SetScaleCoefButton, c.SetScaleCoefButton);
    Mirror(ScaleYCheck, c.ScaleYCheck);
    Mirror(ScaleYCoefEdit, c.ScaleYCoefEdit);
    Mirror(SetScaleYCoefButton, c.SetScaleYCoefButton);
    Mirror(NormalizeYCheck, c.NormalizeYCheck);
    const std::vector<int> widths = Core.ValueTableColWidths();
    for (size_t i = 0; i < widths.size(); ++i) OriginGrid1->setColumnWidth(static_cast<int>(i), widths[i]);
    OriginGrid1->WidenColumnsToTexts();
    setWindowTitle(Text(Core.Caption));
    FMirroring = false;
    Chart1->update();
}

void TSpectrumForm::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
    const std::vector<TReadNote> notes = Core.TakeNotes();
    if (!notes.empty()) ShowReadNotes(notes);
}

void TSpectrumForm::ShowView() {
    MirrorControls();
    show();
    raise();
    activateWindow();
}

void TSpectrumForm::ViewVibrSpectrum(const TResultData& results, TPicture& pic, int jobnum, bool irintens) {
    FResults.Join(results.ReplacedListeners);
    Run([&] { Core.ViewVibrSpectrum(results, pic, jobnum, irintens); });
    ShowView();
}

void TSpectrumForm::ViewAnharmSpectrum(const TResultData& results, int jobnum, int sptype) {
    FResults.Join(results.ReplacedListeners);
    Run([&] { Core.ViewAnharmSpectrum(results, jobnum, sptype); });
    ShowView();
}

void TSpectrumForm::ViewTDDFTSpectrum(const TResultData& results, TStepGeometry* geometry, int tdgraphtype) {
    FResults.Join(results.ReplacedListeners);
    Run([&] { Core.ViewTDDFTSpectrum(results, geometry, tdgraphtype); });
    ShowView();
    // The warning window stays in sight over the spectrum.
    if (ShowWarningForm()->isVisible()) ShowWarningForm()->raise();
}

void TSpectrumForm::ViewSpectrum(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& xname,
                                 const std::string& yname, const std::string& formcaption, bool axisnoninverted) {
    Run([&] { Core.ViewSpectrum(xvals, yvals, xname, yname, formcaption, axisnoninverted); });
    ShowView();
    // Given values while the warning window is up: an ordinary (not stay-on-top) window.
    if (ShowWarningForm()->isVisible() && (windowFlags() & Qt::WindowStaysOnTopHint)) {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();  // changing the flags hides a shown window
    }
}

void TSpectrumForm::ViewSpectrum(const std::vector<double>& xvals, const std::vector<double>& yvals,
                                 const std::string& xname, const std::string& yname, const std::string& formcaption,
                                 bool axisnoninverted) {
    TDoubleArray x, y;
    for (double v : xvals) x.Add(v);
    for (double v : yvals) y.Add(v);
    ViewSpectrum(x, y, xname, yname, formcaption, axisnoninverted);
}

bool TSpectrumForm::eventFilter(QObject* watched, QEvent* event) {
    // The right panel resized: every value column takes half the table's width less 15.
    if (watched == FRightPanel && event->type() == QEvent::Resize) {
        const int width = OriginGrid1->width() / 2 - 15;
        if (width > 0)
            for (int c = 0; c < OriginGrid1->ColCount(); ++c) OriginGrid1->setColumnWidth(c, width);
        OriginGrid1->WidenColumnsToTexts();
    }
    return QWidget::eventFilter(watched, event);
}

void TSpectrumForm::ViewSpectrumWithBroadening(const TDoubleArray& xvals, const TDoubleArray& yvals,
                                               const std::string& xname, const std::string& yname,
                                               const std::string& formcaption, bool axisnoninverted, double halfwidth) {
    Run([&] { Core.ViewSpectrumWithBroadening(xvals, yvals, xname, yname, formcaption, axisnoninverted, halfwidth); });
    ShowView();
}

void TSpectrumForm::InterpolationCoordinatesClick() {
    double beg = Core.FInterpValuesBeg, step = Core.FInterpValuesStep;
    int count = static_cast<int>(Core.FInterpValues.size());
    if (!InterpCoordsForm().GetCoords(beg, step, count)) return;
    Run([&] { Core.SetInterpolationCoordinates(beg, step, count); });
    MirrorControls();
}

void TSpectrumForm::ExportValuesClick() {
    TExportDataForm& f = ExportDataForm();
    Core.FillExportTable(*f.OriginGrid1);
    f.ShowSimpleExport(0);
}

void TSpectrumForm::ImportValuesClick() {
    TExportDataForm& f = ExportDataForm();
    Core.PrepareImportTable(*f.OriginGrid1);
    if (!f.ShowEditing(0, true, true, true, true, true)) return;
    Run([&] { Core.ImportValues(f.FResultTable, f.FLastRowCount); });
    MirrorControls();
}

void TSpectrumForm::StyleButtonClick() {
    ChartStyleForm().EditOneLineChart(
        Core.Chart1,
        [this] {
            Run([this] { Core.ChartStyleChanged(); });
            MirrorControls();
        },
        Core.StyleChartType(), [this] { Chart1->update(); });
}

void TSpectrumForm::CopyPictureClick() { CopyChartToClipboard(Core.Chart1, Chart1->width(), Chart1->height()); }

void TSpectrumForm::SetCustomFrameClick() {
    if (ChooseChartFrameForm().UpdateChartFrame(Core.Chart1)) Chart1->update();
}

void TSpectrumForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

TSpectrumForm& SpectrumForm() {
    static auto* f = new TSpectrumForm();
    return *f;
}
