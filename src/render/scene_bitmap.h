#pragma once
// The scene bitmap: row table, scene window, span log of drawn runs, dirty
// sectors and the whole-bitmap services of picture export.
#include "foundation/geometry.h"
#include "render/colors_materials.h"
#include "render/draw_state.h"
#include "render/frame_spans.h"
#include "render/picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv { class Canvas; struct Font; }

// An inclusive integer rectangle.
struct TMyRect {
    int Begx = 0, Lastx = 0, Begy = 0, Lasty = 0;
    int GetWidth() const { return Lastx - Begx + 1; }
    int GetHeight() const { return Lasty - Begy + 1; }
    void SetVals(int newbegx, int newlastx, int newbegy, int newlasty) {
        Begx = newbegx;
        Lastx = newlastx;
        Begy = newbegy;
        Lasty = newlasty;
    }
};
inline TMyRect CreateMyRect(int begx, int lastx, int begy, int lasty) { return {begx, lastx, begy, lasty}; }

// The pixel value that marks an absent pixel in the comparisons.
constexpr IntColor AbsentPixel = 0xFFFFFFFFu;

struct TImageMapPixel {
    int r = 0, g = 0, b = 0, tr = 0; // tr above 0: absent
};
struct TBitmap32;
// An image as signed channels, for differences.
struct TImageMap {
    int FWidth = 0, FHeight = 0;
    std::vector<std::vector<TImageMapPixel>> FRows;
    void SetSize(int newwidth, int newheight);
    TImageMap GetDifferenceMap(const TImageMap& othermap) const;
    TBitmap32 GetAbsBitmap() const;
};

// A 32-bit picture, scan line 0 at the top; rows are offsets into one buffer. Pixels
// have red in bits 16..23. A clip box (both ends included) limits the clipped writes.
struct TBitmap32 {
    int width = 0;
    int height = 0;
    std::vector<IntColor> pixels;
    IntColor BackColor = 0xFFFFFF; // what Clear fills with
    // Clip box of the clipped writes, both ends included; every new size resets it to
    // the whole bitmap. Clipped writes also stay inside the bitmap.
    int FBegx = 0, FLastx = -1, FBegy = 0, FLasty = -1;
    double FMidx = -0.5, FMidy = -0.5; // centre: (size - 1) / 2

    // A new size clears the pixels; the same size changes nothing.
    void SetSize(int w, int h);
    void SetWidth(int w) { SetSize(w, height); }
    void SetHeight(int h) { SetSize(width, h); }
    IntColor* ScanLine(int r) { return pixels.data() + static_cast<std::size_t>(r) * width; }
    const IntColor* ScanLine(int r) const { return pixels.data() + static_cast<std::size_t>(r) * width; }
    IntColor Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool InClip(int x, int y) const { return x >= FBegx && x <= FLastx && y >= FBegy && y <= FLasty; }
    // Sets the clip box, clamped to the bitmap.
    void SetClipBox(int begx, int lastx, int begy, int lasty);
    void SetClipBox(const TMyRect& rect) { SetClipBox(rect.Begx, rect.Lastx, rect.Begy, rect.Lasty); }
    void ResetClipBox() { SetClipBox(0, width - 1, 0, height - 1); }
    // The clip box within the bitmap (empty when they do not meet).
    TMyRect ClipRect() const;

    // Another bitmap's pixels and size; the clip box stays unless the size changes.
    void AssignOther(const TBitmap32& other);
    void CheckXYRanges(int& begx, int& lastx, int& begy, int& lasty) const;
    void Clear();                       // every pixel of the clip box := BackColor
    void FillAll(IntColor col);
    void FillRect(const TMyRect& rect, IntColor col);  // not clipped (clamped to the bitmap)
    void PutPoint(int x, int y, IntColor col);
    void PutSquare(int xcent, int ycent, int sqsize, IntColor col);
    void PutSimpleSphere(double vx, double vy, double vr, IntColor col);
    void PutCountedPoint(double vx, double vy, IntColor col);
    void PutCountedLine(double vx1, double vy1, double vx2, double vy2, IntColor col);
    // Unless alwaysinscene, cut to the clip box narrowed by 0.1 first; onedge mixes the line
    // into the pixels by its position within them.
    void PutLine(double vx1, double vy1, double vx2, double vy2, IntColor col, bool onedge, bool edgeinleft,
                 bool alwaysinscene);
    void PutSimpleRect(const TMyRect& rect, IntColor col, int width = 1);

    TBitmap32 GetSubRect(const TMyRect& rect) const;
    void StretchDraw_Maximize(const TBitmap32& source, int sourcex, int sourcey, int sourcewidth, int sourceheight,
                              int destx, int desty, int ksize);
    void StretchDraw_Minimize(const TBitmap32& source, int sourcex, int sourcey, int sourcewidth, int sourceheight,
                              int destx, int desty, int ksize);
    void Minimize(int k);
    // Every pixel takes the source pixel nearest to its position turned back by the angle
    // (radians) about (rpx, rpy) when that lies in the source rectangle.
    void RotatedDraw(const TBitmap32& source, int sourcex, int sourcey, int sourcewidth, int sourceheight,
                     double sourcerpx, double sourcerpy, double sourcerotangle, int destx, int desty);

    TImageMap GetAsImageMap() const;
    // Empty map when the sizes differ.
    TImageMap GetDifferencePicture(const TBitmap32& minusbitmap) const;
    TBitmap32 GetAbsDifferencePicture(const TBitmap32& minusbitmap) const;
    // Mean over the pixels present in both of the squared channel differences summed over the
    // channels; 1e50 when no pixel counts.
    double GetRMSAgreementWithOtherBitmap(const TBitmap32& other) const;
    double GetRMSAgreementWithOtherBitmap(const TBitmap32& other, const TMyRect& comparerect) const;
    double GetSmoothSum() const;
    void _RecountAsSqr();
};

// Largest picture side the renderer accepts; anti-aliased exports render three
// times the requested size.
constexpr int MaxSceneSide = 60000;
constexpr long long MaxScenePixels = 400000000LL;
constexpr int SectorSize = 80;

extern TBitmap32 SceneBitmap;
extern std::vector<IntColor*> Rows; // indexed by scene row
extern int Scenebegx, Scenelastx;
extern double xsred, ysred;

// Throws EQuorvantaError when a picture of that size cannot be drawn.
void ValidateSceneSize(long long width, long long height);

void PrepareBitmap(int newwidth, int newheight, int newbegx, int newlastx, int newbegy, int newlasty, IntColor newbackcol,
                   bool needzbuffer, bool needidbuffer, bool rememberdraw, bool drawtowindow);
void PrepareFullBitmap(int newwidth, int newheight, IntColor newbackcol, bool needzbuffer, bool needidbuffer, bool rememberdraw,
                       bool drawtowindow);
void PrepareFormalBitmap(int newwidth, int newheight);
void ClearSceneBitmap();
void ClearRect(int begx, int lastx, int begy, int lasty);
void HorLineDrawn(const TDrawState& ds, int y, int begx, int lastx, std::uint16_t id);
void RectDrawn(const TDrawState& ds, int begx, int begy, int lastx, int lasty, std::uint16_t id);
// Collects the depth-tested pixels of one row as runs: the row's span is
// recorded without an id, the id goes to the runs that were drawn.
class TDrawnRunsRecorder {
public:
    TDrawnRunsRecorder(const TDrawState& ds, int y, std::uint16_t id) : ds_(ds), y_(y), id_(id) {}
    void Drawn(int x) {
        if (x != runlast_ + 1) Flush();
        if (runbeg_ > runlast_) runbeg_ = x;
        runlast_ = x;
    }
    void Finish(int begx, int lastx) {
        Flush();
        HorLineDrawn(ds_, y_, begx, lastx, 0);
    }

private:
    void Flush();
    const TDrawState& ds_;
    int y_;
    std::uint16_t id_;
    int runbeg_ = 0, runlast_ = -2;
};
void EraseDrawn();
void PrepareDrawnData();
void FreeDrawnData();
void PrepareSectors(int newwidth, int newheight);
void FreeSectors();
void ClearSectors();
void UpdateSectorWithLine(int sectx, int secty, int y, int begx, int lastx);
void UpdateSectorWithRect(int sectx, int secty, int begx, int lastx, int begy, int lasty);

// Presentation: the rectangles (window rows, inclusive) that changed since the
// last presentation; then FinishPresentation rolls the sectors.
std::vector<TRect> ChangedWindowRects();
void FinishPresentation();

void StretchCopySceneToBitmap(TBitmap32& bitmap, int sourcebegx, int sourcelastx, int sourcebegy, int sourcelasty, int destx,
                              int desty, int kminimizing);
void SetGray();
void CutBitmapToFilled(TBitmap32& bitmap, TPoint& pos);
void DrawBitmapOnScene(const TBitmap32& bitmap);
void CopyBitmapToClipboard(const TBitmap32& bitmap);
// Text extent on the scene bitmap's canvas (also selects the font there).
TPoint TextSize(const std::string& s, const qv::Font& font);
TPoint TextSizeOnAnyCanvas(const std::string& s, const qv::Font& font, qv::Canvas& canvas);

TRect FirstRect();
TRect CutRect(const TRect& r);
TRect TurnRect(const TRect& r);
TRect UniteRects(const TRect& r1, const TRect& r2);
bool RectInScene(const TRect& r);
inline bool RectIsEmpty(const TRect& r) { return r.Right == -2147483647 - 1; }

// The scene bitmap's canvas (window rows: row 0 is the top scan line).
qv::Canvas& CurDrawCanvas();
// Re-targets the canvas after the bitmap changed size.
void AttachSceneCanvas();
