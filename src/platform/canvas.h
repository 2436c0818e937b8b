#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

// Window colour: red in bits 0-7, green 8-15, blue 16-23; negative values name
// system colours.
using WinColor = std::int32_t;

enum class PenStyle : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Clear = 5, InsideFrame = 6 };

// A font as the program stores it. A negative height is the character height in
// pixels (without internal leading); a positive one the cell height.
struct Font {
    std::int64_t pixelsPerInch = 96;
    std::uint8_t charset = 1;
    WinColor color = 0;
    std::int64_t height = -16;
    std::string name = "Courier New";
    std::uint8_t pitch = 0;
    std::int64_t size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // Keeps size (points) and height (pixels) in step as the window library does.
    void SetHeight(std::int64_t h);
    void SetSize(std::int64_t points);
    std::uint8_t StyleBits() const;
    void SetStyleBits(std::uint8_t bits);
    bool operator==(const Font&) const = default;
};

struct Pen {
    WinColor color = 0;
    std::uint8_t mode = 4; // copy
    PenStyle style = PenStyle::Solid;
    std::int64_t width = 1;
    bool operator==(const Pen&) const = default;
};

struct TextExtent {
    int cx = 0;
    int cy = 0;
};

// 2D drawing into a 32-bit buffer the caller owns (rows top first, 0x00RRGGBB
// pixels). Coordinates are window pixels, y downward. Lines leave out their
// last pixel and ellipses fill nothing, as the window library draws them.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Targets the buffer; nullptr detaches. The buffer must outlive the drawing.
    virtual void Attach(std::uint32_t* bits, int width, int height) = 0;
    virtual void SetFont(const Font& font) = 0;
    virtual TextExtent MeasureText(const std::string& utf8) = 0;
    // Draws the text with its top-left corner at (x, y); with opaque the text box
    // is first filled with backColor.
    virtual void DrawText(int x, int y, const std::string& utf8, bool opaque, WinColor backColor) = 0;
    virtual void SetPen(const Pen& pen) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // Counter-clockwise arc of the ellipse in the box from the radial point
    // (sx, sy) to the radial point (ex, ey).
    virtual void Arc(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) = 0;
    virtual void SetPixel(int x, int y, WinColor color) = 0;
    virtual void FillRect(int x1, int y1, int x2, int y2, WinColor color) = 0;
    // Limits drawing to the rectangle (inclusive); ClearClip removes the limit.
    virtual void SetClip(int left, int top, int right, int bottom) = 0;
    virtual void ClearClip() = 0;
};

// Canvas without a font engine: text is measured as a fixed-pitch font and
// not drawn; lines, ellipses, arcs and pixels are drawn one pixel wide.
class HeadlessCanvas final : public Canvas {
public:
    void Attach(std::uint32_t* bits, int width, int height) override;
    void SetFont(const Font& font) override { font_ = font; }
    TextExtent MeasureText(const std::string& utf8) override;
    void DrawText(int x, int y, const std::string& utf8, bool opaque, WinColor backColor) override;
    void SetPen(const Pen& pen) override { pen_ = pen; }
    void Line(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Arc(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey) override;
    void SetPixel(int x, int y, WinColor color) override;
    void FillRect(int x1, int y1, int x2, int y2, WinColor color) override;
    void SetClip(int left, int top, int right, int bottom) override;
    void ClearClip() override;

private:
    void Plot(int x, int y, std::uint32_t rgb);
    std::uint32_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
    int clipL_ = 0, clipT_ = 0, clipR_ = -1, clipB_ = -1;
    bool clipped_ = false;
    Font font_;
    Pen pen_;
};

// Window colour to a 0x00RRGGBB pixel (system colours resolve to grey).
std::uint32_t WinColorToRgb(WinColor c);

// New canvases come from the installed factory (the Qt form once installed,
// the headless one before).
std::unique_ptr<Canvas> CreateCanvas();
void SetCanvasFactory(std::function<std::unique_ptr<Canvas>()> factory);

} // namespace qv

using TFont = qv::Font;
using TPen = qv::Pen;
