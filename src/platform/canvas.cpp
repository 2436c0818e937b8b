/*
 * Draws lines, arcs, filled boxes and pixels into a caller's 32-bit buffer, and converts font
 * heights and window colours. Every shape ends in Plot, which drops pixels outside the buffer or
 * the clip, so shapes may run past the edges. Attach comes before drawing and before SetClip,
 * because it also removes the clip.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

// The sign is dropped, so cell heights convert like character heights: -16 at 96 per inch gives
// (1152 + 48) / 96 = 12 points. Without a resolution the old size stays.
void Font::SetHeight(std::int64_t h) {
    height = h;
    if (pixelsPerInch > 0) size = (std::llabs(h) * 72 + pixelsPerInch / 2) / pixelsPerInch;
}

// Stores a negative, character height: 12 points at 96 per inch give (1152 + 36) / 72 = 16, kept
// as -16.
void Font::SetSize(std::int64_t points) {
    size = points;
    height = -((points * pixelsPerInch + 36) / 72);
}

std::uint8_t Font::StyleBits() const {
    return static_cast<std::uint8_t>((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strikeOut ? 8 : 0));
}

void Font::SetStyleBits(std::uint8_t bits) {
    bold = bits & 1;
    italic = bits & 2;
    underline = bits & 4;
    strikeOut = bits & 8;
}

// Swaps the red and blue bytes: pure red 0x0000FF becomes 0xFF0000.
std::uint32_t WinColorToRgb(WinColor c) {
    if (c < 0) return 0x808080;
    const std::uint32_t u = static_cast<std::uint32_t>(c);
    return ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

void HeadlessCanvas::Attach(std::uint32_t* bits, int width, int height) {
    bits_ = bits;
    width_ = bits ? width : 0;
    height_ = bits ? height : 0;
    clipped_ = false;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). Five characters at height
// -16 measure 48 by 18; at height 16, 48 by 16.
TextExtent HeadlessCanvas::MeasureText(const std::string& utf8) {
    const int h = static_cast<int>(std::llabs(font_.height));
    int chars = 0;
    for (unsigned char ch : utf8)
        if ((ch & 0xC0) != 0x80) ++chars;
    // A fixed-pitch face: advance 0.6 of the character height, cell 1.15 of it.
    return TextExtent{static_cast<int>(std::lround(chars * h * 0.6)),
                      font_.height < 0 ? static_cast<int>(std::lround(h * 1.15)) : h};
}

void HeadlessCanvas::DrawText(int x, int y, const std::string& utf8, bool opaque, WinColor backColor) {
    if (!opaque) return;
    const TextExtent e = MeasureText(utf8);
    FillRect(x, y, x + e.cx, y + e.cy, backColor);
}

void HeadlessCanvas::Plot(int x, int y, std::uint32_t rgb) {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (clipped_ && (x < clipL_ || x > clipR_ || y < clipT_ || y > clipB_)) return;
    bits_[static_cast<std::size_t>(y) * width_ + x] = rgb;
}

// Bresenham's algorithm for all directions. The end is tested before plotting, so the last pixel
// stays out and a zero-length line draws nothing.
void HeadlessCanvas::Line(int x1, int y1, int x2, int y2) {
    if (pen_.style == PenStyle::Clear) return;
    const std::uint32_t rgb = WinColorToRgb(pen_.color);
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    while (x != x2 || y != y2) {
        Plot(x, y, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

// Equal radial points give Arc a span of zero, which it widens to a full turn.
void HeadlessCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Arc(x1, y1, x2, y2, x2, (y1 + y2) / 2, x2, (y1 + y2) / 2);
}

void HeadlessCanvas::Arc(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) {
    if (pen_.style == PenStyle::Clear) return;
    const std::uint32_t rgb = WinColorToRgb(pen_.color);
    // The right and bottom edges are exclusive: a box from 0 to 10 has centre and radius 4.5 and
    // covers pixels 0 to 9.
    const double cx = (x1 + x2 - 1) * 0.5, cy = (y1 + y2 - 1) * 0.5;
    const double rx = (x2 - x1 - 1) * 0.5, ry = (y2 - y1 - 1) * 0.5;
    // Angles counter-clockwise on screen (y downward).
    double a1 = std::atan2(-(sy - cy), sx - cx), a2 = std::atan2(-(ey - cy), ex - cx);
    // Brought into (0, 2 pi] below, so the sweep runs counter-clockwise.
    double span = a2 - a1;
    while (span <= 0) span += 2 * M_PI;
    // On a circle of radius r this is about 8r steps for 2 pi r pixels, under one pixel each,
    // which leaves no gaps.
    const int steps = std::max(8, static_cast<int>((std::fabs(rx) + std::fabs(ry)) * 4));
    for (int i = 0; i <= steps; ++i) {
        const double a = a1 + span * i / steps;
        Plot(static_cast<int>(std::lround(cx + rx * std::cos(a))), static_cast<int>(std::lround(cy - ry * std::sin(a))), rgb);
    }
}

void HeadlessCanvas::SetPixel(int x, int y, WinColor color) { Plot(x, y, WinColorToRgb(color)); }

void HeadlessCanvas::FillRect(int x1, int y1, int x2, int y2, WinColor color) {
    const std::uint32_t rgb = WinColorToRgb(color);
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) Plot(x, y, rgb);
}

void HeadlessCanvas::SetClip(int left, int top, int right, int bottom) {
    clipped_ = true;
    clipL_ = left;
    clipT_ = top;
    clipR_ = right;
    clipB_ = bottom;
}

void HeadlessCanvas::ClearClip() { clipped_ = false; }

namespace {
std::function<std::unique_ptr<Canvas>()>& CanvasFactorySlot() {
    // Built on first use, so a factory can be installed even during static initialisation.
    static std::function<std::unique_ptr<Canvas>()> f;
    return f;
}
} // namespace

std::unique_ptr<Canvas> CreateCanvas() {
    auto& f = CanvasFactorySlot();
    if (f) return f();
    return std::make_unique<HeadlessCanvas>();
}

void SetCanvasFactory(std::function<std::unique_ptr<Canvas>()> factory) { CanvasFactorySlot() = std::move(factory); }

} // namespace qv
