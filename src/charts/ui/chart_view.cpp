/*
 * Turns a chart into a list of shapes and replays that list on a QPainter, whatever the target:
 * the widget, an image, PNG bytes, SVG bytes or the clipboard all pass through PaintChart. Text is
 * measured with the same font conversion that later paints it, so layout and drawing agree.
 * TChartView adds the mouse and keys; its handlers lay the chart out for the widget's size before
 * they use pixels, because an export may have laid out the same chart for another size.
 */
#include "charts/ui/chart_view.h"

#include "charts/chart_style.h"
#include "foundation/ui/color_buttons.h"
#include "platform/clipboard.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QSvgGenerator>

QFont ChartFontToQFont(const TFontData& font) {
    QFont f(QString::fromStdString(font.Name));
    // Sized in pixels rather than points, so the result does not depend on the resolution of the
    // paint device. Qt rejects a pixel size of 0 or less, hence the lower bound.
    f.setPixelSize(std::max(1, FontPixelHeight(font)));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    return f;
}

TFontData QFontToChartFont(const QFont& font, const TFontData& base) {
    TFontData f = base;
    f.Name = font.family().toStdString();
    // pointSize() is -1 for a font that was set in pixels; its size is then worked out from the
    // pixels, so 16 pixels at 96 per inch give 16 * 72 / 96 = 12 points. The inner bound keeps a
    // zero PixelsPerInch from dividing by zero.
    f.Size = font.pointSize() > 0 ? font.pointSize() : std::max(1, font.pixelSize() * 72 / std::max(1, base.PixelsPerInch));
    f.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) | (font.underline() ? fsUnderline : 0) |
              (font.strikeOut() ? fsStrikeOut : 0);
    // Has to come after Size is set, or the height copied from `base` would remain.
    FontHeightFromSize(f);
    return f;
}

int TQtTextMeasure::TextWidth(const TFontData& font, const std::string& text) const {
    return QFontMetrics(ChartFontToQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

int TQtTextMeasure::TextHeight(const TFontData& font) const { return QFontMetrics(ChartFontToQFont(font)).height(); }

namespace chartview_detail {

QPen ToQPen(const TChartPen& p) {
    if (!p.Visible || p.Style == psClear) return Qt::NoPen;
    QPen pen(TColorToQColor(p.Color));
    // Width 0 would give Qt's cosmetic pen, which stays one pixel wide under any scaling.
    pen.setWidth(std::max(1, p.Width));
    switch (p.Style) {
    case psDash: pen.setStyle(Qt::DashLine); break;
    case psDot: pen.setStyle(Qt::DotLine); break;
    case psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    // Qt's default square cap would lengthen lines by half the pen width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QBrush ToQBrush(TColor fill) { return fill == clNone ? QBrush(Qt::NoBrush) : QBrush(TColorToQColor(fill)); }

// Takes two opposite corners in any order and leaves out the right and bottom edge. QRect counts
// both of its corner points as inside, hence the -1: x values 20 and 10 give columns 10 to 19, a
// width of 10. Needs at least two points, which the callers check.
QRect ShapeRect(const TChartShape& s) {
    const TChartPixel a = s.Points[0], b = s.Points[1];
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}

} // namespace chartview_detail

// Shapes are painted in list order, so later ones cover earlier ones. The save and restore around
// a shape keep its clip, pen and rotation from reaching the next one.
void PaintChartDrawing(QPainter& p, const TChartDrawing& d) {
    using namespace chartview_detail;
    const QRect plot(QPoint(d.PlotLeft, d.PlotTop), QPoint(d.PlotRight, d.PlotBottom));
    for (const TChartShape& s : d.Shapes) {
        if (s.Points.empty()) continue;
        p.save();
        if (s.Clip) p.setClipRect(plot);
        p.setPen(ToQPen(s.Pen));
        p.setBrush(ToQBrush(s.Fill));
        switch (s.Kind) {
        case cskLine:
            if (s.Points.size() >= 2) p.drawLine(s.Points[0].x, s.Points[0].y, s.Points[1].x, s.Points[1].y);
            break;
        case cskPolyline: {
            QPolygon poly;
            poly.reserve(static_cast<int>(s.Points.size()));
            for (const TChartPixel& q : s.Points) poly << QPoint(q.x, q.y);
            p.drawPolyline(poly);
            break;
        }
        case cskRect:
            if (s.Points.size() < 2) break;
            if (!s.Pen.Visible) {
                p.fillRect(ShapeRect(s), ToQBrush(s.Fill));
            } else {
                // A one-pixel outline falls one pixel beyond the QRect at the right and bottom,
                // which puts it back on the larger corner: for 10 and 20 it runs from 10 to 20.
                QRect r = ShapeRect(s);
                p.drawRect(r);
            }
            break;
        case cskEllipse:
            if (s.Points.size() >= 2) p.drawEllipse(ShapeRect(s));
            break;
        case cskPolygon: {
            QPolygon poly;
            for (const TChartPixel& q : s.Points) poly << QPoint(q.x, q.y);
            p.drawPolygon(poly);
            break;
        }
        case cskText: {
            p.setFont(ChartFontToQFont(s.Font));
            p.setPen(TColorToQColor(s.Font.Color));
            const QString t = QString::fromStdString(s.Text);
            const QFontMetrics fm(p.font());
            const int w = fm.horizontalAdvance(t), h = fm.height();
            // The shape's point is the centre of the text. Moving the origin there first makes the
            // rotation turn the text about its own centre.
            p.translate(s.Points[0].x, s.Points[0].y);
            // QPainter turns clockwise for positive angles, so the minus makes Angle
            // counter-clockwise: 90 reads from bottom to top.
            if (s.Angle != 0) p.rotate(-s.Angle);
            p.drawText(QRect(-w / 2 - 1, -h / 2, w + 2, h), Qt::AlignCenter, t);
            break;
        }
        }
        p.restore();
    }
}

void PaintChart(QPainter& painter, TChart& chart, int width, int height) {
    TQtTextMeasure m;
    PaintChartDrawing(painter, BuildChartDrawing(chart, width, height, m));
}

QImage ChartToImage(TChart& chart, int width, int height) {
    // An image with a zero side is null and cannot be painted on. New pixels are uninitialised, so
    // the fill below is needed too.
    QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintChart(p, chart, img.width(), img.height());
    return img;
}

QByteArray ChartToSvg(TChart& chart, int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buffer);
    gen.setSize(QSize(width, height));
    gen.setResolution(96);  // pixels as SVG readers count them
    gen.setViewBox(QRect(0, 0, width, height));
    gen.setTitle("Quorvanta chart");
    {
        // The painter must end before the bytes are returned, since the generator completes the
        // document only then; the inner block sees to that.
        QPainter p(&gen);
        PaintChart(p, chart, width, height);
    }
    return bytes;
}

QByteArray ChartToPng(TChart& chart, int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ChartToImage(chart, width, height).save(&buffer, "PNG");
    return bytes;
}

void CopyChartToClipboard(TChart& chart, int width, int height) {
    const QImage img = ChartToImage(chart, width, height);
    qv::ClipboardContent c;
    c.image.width = img.width();
    c.image.height = img.height();
    c.image.pixels.resize(static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // Copied row by row into a packed array: with a width of 100, row 2 starts at index 200.
        std::copy(row, row + img.width(), c.image.pixels.begin() + static_cast<long>(y) * img.width());
    }
    auto bytesof = [](const QByteArray& b) { return std::vector<std::uint8_t>(b.begin(), b.end()); };
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the picture already painted, where ChartToPng would lay out and paint the chart once
    // more.
    img.save(&buffer, "PNG");
    c.data.push_back({"image/svg+xml", bytesof(ChartToSvg(chart, width, height))});
    c.data.push_back({"image/png", bytesof(png)});
    qv::GetClipboard().SetContent(c);
}

// ------------------------------------------------------------------ TChartView

TChartView::TChartView(TChart& chart, QWidget* parent) : QWidget(parent), FChart(chart) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and OnMouseMove would miss
    // the rest.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so the chart drawing has to cover the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

void TChartView::EnsureLayout() {
    TQtTextMeasure m;
    LayoutChart(FChart, width(), height(), m);
}

void TChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintChart(p, FChart, width(), height());
    if (FBanding) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(FPressPos, FLastPos).normalized());
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// The owner's event runs before the repaint is requested, so the repaint also shows what the event
// changed.
void TChartView::Changed(const std::function<void()>& event) {
    if (event) event();
    update();
}

void TChartView::mousePressEvent(QMouseEvent* e) {
    EnsureLayout();
    // FLastPos is the moving corner of the band while zooming and the previous mouse position
    // while scrolling.
    FPressPos = FLastPos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) FBanding = true;
    else if (e->button() == Qt::RightButton) FScrolling = true;
}

void TChartView::mouseMoveEvent(QMouseEvent* e) {
    EnsureLayout();
    const QPoint pos = e->position().toPoint();
    if (FScrolling) {
        // Scrolls by the step since the last move, not since the press. Positions 10 and then 20
        // pixels from the start scroll by 10 and 10; without moving FLastPos on, they would add up
        // to 30.
        FChart.ScrollBy(pos.x() - FLastPos.x(), pos.y() - FLastPos.y());
        FLastPos = pos;
        Changed(OnScroll);
    } else if (FBanding) {
        FLastPos = pos;
        update();
    }
    if (OnMouseMove) OnMouseMove(pos.x(), pos.y());
}

void TChartView::mouseReleaseEvent(QMouseEvent* e) {
    EnsureLayout();
    const QPoint pos = e->position().toPoint();
    if (FBanding && e->button() == Qt::LeftButton) {
        FBanding = false;
        const QPoint d = pos - FPressPos;
        // Zooming needs the minimum in both directions, undoing needs it in just one: (40, 20)
        // zooms, (40, -20) undoes, and (40, 10) does neither.
        if (d.x() >= MinimumZoomPixels && d.y() >= MinimumZoomPixels) {
            FChart.ZoomRect(FPressPos.x(), FPressPos.y(), pos.x(), pos.y());
            Changed(OnZoom);
        } else if (d.x() <= -MinimumZoomPixels || d.y() <= -MinimumZoomPixels) {
            FChart.UndoZoom();
            Changed(OnUndoZoom);
        }
        update();
    }
    if (e->button() == Qt::RightButton) FScrolling = false;
    // Comes after a zoom or undo, and follows the end of a drag just as it follows a plain click.
    if (OnMouseUp) OnMouseUp(pos.x(), pos.y(), e->button() == Qt::LeftButton);
    update();
}

void TChartView::keyPressEvent(QKeyEvent* e) {
    EnsureLayout();
    // The arrows move by a tenth of the plot, so a plot 500 pixels wide scrolls by 50.
    const int dx = (FChart.PlotRight - FChart.PlotLeft) / 10, dy = (FChart.PlotBottom - FChart.PlotTop) / 10;
    switch (e->key()) {
    case Qt::Key_Plus:
    // On many keyboards "+" shares its key with "=", so this accepts it without Shift.
    case Qt::Key_Equal:
        FChart.ZoomByFactor(2);
        Changed(OnZoom);
        break;
    case Qt::Key_Minus:
        FChart.ZoomByFactor(0.5);
        Changed(OnZoom);
        break;
    case Qt::Key_Backspace:
        FChart.UndoZoom();
        Changed(OnUndoZoom);
        break;
    case Qt::Key_Home:
        if (OnReset) OnReset();
        else FChart.ResetAxes();
        update();
        break;
    // Same sign as a mouse drag to the right: the content moves right and what lay to the left
    // comes into view.
    case Qt::Key_Left: FChart.ScrollBy(dx, 0), Changed(OnScroll); break;
    case Qt::Key_Right: FChart.ScrollBy(-dx, 0), Changed(OnScroll); break;
    case Qt::Key_Up: FChart.ScrollBy(0, dy), Changed(OnScroll); break;
    case Qt::Key_Down: FChart.ScrollBy(0, -dy), Changed(OnScroll); break;
    // The base class ignores the event, which lets the parent widget handle the key.
    default: QWidget::keyPressEvent(e); return;
    }
}
