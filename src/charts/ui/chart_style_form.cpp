/*
 * Edits the look of one chart in a modeless dialog and provides the builders for its axis, color,
 * font and pen controls as free functions. FChartPrefs sits between chart and controls:
 * UpdateComps loads it from the chart and shows it, UpdateChart reads the controls into it and
 * hands it to the chart. Font and pen buttons skip the controls and write straight into
 * FChartPrefs, so their choice reaches the chart with the next UpdateChart. EditOneLineChart has
 * to come first, since it sets the chart and the callbacks that the other steps work with.
 */
#include "charts/ui/chart_style_form.h"

#include "charts/ui/chart_view.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "foundation/ui/color_buttons.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/window_helpers.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace chartstyle_detail {
QString Text(const std::string& s) { return QString::fromStdString(s); }
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
// Uses the strict conversion and returns no success flag; UpdateChart wraps these reads in a try
// block that turns an EQuorvantaError into a message. NumberOf works the same way.
int IntOf(const QLineEdit* e) { return StrToInt(CuttenString(Text(e))); }
double NumberOf(const QLineEdit* e) { return StrToFloat(CuttenString(Text(e))); }
// Sets the box without emitting toggled, so filling the form does not look like user input. The
// previous blocking state is restored, not simply cleared, so a caller that had already blocked
// the signals keeps them blocked.
void SetChecked(QCheckBox* c, bool v) {
    const bool blocked = c->blockSignals(true);
    c->setChecked(v);
    c->blockSignals(blocked);
}
void SetIndex(QComboBox* c, int v) {
    const bool blocked = c->blockSignals(true);
    // A value outside the list clears the selection. With 5 entries, 4 selects the last one and 5
    // gives -1, which UpdateChart later writes back as 0.
    c->setCurrentIndex(v >= 0 && v < c->count() ? v : -1);
    c->blockSignals(blocked);
}
} // namespace chartstyle_detail

// On Cancel font stays as it was; the return value tells the caller whether a new one was chosen.
bool ChooseChartFont(TFontData& font, QWidget* parent) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, ChartFontToQFont(font), parent);
    if (ok) font = QFontToChartFont(f, font);
    return ok;
}

// Goes through the one shared pen dialog, so the pen has to be loaded before each Execute(). The
// caller's pen changes only when Execute() returns true.
bool ChooseChartPen(TPenData& pen) {
    Tpendialogform& d = pendialogform();
    d.setpen(pen);
    if (!d.Execute()) return false;
    pen = d.pen();
    return true;
}

TChartStyleForm::TChartStyleForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Graph style");
    setModal(false);
    auto* main = new QVBoxLayout(this);
    // General.
    auto* general = new QGroupBox("General", this);
    auto* g = new QHBoxLayout(general);
    g->addWidget(new QLabel("Background", general));
    BackColorButton = ColorButton(general);
    g->addWidget(BackColorButton);
    g->addWidget(new QLabel("Graph title", general));
    GraphTitleEdit = new QLineEdit(general);
    g->addWidget(GraphTitleEdit, 1);
    // The button keeps a reference into FChartPrefs and changes the font there as soon as one is
    // chosen, before any "Apply".
    SpeedButton7 = FontButton(general, "Font", FChartPrefs.FChartNameFont);
    g->addWidget(SpeedButton7);
    g->addWidget(new QLabel("Title back color", general));
    TitleBackColorButton = ColorButton(general);
    g->addWidget(TitleBackColorButton);
    main->addWidget(general);
    // Axes.
    auto* axes = new QGroupBox("Axes", this);
    auto* ax = new QHBoxLayout(axes);
    // The last argument is a pointer to member that tells BuildAxis which axis settings in
    // FChartPrefs its buttons edit.
    ax->addWidget(BuildAxis(XAxis, "Show X axis", &TChartPrefs::FBottomAxis));
    ax->addWidget(BuildAxis(YAxis, "Show Y axis", &TChartPrefs::FLeftAxis));
    main->addWidget(axes);
    auto* series = new QHBoxLayout;
    series->addWidget(BuildLines());
    series->addWidget(BuildVerts());
    series->addWidget(BuildMarks());
    main->addLayout(series);
    // Bottom row.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    OkButton = new QPushButton("Ok", this);
    CloseButton = new QPushButton("Close", this);
    ApplyButton = new QPushButton("Apply", this);
    SaveButton = new QPushButton("Save", this);
    for (QPushButton* b : {OkButton, CloseButton, ApplyButton, SaveButton}) {
        // Keeps Enter in an edit from also pressing one of these buttons; the returnPressed
        // connections below apply the change instead.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    main->addLayout(row);
    // If a field cannot be read, UpdateChart returns false and the form stays open with the text
    // still there to correct. FRes becomes true only after the chart has taken the settings.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (!UpdateChart()) return;
        FRes = true;
        close();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { UpdateChart(); });
    // Closing drops what was typed since the last apply; changes already applied stay in the chart
    // and FRes stays false.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(SaveButton, &QPushButton::clicked, this, [this] { Save(); });
    // Enter in any edit applies it.
    for (QLineEdit* e : findChildren<QLineEdit*>()) connect(e, &QLineEdit::returnPressed, this, [this] { UpdateChart(); });
    // findChildren sees only widgets that already exist, so both loops must come after all groups
    // are built. clicked is not emitted by setChecked, which is why UpdateComps calls WatchEnabled
    // itself.
    for (QCheckBox* c : findChildren<QCheckBox*>()) connect(c, &QCheckBox::clicked, this, [this] { WatchEnabled(); });
    AlignForm(this, 0, -0.95);
}

// The button itself holds the chosen color until UpdateChart reads it with color(). parent is the
// group the button sits in, dialog is the window the color chooser belongs to.
TColorButton* NewStyleColorButton(QWidget* parent, QWidget* dialog) {
    auto* b = new TColorButton(parent);
    b->setFixedSize(53, 21);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &TColorButton::clicked, b, [dialog, b] {
        TColor c = b->color();
        if (ChooseColor(c, dialog)) b->setColor(c);
    });
    return b;
}

// font is kept by reference and written when the user accepts the chooser, so it must outlive the
// button. Nothing needs to be read back from the button later.
QPushButton* NewStyleFontButton(QWidget* parent, const char* caption, TFontData& font, QWidget* dialog) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [dialog, &font] { ChooseChartFont(font, dialog); });
    return b;
}

// Like the font button, this writes to the caller's pen directly, so pen must stay at the same
// address for as long as the button exists.
QPushButton* NewStylePenButton(QWidget* parent, const char* caption, TPenData& pen) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [&pen] {
        TPenData p = pen;
        if (ChooseChartPen(p)) pen = p;
    });
    return b;
}

// Takes two cells of the grid: the label in col, and in col + 1 the edit with its two buttons. The
// four widgets are appended to group if one is given, so that the caller can enable or disable the
// row as a whole.
TStyleIntEdit NewStyleIntEdit(QWidget* parent, QGridLayout* grid, int row, int col, const char* caption, int minvalue,
                              std::vector<QWidget*>* group) {
    auto* label = new QLabel(caption, parent);
    TStyleIntEdit r;
    r.Edit = new QLineEdit(parent);
    r.Edit->setMaximumWidth(50);
    r.Plus = new QToolButton(parent);
    r.Minus = new QToolButton(parent);
    r.Plus->setText("+");
    r.Minus->setText("-");
    // Captures the edit pointer and the minimum by value because r is gone once the function
    // returns. With a minimum of 1, "-" on "1" gives max(0, 1) = 1, and "+" on "-5" gives 1 as
    // well. Text that is not an integer is left alone. The minimum acts on the buttons; typed text
    // is not changed here.
    auto step = [edit = r.Edit, minvalue](int tag) {
        int v = 0;
        if (!TryStrToInt(edit->text().toStdString(), v)) return;
        edit->setText(QString::number(std::max(v + tag, minvalue)));
    };
    QObject::connect(r.Plus, &QToolButton::clicked, r.Edit, [step] { step(1); });
    QObject::connect(r.Minus, &QToolButton::clicked, r.Edit, [step] { step(-1); });
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(r.Edit);
    box->addWidget(r.Plus);
    box->addWidget(r.Minus);
    grid->addWidget(label, row, col);
    grid->addLayout(box, row, col + 1);
    if (group) group->insert(group->end(), {label, r.Edit, r.Plus, r.Minus});
    return r;
}

// Fills a with the new widgets and ties the font and pen buttons to p, which therefore has to
// outlive the group. The other controls are not linked to p: ShowAxisStyle and ReadAxisStyle carry
// their values.
QGroupBox* BuildAxisStyleControls(TAxisStyleControls& a, QWidget* parent, const char* showcaption, TChartAxisPrefs& p,
                                  QWidget* dialog, std::vector<TStyleIntEdit>* spinsout) {
    a.Group = new QGroupBox(parent);
    auto* grid = new QGridLayout(a.Group);
    QWidget* w = a.Group;
    a.ShowCheck = new QCheckBox(showcaption, w);
    grid->addWidget(a.ShowCheck, 0, 0, 1, 2);
    auto* tl = new QLabel("Axis title", w);
    a.TitleEdit = new QLineEdit(w);
    a.TitleFontButton = NewStyleFontButton(w, "Font", p.FTitleFont, dialog);
    grid->addWidget(tl, 1, 0);
    grid->addWidget(a.TitleEdit, 1, 1);
    grid->addWidget(a.TitleFontButton, 1, 2);
    std::vector<QWidget*> spins;
    // Each integer row uses columns 0 and 1, which leaves column 2 free for a pen button. The
    // widgets are gathered in spins for a.All, and the edit with its buttons also goes to spinsout
    // if the caller wants to find them later.
    auto intedit = [&](int row, const char* caption) {
        const TStyleIntEdit e = NewStyleIntEdit(w, grid, row, 0, caption, 0, &spins);
        if (spinsout) spinsout->push_back(e);
        return e.Edit;
    };
    a.MinorCountEdit = intedit(2, "Minor ticks count");
    a.CustomIncCheck = new QCheckBox("Use custom increment", w);
    a.IncEdit = new QLineEdit(w);
    a.IncEdit->setMaximumWidth(80);
    grid->addWidget(a.CustomIncCheck, 3, 0);
    grid->addWidget(a.IncEdit, 3, 1);
    a.MinorLengthEdit = intedit(4, "Minor ticks length");
    a.MinorTicksPenButton = NewStylePenButton(w, "Ticks pen", p.FMinorTicksPen);
    grid->addWidget(a.MinorTicksPenButton, 4, 2);
    a.MinorGridCheck = new QCheckBox("Show minor grid", w);
    a.MinorGridPenButton = NewStylePenButton(w, "Grid pen", p.FMinorGridPen);
    grid->addWidget(a.MinorGridCheck, 5, 0);
    grid->addWidget(a.MinorGridPenButton, 5, 2);
    a.MajorLengthEdit = intedit(6, "Major ticks length");
    a.MajorTicksPenButton = NewStylePenButton(w, "Ticks pen", p.FMajorTicksPen);
    grid->addWidget(a.MajorTicksPenButton, 6, 2);
    a.MajorGridCheck = new QCheckBox("Show major grid", w);
    a.MajorGridPenButton = NewStylePenButton(w, "Grid pen", p.FMajorGridPen);
    grid->addWidget(a.MajorGridCheck, 7, 0);
    grid->addWidget(a.MajorGridPenButton, 7, 2);
    a.LabelsCheck = new QCheckBox("Show values on axis", w);
    a.LabelsFontButton = NewStyleFontButton(w, "Values font", p.FLabelsFont, dialog);
    grid->addWidget(a.LabelsCheck, 8, 0);
    grid->addWidget(a.LabelsFontButton, 8, 2);
    a.DigLabel = new QLabel("Num. dig.", w);
    // The starting texts here and in SepEdit last until ShowAxisStyle overwrites them.
    a.DigEdit = new QLineEdit("3", w);
    a.DigEdit->setMaximumWidth(50);
    a.SepLabel = new QLabel("Separation %", w);
    a.SepEdit = new QLineEdit("10", w);
    a.SepEdit->setMaximumWidth(50);
    auto* ds = new QHBoxLayout;
    ds->addWidget(a.DigLabel);
    ds->addWidget(a.DigEdit);
    ds->addWidget(a.SepLabel);
    ds->addWidget(a.SepEdit);
    grid->addLayout(ds, 9, 0, 1, 3);
    // Lists what is greyed out when the axis is hidden. ShowCheck is left out on purpose: once
    // disabled, it could not be used to switch the axis on again.
    a.All = {tl, a.TitleEdit, a.TitleFontButton, a.CustomIncCheck, a.IncEdit, a.MinorTicksPenButton, a.MinorGridCheck,
             a.MinorGridPenButton, a.MajorTicksPenButton, a.MajorGridCheck, a.MajorGridPenButton, a.LabelsCheck,
             a.LabelsFontButton, a.DigLabel, a.DigEdit, a.SepLabel, a.SepEdit};
    // Adds label, edit, "+" and "-" of the three integer rows, 3 * 4 = 12 widgets.
    a.All.insert(a.All.end(), spins.begin(), spins.end());
    return a.Group;
}

// Does not touch ShowCheck, whose flag lies outside TChartAxisPrefs and is set by the caller. The
// boxes change silently, so WatchAxisStyleEnabled has to run afterwards to match the enabled
// states.
void ShowAxisStyle(TAxisStyleControls& a, const TChartAxisPrefs& p) {
    using namespace chartstyle_detail;
    a.TitleEdit->setText(Text(p.FTitle));
    a.MinorCountEdit->setText(QString::number(p.FMinorTicksCount));
    SetChecked(a.CustomIncCheck, p.FUseCustomIncrement);
    a.IncEdit->setText(Text(FloatToStr(p.FCustomIncrement)));
    a.MinorLengthEdit->setText(QString::number(p.FMinorTicksLength));
    SetChecked(a.MinorGridCheck, p.FShowMinorGrid);
    a.MajorLengthEdit->setText(QString::number(p.FMajorTicksLength));
    SetChecked(a.MajorGridCheck, p.FShowMajorGrid);
    SetChecked(a.LabelsCheck, p.FShowLabels);
    a.DigEdit->setText(QString::number(p.FLabelsDigNum));
    a.SepEdit->setText(Text(FloatToStr(p.FLabelsSep)));
}

// Counterpart of ShowAxisStyle. Fonts and pens are absent because their buttons have already
// written them to p. Fields are stored one after another, so if the minor tick length throws, the
// title, the minor tick count and the increment before it are already new.
void ReadAxisStyle(const TAxisStyleControls& a, TChartAxisPrefs& p) {
    using namespace chartstyle_detail;
    p.FTitle = Text(a.TitleEdit);
    p.FMinorTicksCount = IntOf(a.MinorCountEdit);
    p.FUseCustomIncrement = a.CustomIncCheck->isChecked();
    // Read even when the custom increment is switched off, so the edit has to hold a number in
    // that case too.
    p.FCustomIncrement = NumberOf(a.IncEdit);
    p.FMinorTicksLength = IntOf(a.MinorLengthEdit);
    p.FShowMinorGrid = a.MinorGridCheck->isChecked();
    p.FMajorTicksLength = IntOf(a.MajorLengthEdit);
    p.FShowMajorGrid = a.MajorGridCheck->isChecked();
    p.FShowLabels = a.LabelsCheck->isChecked();
    p.FLabelsDigNum = IntOf(a.DigEdit);
    p.FLabelsSep = NumberOf(a.SepEdit);
}

void WatchAxisStyleEnabled(TAxisStyleControls& a) {
    const bool on = a.ShowCheck->isChecked();
    // The general state comes first and the lines below narrow it; in the other order this loop
    // would enable the dependent controls again. With the axis shown and the minor grid off, its
    // pen button is enabled here and disabled two lines on.
    for (QWidget* w : a.All) w->setEnabled(on);
    a.IncEdit->setEnabled(on && a.CustomIncCheck->isChecked());
    a.MinorGridPenButton->setEnabled(on && a.MinorGridCheck->isChecked());
    a.MajorGridPenButton->setEnabled(on && a.MajorGridCheck->isChecked());
    const bool labels = on && a.LabelsCheck->isChecked();
    // The casts give the list one element type; the pointers are to different widget classes and
    // the type could not be deduced otherwise.
    for (QWidget* w : {static_cast<QWidget*>(a.LabelsFontButton), static_cast<QWidget*>(a.DigLabel),
                       static_cast<QWidget*>(a.DigEdit), static_cast<QWidget*>(a.SepLabel), static_cast<QWidget*>(a.SepEdit)})
        w->setEnabled(labels);
}

TColorButton* TChartStyleForm::ColorButton(QWidget* parent) { return NewStyleColorButton(parent, this); }

QPushButton* TChartStyleForm::FontButton(QWidget* parent, const char* caption, TFontData& font) {
    return NewStyleFontButton(parent, caption, font, this);
}

QPushButton* TChartStyleForm::PenButton(QWidget* parent, const char* caption, TPenData& pen) {
    return NewStylePenButton(parent, caption, pen);
}

QCheckBox* TChartStyleForm::Check(QWidget* parent, const char* caption) { return new QCheckBox(caption, parent); }

// Adds the FSpins entry to what NewStyleIntEdit does, so that SpinButton can find the "+" and "-"
// that belong to an edit.
QLineEdit* TChartStyleForm::IntEdit(QWidget* parent, QGridLayout* grid, int row, int col, const char* caption, int minvalue,
                                    std::vector<QWidget*>* group) {
    const TStyleIntEdit e = NewStyleIntEdit(parent, grid, row, col, caption, minvalue, group);
    FSpins[e.Edit] = {e.Plus, e.Minus};
    return e.Edit;
}

// A positive tag gives the "+" button, zero or a negative one gives "-". An edit that was not
// registered gives null, and find() keeps the lookup from adding an entry.
QToolButton* TChartStyleForm::SpinButton(QLineEdit* edit, int tag) const {
    const auto it = FSpins.find(edit);
    if (it == FSpins.end()) return nullptr;
    return tag > 0 ? it->second.first : it->second.second;
}

// One builder serves both axes, with field choosing the settings inside FChartPrefs.
// BuildAxisStyleControls knows nothing of FSpins, so its integer rows are registered here.
QWidget* TChartStyleForm::BuildAxis(TAxisStyleControls& a, const char* showcaption, TChartAxisPrefs TChartPrefs::*field) {
    std::vector<TStyleIntEdit> spins;
    QWidget* g = BuildAxisStyleControls(a, this, showcaption, FChartPrefs.*field, this, &spins);
    for (const TStyleIntEdit& e : spins) FSpins[e.Edit] = {e.Plus, e.Minus};
    return g;
}

// Sorts the controls into LineControls and PointControls, the two lists that WatchEnabled switches
// with "Show line" and "Show points". The two check boxes stay out of the lists so that they
// remain usable.
QWidget* TChartStyleForm::BuildLines() {
    LinesGroup = new QGroupBox("Lines", this);
    auto* grid = new QGridLayout(LinesGroup);
    QWidget* w = LinesGroup;
    ShowLineCheck = Check(w, "Show line");
    grid->addWidget(ShowLineCheck, 0, 0, 1, 2);
    auto* sl = new QLabel("Style", w);
    LineStyleCombo = new QComboBox(w);
    // The position in this list is the stored value: UpdateChart casts the index to TPenStyle, so
    // "Dash" is 1 and "DashDotDot" is 4. Reordering the entries would change what is applied and
    // saved.
    LineStyleCombo->addItems({"Solid", "Dash", "Dot", "DashDot", "DashDotDot"});
    grid->addWidget(sl, 1, 0);
    grid->addWidget(LineStyleCombo, 1, 1);
    LineWidthEdit = IntEdit(w, grid, 2, 0, "Thickness", 1, &LineControls);
    auto* cl = new QLabel("Color", w);
    LineColorButton = ColorButton(w);
    grid->addWidget(cl, 3, 0);
    grid->addWidget(LineColorButton, 3, 1);
    LineControls.insert(LineControls.end(), {sl, LineStyleCombo, cl, LineColorButton});
    ShowPointsCheck = Check(w, "Show points");
    grid->addWidget(ShowPointsCheck, 4, 0, 1, 2);
    LinePointsSizeEdit = IntEdit(w, grid, 5, 0, "Size", 1, &PointControls);
    auto* pc = new QLabel("Points color", w);
    LinePointsColorButton = ColorButton(w);
    grid->addWidget(pc, 6, 0);
    grid->addWidget(LinePointsColorButton, 6, 1);
    auto* ps = new QLabel("Points style", w);
    LinePointsStyleCombo = new QComboBox(w);
    // Here too the index itself is stored, as FLinePointsStyle; "Square" is 0 and "Small dot" is
    // 8.
    LinePointsStyleCombo->addItems(
        {"Square", "Circle", "Triangle", "Down triangle", "Cross", "Diag. cross", "Star", "Diamond", "Small dot"});
    grid->addWidget(ps, 7, 0);
    grid->addWidget(LinePointsStyleCombo, 7, 1);
    PointsBorderCheck = Check(w, "With border");
    PointsBorderPenButton = PenButton(w, "Border pen", FChartPrefs.FLinePointsBorderPen);
    grid->addWidget(PointsBorderCheck, 8, 0);
    grid->addWidget(PointsBorderPenButton, 8, 1);
    // PointsBorderPenButton is not in the list because it depends on two boxes, "Show points" and
    // "With border"; WatchEnabled handles it separately.
    PointControls.insert(PointControls.end(), {pc, LinePointsColorButton, ps, LinePointsStyleCombo, PointsBorderCheck});
    return LinesGroup;
}

QWidget* TChartStyleForm::BuildVerts() {
    VertsGroup = new QGroupBox("Verticals", this);
    auto* grid = new QGridLayout(VertsGroup);
    QWidget* w = VertsGroup;
    grid->addWidget(new QLabel("Style", w), 0, 0);
    VertStyleCombo = new QComboBox(w);
    // The index is stored as FVertsStyle, so the order of the entries must be kept.
    VertStyleCombo->addItems(
        {"Rectangle", "Pyramid", "Invert. pyramid", "Cylinder", "Ellipse", "Arrow", "Rect. gradient", "Cone"});
    grid->addWidget(VertStyleCombo, 0, 1);
    // No group is passed, as this width has no check box of its own and follows the whole
    // "Verticals" group.
    VertWidthEdit = IntEdit(w, grid, 1, 0, "Thickness", 1);
    grid->addWidget(new QLabel("Color", w), 2, 0);
    VertColorButton = ColorButton(w);
    grid->addWidget(VertColorButton, 2, 1);
    VertBorderCheck = Check(w, "With border");
    VertBorderPenButton = PenButton(w, "Border pen", FChartPrefs.FVerstBorderPen);
    grid->addWidget(VertBorderCheck, 3, 0);
    grid->addWidget(VertBorderPenButton, 3, 1);
    // The empty row 4 takes up the spare height, which keeps the controls together at the top
    // beside the taller groups.
    grid->setRowStretch(4, 1);
    return VertsGroup;
}

QWidget* TChartStyleForm::BuildMarks() {
    MarksGroup = new QGroupBox("Marks", this);
    auto* grid = new QGridLayout(MarksGroup);
    QWidget* w = MarksGroup;
    grid->addWidget(new QLabel("Back color", w), 0, 0);
    MarksColorButton = ColorButton(w);
    grid->addWidget(MarksColorButton, 0, 1);
    MarksTransparentCheck = Check(w, "Transparent");
    MarksFontButton = FontButton(w, "Font", FChartPrefs.FMarksFont);
    grid->addWidget(MarksTransparentCheck, 1, 0);
    grid->addWidget(MarksFontButton, 1, 1);
    MarksBorderCheck = Check(w, "With border");
    MarksBorderPenButton = PenButton(w, "Border pen", FChartPrefs.FMarksBorderPen);
    grid->addWidget(MarksBorderCheck, 2, 0);
    grid->addWidget(MarksBorderPenButton, 2, 1);
    MarksArrowsCheck = Check(w, "Visible arrows");
    MarksArrowPenButton = PenButton(w, "Arrow pen", FChartPrefs.FMarksArrowPen);
    grid->addWidget(MarksArrowsCheck, 3, 0);
    grid->addWidget(MarksArrowPenButton, 3, 1);
    // The minimum is 0 here, not 1 as for the thickness fields, so the "-" button can bring the
    // arrow length down to nothing.
    MarksArrowLengthEdit = IntEdit(w, grid, 4, 0, "Arrow length", 0);
    MarksDigitsEdit = IntEdit(w, grid, 5, 0, "Number of digits after decimal point", 0);
    return MarksGroup;
}

// Returns at once, since the form is modeless; the outcome comes through the callbacks and FRes.
// Only a pointer to the chart is kept, so the chart must exist for as long as the form can still
// apply to it. A second call while the form is open switches it to the new chart and reloads the
// controls, dropping edits not yet applied.
void TChartStyleForm::EditOneLineChart(TChart& chart, std::function<void()> updateproc, int charttype,
                                       std::function<void()> repaint) {
    FChart = &chart;
    FUpdateChartProc = std::move(updateproc);
    FRepaint = std::move(repaint);
    FChartType = charttype;
    FRes = false;
    UpdateComps();
    show();
    raise();
    activateWindow();
}

// Overwrites FChartPrefs from the chart before filling the controls, so fonts and pens chosen but
// not applied are replaced as well. The object is updated in place, which keeps the references
// held by the font and pen buttons valid.
void TChartStyleForm::UpdateComps() {
    using namespace chartstyle_detail;
    if (!FChart) return;
    TChartPrefs& p = FChartPrefs;
    p.UpdateByChart(*FChart);
    BackColorButton->setColor(p.FChartColor);
    GraphTitleEdit->setText(Text(p.FChartName));
    TitleBackColorButton->setColor(p.FChartNameBackColor);
    SetChecked(XAxis.ShowCheck, p.FShowBottomAxis);
    SetChecked(YAxis.ShowCheck, p.FShowLeftAxis);
    ShowAxisStyle(XAxis, p.FBottomAxis);
    ShowAxisStyle(YAxis, p.FLeftAxis);
    SetChecked(ShowLineCheck, p.FLineVisible);
    SetIndex(LineStyleCombo, p.FLinePen.Style);
    LineWidthEdit->setText(QString::number(p.FLinePen.Width));
    LineColorButton->setColor(p.FLinePen.Color);
    SetChecked(ShowPointsCheck, p.FShowLinePoints);
    LinePointsSizeEdit->setText(QString::number(p.FLinePointsSize));
    LinePointsColorButton->setColor(p.FLinePointsColor);
    SetIndex(LinePointsStyleCombo, p.FLinePointsStyle);
    SetChecked(PointsBorderCheck, p.FLinePointsBorderVisible);
    SetIndex(VertStyleCombo, p.FVertsStyle);
    VertWidthEdit->setText(QString::number(p.FVertsWidth));
    VertColorButton->setColor(p.FVertsColor);
    SetChecked(VertBorderCheck, p.FVertsBorderVisible);
    MarksColorButton->setColor(p.FMarksBackColor);
    SetChecked(MarksTransparentCheck, p.FMarksTransparent);
    SetChecked(MarksBorderCheck, p.FMarksBorderVisible);
    SetChecked(MarksArrowsCheck, p.FMarksArrowsVisible);
    MarksArrowLengthEdit->setText(QString::number(p.FMarksArrowsLength));
    MarksDigitsEdit->setText(QString::number(p.FMarksDigitsCount));
    // The groups are set as a whole first, and WatchEnabled then narrows single controls inside
    // those that are present.
    EnableWinControl(LinesGroup, p.FLinesPresent);
    EnableWinControl(VertsGroup, p.FVerticalsPresent);
    EnableWinControl(MarksGroup, p.FMarksPresent);
    WatchEnabled();
}

// Runs after each click on a check box and at the end of UpdateComps. Groups whose kind of series
// the chart lacks are skipped, because enabling their controls here would undo the state
// UpdateComps gave them.
void TChartStyleForm::WatchEnabled() {
    WatchAxisStyleEnabled(XAxis);
    WatchAxisStyleEnabled(YAxis);
    if (FChartPrefs.FLinesPresent) {
        for (QWidget* w : LineControls) w->setEnabled(ShowLineCheck->isChecked());
        for (QWidget* w : PointControls) w->setEnabled(ShowPointsCheck->isChecked());
        // Needs both boxes: with points shown but "With border" off, the pen button stays
        // disabled.
        PointsBorderPenButton->setEnabled(ShowPointsCheck->isChecked() && PointsBorderCheck->isChecked());
    }
    if (FChartPrefs.FVerticalsPresent) VertBorderPenButton->setEnabled(VertBorderCheck->isChecked());
    if (FChartPrefs.FMarksPresent) MarksBorderPenButton->setEnabled(MarksBorderCheck->isChecked());
}

// Returns false without a chart or when a number cannot be read. In the second case the chart is
// untouched, but FChartPrefs already holds the fields read before the bad one; the next successful
// pass overwrites them from the controls.
bool TChartStyleForm::UpdateChart() {
    using namespace chartstyle_detail;
    if (!FChart) return false;
    TChartPrefs& p = FChartPrefs;
    // Has to be saved before the reads below, which overwrite the same field.
    const int olddigits = p.FMarksDigitsCount;
    try {
        p.FChartColor = BackColorButton->color();
        p.FChartName = Text(GraphTitleEdit);
        p.FChartNameBackColor = TitleBackColorButton->color();
        p.FShowBottomAxis = XAxis.ShowCheck->isChecked();
        p.FShowLeftAxis = YAxis.ShowCheck->isChecked();
        ReadAxisStyle(XAxis, p.FBottomAxis);
        ReadAxisStyle(YAxis, p.FLeftAxis);
        p.FLineVisible = ShowLineCheck->isChecked();
        // A combo box without a selection returns -1; max turns that into 0, the first entry, so
        // no negative style is stored.
        p.FLinePen.Style = static_cast<TPenStyle>(std::max(LineStyleCombo->currentIndex(), 0));
        p.FLinePen.Width = IntOf(LineWidthEdit);
        p.FLinePen.Color = LineColorButton->color();
        p.FShowLinePoints = ShowPointsCheck->isChecked();
        p.FLinePointsSize = IntOf(LinePointsSizeEdit);
        p.FLinePointsColor = LinePointsColorButton->color();
        p.FLinePointsStyle = std::max(LinePointsStyleCombo->currentIndex(), 0);
        p.FLinePointsBorderVisible = PointsBorderCheck->isChecked();
        p.FVertsStyle = std::max(VertStyleCombo->currentIndex(), 0);
        p.FVertsWidth = IntOf(VertWidthEdit);
        p.FVertsColor = VertColorButton->color();
        p.FVertsBorderVisible = VertBorderCheck->isChecked();
        p.FMarksBackColor = MarksColorButton->color();
        p.FMarksTransparent = MarksTransparentCheck->isChecked();
        p.FMarksBorderVisible = MarksBorderCheck->isChecked();
        p.FMarksArrowsVisible = MarksArrowsCheck->isChecked();
        p.FMarksArrowsLength = IntOf(MarksArrowLengthEdit);
        p.FMarksDigitsCount = IntOf(MarksDigitsEdit);
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    p.UpdateChart(*FChart);
    // The caller's update runs only when the number of mark digits has changed, say from 2 to 3; a
    // new color alone skips it. The repaint comes last so that it shows the result of both steps.
    // Either callback may be empty.
    if (p.FMarksDigitsCount != olddigits && FUpdateChartProc) FUpdateChartProc();
    if (FRepaint) FRepaint();
    return true;
}

// Applies first, so the file gets the same settings as the chart, and nothing is written if a
// field is unreadable. If the write itself fails, the user sees a message and the chart keeps the
// new look.
void TChartStyleForm::Save() {
    if (!UpdateChart()) return;
    try {
        // The path depends on the chart type given to EditOneLineChart, so the style is saved per
        // type and not per chart.
        FChartPrefs.SaveToFile(ChartStyleSavePath(FChartType));
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

// Created at the first call, which needs a QApplication, and kept until the program ends. Every
// caller gets this same form, so it serves one chart at a time.
TChartStyleForm& ChartStyleForm() {
    static auto* f = new TChartStyleForm();
    return *f;
}
