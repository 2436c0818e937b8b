/*
 * Builds the dialog for the look of a chart with two line series and carries values between its
 * controls, the global style from CustomGraphPrefs and the chart. Edit2LinesChart stores the chart
 * and the callbacks, and UpdateComps then pulls the chart's look into the style and from there
 * into the controls. UpdateChart goes the other way, from controls to style to chart, and ends
 * with the repaint callback. The style is shared state, so an apply changes it for its other users
 * too. The title font and the border pens bypass this path: their buttons get the style's fields
 * directly.
 */
#include "charts/ui/two_line_chart_style_form.h"

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "foundation/ui/color_buttons.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace chartstyle2_detail {
QPushButton* NewButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in an edit would
    // press one of them.
    b->setAutoDefault(false);
    return b;
}
// Text that is no whole number makes StrToInt throw; UpdateChart catches that and turns it into a
// message.
int IntOf(const QLineEdit* e) { return StrToInt(CuttenString(e->text().toStdString())); }

// The style fields of one line.
struct TLineFields {
    bool* Visible;
    TPenData* Pen;
    bool* ShowPoints;
    int* PointsSize;
    int* PointsStyle;
    TColor* PointsColor;
    bool* BorderVisible;
    TPenData* BorderPen;
};
TLineFields LineFields(T2LinesChartPrefs& p, int k) {
    if (k == 0)
        return {&p.FLine1Visible,      &p.FLine1Pen,         &p.FShowLine1Points,           &p.FLine1PointsSize,
                &p.FLine1PointsStyle,  &p.FLine1PointsColor, &p.FLine1PointsBorderVisible, &p.FLine1PointsBorderPen};
    return {&p.FLine2Visible,     &p.FLine2Pen,         &p.FShowLine2Points,           &p.FLine2PointsSize,
            &p.FLine2PointsStyle, &p.FLine2PointsColor, &p.FLine2PointsBorderVisible, &p.FLine2PointsBorderPen};
}
void SetChecked(QCheckBox* c, bool v) {
    // The earlier blocking state is put back instead of plain false, so a box that was already
    // blocked stays blocked.
    const bool blocked = c->blockSignals(true);
    c->setChecked(v);
    c->blockSignals(blocked);
}
} // namespace chartstyle2_detail

TChartStyle2linesForm::TChartStyle2linesForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    using namespace chartstyle2_detail;
    setWindowTitle("Graph style");
    setModal(false);
    T2LinesChartPrefs& prefs = CustomGraphPrefs();
    auto* main = new QVBoxLayout(this);
    auto* general = new QGroupBox("General", this);
    auto* g = new QHBoxLayout(general);
    BackColorButton = NewStyleColorButton(general, this);
    GraphTitleEdit = new QLineEdit(general);
    // The font goes to the button as the style's own field; UpdateComps and UpdateChart have no
    // step for it.
    SpeedButton7 = NewStyleFontButton(general, "Font", prefs.FChartNameFont, this);
    TitleBackColorButton = NewStyleColorButton(general, this);
    g->addWidget(new QLabel("Background", general));
    g->addWidget(BackColorButton);
    g->addWidget(new QLabel("Graph title", general));
    g->addWidget(GraphTitleEdit, 1);
    g->addWidget(SpeedButton7);
    g->addWidget(new QLabel("Title back color", general));
    g->addWidget(TitleBackColorButton);
    main->addWidget(general);
    auto* axes = new QGroupBox("Axes", this);
    auto* a = new QHBoxLayout(axes);
    a->addWidget(BuildAxisStyleControls(LeftAxis, axes, "Show Y axis", prefs.FLeftAxis, this));
    a->addWidget(BuildAxisStyleControls(BottomAxis, axes, "Show X axis", prefs.FBottomAxis, this));
    main->addWidget(axes);
    auto* lines = new QHBoxLayout;
    lines->addWidget(BuildLine(0));
    lines->addWidget(BuildLine(1));
    main->addLayout(lines);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = NewButton("Ok", this);
    CloseButton = NewButton("Close", this);
    ApplyButton = NewButton("Apply", this);
    SaveButton = NewButton("Save", this);
    for (QPushButton* b : {OkButton, CloseButton, ApplyButton, SaveButton}) buttons->addWidget(b);
    main->addLayout(buttons);
    // Must come after both axes and both lines are built, since findChildren sees only boxes that
    // exist by now. Setting a box from code does not emit clicked, which is why UpdateComps calls
    // WatchCompsEnabled itself.
    for (QCheckBox* c : findChildren<QCheckBox*>()) connect(c, &QCheckBox::clicked, this, [this] { WatchCompsEnabled(); });
    // A failed read keeps the dialog open for correction, with FRes still false.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (!UpdateChart()) return;
        FRes = true;
        close();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { UpdateChart(); });
    // Applies first, so the file gets what the controls show. If writing fails, the chart keeps
    // the style just applied.
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        if (!UpdateChart()) return;
        try {
            CustomGraphPrefs().SaveToFile();
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

// Needs one call per k: it fills Line[k] and appends to its control lists, so a second call would
// add to them again.
QGroupBox* TChartStyle2linesForm::BuildLine(int k) {
    using namespace chartstyle2_detail;
    TLine2StyleControls& c = Line[k];
    const TLineFields f = LineFields(CustomGraphPrefs(), k);
    c.Group = new QGroupBox(k == 0 ? "Line 1" : "Line 2", this);
    QWidget* w = c.Group;
    auto* l = new QGridLayout(c.Group);
    c.ShowLineCheck = new QCheckBox("Show line", w);
    l->addWidget(c.ShowLineCheck, 0, 0, 1, 2);
    auto* sl = new QLabel("Style", w);
    c.StyleCombo = new QComboBox(w);
    // The position in this list is the stored TPenStyle value, so the order must match that enum,
    // and the count the clamp to 0..4 in UpdateComps.
    c.StyleCombo->addItems({"Solid", "Dash", "Dot", "DashDot", "DashDotDot"});
    l->addWidget(sl, 1, 0);
    l->addWidget(c.StyleCombo, 1, 1);
    const TStyleIntEdit width = NewStyleIntEdit(w, l, 2, 0, "Thickness", 1, &c.LineControls);
    c.WidthEdit = width.Edit;
    c.IncWidthButton = width.Plus;
    c.DecWidthButton = width.Minus;
    auto* cl = new QLabel("Color", w);
    c.ColorButton = NewStyleColorButton(w, this);
    l->addWidget(cl, 3, 0);
    l->addWidget(c.ColorButton, 3, 1);
    c.LineControls.insert(c.LineControls.end(), {sl, c.StyleCombo, cl, c.ColorButton});
    c.ShowPointsCheck = new QCheckBox("Show points", w);
    l->addWidget(c.ShowPointsCheck, 4, 0, 1, 2);
    const TStyleIntEdit size = NewStyleIntEdit(w, l, 5, 0, "Size", 1, &c.PointControls);
    c.PointsSizeEdit = size.Edit;
    c.IncPointsSizeButton = size.Plus;
    c.DecPointsSizeButton = size.Minus;
    auto* pc = new QLabel("Points color", w);
    c.PointsColorButton = NewStyleColorButton(w, this);
    l->addWidget(pc, 6, 0);
    l->addWidget(c.PointsColorButton, 6, 1);
    auto* ps = new QLabel("Points style", w);
    c.PointsStyleCombo = new QComboBox(w);
    // Nine entries, matching the clamp to 0..8 in UpdateComps; the index is stored as the points
    // style.
    c.PointsStyleCombo->addItems(
        {"Square", "Circle", "Triangle", "Down triangle", "Cross", "Diag. cross", "Star", "Diamond", "Small dot"});
    l->addWidget(ps, 7, 0);
    l->addWidget(c.PointsStyleCombo, 7, 1);
    c.ShowPointsBorderCheck = new QCheckBox("With border", w);
    c.PointsBorderPenButton = NewStylePenButton(w, "Border pen", *f.BorderPen);
    l->addWidget(c.ShowPointsBorderCheck, 8, 0);
    l->addWidget(c.PointsBorderPenButton, 8, 1);
    // The border pen button stays out of this list because it depends on two boxes;
    // WatchCompsEnabled handles it alone.
    c.PointControls.insert(c.PointControls.end(), {pc, c.PointsColorButton, ps, c.PointsStyleCombo, c.ShowPointsBorderCheck});
    return c.Group;
}

void TChartStyle2linesForm::Edit2LinesChart(TChart& chart, std::function<void()> updateproc,
                                            std::function<void()> repaint) {
    // Only the address is kept, so the chart must live as long as the dialog can still apply to
    // it. A call while the dialog is open points it at the new chart.
    FChart = &chart;
    FUpdateChartProc = std::move(updateproc);
    FRepaint = std::move(repaint);
    FRes = false;
    UpdateComps();
    show();
    raise();
}

void TChartStyle2linesForm::UpdateComps() {
    using namespace chartstyle2_detail;
    T2LinesChartPrefs& p = CustomGraphPrefs();
    // The chart's present look replaces the global style first; without a chart the stored style
    // is shown.
    if (FChart) p.UpdateByChart(*FChart);
    BackColorButton->setColor(p.FChartColor);
    GraphTitleEdit->setText(QString::fromStdString(p.FChartName));
    TitleBackColorButton->setColor(p.FChartNameBackColor);
    SetChecked(LeftAxis.ShowCheck, p.FShowLeftAxis);
    ShowAxisStyle(LeftAxis, p.FLeftAxis);
    SetChecked(BottomAxis.ShowCheck, p.FShowBottomAxis);
    ShowAxisStyle(BottomAxis, p.FBottomAxis);
    for (int k = 0; k < 2; ++k) {
        TLine2StyleControls& c = Line[k];
        const TLineFields f = LineFields(p, k);
        SetChecked(c.ShowLineCheck, *f.Visible);
        // An out-of-range style shows the nearest entry: 7 becomes index 4, and the next apply
        // stores that 4.
        c.StyleCombo->setCurrentIndex(std::clamp(static_cast<int>(f.Pen->Style), 0, 4));
        c.WidthEdit->setText(QString::number(f.Pen->Width));
        c.ColorButton->setColor(f.Pen->Color);
        SetChecked(c.ShowPointsCheck, *f.ShowPoints);
        c.PointsSizeEdit->setText(QString::number(*f.PointsSize));
        c.PointsColorButton->setColor(*f.PointsColor);
        c.PointsStyleCombo->setCurrentIndex(std::clamp(*f.PointsStyle, 0, 8));
        SetChecked(c.ShowPointsBorderCheck, *f.BorderVisible);
    }
    WatchCompsEnabled();
}

void TChartStyle2linesForm::WatchCompsEnabled() {
    WatchAxisStyleEnabled(LeftAxis);
    WatchAxisStyleEnabled(BottomAxis);
    for (TLine2StyleControls& c : Line) {
        const bool line = c.ShowLineCheck->isChecked(), points = c.ShowPointsCheck->isChecked();
        for (QWidget* w : c.LineControls) w->setEnabled(line);
        for (QWidget* w : c.PointControls) w->setEnabled(points);
        // With points shown but the border off, size and color can be edited while this button
        // stays grey.
        c.PointsBorderPenButton->setEnabled(points && c.ShowPointsBorderCheck->isChecked());
    }
}

bool TChartStyle2linesForm::UpdateChart() {
    using namespace chartstyle2_detail;
    T2LinesChartPrefs& p = CustomGraphPrefs();
    try {
        p.FChartColor = BackColorButton->color();
        p.FChartName = GraphTitleEdit->text().toStdString();
        p.FChartNameBackColor = TitleBackColorButton->color();
        p.FShowLeftAxis = LeftAxis.ShowCheck->isChecked();
        ReadAxisStyle(LeftAxis, p.FLeftAxis);
        p.FShowBottomAxis = BottomAxis.ShowCheck->isChecked();
        ReadAxisStyle(BottomAxis, p.FBottomAxis);
        for (int k = 0; k < 2; ++k) {
            const TLine2StyleControls& c = Line[k];
            const TLineFields f = LineFields(p, k);
            *f.Visible = c.ShowLineCheck->isChecked();
            // A typed 0 or a negative number becomes 1.
            f.Pen->Width = std::max(1, IntOf(c.WidthEdit));
            f.Pen->Color = c.ColorButton->color();
            // An empty selection has index -1 and is stored as entry 0.
            f.Pen->Style = static_cast<TPenStyle>(std::max(c.StyleCombo->currentIndex(), 0));
            *f.ShowPoints = c.ShowPointsCheck->isChecked();
            *f.PointsColor = c.PointsColorButton->color();
            *f.PointsSize = IntOf(c.PointsSizeEdit);
            *f.PointsStyle = std::max(c.PointsStyleCombo->currentIndex(), 0);
            *f.BorderVisible = c.ShowPointsBorderCheck->isChecked();
        }
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    // Reached only when every edit was read, so the chart never gets a half-read style.
    if (FChart) p.UpdateChart(*FChart);
    if (FRepaint) FRepaint();
    return true;
}

// Created on first use, which must come after the QApplication exists, and never deleted, so no
// widget is destroyed during static cleanup at exit.
TChartStyle2linesForm& ChartStyle2linesForm() {
    static auto* f = new TChartStyle2linesForm();
    return *f;
}
