#include "render/bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bitmap32_detail {
int Ch(IntColor c, int sh) { return static_cast<int>((c >> sh) & 0xFF); }
} // namespace bitmap32_detail

void TBitmap32::SetSize(int w, int h) {
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (w == width && h == height && pixels.size() == static_cast<std::size_t>(w) * h) return;
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * h, 0);
    ResetClipBox();
    FMidx = (w - 1) / 2.0;
    FMidy = (h - 1) / 2.0;
}

void TBitmap32::SetClipBox(int begx, int lastx, int begy, int lasty) {
    FBegx = std::max(begx, 0);
    FLastx = std::min(lastx, width - 1);
    FBegy = std::max(begy, 0);
    FLasty = std::min(lasty, height - 1);
}

TMyRect TBitmap32::ClipRect() const {
    return {std::max(FBegx, 0), std::min(FLastx, width - 1), std::max(FBegy, 0), std::min(FLasty, height - 1)};
}

void TImageMap::SetSize(int newwidth, int newheight) {
    FWidth = std::max(0, newwidth);
    FHeight = std::max(0, newheight);
    FRows.assign(static_cast<size_t>(FHeight), std::vector<TImageMapPixel>(static_cast<size_t>(FWidth)));
}

TImageMap TImageMap::GetDifferenceMap(const TImageMap& othermap) const {
    TImageMap r;
    if (othermap.FWidth != FWidth || othermap.FHeight != FHeight) return r;
    r.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            const TImageMapPixel& a = FRows[y][x];
            const TImageMapPixel& b = othermap.FRows[y][x];
            TImageMapPixel& d = r.FRows[y][x];
            d = {a.r - b.r, a.g - b.g, a.b - b.b, a.tr > 0 || b.tr > 0 ? 1 : 0};
        }
    return r;
}

TBitmap32 TImageMap::GetAbsBitmap() const {
    TBitmap32 b;
    b.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            const TImageMapPixel& p = FRows[y][x];
            auto cap = [](int v) { return static_cast<IntColor>(std::min(255, std::abs(v))); };
            // r holds the red byte of a platform colour (lowest byte), turned into the bitmap's order.
            b.ScanLine(y)[x] = p.tr >= 1 ? AbsentPixel : (cap(p.r) << 16) | (cap(p.g) << 8) | cap(p.b);
        }
    return b;
}

void TBitmap32::AssignOther(const TBitmap32& other) {
    const bool resized = other.width != width || other.height != height;
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    FMidx = (width - 1) / 2.0;
    FMidy = (height - 1) / 2.0;
    // A box kept from another size would reach past the picture or leave part of it out.
    if (resized) ResetClipBox();
}

void TBitmap32::CheckXYRanges(int& begx, int& lastx, int& begy, int& lasty) const {
    begx = std::clamp(begx, 0, std::max(0, width - 1));
    lastx = std::clamp(lastx, 0, std::max(0, width - 1));
    begy = std::clamp(begy, 0, std::max(0, height - 1));
    lasty = std::clamp(lasty, 0, std::max(0, height - 1));
}

void TBitmap32::Clear() {
    const TMyRect c = ClipRect();
    for (int y = c.Begy; y <= c.Lasty; ++y) std::fill(ScanLine(y) + c.Begx, ScanLine(y) + c.Lastx + 1, BackColor);
}

void TBitmap32::FillAll(IntColor col) { std::fill(pixels.begin(), pixels.end(), col); }

void TBitmap32::FillRect(const TMyRect& rect, IntColor col) {
    for (int y = std::max(0, rect.Begy); y <= std::min(rect.Lasty, height - 1); ++y)
        for (int x = std::max(0, rect.Begx); x <= std::min(rect.Lastx, width - 1); ++x) ScanLine(y)[x] = col;
}

void TBitmap32::PutPoint(int x, int y, IntColor col) {
    if (Inside(x, y)) ScanLine(y)[x] = col;
}

void TBitmap32::PutSquare(int xcent, int ycent, int sqsize, IntColor col) {
    const int bx = xcent - sqsize / 2, by = ycent - sqsize / 2;
    FillRect({bx, bx + sqsize - 1, by, by + sqsize - 1}, col);
}

void TBitmap32::PutSimpleSphere(double vx, double vy, double vr, IntColor col) {
    if (vr < 1) return;
    const double r = vr + 0.5;
    const TMyRect c = ClipRect();
    const int y0 = std::max(c.Begy, static_cast<int>(std::ceil(vy - r)));
    const int y1 = std::min(c.Lasty, static_cast<int>(std::floor(vy + r)));
    for (int y = y0; y <= y1; ++y) {
        const double d = r * r - (y - vy) * (y - vy);
        if (d < 0) continue;
        const double h = std::sqrt(d);
        const int x0 = std::max(c.Begx, static_cast<int>(std::ceil(vx - h)));
        const int x1 = std::min(c.Lastx, static_cast<int>(std::floor(vx + h)));
        for (int x = x0; x <= x1; ++x) ScanLine(y)[x] = col;
    }
}

void TBitmap32::PutCountedPoint(double vx, double vy, IntColor col) {
    const int x = static_cast<int>(std::lround(vx)), y = static_cast<int>(std::lround(vy));
    if (InClip(x, y) && Inside(x, y)) ScanLine(y)[x] = col;
}

void TBitmap32::PutCountedLine(double vx1, double vy1, double vx2, double vy2, IntColor col) {
    PutCountedPoint(vx1, vy1, col);
    PutCountedPoint(vx2, vy2, col);
    const bool alongx = std::fabs(vx2 - vx1) >= std::fabs(vy2 - vy1);
    if (alongx) {
        if (std::fabs(vx2 - vx1) <= 1) return;
        if (vx1 > vx2) {
            std::swap(vx1, vx2);
            std::swap(vy1, vy2);
        }
        const double slope = (vy2 - vy1) / (vx2 - vx1);
        const int b = static_cast<int>(std::ceil(vx1)), e = static_cast<int>(std::floor(vx2));
        long long fy = std::llround(65536 * (vy1 + slope * (b - vx1))) + 0x8FFF;
        const long long step = std::llround(65536 * slope);
        for (int x = b; x <= e; ++x, fy += step) {
            const int y = static_cast<int>(fy >> 16);
            if (InClip(x, y) && Inside(x, y)) ScanLine(y)[x] = col;
        }
    } else {
        if (vy1 > vy2) {
            std::swap(vx1, vx2);
            std::swap(vy1, vy2);
        }
        const double slope = (vx2 - vx1) / (vy2 - vy1);
        const int b = static_cast<int>(std::ceil(vy1)), e = static_cast<int>(std::floor(vy2));
        long long fx = std::llround(65536 * (vx1 + slope * (b - vy1))) + 0x8FFF;
        const long long step = std::llround(65536 * slope);
        for (int y = b; y <= e; ++y, fx += step) {
            const int x = static_cast<int>(fx >> 16);
            if (InClip(x, y) && Inside(x, y)) ScanLine(y)[x] = col;
        }
    }
}

void TBitmap32::PutLine(double vx1, double vy1, double vx2, double vy2, IntColor col, bool onedge, bool edgeinleft,
                        bool alwaysinscene) {
    if (!alwaysinscene) {
        // Liang-Barsky cut to the clip box narrowed by 0.1 pixel.
        const TMyRect c = ClipRect();
        const double xmin = c.Begx + 0.1, xmax = c.Lastx - 0.1, ymin = c.Begy + 0.1, ymax = c.Lasty - 0.1;
        double t0 = 0, t1 = 1;
        const double dx = vx2 - vx1, dy = vy2 - vy1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {vx1 - xmin, xmax - vx1, vy1 - ymin, ymax - vy1};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
        if (t0 > t1) return;
        const double x1 = vx1 + t0 * dx, y1 = vy1 + t0 * dy;
        vx2 = vx1 + t1 * dx;
        vy2 = vy1 + t1 * dy;
        vx1 = x1;
        vy1 = y1;
    }
    if (!onedge) return PutCountedLine(vx1, vy1, vx2, vy2, col);
    // An edge: each pixel the line crosses takes the line's share of it towards one side.
    const bool alongx = std::fabs(vx2 - vx1) >= std::fabs(vy2 - vy1);
    const int n = static_cast<int>(std::ceil(std::max(std::fabs(vx2 - vx1), std::fabs(vy2 - vy1))));
    for (int i = 0; i <= n; ++i) {
        const double t = n == 0 ? 0 : static_cast<double>(i) / n;
        const double x = vx1 + t * (vx2 - vx1), y = vy1 + t * (vy2 - vy1);
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (!Inside(px, py) || !InClip(px, py)) continue;
        double frac = alongx ? y - py : x - px;
        if (edgeinleft) frac = 1 - frac;
        IntColor& dst = ScanLine(py)[px];
        dst = MixIntColors(col, dst, frac);
    }
}

void TBitmap32::PutSimpleRect(const TMyRect& rect, IntColor col, int /*width*/) {
    PutLine(rect.Begx, rect.Begy, rect.Lastx, rect.Begy, col, false, false, true);
    PutLine(rect.Lastx, rect.Begy, rect.Lastx, rect.Lasty, col, false, false, true);
    PutLine(rect.Lastx, rect.Lasty, rect.Begx, rect.Lasty, col, false, false, true);
    PutLine(rect.Begx, rect.Lasty, rect.Begx, rect.Begy, col, false, false, true);
}

TBitmap32 TBitmap32::GetSubRect(const TMyRect& rect) const {
    TBitmap32 r;
    r.SetSize(std::max(0, rect.GetWidth()), std::max(0, rect.GetHeight()));
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (Inside(rect.Begx + x, rect.Begy + y)) r.ScanLine(y)[x] = Pixel(rect.Begx + x, rect.Begy + y);
    return r;
}

void TBitmap32::StretchDraw_Maximize(const TBitmap32& source, int sourcex, int sourcey, int sourcewidth,
                                     int sourceheight, int destx, int desty, int ksize) {
    if (ksize < 1) return;
    for (int sy = std::max(0, sourcey); sy < std::min(source.height, sourcey + sourceheight); ++sy)
        for (int sx = std::max(0, sourcex); sx < std::min(source.width, sourcex + sourcewidth); ++sx) {
            const IntColor c = source.Pixel(sx, sy);
            const int bx = destx + (sx - sourcex) * ksize, by = desty + (sy - sourcey) * ksize;
            for (int dy = 0; dy < ksize; ++dy)
                for (int dx = 0; dx < ksize; ++dx) PutPoint(bx + dx, by + dy, c);
        }
}

void TBitmap32::StretchDraw_Minimize(const TBitmap32& source, int sourcex, int sourcey, int sourcewidth,
                                     int sourceheight, int destx, int desty, int ksize) {
    using bitmap32_detail::Ch;
    if (ksize < 1) return;
    const int w = std::min(sourcewidth, source.width - sourcex) / ksize;
    const int h = std::min(sourceheight, source.height - sourcey) / ksize;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            long long sum[3] = {0, 0, 0};
            for (int dy = 0; dy < ksize; ++dy)
                for (int dx = 0; dx < ksize; ++dx) {
                    const IntColor c = source.Pixel(sourcex + x * ksize + dx, sourcey + y * ksize + dy);
                    sum[0] += Ch(c, 0);
                    sum[1] += Ch(c, 8);
                    sum[2] += Ch(c, 16);
                }
            const long long n = static_cast<long long>(ksize) * ksize;
            PutPoint(destx + x, desty + y,
                     static_cast<IntColor>((sum[2] / n) << 16 | (sum[1] / n) << 8 | (sum[0] / n)));
        }
}

void TBitmap32::Minimize(int k) {
    if (k < 1) return;
    TBitmap32 src;
    src.AssignOther(*this);
    width = height = -1;
    SetSize(src.width / k, src.height / k);
    StretchDraw_Minimize(src, 0, 0, src.width, src.height, 0, 0, k);
}

void TBitmap32::RotatedDraw(const TBitmap32& source, int sourcex, int sourcey, int sourcewidth, int sourceheight,
                            double sourcerpx, double sourcerpy, double sourcerotangle, int destx, int desty) {
    const double c = std::cos(sourcerotangle), s = std::sin(sourcerotangle);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pixel's place in the source, turned back about the rotation point.
            const double px = x - destx + sourcex - sourcerpx, py = y - desty + sourcey - sourcerpy;
            const int sx = static_cast<int>(std::lround(c * px + s * py + sourcerpx));
            const int sy = static_cast<int>(std::lround(-s * px + c * py + sourcerpy));
            if (sx >= sourcex && sx < sourcex + sourcewidth && sy >= sourcey && sy < sourcey + sourceheight &&
                source.Inside(sx, sy))
                ScanLine(y)[x] = source.Pixel(sx, sy);
        }
}

TImageMap TBitmap32::GetAsImageMap() const {
    using bitmap32_detail::Ch;
    TImageMap m;
    m.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const IntColor c = Pixel(x, y);
            m.FRows[y][x] = c == AbsentPixel ? TImageMapPixel{0, 0, 0, 255} : TImageMapPixel{Ch(c, 0), Ch(c, 8), Ch(c, 16), 0};
        }
    return m;
}

TImageMap TBitmap32::GetDifferencePicture(const TBitmap32& minusbitmap) const {
    if (minusbitmap.width != width || minusbitmap.height != height) return {};
    TImageMap d = GetAsImageMap().GetDifferenceMap(minusbitmap.GetAsImageMap());
    for (auto& row : d.FRows)
        for (TImageMapPixel& p : row)
            if (p.tr > 0) p.tr = 255;
    return d;
}

TBitmap32 TBitmap32::GetAbsDifferencePicture(const TBitmap32& minusbitmap) const {
    using bitmap32_detail::Ch;
    TBitmap32 r;
    if (minusbitmap.width != width || minusbitmap.height != height) return r;
    r.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const IntColor a = Pixel(x, y), b = minusbitmap.Pixel(x, y);
            if (a == AbsentPixel || b == AbsentPixel) {
                r.ScanLine(y)[x] = AbsentPixel;
                continue;
            }
            IntColor c = 0;
            for (int sh : {0, 8, 16}) c |= static_cast<IntColor>(std::abs(Ch(a, sh) - Ch(b, sh))) << sh;
            r.ScanLine(y)[x] = c;
        }
    return r;
}

double TBitmap32::GetRMSAgreementWithOtherBitmap(const TBitmap32& other) const {
    return GetRMSAgreementWithOtherBitmap(other, {0, width - 1, 0, height - 1});
}

double TBitmap32::GetRMSAgreementWithOtherBitmap(const TBitmap32& other, const TMyRect& rect) const {
    using bitmap32_detail::Ch;
    double sum = 0;
    long long n = 0;
    for (int y = std::max(0, rect.Begy); y <= rect.Lasty && y < height && y < other.height; ++y)
        for (int x = std::max(0, rect.Begx); x <= rect.Lastx && x < width && x < other.width; ++x) {
            const IntColor a = Pixel(x, y), b = other.Pixel(x, y);
            if (a == AbsentPixel || b == AbsentPixel) continue;
            for (int sh : {0, 8, 16}) {
                const double d = Ch(a, sh) - Ch(b, sh);
                sum += d * d;
            }
            ++n;
        }
    return n == 0 ? 1e50 : sum / static_cast<double>(n);
}

double TBitmap32::GetSmoothSum() const {
    using bitmap32_detail::Ch;
    if (width == 0 || height == 0) return 0;
    double sum = 0;
    auto add = [&](IntColor a, IntColor b) {
        for (int sh : {0, 8, 16}) {
            const double d = Ch(a, sh) - Ch(b, sh);
            sum += d * d;
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (x + 1 < width) add(Pixel(x, y), Pixel(x + 1, y));
            if (y + 1 < height) add(Pixel(x, y), Pixel(x, y + 1));
        }
    return sum / 2 / (static_cast<double>(width) * height);
}

void TBitmap32::_RecountAsSqr() {
    using bitmap32_detail::Ch;
    for (IntColor& c : pixels) {
        IntColor r = c & 0xFF000000u;
        for (int sh : {0, 8, 16}) {
            const int v = Ch(c, sh) * Ch(c, sh);
            r |= static_cast<IntColor>(v > 254 ? 255 : v) << sh;
        }
        c = r;
    }
}
