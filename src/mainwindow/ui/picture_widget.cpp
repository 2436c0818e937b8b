#include "mainwindow/ui/picture_widget.h"

#include "render/picture.h"
#include "render/scene_bitmap.h"

#include <QPaintEvent>
#include <cstring>
#include <QPainter>

TPictureWidget::TPictureWidget(TPicture& picture, QWidget* parent) : QWidget(parent), FSource(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(100, 100);
    setFocusPolicy(Qt::StrongFocus);
}

void TPictureWidget::PresentFrame(bool wholeframe) {
    const TPicture& pic = FSource;
    const TBitmap32& b = pic.SceneBitmap;
    if (b.width <= 0 || b.height <= 0) return;
    bool sizechanged = FFrame.width() != b.width || FFrame.height() != b.height;
    if (sizechanged) FFrame = QImage(b.width, b.height, QImage::Format_RGB32);
    for (int r = 0; r < b.height; ++r)
        std::memcpy(FFrame.scanLine(r), b.ScanLine(r), static_cast<size_t>(b.width) * sizeof(IntColor));
    if (wholeframe || sizechanged || !pic.DrawState.usingsectors) {
        update();
    } else {
        for (const TRect& rc : ChangedWindowRects(pic))
            update(QRect(QPoint(rc.Left, rc.Top), QPoint(rc.Right, rc.Bottom)).normalized());
    }
    FinishPresentation(FSource);
}

void TPictureWidget::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    ++FPaintCount;
    if (FFrame.isNull()) {
        p.fillRect(e->rect(), Qt::white);
        return;
    }
    p.drawImage(e->rect().topLeft(), FFrame, e->rect());
    // Beyond the frame (the window grew before the next frame): background.
    QRegion outside = QRegion(e->rect()).subtracted(QRegion(QRect(QPoint(0, 0), FFrame.size())));
    for (const QRect& r : outside) p.fillRect(r, QColor::fromRgb(FFrame.pixel(0, 0)));
}

void TPictureWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    emit Resized();
}

void TPictureWidget::DrawOverFrame(const QImage& image) {
    if (FFrame.isNull()) FFrame = QImage(size(), QImage::Format_RGB32);
    QPainter p(&FFrame);
    p.drawImage(0, 0, image);
    p.end();
    update();
}
