/*
 * Converts between TColor and QColor, paints colour swatches that click like buttons, and runs a
 * modal dialog for a pen's colour, width and style. A swatch only reports a click; its owner opens
 * ChooseColor and stores the result with setColor. The pen dialog is one shared form: a caller
 * loads it with setpen, calls Execute, and reads pen() when that returns true. Edits stay in the
 * controls until OK has validated the width, so after Cancel fpen still holds what setpen gave it.
 */
#include "foundation/ui/color_buttons.h"

#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "platform/notifier.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

QColor TColorToQColor(TColor c) {
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB order:
    // 0x008080 gives red 128, green 128, blue 0.
    const auto u = static_cast<std::uint32_t>(ColorToRGB(c));
    return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

TColor QColorToTColor(const QColor& c) {
    return static_cast<TColor>(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                               (static_cast<std::uint32_t>(c.blue()) << 16));
}

bool ChooseColor(TColor& color, QWidget* parent) {
    const QColor c = QColorDialog::getColor(TColorToQColor(color), parent);
    if (!c.isValid()) return false;
    color = QColorToTColor(c);
    return true;
}

// --------------------------------------------------------------- TColorButton

TColorButton::TColorButton(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background with this attribute, so paintEvent has to cover every
    // pixel itself; its fillRect over the whole rect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(53, 21);
}

void TColorButton::setColor(TColor c) {
    fcolor = c;
    update();
}

void TColorButton::SetDown(bool v) {
    if (v == fdown) return;
    fdown = v;
    update();
}

TColor TColorButton::HoverColor(TColor c) {
    auto u = static_cast<std::uint32_t>(c);
    std::uint32_t r = u & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t ch = (u >> shift) & 0xFF;
        // Moving down above 205 keeps the channel within a byte and the change visible: 205
        // becomes 255, 206 becomes 156. No carry can spill into the next channel.
        ch = ch <= 205 ? ch + 50 : ch - 50;
        r |= ch << shift;
    }
    return static_cast<TColor>(r);
}

void TColorButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, TColorToQColor(fmousein ? HoverColor(fcolor) : fcolor));
    const QColor tl = fdown ? Qt::black : Qt::white;
    const QColor br = fdown ? Qt::white : Qt::black;
    p.setPen(tl);
    p.drawLine(r.right(), r.top(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(br);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.right(), r.top());
}

void TColorButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) SetDown(true);
    QWidget::mousePressEvent(e);
}

void TColorButton::mouseReleaseEvent(QMouseEvent* e) {
    const bool wasdown = fdown;
    // The button is up again before clicked is emitted, so a handler that opens a modal dialog
    // does not leave it pressed behind that dialog.
    SetDown(false);
    if (wasdown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(e);
}

void TColorButton::enterEvent(QEnterEvent* e) {
    fmousein = true;
    update();
    QWidget::enterEvent(e);
}

void TColorButton::leaveEvent(QEvent* e) {
    fmousein = false;
    // Dropping the pressed state here means a release that arrives later finds wasdown false and
    // emits nothing.
    fdown = false;
    update();
    QWidget::leaveEvent(e);
}

// ------------------------------------------------------------- Tpendialogform

Tpendialogform::Tpendialogform(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Pen");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setFixedSize(268, 60);
    ColorButton1 = new TGrColorButton(this);
    Label2 = new QLabel("Color:", this);
    Label2->move(8, 8);
    ColorButton1->setGeometry(44, 4, 24, 25);
    Label1 = new QLabel("Width:", this);
    Label1->move(78, 8);
    WidthEdit = new QLineEdit(this);
    WidthEdit->setGeometry(116, 6, 31, 21);
    IncWidthButton = new QToolButton(this);
    IncWidthButton->setText("+");
    IncWidthButton->setAutoRaise(true);
    IncWidthButton->setGeometry(148, 4, 14, 12);
    DecWidthButton = new QToolButton(this);
    DecWidthButton->setText("-");
    DecWidthButton->setAutoRaise(true);
    DecWidthButton->setGeometry(148, 17, 14, 12);
    stylecombo = new QComboBox(this);
    // Execute casts the list index straight to TPenStyle and back, so the order of these items
    // must follow the numeric order of that enum.
    stylecombo->addItems({"Solid", "Dash", "Dot", "DashDot", "DashDotDot"});
    stylecombo->setGeometry(168, 6, 94, 21);
    okbutton = new QPushButton("OK", this);
    okbutton->setGeometry(56, 33, 75, 24);
    okbutton->setDefault(true);
    okbutton->setAutoDefault(true);
    cancelbutton = new QPushButton("Cancel", this);
    cancelbutton->setGeometry(137, 33, 75, 24);
    // Without auto-default, Cancel does not take over the Enter key from OK when it gets the
    // focus.
    cancelbutton->setAutoDefault(false);
    connect(ColorButton1, &TColorButton::clicked, this, [this] { ColorButton1Click(); });
    connect(IncWidthButton, &QToolButton::clicked, this, [this] { WidthButtonClick(1); });
    connect(DecWidthButton, &QToolButton::clicked, this, [this] { WidthButtonClick(-1); });
    connect(okbutton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(cancelbutton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.6);
}

void Tpendialogform::setpen(const TPenData& pen) {
    fpen.Color = pen.Color;
    fpen.Width = pen.Width;
    fpen.Style = pen.Style;
}

namespace colorbuttons_detail {
inline bool ParseInt(const QString& text, int& v) { return TryStrToInt(text.toStdString(), v); }
} // namespace colorbuttons_detail

void Tpendialogform::WidthButtonClick(int tag) {
    int w = 0;
    // Text that is not a number is left as typed; OkButtonClick is the one that reports it.
    // Otherwise the step stops at 1, so "-" on a width of 1 gives max(0, 1) = 1.
    if (!colorbuttons_detail::ParseInt(WidthEdit->text(), w)) return;
    WidthEdit->setText(QString::number(std::max(w + tag, 1)));
}

void Tpendialogform::ColorButton1Click() {
    TColor c = ColorButton1->color();
    if (ChooseColor(c, this)) ColorButton1->setColor(c);
}

void Tpendialogform::OkButtonClick() {
    int w = 0;
    if (!colorbuttons_detail::ParseInt(WidthEdit->text(), w)) {
        qv::GetNotifier().ShowMessage("'" + WidthEdit->text().toStdString() + "' is not a valid integer value",
                                      qv::MessageKind::Error);
        // Returning without accept keeps the dialog open with the typed text, so the user can
        // correct it.
        return;
    }
    fapplied = true;
    accept();
}

bool Tpendialogform::Execute() {
    ColorButton1->setColor(fpen.Color);
    WidthEdit->setText(QString::number(fpen.Width));
    const int style = static_cast<int>(fpen.Style);
    // The list has five entries, so a style numbered 5 or higher is shown as Solid, and confirming
    // the dialog then stores Solid.
    stylecombo->setCurrentIndex(style < stylecombo->count() ? style : 0);
    // The form is reused, so the flag left by an earlier OK must be cleared before exec; otherwise
    // a later Cancel would count as confirmed.
    fapplied = false;
    exec();
    if (!fapplied) return false;
    int w = fpen.Width;
    // The result can be ignored because OkButtonClick parsed this same text before it set
    // fapplied.
    colorbuttons_detail::ParseInt(WidthEdit->text(), w);
    fpen.Color = ColorButton1->color();
    fpen.Width = w;
    fpen.Style = static_cast<TPenStyle>(std::max(stylecombo->currentIndex(), 0));
    return true;
}

Tpendialogform& pendialogform() {
    // The form is held by a pointer that is not deleted, so no widget destructor runs during
    // static destruction, when QApplication may already be gone.
    static Tpendialogform* form = new Tpendialogform();
    return *form;
}
