/*
 * A dialog that edits the shared two-line style and applies it to one chart. Opening it reads the
 * chart into the shared style and the style into the controls; Ok, Apply and Save go the other way
 * through one method, which checks the numbers, stores the style, changes the chart and repaints.
 * The controls hold the edits until then, so Close drops whatever was not applied. The chart is
 * remembered by address between these steps and must stay alive as long as the dialog can apply to
 * it.
 */
#include "charts/ui/ChartStyle2lines_form.h"

#include "foundation/delphiformat.h"
#include "foundation/simplefuncs.h"
#include "foundation/textnumbers.h"
#include "foundation/ui/ColorButtons_u.h"
#include "platform/Notifier.h"

#include <QCheckBox>
#include <QColorDialog>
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
TColorButton* NewColorButton(QWidget* parent) {
    auto* b = new TColorButton(parent);
    b->setMinimumSize(40, 20);
    // The button is also the context object of the connection, so the handler goes away with it.
    QObject::connect(b, &TColorButton::clicked, b, [b] {
        const TColor c = b->color();
        // TColor keeps red in the lowest byte, QColor takes red first. 0xFF8000 is split into red
        // 0, green 128, blue 255, and the line below packs these back into 0xFF8000. Swapping the
        // shifts would exchange red and blue.
        const QColor q = QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), b);
        // A cancelled colour dialog returns an invalid colour, and the button then keeps its old
        // one.
        if (q.isValid()) b->setColor(static_cast<TColor>(q.red() | q.green() << 8 | q.blue() << 16));
    });
    return b;
}
QPushButton* NewButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Push buttons in a QDialog are auto-default, so Enter in a text field would otherwise press
    // one of them and apply or close half-finished input.
    b->setAutoDefault(false);
    return b;
}
// "+" and "-" of an integer edit; a text that is not a number stays; the value stays >= minvalue.
void Step(QLineEdit* e, int delta, int minvalue) {
    int v = 0;
    if (!TryStrToInt(e->text().toStdString(), v)) return;
    // With minvalue 1, "1" and delta -1 stay at 1, and a typed "-5" with delta 1 jumps to 1 rather
    // than -4.
    e->setText(QString::number(std::max(minvalue, v + delta)));
}
} // namespace chartstyle2_detail

TChartStyle2linesForm::TChartStyle2linesForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    using namespace chartstyle2_detail;
    setWindowTitle("Graph style");
    // Non-modal, so the chart's window stays usable while Apply is tried out; show() therefore
    // returns at once and results arrive through the button handlers.
    setModal(false);
    auto* main = new QVBoxLayout(this);
    auto* general = new QGroupBox("General", this);
    auto* g = new QGridLayout(general);
    BackColorButton = NewColorButton(general);
    GraphTitleEdit = new QLineEdit(general);
    TitleBackColorButton = NewColorButton(general);
    g->addWidget(new QLabel("Background", general), 0, 0);
    g->addWidget(BackColorButton, 0, 1);
    g->addWidget(new QLabel("Graph title", general), 1, 0);
    g->addWidget(GraphTitleEdit, 1, 1);
    g->addWidget(new QLabel("Title back color", general), 2, 0);
    g->addWidget(TitleBackColorButton, 2, 1);
    main->addWidget(general);
    auto* axes = new QGroupBox("Axes", this);
    auto* a = new QGridLayout(axes);
    ShowLeftAxisCheck = new QCheckBox("Show Y axis", axes);
    LeftAxisTitleEdit = new QLineEdit(axes);
    ShowBottomAxisCheck = new QCheckBox("Show X axis", axes);
    BottomAxisTitleEdit = new QLineEdit(axes);
    a->addWidget(ShowLeftAxisCheck, 0, 0);
    a->addWidget(new QLabel("Axis title", axes), 0, 1);
    a->addWidget(LeftAxisTitleEdit, 0, 2);
    a->addWidget(ShowBottomAxisCheck, 1, 0);
    a->addWidget(new QLabel("Axis title", axes), 1, 1);
    a->addWidget(BottomAxisTitleEdit, 1, 2);
    main->addWidget(axes);
    auto* lines = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        // Refers to the form's own element, not to a loop local, so the handlers below that
        // capture c by reference stay valid after the loop.
        TLine2StyleControls& c = Line[k];
        auto* box = new QGroupBox(k == 0 ? "Line 1" : "Line 2", this);
        auto* l = new QGridLayout(box);
        c.ShowLineCheck = new QCheckBox("Show line", box);
        c.StyleCombo = new QComboBox(box);
        // The position in the list is the stored pen style: UpdateComps selects by the style's
        // number and UpdateChart casts the index back. Reordering the items would change the
        // meaning of saved styles.
        for (const char* s : {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"}) c.StyleCombo->addItem(s);
        c.WidthEdit = new QLineEdit(box);
        c.IncWidthButton = new QToolButton(box);
        c.IncWidthButton->setText("+");
        c.DecWidthButton = new QToolButton(box);
        c.DecWidthButton->setText("-");
        c.ColorButton = NewColorButton(box);
        c.ShowPointsCheck = new QCheckBox("Show points", box);
        c.PointsSizeEdit = new QLineEdit(box);
        c.PointsColorButton = NewColorButton(box);
        c.PointsStyleCombo = new QComboBox(box);
        // Here too the index is the stored value, 0 for Square to 8 for Small dot. A new item
        // needs the upper bound in UpdateComps raised as well.
        for (const char* s : {"Square", "Circle", "Triangle", "Down triangle", "Cross", "Diag. cross", "Star", "Diamond",
                              "Small dot"})
            c.PointsStyleCombo->addItem(s);
        l->addWidget(c.ShowLineCheck, 0, 0, 1, 2);
        l->addWidget(new QLabel("Style", box), 1, 0);
        l->addWidget(c.StyleCombo, 1, 1, 1, 3);
        l->addWidget(new QLabel("Thickness", box), 2, 0);
        l->addWidget(c.WidthEdit, 2, 1);
        l->addWidget(c.IncWidthButton, 2, 2);
        l->addWidget(c.DecWidthButton, 2, 3);
        l->addWidget(new QLabel("Color", box), 3, 0);
        l->addWidget(c.ColorButton, 3, 1);
        l->addWidget(c.ShowPointsCheck, 4, 0, 1, 2);
        l->addWidget(new QLabel("Size", box), 5, 0);
        l->addWidget(c.PointsSizeEdit, 5, 1);
        l->addWidget(new QLabel("Points color", box), 6, 0);
        l->addWidget(c.PointsColorButton, 6, 1);
        l->addWidget(new QLabel("Points style", box), 7, 0);
        l->addWidget(c.PointsStyleCombo, 7, 1, 1, 3);
        lines->addWidget(box);
        connect(c.IncWidthButton, &QToolButton::clicked, this, [&c] { Step(c.WidthEdit, 1, 1); });
        connect(c.DecWidthButton, &QToolButton::clicked, this, [&c] { Step(c.WidthEdit, -1, 1); });
        // clicked comes from the user and not from setChecked, so filling the controls does not
        // run this; UpdateComps calls WatchCompsEnabled itself at its end.
        connect(c.ShowLineCheck, &QCheckBox::clicked, this, [this] { WatchCompsEnabled(); });
        connect(c.ShowPointsCheck, &QCheckBox::clicked, this, [this] { WatchCompsEnabled(); });
    }
    main->addLayout(lines);
    auto* buttons = new QHBoxLayout;
    OkButton = NewButton("Ok", this);
    ApplyButton = NewButton("Apply", this);
    SaveButton = NewButton("Save", this);
    CloseButton = NewButton("Close", this);
    for (QPushButton* b : {OkButton, ApplyButton, SaveButton, CloseButton}) buttons->addWidget(b);
    main->addLayout(buttons);
    connect(ShowLeftAxisCheck, &QCheckBox::clicked, this, [this] { WatchCompsEnabled(); });
    connect(ShowBottomAxisCheck, &QCheckBox::clicked, this, [this] { WatchCompsEnabled(); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // With a wrong number the dialog stays open for correction and FRes stays false.
        if (!UpdateChart()) return;
        FRes = true;
        close();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { UpdateChart(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        // Applied first, because SaveToFile writes the shared style and not the controls. If
        // writing fails the user gets a message, while the chart and the shared style keep the new
        // look.
        if (!UpdateChart()) return;
        try {
            CustomGraphPrefs().SaveToFile();
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

void TChartStyle2linesForm::Edit2LinesChart(TChart& chart, std::function<void()> updateproc,
                                            std::function<void()> repaint) {
    // Must be set before UpdateComps, which reads the chart through it. A later call with another
    // chart redirects the same dialog and replaces both callbacks.
    FChart = &chart;
    FUpdateChartProc = std::move(updateproc);
    FRepaint = std::move(repaint);
    // Cleared at each opening, so a true left by an earlier Ok does not carry over.
    FRes = false;
    UpdateComps();
    show();
    raise();
}

void TChartStyle2linesForm::UpdateComps() {
    T2LinesChartPrefs& p = CustomGraphPrefs();
    // p is the shared style itself, so opening the dialog already overwrites it with the chart's
    // present look. If the chart lacks two line series, the controls show the style as it last
    // was.
    if (FChart) p.UpdateByChart(*FChart);
    BackColorButton->setColor(p.FChartColor);
    GraphTitleEdit->setText(QString::fromStdString(p.FChartName));
    TitleBackColorButton->setColor(p.FChartNameBackColor);
    ShowLeftAxisCheck->setChecked(p.FShowLeftAxis);
    LeftAxisTitleEdit->setText(QString::fromStdString(p.FLeftAxis.FTitle));
    ShowBottomAxisCheck->setChecked(p.FShowBottomAxis);
    BottomAxisTitleEdit->setText(QString::fromStdString(p.FBottomAxis.FTitle));
    const bool vis[2] = {p.FLine1Visible, p.FLine2Visible};
    const TPenData* pens[2] = {&p.FLine1Pen, &p.FLine2Pen};
    const bool pts[2] = {p.FShowLine1Points, p.FShowLine2Points};
    const int sizes[2] = {p.FLine1PointsSize, p.FLine2PointsSize};
    const TColor pcols[2] = {p.FLine1PointsColor, p.FLine2PointsColor};
    const int pstyles[2] = {p.FLine1PointsStyle, p.FLine2PointsStyle};
    for (int k = 0; k < 2; ++k) {
        TLine2StyleControls& c = Line[k];
        c.ShowLineCheck->setChecked(vis[k]);
        // An index outside the list would leave the combo without a selection, and UpdateChart
        // would read that back as -1. The clamp shows the nearest item instead: a stored 7 appears
        // as item 4, DashDotDot.
        c.StyleCombo->setCurrentIndex(std::clamp(static_cast<int>(pens[k]->Style), 0, 4));
        c.WidthEdit->setText(QString::number(pens[k]->Width));
        c.ColorButton->setColor(pens[k]->Color);
        c.ShowPointsCheck->setChecked(pts[k]);
        c.PointsSizeEdit->setText(QString::number(sizes[k]));
        c.PointsColorButton->setColor(pcols[k]);
        c.PointsStyleCombo->setCurrentIndex(std::clamp(pstyles[k], 0, 8));
    }
    WatchCompsEnabled();
}

void TChartStyle2linesForm::WatchCompsEnabled() {
    LeftAxisTitleEdit->setEnabled(ShowLeftAxisCheck->isChecked());
    BottomAxisTitleEdit->setEnabled(ShowBottomAxisCheck->isChecked());
    for (TLine2StyleControls& c : Line) {
        // Line and points are switched independently, since points can be shown without their
        // line. Disabling only blocks input: UpdateChart still reads and checks the texts of
        // disabled fields.
        const bool line = c.ShowLineCheck->isChecked(), points = c.ShowPointsCheck->isChecked();
        // The list type is spelled out because the members are pointers to different widget
        // classes, from which no common type would be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{c.StyleCombo, c.WidthEdit, c.IncWidthButton, c.DecWidthButton,
                                                          c.ColorButton})
            w->setEnabled(line);
        for (QWidget* w : std::initializer_list<QWidget*>{c.PointsSizeEdit, c.PointsColorButton, c.PointsStyleCombo})
            w->setEnabled(points);
    }
}

bool TChartStyle2linesForm::UpdateChart() {
    // Work starts from a copy of the shared style, so settings without a control here, such as the
    // point border pens, keep their values.
    T2LinesChartPrefs p = CustomGraphPrefs();
    int widths[2] = {0, 0}, sizes[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        if (!TryStrToInt(Line[k].WidthEdit->text().toStdString(), widths[k]) ||
            !TryStrToInt(Line[k].PointsSizeEdit->text().toStdString(), sizes[k])) {
            qv::GetNotifier().ShowMessage("Incorrect number.", qv::MessageKind::Error);
            return false;
        }
    p.FChartColor = BackColorButton->color();
    p.FChartName = GraphTitleEdit->text().toStdString();
    p.FChartNameBackColor = TitleBackColorButton->color();
    p.FShowLeftAxis = ShowLeftAxisCheck->isChecked();
    p.FLeftAxis.FTitle = LeftAxisTitleEdit->text().toStdString();
    p.FShowBottomAxis = ShowBottomAxisCheck->isChecked();
    p.FBottomAxis.FTitle = BottomAxisTitleEdit->text().toStdString();
    bool* vis[2] = {&p.FLine1Visible, &p.FLine2Visible};
    TPenData* pens[2] = {&p.FLine1Pen, &p.FLine2Pen};
    bool* pts[2] = {&p.FShowLine1Points, &p.FShowLine2Points};
    int* psizes[2] = {&p.FLine1PointsSize, &p.FLine2PointsSize};
    TColor* pcols[2] = {&p.FLine1PointsColor, &p.FLine2PointsColor};
    int* pstyles[2] = {&p.FLine1PointsStyle, &p.FLine2PointsStyle};
    for (int k = 0; k < 2; ++k) {
        const TLine2StyleControls& c = Line[k];
        *vis[k] = c.ShowLineCheck->isChecked();
        pens[k]->Style = static_cast<TPenStyle>(c.StyleCombo->currentIndex());
        // A typed 0 or negative width is stored as 1, the same lower limit the "+" and "-" buttons
        // keep; the edit itself is not rewritten. The point size is taken as typed.
        pens[k]->Width = std::max(1, widths[k]);
        pens[k]->Color = c.ColorButton->color();
        *pts[k] = c.ShowPointsCheck->isChecked();
        *psizes[k] = sizes[k];
        *pcols[k] = c.PointsColorButton->color();
        *pstyles[k] = c.PointsStyleCombo->currentIndex();
    }
    // Stored even without a chart or when the chart lacks two line series, so the shared style
    // follows the controls after each successful call.
    CustomGraphPrefs() = p;
    if (FChart) p.UpdateChart(*FChart);
    // Comes after the chart has its new look, otherwise the old one would be painted. The callback
    // may be empty.
    if (FRepaint) FRepaint();
    return true;
}

TChartStyle2linesForm& ChartStyle2linesForm() {
    // One dialog for the whole program, made on the first call, which needs a running
    // QApplication. It is held by pointer and not destroyed at exit, when the static would
    // otherwise be torn down after the application object.
    static auto* f = new TChartStyle2linesForm();
    return *f;
}
