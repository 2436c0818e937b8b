#pragma once
#include "platform/canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <memory>

namespace qv {

// Canvas painting with QPainter on a QImage that wraps the caller's buffer
// without copying. "Courier New" resolves to Liberation Mono (same metrics).
class QtCanvas final : public Canvas {
public:
    QtCanvas() = default;
    ~QtCanvas() override;
    void Attach(std::uint32_t* bits, int width, int height) override;
    void SetFont(const Font& font) override;
    TextExtent MeasureText(const std::string& utf8) override;
    void DrawText(int x, int y, const std::string& utf8, bool opaque, WinColor backColor) override;
    void SetPen(const Pen& pen) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) override;
    void SetPixel(int x, int y, WinColor color) override;
    void FillRect(int x1, int y1, int x2, int y2, WinColor color) override;
    void SetClip(int left, int top, int right, int bottom) override;
    void ClearClip() override;

    // The QFont a program font stands for.
    static QFont ToQFont(const Font& font);

private:
    bool Begin();
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    QPen pen_;
    bool penClear_ = false;
};

// Makes new canvases Qt canvases (needs a QGuiApplication).
void InstallQtCanvas();

} // namespace qv
