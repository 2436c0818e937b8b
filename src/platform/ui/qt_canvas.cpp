/*
 * Draws on a pixel buffer that the caller owns and must keep alive while it is attached. Attach
 * wraps the buffer, and the first drawing call that needs a painter opens one through Begin;
 * without a buffer, drawing does nothing. Font and pen are kept in the canvas as well, so they
 * outlast a change of buffer, while the clip goes with the painter. SetPixel writes to the memory
 * directly, past the painter.
 */
#include "platform/ui/qt_canvas.h"

#include <QFontMetrics>
#include <QRect>
#include <cmath>
#include <cstdlib>

namespace qv {

namespace {
QColor QtColorOf(WinColor c) {
    const std::uint32_t rgb = WinColorToRgb(c);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
// The Liberation families have the same character widths as the Windows fonts they replace, so
// text keeps its layout.
QString FamilyOf(const std::string& name) {
    const QString n = QString::fromStdString(name);
    if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
    return n;
}
} // namespace

// Ends the painter while the image it paints on still exists.
QtCanvas::~QtCanvas() { Attach(nullptr, 0, 0); }

QFont QtCanvas::ToQFont(const Font& font) {
    QFont f(FamilyOf(font.name));
    const int h = static_cast<int>(std::llabs(font.height));
    // A negative height is the em height; a positive one the cell height.
    f.setPixelSize(std::max(1, font.height < 0 ? h : static_cast<int>(std::lround(h * 0.87))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void QtCanvas::Attach(std::uint32_t* bits, int width, int height) {
    // The painter must end before its image is replaced, because it holds a pointer to it.
    if (painter_) painter_->end();
    painter_.reset();
    image_ = QImage();
    // Rows follow each other without padding, four bytes a pixel. Null bits or an empty size leave
    // the image null, which makes Begin return false.
    if (bits && width > 0 && height > 0)
        image_ = QImage(reinterpret_cast<uchar*>(bits), width, height, width * 4, QImage::Format_RGB32);
}

bool QtCanvas::Begin() {
    if (image_.isNull()) return false;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        // Hands over a font that was set before the painter existed.
        painter_->setFont(font_);
    }
    return true;
}

void QtCanvas::SetFont(const Font& font) {
    font_ = ToQFont(font);
    if (painter_) painter_->setFont(font_);
    pen_.setColor(QtColorOf(font.color));
}

// Needs only font_, so text can be measured before a buffer is attached. The height is that of the
// font, whatever the text.
TextExtent QtCanvas::MeasureText(const std::string& utf8) {
    const QFontMetrics fm(font_);
    return TextExtent{fm.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()))), fm.height()};
}

void QtCanvas::DrawText(int x, int y, const std::string& utf8, bool opaque, WinColor backColor) {
    if (!Begin()) return;
    const QString s = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    const QFontMetrics fm(font_);
    if (opaque) painter_->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), QtColorOf(backColor));
    painter_->setPen(QPen(pen_.color()));
    // y is the top of the text, but Qt draws from the baseline, hence the ascent.
    painter_->drawText(x, y + fm.ascent(), s);
}

void QtCanvas::SetPen(const Pen& pen) {
    // Qt gets a solid pen for Clear; this flag is what makes Line, Ellipse and Arc draw nothing.
    // Text, pixels and fills ignore it.
    penClear_ = pen.style == PenStyle::Clear;
    QPen p(QtColorOf(pen.color));
    p.setWidth(static_cast<int>(std::max<std::int64_t>(1, pen.width)));
    switch (pen.style) {
    case PenStyle::Dash: p.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: p.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: p.setStyle(Qt::DashDotLine); break;
    case PenStyle::DashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    p.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
    p.setJoinStyle(Qt::RoundJoin);
    pen_ = p;
}

void QtCanvas::Line(int x1, int y1, int x2, int y2) {
    if (penClear_ || !Begin()) return;
    painter_->setPen(pen_);
    painter_->drawLine(x1, y1, x2, y2);
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (penClear_ || !Begin()) return;
    painter_->setPen(pen_);
    painter_->setBrush(Qt::NoBrush);
    // QRect counts both corner points as inside, so the -1 makes the width x2 - x1: 10 and 20 give
    // 10.
    painter_->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

// The points (sx, sy) and (ex, ey) need not lie on the curve; only their directions from the
// centre of the box count. The arc runs counterclockwise from start to end. In a box from 0 to
// 100, start (100, 50) is 0 degrees and end (50, 0) is 90, a span of 90; swapped, the span is 270.
void QtCanvas::Arc(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) {
    if (penClear_ || !Begin()) return;
    const double cx = (x1 + x2) * 0.5, cy = (y1 + y2) * 0.5;
    // y is negated because it grows downwards on the canvas, while Qt's angles grow
    // counterclockwise.
    const double a1 = std::atan2(-(sy - cy), sx - cx) * 180.0 / M_PI;
    const double a2 = std::atan2(-(ey - cy), ex - cx) * 180.0 / M_PI;
    // Equal directions give 0, which the loop turns into 360, the full ellipse.
    double span = a2 - a1;
    while (span <= 0) span += 360.0;
    painter_->setPen(pen_);
    // Qt takes angles in sixteenths of a degree: 90 becomes 1440.
    painter_->drawArc(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), static_cast<int>(std::lround(a1 * 16)),
                      static_cast<int>(std::lround(span * 16)));
}

void QtCanvas::SetPixel(int x, int y, WinColor color) {
    if (image_.isNull() || x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    // The direct write below bypasses the painter, so its clip has to be checked by hand.
    if (painter_ && painter_->hasClipping() && !painter_->clipRegion().contains(QPoint(x, y))) return;
    reinterpret_cast<std::uint32_t*>(image_.scanLine(y))[x] = WinColorToRgb(color);
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2, WinColor color) {
    if (!Begin()) return;
    // x2 and y2 are outside: 0 to 10 fills the columns 0 to 9.
    painter_->fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), QtColorOf(color));
}

void QtCanvas::SetClip(int left, int top, int right, int bottom) {
    if (!Begin()) return;
    // Unlike in FillRect, right and bottom belong to the area: 0 to 9 leaves ten columns. A new
    // clip replaces the former one.
    painter_->setClipRect(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void QtCanvas::ClearClip() {
    if (painter_) painter_->setClipping(false);
}

void InstallQtCanvas() {
    SetCanvasFactory([] { return std::unique_ptr<Canvas>(new QtCanvas()); });
}

} // namespace qv
