#pragma once
// A 32-bit picture with a clip box: clipped drawing primitives, copies,
// stretching, rotation and pixel comparisons; and its signed-channel image map.
#include "render/colors_materials.h"

#include <cstddef>
#include <vector>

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
