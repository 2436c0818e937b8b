/*
 * Shows MO energies as a level diagram with a table, plus two dialogs for the energy range and the
 * diagram style. The core holds the data, the chart and the style; the widgets only reflect it. A
 * user's action changes the core first, then Changed copies the core's state back into the
 * controls and places the arrows anew. The style dialog writes straight into the core's style
 * through a pointer and reports back through a callback. Arrows depend on the chart's layout, so
 * whatever moves the axes has to end in RedrawArrows.
 */
#include "charts/ui/mo_diagram_window.h"
#include "foundation/ui/web_pages.h"

#include "charts/ui/chart_style_form.h"
#include "charts/ui/chart_view.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/color_buttons.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/window_helpers.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace modiagramform_detail {
QString QS(const std::string& s) { return QString::fromStdString(s); }
// Auto-default is switched off because in a QDialog, such as the style dialog, Enter in a line
// edit would otherwise press one of the buttons.
QPushButton* Btn(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
// Signals are blocked because clear and the first addItem change the current index, and a
// connected handler would take those passing values for a user's choice. An index outside the list
// gives no selection: with three items, index 2 selects the last and index 3 becomes -1. The
// earlier blocking state is put back, so a caller that had already blocked the combo keeps it
// blocked.
void FillCombo(QComboBox* c, const std::vector<std::string>& items, int index) {
    const bool blocked = c->blockSignals(true);
    c->clear();
    for (const std::string& s : items) c->addItem(QS(s));
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    c->blockSignals(blocked);
}
// A number typed with "." as separator; raises the conversion error otherwise.
double Num(const QLineEdit* e) { return StrToFloat(e->text().trimmed().toStdString()); }
int Int(const QLineEdit* e) { return static_cast<int>(StrToInt(e->text().trimmed().toStdString())); }
} // namespace modiagramform_detail

// ------------------------------------------------------------------ energy range

TChooseChartYFrameForm::TChooseChartYFrameForm(QWidget* parent) : TChooseChartFrameForm(parent) {
    setWindowTitle("ChooseChartYFrameForm");
    // The inherited grid is cut to two columns and two rows: captions in row 0, values in row 1.
    // EditFrame relies on these positions, with the minimum in column 0 and the maximum in column
    // 1.
    StringGrid1->SetColCount(2);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetDefaultColWidth(150);
    StringGrid1->SetCells(0, 0, "Y min");
    StringGrid1->SetCells(1, 0, "Y max");
}

// Runs the dialog modally and writes to ymin and ymax only once both values have been accepted, so
// on false the caller's numbers are unchanged.
bool TChooseChartYFrameForm::EditFrame(double& ymin, double& ymax) {
    StringGrid1->Unselect();
    StringGrid1->SetCells(0, 1, FloatToStr(ymin));
    StringGrid1->SetCells(1, 1, FloatToStr(ymax));
    // Reset before each run because the dialog object is reused; a true left from the last run
    // would make a cancelled dialog count as accepted.
    FRes = false;
    exec();
    if (!FRes) return false;
    double lo = 0, hi = 0;
    // Text that does not convert ends the edit like a cancel, without a message.
    if (!TryStrToFloat(StringGrid1->Cells(0, 1), lo) || !TryStrToFloat(StringGrid1->Cells(1, 1), hi)) return false;
    // Equal limits pass this test: -0.5 and -0.5 are accepted here, while a minimum of -0.5 with a
    // maximum of -1 is refused.
    if (hi < lo) {
        qv::GetNotifier().ShowMessage("\"Y max\" must not be below \"Y min\".", qv::MessageKind::Error);
        return false;
    }
    ymin = lo;
    ymax = hi;
    return true;
}

// Offers the left axis's present limits as starting values. False means either that the edit was
// not accepted or that the core turned the range down; the caller redraws only on true.
bool TChooseChartYFrameForm::UpdateChartFrame(TMODiagramCore& core) {
    double ymin = core.Chart1.LeftAxis().Minimum(), ymax = core.Chart1.LeftAxis().Maximum();
    if (!EditFrame(ymin, ymax)) return false;
    return core.SetEnergyFrame(ymin, ymax);
}

TChooseChartYFrameForm& ChooseChartYFrameForm() {
    static auto* f = new TChooseChartYFrameForm();
    return *f;
}

// ------------------------------------------------------------------ style dialog

TMODiagramStyleForm::TMODiagramStyleForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    using modiagramform_detail::Btn;
    setWindowTitle("MO diagram style");
    auto* main = new QVBoxLayout(this);
    auto* cols = new QHBoxLayout;
    main->addLayout(cols);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    cols->addLayout(left);
    cols->addLayout(right);
    auto group = [this](QVBoxLayout* l, const char* title) {
        auto* g = new QGroupBox(title, this);
        auto* gl = new QGridLayout(g);
        l->addWidget(g);
        return gl;
    };
    // Appends one line to a group and returns its row. An empty QGridLayout already reports one
    // row, so the first entry lands in row 1 and row 0 stays empty; the next goes to row 2. A null
    // label leaves column 0 free, as for check boxes and font buttons.
    auto row = [this](QGridLayout* gl, const char* label, QWidget* w) {
        const int r = gl->rowCount();
        if (label) gl->addWidget(new QLabel(label, this), r, 0);
        gl->addWidget(w, r, 1);
        return r;
    };
    auto edit = [this] {
        auto* e = new QLineEdit(this);
        e->setMinimumWidth(70);
        return e;
    };
    // The chooser works on a copy of the button's colour, which is stored only if it returns true.
    // The button is thus the holder of the pending colour until UpdateStyle reads it.
    auto color = [this] {
        auto* b = new TColorButton(this);
        b->setMinimumSize(40, 20);
        connect(b, &TColorButton::clicked, this, [this, b] {
            TColor c = b->color();
            if (ChooseColor(c, this)) b->setColor(c);
        });
        return b;
    };
    // Captures the font by reference, so it must be given a member of the form, not a local: the
    // click handler uses it long after the constructor has returned. The chosen font waits in that
    // member until UpdateStyle.
    auto fontbutton = [this](const char* caption, TFontData& font) {
        QPushButton* b = Btn(caption, this);
        connect(b, &QPushButton::clicked, this, [this, &font] { ChooseChartFont(font, this); });
        return b;
    };
    QGridLayout* gen = group(left, "General");
    row(gen, "Background", BackColorButton = color());
    row(gen, "Graph title", GraphTitleEdit = edit());
    row(gen, nullptr, SpeedButton7 = fontbutton("Font", GraphTitleFont));
    row(gen, "Title back color:", TitleBackColorButton = color());
    QGridLayout* arr = group(left, "Arrows style");
    row(arr, "Alpha - beta arrows distance, %", AlBetArrDistEdit = edit());
    row(arr, "Arrows color:", ArrowColorButton = color());
    row(arr, "Arrows width:", ArrowWidthEdit = edit());
    row(arr, "Arrows length:", ArrowLengthEdit = edit());
    QGridLayout* al = group(left, "Alpha MOs");
    row(al, "Occupied color:", AlphaOccColButton = color());
    row(al, "Unoccupied color:", AlphaUnOccColButton = color());
    row(al, "Title in legend", AlphaMOsTitleEdit = edit());
    QGridLayout* be = group(left, "Beta MOs");
    row(be, "Occupied color:", BetaOccColButton = color());
    row(be, "Unoccupied color:", BetaUnOccColButton = color());
    row(be, "Title in legend", BetaMOsTitleEdit = edit());
    QGridLayout* lev = group(right, "Levels");
    row(lev, "RO single-occupied color:", ROHFColButton = color());
    row(lev, "Horizontals width:", HorizWidthEdit = edit());
    row(lev, "Horizontals length, %:", HorizLengthEdit = edit());
    row(lev, "Alpha - beta horizontals intersection, %:", AlBetHorIntersEdit = edit());
    QGridLayout* leg = group(right, "Legend and labels");
    row(leg, nullptr, ShowLegendCheck = new QCheckBox("Show legend", this));
    row(leg, nullptr, LegendFontButton = fontbutton("Legend font", LegendFontData));
    LegendBackColButton = color();
    const int r = leg->rowCount();
    // Added by hand instead of through row, because row does not hand back its label and
    // WatchCompsEnabled needs this one to grey it with the button.
    leg->addWidget(LegendBackColLabel = new QLabel("Legend back color:", this), r, 0);
    leg->addWidget(LegendBackColButton, r, 1);
    row(leg, nullptr, ShowLabelsCheck = new QCheckBox("Show labels on diagram", this));
    // Hidden, but still filled by UpdateComponents and read by UpdateStyle, so the flag makes the
    // round trip through the dialog without being offered for editing.
    ShowLabelsCheck->setVisible(false);
    row(leg, nullptr, SpeedButton1 = fontbutton("Labels font", LabelsFontData));
    row(leg, "Labels back color:", LabelsBackColButton = color());
    row(leg, "Labels border color:", LabelsBorderColButton = color());
    QGridLayout* ax = group(right, "Axes");
    row(ax, nullptr, ShowAxesCheck = new QCheckBox("Show Y axes", this));
    row(ax, nullptr, AxisCustomIncrementCheck = new QCheckBox("Use custom Y axis increment", this));
    row(ax, nullptr, AxisIncrementEdit = edit());
    row(ax, nullptr, YAxisFontButton = fontbutton("Y Axis Font", YAxisFontData));
    row(ax, nullptr, FixedXScaleCheck = new QCheckBox("Fixed X axis scale", this));
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Loops over the addresses of the button members so that one body can both create each button
    // and choose its caption by comparing addresses. A button added here needs its own caption
    // case, or it will read "Cancel".
    for (QPushButton** b : {&OkButton, &ApplyButton, &SaveButton, &CancelButton}) {
        const char* cap = b == &OkButton ? "Ok" : b == &ApplyButton ? "Apply" : b == &SaveButton ? "Save" : "Cancel";
        *b = Btn(cap, this);
        buttons->addWidget(*b);
    }
    main->addLayout(buttons);
    // Uses clicked, which setChecked does not emit, so filling the dialog from a style does not
    // run this slot once per box.
    for (QCheckBox* c : {ShowLegendCheck, ShowAxesCheck, ShowLabelsCheck, AxisCustomIncrementCheck})
        connect(c, &QCheckBox::clicked, this, &TMODiagramStyleForm::WatchCompsEnabled);
    connect(OkButton, &QPushButton::clicked, this, &TMODiagramStyleForm::OkClick);
    connect(ApplyButton, &QPushButton::clicked, this, &TMODiagramStyleForm::ApplyClick);
    connect(SaveButton, &QPushButton::clicked, this, &TMODiagramStyleForm::SaveClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    adjustSize();
    AlignForm(this, 0.95, 0);
}

// Keeps the pointer, not a copy: the style must outlive its use by the dialog. The dialog is not
// modal, so this returns at once and later clicks write through the pointer. Calling it again
// while open switches to the new style and callback and refills the controls, dropping edits not
// yet applied.
void TMODiagramStyleForm::EditStyle(PMODiagramStyle editingstyle, std::function<void()> applyproc) {
    FStyle = editingstyle;
    FApplyProc = std::move(applyproc);
    UpdateComponents();
    show();
    raise();
}

// Loads the whole dialog from the style; UpdateStyle is the reverse, so a new style field needs a
// line in both. Without a style it does nothing.
void TMODiagramStyleForm::UpdateComponents() {
    if (!FStyle) return;
    const TMODiagramStyle& s = *FStyle;
    auto num = [](double v) { return modiagramform_detail::QS(FloatToStr(v)); };
    BackColorButton->setColor(s.Background);
    GraphTitleEdit->setText(modiagramform_detail::QS(s.Title));
    GraphTitleFont = s.TitleFont;
    TitleBackColorButton->setColor(s.TitleBackColor);
    // Stored as a fraction but edited in percent: 0.25 appears as 25, and UpdateStyle divides by
    // 100 to get 0.25 again. The horizontals' length and intersection are treated alike.
    AlBetArrDistEdit->setText(num(s.ArrowsDistance * 100));
    ArrowColorButton->setColor(s.ArrowsColor);
    ArrowWidthEdit->setText(QString::number(s.ArrowsWidth));
    ArrowLengthEdit->setText(QString::number(s.ArrowsLength));
    AlphaOccColButton->setColor(s.AlphaOccColor);
    AlphaUnOccColButton->setColor(s.AlphaUnOccColor);
    AlphaMOsTitleEdit->setText(modiagramform_detail::QS(s.AlphaMOsTitle));
    BetaOccColButton->setColor(s.BetaOccColor);
    BetaUnOccColButton->setColor(s.BetaUnOccColor);
    BetaMOsTitleEdit->setText(modiagramform_detail::QS(s.BetaMOsTitle));
    ROHFColButton->setColor(s.ROHFSingleColor);
    HorizWidthEdit->setText(QString::number(s.HorizWidth));
    HorizLengthEdit->setText(num(s.HorizLength * 100));
    AlBetHorIntersEdit->setText(num(s.albethorintersection * 100));
    ShowLegendCheck->setChecked(s.ShowLegend);
    LegendFontData = s.LegendFont;
    LegendBackColButton->setColor(s.LegendBackColor);
    ShowLabelsCheck->setChecked(s.ShowLabels);
    LabelsFontData = s.LabelsFont;
    LabelsBackColButton->setColor(s.LabelsBackCol);
    LabelsBorderColButton->setColor(s.LabelsBorderCol);
    ShowAxesCheck->setChecked(s.ShowAxes);
    AxisCustomIncrementCheck->setChecked(s.UseCustomAxisIncrement);
    AxisIncrementEdit->setText(num(s.CustomAxisIncrement));
    YAxisFontData = s.YAxisFont;
    FixedXScaleCheck->setChecked(s.FixedXScale);
    // The setChecked calls above emit no clicked signal, so the enabled states have to be brought
    // into line explicitly.
    WatchCompsEnabled();
}

// The increment edit needs both boxes on: with axes hidden it stays grey even if the custom
// increment is checked. Greying does not alter a value, and UpdateStyle still reads greyed
// controls.
void TMODiagramStyleForm::WatchCompsEnabled() {
    const bool legend = ShowLegendCheck->isChecked();
    LegendFontButton->setEnabled(legend);
    LegendBackColLabel->setEnabled(legend);
    LegendBackColButton->setEnabled(legend);
    AxisCustomIncrementCheck->setEnabled(ShowAxesCheck->isChecked());
    AxisIncrementEdit->setEnabled(ShowAxesCheck->isChecked() && AxisCustomIncrementCheck->isChecked());
}

// Reads the controls back into the caller's style. It throws on text that is not a number and on
// widths below 1, so the button slots call it through Try. The axis increment is converted even
// when its box is off, so that edit must hold a number too.
void TMODiagramStyleForm::UpdateStyle() {
    using modiagramform_detail::Int;
    using modiagramform_detail::Num;
    if (!FStyle) return;
    TMODiagramStyle& s = *FStyle;
    s.Background = BackColorButton->color();
    s.Title = GraphTitleEdit->text().toStdString();
    s.TitleFont = GraphTitleFont;
    s.TitleBackColor = TitleBackColorButton->color();
    s.ArrowsDistance = Num(AlBetArrDistEdit) / 100;
    s.ArrowsColor = ArrowColorButton->color();
    // Converted into a local and checked before being stored, so a refused width never reaches the
    // style: 0 throws, 1 is the smallest accepted.
    const int arrowswidth = Int(ArrowWidthEdit);
    if (arrowswidth <= 0) throw EQuorvantaError("Arrow width must be greater than zero.");
    s.ArrowsWidth = arrowswidth;
    s.ArrowsLength = Int(ArrowLengthEdit);
    s.AlphaMOsTitle = AlphaMOsTitleEdit->text().toStdString();
    s.AlphaOccColor = AlphaOccColButton->color();
    s.AlphaUnOccColor = AlphaUnOccColButton->color();
    s.BetaMOsTitle = BetaMOsTitleEdit->text().toStdString();
    s.BetaOccColor = BetaOccColButton->color();
    s.BetaUnOccColor = BetaUnOccColButton->color();
    s.ROHFSingleColor = ROHFColButton->color();
    const int horizwidth = Int(HorizWidthEdit);
    s.HorizLength = Num(HorizLengthEdit) / 100;
    // The same check as for the arrows, made before HorizWidth is assigned.
    if (horizwidth <= 0) throw EQuorvantaError("Horizontals width must be greater than zero.");
    s.HorizWidth = horizwidth;
    s.albethorintersection = Num(AlBetHorIntersEdit) / 100;
    s.ShowLegend = ShowLegendCheck->isChecked();
    s.LegendFont = LegendFontData;
    s.LegendBackColor = LegendBackColButton->color();
    s.ShowLabels = ShowLabelsCheck->isChecked();
    s.LabelsFont = LabelsFontData;
    s.LabelsBackCol = LabelsBackColButton->color();
    s.LabelsBorderCol = LabelsBorderColButton->color();
    s.ShowAxes = ShowAxesCheck->isChecked();
    s.UseCustomAxisIncrement = AxisCustomIncrementCheck->isChecked();
    s.CustomAxisIncrement = Num(AxisIncrementEdit);
    s.YAxisFont = YAxisFontData;
    s.FixedXScale = FixedXScaleCheck->isChecked();
}

namespace modiagramform_detail {
// Runs f and turns a standard exception into an error message, which keeps it from escaping
// through Qt's event loop. The result tells the caller whether to go on.
bool Try(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
}
} // namespace modiagramform_detail

// If a value is refused the dialog stays open so that it can be corrected, and the callback is not
// run. The callback may be empty, hence the test before the call.
void TMODiagramStyleForm::OkClick() {
    if (!modiagramform_detail::Try([this] { UpdateStyle(); })) return;
    if (FApplyProc) FApplyProc();
    close();
}

// Same steps as Ok, but the dialog stays open for further changes.
void TMODiagramStyleForm::ApplyClick() {
    if (!modiagramform_detail::Try([this] { UpdateStyle(); })) return;
    if (FApplyProc) FApplyProc();
}

// Takes the controls into the style and then writes it to the style file, without running the
// apply callback. An exception from the file write is reported by Try as well. The pointer is
// tested again because UpdateStyle returns quietly when no style is set.
void TMODiagramStyleForm::SaveClick() {
    modiagramform_detail::Try([this] {
        UpdateStyle();
        if (FStyle) SaveMoDiagramStyle(*FStyle, MoDiagramStyleSavePath());
    });
}

TMODiagramStyleForm& MODiagramStyleForm() {
    static auto* f = new TMODiagramStyleForm();
    return *f;
}

// ------------------------------------------------------------------ diagram window

TMODiagramForm::TMODiagramForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    using modiagramform_detail::Btn;
    setWindowTitle("MO energies diagram");
    auto* main = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    main->addWidget(splitter, 1);
    auto* left = new QWidget(splitter);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    // The view is built on the core's own chart, so changes the core makes to it are what the view
    // paints; there is no second copy to update.
    Chart1 = new TChartView(Core.Chart1, left);
    Chart1->setMinimumSize(300, 300);
    lv->addWidget(Chart1, 1);
    auto* bar = new QHBoxLayout;
    SpeedButton1 = new QToolButton(left);
    SpeedButton1->setText("\xE2\x86\xBA");
    SpeedButton1->setToolTip("Show all levels");
    SpeedButton2 = new QToolButton(left);
    SpeedButton2->setText("-");
    SpeedButton2->setToolTip("Zoom out");
    SetFrameButton = Btn("Set custom frame", left);
    StyleButton = Btn("Diagram style", left);
    CopyPictureButton = Btn("Copy picture", left);
    PosLabel = new QLabel(left);
    // The element type is spelled out because tool buttons and push buttons are different classes,
    // and a bare list would give the loop no common type.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, SetFrameButton, StyleButton,
                                                      CopyPictureButton})
        bar->addWidget(w);
    bar->addWidget(PosLabel, 1);
    lv->addLayout(bar);

    auto* right = new QWidget(splitter);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    EnergiesUnitsCombo = new QComboBox(right);
    modiagramform_detail::FillCombo(EnergiesUnitsCombo, Core.EnergiesUnitsItems, 0);
    rv->addWidget(EnergiesUnitsCombo);
    auto* labels = new QHBoxLayout;
    ShowLabelsCheck = new QCheckBox("Show labels on diagram", right);
    ShowLabelsCheck->setChecked(true);
    LabelsTypeCombo = new QComboBox(right);
    labels->addWidget(ShowLabelsCheck);
    labels->addWidget(LabelsTypeCombo, 1);
    rv->addLayout(labels);
    ShowArrowsCheck = new QCheckBox("Show vertical arrows", right);
    rv->addWidget(ShowArrowsCheck);
    OriginGrid1 = new TOriginGrid(right);
    OriginGrid1->SetFixedCols(0);
    OriginGrid1->SetFixedRows(1);
    OriginGrid1->SetEditing(false);
    OriginGrid1->SetDefaultColWidth(75);
    rv->addWidget(OriginGrid1, 1);
    CopyTextButton = Btn("Copy text", right);
    rv->addWidget(CopyTextButton);
    auto* diff = new QGroupBox("Calculate orbital energies difference", right);
    auto* dl = new QGridLayout(diff);
    LumoNumCombo = new QComboBox(diff);
    HomoNumCombo = new QComboBox(diff);
    OrbDiffUnitsCombo = new QComboBox(diff);
    modiagramform_detail::FillCombo(OrbDiffUnitsCombo, Core.OrbDiffUnitsItems, 0);
    OrbEnDiffEdit = new QLineEdit(diff);
    OrbEnDiffEdit->setReadOnly(true);
    CopyDiffButton = Btn("Copy", diff);
    dl->addWidget(new QLabel("E=", diff), 0, 0);
    dl->addWidget(LumoNumCombo, 0, 1);
    dl->addWidget(new QLabel(" - ", diff), 0, 2);
    dl->addWidget(HomoNumCombo, 0, 3);
    dl->addWidget(new QLabel("Units:", diff), 1, 0);
    dl->addWidget(OrbDiffUnitsCombo, 1, 1);
    dl->addWidget(OrbEnDiffEdit, 1, 2, 1, 2);
    dl->addWidget(CopyDiffButton, 1, 4);
    rv->addWidget(diff);
    auto* bottom = new QHBoxLayout;
    HelpButton = Btn("Help", right);
    CloseButton = Btn("Close", right);
    bottom->addStretch(1);
    bottom->addWidget(HelpButton);
    bottom->addWidget(CloseButton);
    rv->addLayout(bottom);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the chart side has a stretch factor, so it takes the additional width when the window
    // grows.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({560, 420});

    Chart1->OnMouseMove = [this](int, int y) { PosLabel->setText(modiagramform_detail::QS(Core.MouseReadout(y))); };
    // The core reacts to the new axis range first; the arrows follow, since their places depend on
    // it.
    Chart1->OnZoom = [this] {
        Core.AfterZoom();
        RedrawArrows();
    };
    // Copies the handler just assigned, so this line must stay below the OnZoom assignment; a
    // later change to OnZoom would not carry over.
    Chart1->OnUndoZoom = Chart1->OnZoom;
    Chart1->OnScroll = [this] {
        Core.ResetHorizAxis();
        RedrawArrows();
    };
    Chart1->OnReset = [this] {
        Core.ResizeChart();
        RedrawArrows();
    };
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        Core.ResizeChart();
        RedrawArrows();
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        Core.ZoomOut();
        RedrawArrows();
    });
    connect(SetFrameButton, &QPushButton::clicked, this, [this] {
        if (ChooseChartYFrameForm().UpdateChartFrame(Core)) RedrawArrows();
    });
    // Hands over the address of the live style, which is valid as long as this window is. The
    // dialog changes the style in place, and the callback then brings the chart up to date.
    connect(StyleButton, &QPushButton::clicked, this,
            [this] { MODiagramStyleForm().EditStyle(&Core.FDiagramStyle, [this] { GraphStyleChanged(); }); });
    connect(CopyPictureButton, &QPushButton::clicked, this,
            [this] { CopyChartToClipboard(Core.Chart1, Chart1->width(), Chart1->height()); });
    connect(EnergiesUnitsCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        // MirrorControls sets this index from the core; without the guard that would come back as
        // a new choice and start another round of updates.
        if (FMirroring) return;
        Core.SetEnergiesUnits(i);
        Changed();
    });
    // No FMirroring guard is needed, since clicked comes only from the user. The flag is stored
    // before ApplyGraphStyle and ShowMOsOnGraph, which work from the core's style. Changed then
    // also enables or greys the label type combo.
    connect(ShowLabelsCheck, &QCheckBox::clicked, this, [this](bool on) {
        Core.FDiagramStyle.ShowLabels = on;
        Core.ApplyGraphStyle();
        Core.ShowMOsOnGraph();
        Changed();
    });
    connect(ShowArrowsCheck, &QCheckBox::clicked, this, [this](bool on) {
        Core.FDiagramStyle.ShowArrows = on;
        Core.ApplyGraphStyle();
        Core.ShowMOsOnGraph();
        Changed();
    });
    connect(LabelsTypeCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FMirroring) return;
        Core.SetLabelsType(i);
        Changed();
    });
    // One handler for three combos: it passes all three indices to the core together, so the
    // difference is computed from a consistent set. Only the result text changes, so the chart and
    // table are left alone.
    auto diffchanged = [this] {
        if (FMirroring) return;
        Core.LumoNumIndex = LumoNumCombo->currentIndex();
        Core.HomoNumIndex = HomoNumCombo->currentIndex();
        Core.OrbDiffUnitsIndex = OrbDiffUnitsCombo->currentIndex();
        Core.UpdateOrbEnDiff();
        OrbEnDiffEdit->setText(modiagramform_detail::QS(Core.OrbEnDiffText));
    };
    for (QComboBox* c : {LumoNumCombo, HomoNumCombo, OrbDiffUnitsCombo})
        connect(c, &QComboBox::currentIndexChanged, this, diffchanged);
    connect(CopyTextButton, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllIncludingFixedToClipboard(); });
    connect(CopyDiffButton, &QPushButton::clicked, this,
            [this] { qv::GetClipboard().SetText(OrbEnDiffEdit->text().toStdString()); });
    connect(HelpButton, &QPushButton::clicked, this, [] { OpenHelpPage("moendiag.html"); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    LoadMoDiagramStyle(Core.FDiagramStyle, MoDiagramStyleReadPath());
    // The two check boxes keep their own states, not the file's.
    Core.FDiagramStyle.ShowLabels = ShowLabelsCheck->isChecked();
    Core.FDiagramStyle.ShowArrows = ShowArrowsCheck->isChecked();
    // Comes after the two flags are overridden, so the chart starts with the states the boxes
    // show: labels on, arrows off.
    Core.ApplyGraphStyle();
    AlignResizeForm(this, 0.95, 800);
}

TMODiagramForm::~TMODiagramForm() = default;

void TMODiagramForm::FollowResults(const TStepGeometry& geometry) { FResults.JoinOf(geometry); }

// The core takes the data first, and the controls are then filled from it. The window is shown
// before RedrawArrows because that call lays out the chart, and the view has its real size only
// once shown.
void TMODiagramForm::ShowDiagram(const std::vector<double>& alphamos, const std::vector<double>* betamos,
                                 const std::vector<std::string>* alphasyms, const std::vector<std::string>* betasyms,
                                 bool hasuorro, int alphaocccount, int realbetaocccount, int firstalphamonum,
                                 int firstbetamonum, bool ismcscf) {
    Core.ShowDiagram(alphamos, betamos, alphasyms, betasyms, hasuorro, alphaocccount, realbetaocccount,
                     firstalphamonum, firstbetamonum, ismcscf);
    MirrorControls();
    show();
    raise();
    RedrawArrows();
}

// Callback of the style dialog after Ok or Apply. The style is applied before the levels are drawn
// again, and the horizontal axis is reset after them; the arrows come last, through Changed.
void TMODiagramForm::GraphStyleChanged() {
    Core.ApplyGraphStyle();
    Core.ShowMOsOnGraph();
    Core.ResetHorizAxis();
    Changed();
}

// Copies in one direction only, from core to controls. FMirroring covers the two unit combos,
// whose setCurrentIndex does emit signals, while FillCombo blocks its own. The flag is a plain
// bool, so an early return added in between would leave it set and the combos would stop
// responding.
void TMODiagramForm::MirrorControls() {
    FMirroring = true;
    modiagramform_detail::FillCombo(LabelsTypeCombo, Core.LabelsTypeItems, Core.LabelsTypeIndex);
    LabelsTypeCombo->setEnabled(ShowLabelsCheck->isChecked());
    modiagramform_detail::FillCombo(LumoNumCombo, Core.NumComboItems, Core.LumoNumIndex);
    modiagramform_detail::FillCombo(HomoNumCombo, Core.NumComboItems, Core.HomoNumIndex);
    OrbDiffUnitsCombo->setCurrentIndex(Core.OrbDiffUnitsIndex);
    EnergiesUnitsCombo->setCurrentIndex(Core.EnergiesUnitsIndex);
    OrbEnDiffEdit->setText(modiagramform_detail::QS(Core.OrbEnDiffText));
    Core.FillTable(*OriginGrid1);
    FMirroring = false;
}

// Layout must be current before the core places the arrows, or they would be positioned for the
// previous size or axis range. update only schedules the painting, so several calls in a row cost
// one repaint.
void TMODiagramForm::RedrawArrows() {
    Chart1->EnsureLayout();
    Core.ShowArrowsOnGraph();
    Chart1->update();
}

// The common ending for handlers that have altered the core: controls first, then the chart. Call
// it after the core is up to date, as it would otherwise show old values.
void TMODiagramForm::Changed() {
    MirrorControls();
    RedrawArrows();
}

void TMODiagramForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The copy shortcut takes the whole table with its header row, like the "Copy text" button,
    // whatever cells are selected.
    if (e->matches(QKeySequence::Copy)) {
        OriginGrid1->CopyAllIncludingFixedToClipboard();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Escape and the Close button end up here too, as both call close. The window object itself lives
// on and is reused, so the core's data is dropped now and the next ShowDiagram supplies it afresh.
void TMODiagramForm::closeEvent(QCloseEvent* e) {
    Core.Clear();
    QWidget::closeEvent(e);
}

// One window for the whole program, built on the first call, so the style file is read then and
// not at each opening.
TMODiagramForm& MODiagramForm() {
    static auto* f = new TMODiagramForm();
    return *f;
}
