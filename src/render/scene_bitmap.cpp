#include "render/scene_bitmap.h"

#include "foundation/simple_helpers.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "render/row_bands.h"
#include "render/id_buffer.h"
#include "render/depth_buffer.h"
#include "render/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

TBitmap32 SceneBitmap;
std::vector<IntColor*> Rows;
int Scenebegx = 0, Scenelastx = -1;
double xsred = 0, ysred = 0;

namespace bitmapimpl {
std::unique_ptr<qv::Canvas>& CanvasSlot() {
    static std::unique_ptr<qv::Canvas> c;
    return c;
}
} // namespace bitmapimpl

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

void ValidateSceneSize(long long width, long long height) {
    if (width < 0 || height < 0 || width > MaxSceneSide || height > MaxSceneSide || width * height > MaxScenePixels)
        throw EQuorvantaError("Picture size " + std::to_string(width) + "x" + std::to_string(height) + " is too large.");
}

qv::Canvas& CurDrawCanvas() {
    auto& c = bitmapimpl::CanvasSlot();
    if (!c) {
        c = qv::CreateCanvas();
        c->Attach(SceneBitmap.pixels.empty() ? nullptr : SceneBitmap.pixels.data(), SceneBitmap.width, SceneBitmap.height);
    }
    return *c;
}

void AttachSceneCanvas() {
    auto& c = bitmapimpl::CanvasSlot();
    if (c) c->Attach(SceneBitmap.pixels.empty() ? nullptr : SceneBitmap.pixels.data(), SceneBitmap.width, SceneBitmap.height);
}

void PrepareFormalBitmap(int newwidth, int newheight) {
    CurPicture().SceneWidth = newwidth;
    CurPicture().SceneHeight = newheight;
    xsred = (newwidth - 1) / 2.0;
    ysred = (newheight - 1) / 2.0;
}

void PrepareBitmap(int newwidth, int newheight, int newbegx, int newlastx, int newbegy, int newlasty, IntColor newbackcol,
                   bool needzbuffer, bool needidbuffer, bool rememberdraw, bool drawtowindow) {
    ValidateSceneSize(static_cast<long long>(newlastx) - newbegx + 1, static_cast<long long>(newlasty) - newbegy + 1);
    if (newlastx < newbegx || newlasty < newbegy) {
        // An empty window: nothing can be drawn.
        newlastx = newbegx - 1;
        newlasty = newbegy - 1;
    }
    if (CurPicture().SceneIsMonochrome) newbackcol = SetIntColorGray(newbackcol);
    TDrawState& ds = CurPicture().DrawState;
    const bool sizechanged = (newlastx - newbegx != Scenelastx - Scenebegx) || (newlasty - newbegy != ds.Scenelasty - ds.Scenebegy) ||
                             SceneBitmap.width != newlastx - newbegx + 1 || SceneBitmap.height != newlasty - newbegy + 1;
    if (sizechanged || !needidbuffer) FreeIdBuffer();
    if (sizechanged) FreeDepthBuffer();
    if (sizechanged) {
        SceneBitmap.SetSize(0, 0);
        SceneBitmap.SetSize(newlastx - newbegx + 1, newlasty - newbegy + 1);
        AttachSceneCanvas();
    }
    // The row table covers every row the window can address, and the 100 rows
    // that sphere-map rendering uses.
    const std::size_t need = static_cast<std::size_t>(std::max(newlasty + 1, 100));
    if (Rows.size() < need) Rows.resize(need, nullptr);
    for (int y = newbegy; y <= newlasty; ++y) Rows[y] = SceneBitmap.ScanLine(newlasty - y) - newbegx;
    const bool backchanged = newbackcol != CurPicture().SceneBackCol;
    CurPicture().SceneBackCol = newbackcol;
    if (needzbuffer) PrepareDepthBuffer(newbegx, newlastx, newbegy, newlasty, rememberdraw);
    if (needidbuffer) PrepareIdBuffer(newbegx, newlastx, newbegy, newlasty, rememberdraw);
    if (sizechanged || backchanged || !CurPicture().RememberDrawing) {
        ClearSceneBitmap();
        CurPicture().ffullfilling = true;
    } else {
        EraseDrawn();
    }
    CurPicture().numberofdrawnhorlines = 0;
    if (rememberdraw) PrepareDrawnData();
    else FreeDrawnData();
    if (drawtowindow) PrepareSectors(newwidth, newheight);
    else FreeSectors();
    ds.zBuffering = needzbuffer;
    CurPicture().IDBuffering = needidbuffer;
    CurPicture().RememberDrawing = rememberdraw;
    ds.usingsectors = drawtowindow;
    Scenebegx = newbegx;
    Scenelastx = newlastx;
    ds.Scenebegy = newbegy;
    ds.Scenelasty = newlasty;
    CurPicture().realbitmapbegx = newbegx;
    CurPicture().realbitmapbegy = newbegy;
    PrepareFormalBitmap(newwidth, newheight);
}

void PrepareFullBitmap(int newwidth, int newheight, IntColor newbackcol, bool needzbuffer, bool needidbuffer, bool rememberdraw,
                       bool drawtowindow) {
    PrepareBitmap(newwidth, newheight, 0, newwidth - 1, 0, newheight - 1, newbackcol, needzbuffer, needidbuffer, rememberdraw,
                  drawtowindow);
}

void ClearSceneBitmap() {
    if (SceneBitmap.width == 0 || SceneBitmap.height == 0) return;
    std::fill(SceneBitmap.pixels.begin(), SceneBitmap.pixels.end(), CurPicture().SceneBackCol);
}

void ClearRect(int begx, int lastx, int begy, int lasty) {
    for (int y = begy; y <= lasty; ++y) std::fill(Rows[y] + begx, Rows[y] + lastx + 1, CurPicture().SceneBackCol);
}

void UpdateSectorWithLine(int sectx, int secty, int y, int begx, int lastx) {
    TRect& r = CurPicture().sectors[secty][sectx].curborder;
    r.Left = std::min(r.Left, begx);
    r.Right = std::max(r.Right, lastx);
    r.Bottom = std::min(r.Bottom, y);
    r.Top = std::max(r.Top, y);
}

void UpdateSectorWithRect(int sectx, int secty, int begx, int lastx, int begy, int lasty) {
    TRect& r = CurPicture().sectors[secty][sectx].curborder;
    r.Left = std::min(r.Left, begx);
    r.Right = std::max(r.Right, lastx);
    r.Bottom = std::min(r.Bottom, begy);
    r.Top = std::max(r.Top, lasty);
}

void HorLineDrawn(const TDrawState& ds, int y, int begx, int lastx, std::uint16_t id) {
    if (lastx < begx) return;
    if (CurPicture().IDBuffering && id != 0) AddIdLine(ds, id, begx, lastx, y);
    if (CurPicture().RememberDrawing) {
        if (TBandLog* band = ds.CurBandLog) {
            band->hor.push_back(TDrawnSpan{Rows[y] + begx, Rows[y] + lastx});
        } else {
            if (CurPicture().numberofdrawnhorlines >= static_cast<int>(CurPicture().drawnhorlines.size()))
            CurPicture().drawnhorlines.resize(std::max<std::size_t>(CurPicture().drawnhorlines.size() * 2, static_cast<std::size_t>(CurPicture().numberofdrawnhorlines) + 1 + 30000));
            CurPicture().drawnhorlines[CurPicture().numberofdrawnhorlines++] = TDrawnSpan{Rows[y] + begx, Rows[y] + lastx};
        }
    }
    if (ds.zBuffering && CurPicture().rememberzlines) ZLineDrawn(ds, y, begx, lastx);
    if (ds.usingsectors) {
        const int sx1 = begx / SectorSize, sx2 = lastx / SectorSize, sy = y / SectorSize;
        if (sy < 0 || sy >= CurPicture().sectorsbyy || sx1 < 0 || sx2 >= CurPicture().sectorsbyx) return;
        if (sx1 == sx2) {
            UpdateSectorWithLine(sx1, sy, y, begx, lastx);
        } else {
            UpdateSectorWithLine(sx1, sy, y, begx, (sx1 + 1) * SectorSize - 1);
            for (int s = sx1 + 1; s < sx2; ++s) UpdateSectorWithLine(s, sy, y, s * SectorSize, (s + 1) * SectorSize - 1);
            UpdateSectorWithLine(sx2, sy, y, sx2 * SectorSize, lastx);
        }
    }
}

void TDrawnRunsRecorder::Flush() {
    if (runbeg_ <= runlast_ && CurPicture().IDBuffering && id_ != 0) AddIdLine(ds_, id_, runbeg_, runlast_, y_);
    runbeg_ = 0;
    runlast_ = -2;
}

void RectDrawn(const TDrawState& ds, int begx, int begy, int lastx, int lasty, std::uint16_t id) {
    begx = std::max(begx, Scenebegx);
    lastx = std::min(lastx, Scenelastx);
    begy = std::max(begy, ds.Scenebegy);
    lasty = std::min(lasty, ds.Scenelasty);
    for (int y = begy; y <= lasty; ++y) HorLineDrawn(ds, y, begx, lastx, id);
}

void EraseDrawn() {
    const IntColor c = CurPicture().SceneIsMonochrome ? SetIntColorGray(CurPicture().SceneBackCol) : CurPicture().SceneBackCol;
    FillSpans(CurPicture().drawnhorlines, CurPicture().numberofdrawnhorlines, c, SceneBitmap.pixels.data(),
              SceneBitmap.pixels.size());
    CurPicture().numberofdrawnhorlines = 0;
}

void PrepareDrawnData() {
    if (CurPicture().drawnhorlines.size() < 40000) CurPicture().drawnhorlines.resize(40000);
    CurPicture().numberofdrawnhorlines = 0;
}

void FreeDrawnData() {
    CurPicture().drawnhorlines.clear();
    CurPicture().drawnhorlines.shrink_to_fit();
    CurPicture().numberofdrawnhorlines = 0;
}

void PrepareSectors(int newwidth, int newheight) {
    const int bx = newwidth > 0 ? (newwidth - 1) / SectorSize + 1 : 0;
    const int by = newheight > 0 ? (newheight - 1) / SectorSize + 1 : 0;
    if (bx == CurPicture().sectorsbyx && by == CurPicture().sectorsbyy && static_cast<int>(CurPicture().sectors.size()) == by) return;
    CurPicture().sectorsbyx = bx;
    CurPicture().sectorsbyy = by;
    CurPicture().sectors.assign(by, std::vector<TSector>(bx, TSector{FirstRect(), FirstRect()}));
}

void FreeSectors() {
    CurPicture().sectors.clear();
    CurPicture().sectorsbyx = CurPicture().sectorsbyy = 0;
}

void ClearSectors() {
    for (auto& row : CurPicture().sectors)
        for (auto& s : row) {
            s.oldborder = s.curborder;
            s.curborder = FirstRect();
        }
}

std::vector<TRect> ChangedWindowRects() {
    std::vector<TRect> out;
    if (CurPicture().ffullfilling) {
        out.push_back(TRect{0, 0, CurPicture().SceneWidth - 1, CurPicture().SceneHeight - 1});
        return out;
    }
    for (auto& row : CurPicture().sectors)
        for (auto& s : row) {
            const TRect u = UniteRects(s.curborder, s.oldborder);
            if (RectIsEmpty(u)) continue;
            out.push_back(TurnRect(u));
        }
    return out;
}

void FinishPresentation() {
    CurPicture().ffullfilling = false;
    ClearSectors();
}

void StretchCopySceneToBitmap(TBitmap32& bitmap, int sourcebegx, int sourcelastx, int sourcebegy, int sourcelasty, int destx,
                              int desty, int k) {
    const int copywidth = (sourcelastx - sourcebegx + 1) / k;
    const int copyheight = (sourcelasty - sourcebegy + 1) / k;
    if (desty < 0 || desty + copyheight - 1 >= bitmap.height || destx < 0 || destx + copywidth - 1 >= bitmap.width)
        throw EQuorvantaError(std::to_string(desty) + "," + std::to_string(copyheight) + "," + std::to_string(bitmap.height));
    const unsigned kk = static_cast<unsigned>(k * k);
    for (int j = 0; j < copyheight; ++j) {
        IntColor* dest = bitmap.ScanLine(bitmap.height - (desty + j) - 1) + destx;
        for (int i = 0; i < copywidth; ++i) {
            unsigned sb = 0, sg = 0, sr = 0;
            IntColor last = 0;
            for (int a = 0; a < k; ++a) {
                const IntColor* src = Rows[sourcebegy + j * k + a] + sourcebegx + i * k;
                for (int b = 0; b < k; ++b) {
                    const IntColor p = src[b];
                    sb += p & 0xFF;
                    sg += (p >> 8) & 0xFF;
                    sr += (p >> 16) & 0xFF;
                    last = p;
                }
            }
            dest[i] = (last & 0xFF000000u) | ((sr / kk) << 16) | ((sg / kk) << 8) | (sb / kk);
        }
    }
}

void SetGray() {
    if (CurPicture().ffullfilling) {
        const TDrawState& ds = CurPicture().DrawState;
        for (int y = ds.Scenebegy; y <= ds.Scenelasty; ++y)
            for (int x = Scenebegx; x <= Scenelastx; ++x) Rows[y][x] = SetIntColorGray(Rows[y][x]);
        return;
    }
    for (int i = 0; i < CurPicture().numberofdrawnhorlines; ++i)
        for (IntColor* p = CurPicture().drawnhorlines[i].first; p <= CurPicture().drawnhorlines[i].last; ++p) *p = SetIntColorGray(*p);
}

void CutBitmapToFilled(TBitmap32& bitmap, TPoint& pos) {
    const int w = bitmap.width, h = bitmap.height;
    int minr = -1, maxr = -1, minc = -1, maxc = -1;
    // The painter may set the top byte: only the colour bits are compared.
    const IntColor back = CurPicture().SceneBackCol & 0xFFFFFF;
    for (int r = 0; r < h; ++r) {
        const IntColor* line = bitmap.ScanLine(r);
        for (int c = 0; c < w; ++c)
            if ((line[c] & 0xFFFFFF) != back) {
                if (minr < 0) minr = r;
                maxr = r;
                if (minc < 0 || c < minc) minc = c;
                if (c > maxc) maxc = c;
            }
    }
    if (minr < 0) minr = maxr = minc = maxc = 0;
    const int left = minc < 11 ? 0 : minc - 10;
    const int right = maxc < w - 11 ? maxc + 10 : w - 1;
    const int top = minr < 11 ? 0 : minr - 10;
    const int bottom = maxr < h - 11 ? maxr + 10 : h - 1;
    pos = TPoint{left, top};
    const int nw = std::max(0, right - left + 1), nh = std::max(0, bottom - top + 1);
    TBitmap32 cut;
    cut.SetSize(nw, nh);
    for (int r = 0; r < nh; ++r)
        for (int c = 0; c < nw; ++c) {
            const int sr = r + top, sc = c + left;
            cut.ScanLine(r)[c] = (sr < h && sc < w) ? bitmap.ScanLine(sr)[sc] : CurPicture().SceneBackCol;
        }
    bitmap = std::move(cut);
    if (&bitmap == &SceneBitmap) AttachSceneCanvas();
    CurPicture().ffullfilling = true;
}

void DrawBitmapOnScene(const TBitmap32& bitmap) {
    const int w = std::min(bitmap.width, SceneBitmap.width), h = std::min(bitmap.height, SceneBitmap.height);
    for (int r = 0; r < h; ++r) std::copy(bitmap.ScanLine(r), bitmap.ScanLine(r) + w, SceneBitmap.ScanLine(r));
    CurPicture().ffullfilling = true;
}

TPoint TextSizeOnAnyCanvas(const std::string& s, const qv::Font& font, qv::Canvas& canvas) {
    canvas.SetFont(font);
    const qv::TextExtent e = canvas.MeasureText(s);
    int cx = e.cx + static_cast<int>(std::llabs(font.height / 20));
    if (font.italic) cx += static_cast<int>(std::llabs(font.height / 5));
    return TPoint{cx, e.cy};
}

TPoint TextSize(const std::string& s, const qv::Font& font) { return TextSizeOnAnyCanvas(s, font, CurDrawCanvas()); }

TRect FirstRect() { return TRect{2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647}; }

TRect CutRect(const TRect& r) {
    TRect o = r;
    o.Left = std::max(o.Left, Scenebegx);
    o.Right = std::min(o.Right, Scenelastx);
    o.Bottom = std::max(o.Bottom, CurPicture().DrawState.Scenebegy);
    o.Top = std::min(o.Top, CurPicture().DrawState.Scenelasty);
    return o;
}

TRect TurnRect(const TRect& r) { return TRect{r.Left, CurPicture().SceneHeight - r.Top - 1, r.Right, CurPicture().SceneHeight - r.Bottom - 1}; }

TRect UniteRects(const TRect& a, const TRect& b) {
    return TRect{std::min(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

bool RectInScene(const TRect& r) { return !(r.Left >= CurPicture().SceneWidth || r.Right < 0 || r.Bottom >= CurPicture().SceneHeight || r.Top < 0); }

void CopyBitmapToClipboard(const TBitmap32& bitmap) {
    qv::ClipboardImage img;
    img.width = bitmap.width;
    img.height = bitmap.height;
    img.pixels.resize(bitmap.pixels.size());
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) img.pixels[i] = 0xFF000000u | (bitmap.pixels[i] & 0xFFFFFF);
    qv::GetClipboard().SetImage(img);
}

// ---- Pixel services of TBitmap32: clipped primitives, copies, rotation and comparisons.
namespace bitmap32_detail {
int Ch(IntColor c, int sh) { return static_cast<int>((c >> sh) & 0xFF); }
} // namespace bitmap32_detail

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
