/*
 * Sets up the picture's pixels and the buffers beside them for a frame, and keeps track of what is
 * drawn so that the next frame erases, and the window repaints, little more than that.
 * PrepareBitmap comes first; drawing code then writes pixels through Rows and reports them with
 * HorLineDrawn, RowSpansDrawn or RectDrawn, which feed the id spans, the drawn rows or depth runs,
 * and the dirty sectors. ChangedWindowRects reads the sectors afterwards and FinishPresentation
 * closes the frame. Scene rows count upwards, while the bitmap is stored top row first.
 */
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

void ValidateSceneSize(long long width, long long height) {
    // The sides are tested before the product, so the multiplication only sees values within
    // MaxSceneSide. A zero side passes.
    if (width < 0 || height < 0 || width > MaxSceneSide || height > MaxSceneSide || width * height > MaxScenePixels)
        throw EQuorvantaError("Picture size " + std::to_string(width) + "x" + std::to_string(height) + " is too large.");
}

// The canvas is created on first use. It holds the address of the scene's pixels, so code that
// replaces them must call AttachSceneCanvas.
qv::Canvas& CurDrawCanvas(TPicture& pic) {
    auto& c = pic.DrawCanvas;
    if (!c) {
        c = qv::CreateCanvas();
        c->Attach(pic.SceneBitmap.pixels.empty() ? nullptr : pic.SceneBitmap.pixels.data(), pic.SceneBitmap.width, pic.SceneBitmap.height);
    }
    return *c;
}

void AttachSceneCanvas(TPicture& pic) {
    auto& c = pic.DrawCanvas;
    if (c) c->Attach(pic.SceneBitmap.pixels.empty() ? nullptr : pic.SceneBitmap.pixels.data(), pic.SceneBitmap.width, pic.SceneBitmap.height);
}

void PrepareFormalBitmap(TPicture& pic, int newwidth, int newheight) {
    pic.SceneWidth = newwidth;
    pic.SceneHeight = newheight;
    // The middle between the first and last pixel centres: a width of 5 gives 2.0, a width of 4
    // gives 1.5.
    pic.xsred = (newwidth - 1) / 2.0;
    pic.ysred = (newheight - 1) / 2.0;
}

void PrepareBitmap(TPicture& pic, int newwidth, int newheight, int newbegx, int newlastx, int newbegy, int newlasty, IntColor newbackcol, bool needzbuffer, bool needidbuffer, bool rememberdraw, bool drawtowindow) {
    // The bounds are inclusive, and a negative side throws here. A window with just one side of
    // zero goes on and is made empty both ways below.
    ValidateSceneSize(static_cast<long long>(newlastx) - newbegx + 1, static_cast<long long>(newlasty) - newbegy + 1);
    if (newlastx < newbegx || newlasty < newbegy) {
        // An empty window: nothing can be drawn.
        newlastx = newbegx - 1;
        newlasty = newbegy - 1;
    }
    // Turned gray before the comparison with SceneBackCol below, which holds the gray value from
    // the frame before.
    if (pic.SceneIsMonochrome) newbackcol = SetIntColorGray(newbackcol);
    TDrawState& ds = pic.DrawState;
    // Compares with the window of the previous frame, so the window fields may be overwritten only
    // at the end. A window that merely moved keeps its bitmap.
    const bool sizechanged = (newlastx - newbegx != pic.Scenelastx - pic.Scenebegx) || (newlasty - newbegy != ds.Scenelasty - ds.Scenebegy) ||
                             pic.SceneBitmap.width != newlastx - newbegx + 1 || pic.SceneBitmap.height != newlasty - newbegy + 1;
    if (sizechanged || !needidbuffer) FreeIdBuffer(pic);
    if (sizechanged) FreeDepthBuffer(pic);
    if (sizechanged) {
        pic.SceneBitmap.SetSize(0, 0);
        pic.SceneBitmap.SetSize(newlastx - newbegx + 1, newlasty - newbegy + 1);
        // The new pixels may lie at another address than the one the canvas holds.
        AttachSceneCanvas(pic);
    }
    // The row table covers every row the window can address, and the 100 rows
    // that sphere-map rendering uses.
    const std::size_t need = static_cast<std::size_t>(std::max(newlasty + 1, 100));
    if (pic.Rows.size() < need) pic.Rows.resize(need, nullptr);
    // Each pointer is shifted by newbegx so that Rows[y][x] takes scene coordinates. For x
    // 100..199 and y 50..149, Rows[149] is the top bitmap line minus 100, and Rows[149][100] is
    // its first pixel. As y indexes the table directly, newbegy must not be negative.
    for (int y = newbegy; y <= newlasty; ++y) pic.Rows[y] = pic.SceneBitmap.ScanLine(newlasty - y) - newbegx;
    const bool backchanged = newbackcol != pic.SceneBackCol;
    pic.SceneBackCol = newbackcol;
    if (needzbuffer) PrepareDepthBuffer(pic, newbegx, newlastx, newbegy, newlasty, rememberdraw);
    // Depth runs kept in the drawn rows are erased before those are.
    else if (!pic.SceneDepthBuffer.empty() && pic.rememberzlines) EraseZLines(pic);
    if (needidbuffer) PrepareIdBuffer(pic, newbegx, newlastx, newbegy, newlasty, rememberdraw);
    // RememberDrawing still tells about the previous frame here. Without its record, or with a new
    // size or background, the old pixels cannot be erased run by run, so everything is cleared and
    // presented in full.
    if (sizechanged || backchanged || !pic.RememberDrawing) {
        ClearSceneBitmap(pic);
        pic.ffullfilling = true;
    } else {
        EraseDrawn(pic);
    }
    // Only after EraseDrawn, which needs the old runs that this resets or frees.
    if (rememberdraw) PrepareDrawnData(pic, newbegx, newlasty, newlastx - newbegx + 1, newlasty - newbegy + 1);
    else FreeDrawnData(pic);
    if (drawtowindow) PrepareSectors(pic, newwidth, newheight);
    else FreeSectors(pic);
    ds.zBuffering = needzbuffer;
    pic.IDBuffering = needidbuffer;
    pic.RememberDrawing = rememberdraw;
    ds.usingsectors = drawtowindow;
    pic.Scenebegx = newbegx;
    pic.Scenelastx = newlastx;
    ds.Scenebegy = newbegy;
    ds.Scenelasty = newlasty;
    pic.realbitmapbegx = newbegx;
    pic.realbitmapbegy = newbegy;
    PrepareFormalBitmap(pic, newwidth, newheight);
}

void PrepareFullBitmap(TPicture& pic, int newwidth, int newheight, IntColor newbackcol, bool needzbuffer, bool needidbuffer, bool rememberdraw, bool drawtowindow) {
    PrepareBitmap(pic, newwidth, newheight, 0, newwidth - 1, 0, newheight - 1, newbackcol, needzbuffer, needidbuffer, rememberdraw,
                  drawtowindow);
}

void ClearSceneBitmap(TPicture& pic) {
    if (pic.SceneBitmap.width == 0 || pic.SceneBitmap.height == 0) return;
    std::fill(pic.SceneBitmap.pixels.begin(), pic.SceneBitmap.pixels.end(), pic.SceneBackCol);
}

// The bounds are inclusive and not clipped, so the rectangle must lie within the window that Rows
// covers. Nothing is logged.
void ClearRect(TPicture& pic, int begx, int lastx, int begy, int lasty) {
    for (int y = begy; y <= lasty; ++y) std::fill(pic.Rows[y] + begx, pic.Rows[y] + lastx + 1, pic.SceneBackCol);
}

namespace scenebitmapimpl {
// Bottom is the lowest y and Top the highest. Starting from FirstRect, the first line sets all
// four sides.
inline void WidenByLine(TRect& r, int y, int begx, int lastx) {
    r.Left = std::min(r.Left, begx);
    r.Right = std::max(r.Right, lastx);
    r.Bottom = std::min(r.Bottom, y);
    r.Top = std::max(r.Top, y);
}
} // namespace scenebitmapimpl

// The sector numbers are not checked here, unlike in WidenSectorsByLine.
void UpdateSectorWithLine(TPicture& pic, int sectx, int secty, int y, int begx, int lastx) {
    scenebitmapimpl::WidenByLine(pic.sectors[secty][sectx].curborder, y, begx, lastx);
}

void UpdateSectorWithRect(TPicture& pic, int sectx, int secty, int begx, int lastx, int begy, int lasty) {
    TRect& r = pic.sectors[secty][sectx].curborder;
    r.Left = std::min(r.Left, begx);
    r.Right = std::max(r.Right, lastx);
    r.Bottom = std::min(r.Bottom, begy);
    r.Top = std::max(r.Top, lasty);
}

namespace scenebitmapimpl {
// Widens the dirty sectors that line y, begx..lastx crosses.
[[gnu::always_inline]] inline void WidenSectorsByLine(TPicture& pic, int y, int begx, int lastx) {
    // The line is split at sector borders: were sectors 32 wide, x 20..70 would widen the first by
    // 20..31, the second by 32..63 and the third by 64..70.
    const int sx1 = begx / SectorSize, sx2 = lastx / SectorSize, sy = y / SectorSize;
    // A line whose first or last sector is outside the table is dropped whole, not clipped.
    if (sy < 0 || sy >= pic.sectorsbyy || sx1 < 0 || sx2 >= pic.sectorsbyx) return;
    TSector* const row = pic.sectors[sy].data();
    if (sx1 == sx2) {
        WidenByLine(row[sx1].curborder, y, begx, lastx);
        return;
    }
    WidenByLine(row[sx1].curborder, y, begx, (sx1 + 1) * SectorSize - 1);
    for (int s = sx1 + 1; s < sx2; ++s) WidenByLine(row[s].curborder, y, s * SectorSize, (s + 1) * SectorSize - 1);
    WidenByLine(row[sx2].curborder, y, sx2 * SectorSize, lastx);
}

// Widens the dirty sectors that spans[0..count) cross; when they all lie in one sector, it is
// widened once by their box.
inline void WidenSectorsBySpans(TPicture& pic, const TRowSpan* spans, int count) {
    TRect box = FirstRect();
    for (int i = 0; i < count; ++i)
        if (spans[i].lastx >= spans[i].begx) WidenByLine(box, spans[i].y, spans[i].begx, spans[i].lastx);
    // Still the inverted start rectangle: there was no span with pixels in it.
    if (box.Right < box.Left) return;
    if (box.Left / SectorSize == box.Right / SectorSize && box.Bottom / SectorSize == box.Top / SectorSize) {
        // The lowest and highest rows, each at the box's full width, widen the sector to the whole
        // box.
        WidenSectorsByLine(pic, box.Bottom, box.Left, box.Right);
        WidenSectorsByLine(pic, box.Top, box.Left, box.Right);
        return;
    }
    // Over several sectors the box could mark some that no span touches, so each span is entered
    // by itself.
    for (int i = 0; i < count; ++i)
        if (spans[i].lastx >= spans[i].begx) WidenSectorsByLine(pic, spans[i].y, spans[i].begx, spans[i].lastx);
}
} // namespace scenebitmapimpl

namespace scenebitmapimpl {
// Logs a drawn run of row y in the drawn rows, or in the depth runs while those are not kept.
inline void LogDrawnRun(const TDrawState& ds, TPicture& pic, int y, int begx, int lastx) {
    // Depth written while the drawn rows are kept is erased by them.
    if (pic.RememberDrawing) pic.drawnrows.Add(y, begx, lastx);
    else if (ds.zBuffering && pic.rememberzlines) ZLineDrawn(ds, y, begx, lastx);
}
} // namespace scenebitmapimpl

// Enters one finished run in every record that is switched on. The run must already be clipped to
// the window. The row and sector records touched belong to row y, so threads drawing separate
// bands of SectorSize rows do not meet in them.
void HorLineDrawn(const TDrawState& ds, int y, int begx, int lastx, std::uint16_t id) {
    TPicture& pic = *ds.Picture;
    if (lastx < begx) return;
    if (RecordsId(pic, id)) AddIdLine(ds, id, begx, lastx, y);
    scenebitmapimpl::LogDrawnRun(ds, pic, y, begx, lastx);
    if (ds.usingsectors) scenebitmapimpl::WidenSectorsByLine(pic, y, begx, lastx);
}

// Has the effect of HorLineDrawn for a group of spans, but decides once for the whole group which
// records are kept and lets the sectors be widened together.
void RowSpansDrawn(const TDrawState& ds, const TRowSpan* spans, int count, std::uint16_t id) {
    TPicture& pic = *ds.Picture;
    const TRowSpan* const end = spans + count;
    if (RecordsId(pic, id))
        for (const TRowSpan* s = spans; s != end; ++s)
            if (s->lastx >= s->begx) AddIdLine(ds, id, s->begx, s->lastx, s->y);
    if (pic.RememberDrawing) pic.drawnrows.AddSpans(spans, count);
    else if (ds.zBuffering && pic.rememberzlines) pic.drawnzrows.AddSpans(spans, count);
    if (ds.usingsectors) scenebitmapimpl::WidenSectorsBySpans(pic, spans, count);
}

// Hands the collected run to the id log when ids are kept and the id is not zero. The run 0..-2
// left behind counts as empty in the same test, so a second call adds nothing.
void TDrawnRunsRecorder::Flush() {
    if (runbeg_ <= runlast_ && ds_.Picture->IDBuffering && id_ != 0) AddIdLine(ds_, id_, runbeg_, runlast_, y_);
    runbeg_ = 0;
    runlast_ = -2;
}

void RectDrawn(const TDrawState& ds, int begx, int begy, int lastx, int lasty, std::uint16_t id) {
    TPicture& pic = *ds.Picture;
    begx = std::max(begx, pic.Scenebegx);
    lastx = std::min(lastx, pic.Scenelastx);
    // The rows come from ds, which may be narrowed to one band, so a rectangle reported in several
    // bands is logged by each for its own rows only.
    begy = std::max(begy, ds.Scenebegy);
    lasty = std::min(lasty, ds.Scenelasty);
    if (lastx < begx || lasty < begy) return;
    // Ids need a span for every row. Negative rows go this way too, since the sector division
    // below rounds toward zero.
    if (RecordsId(pic, id) || begy < 0) {
        for (int y = begy; y <= lasty; ++y) HorLineDrawn(ds, y, begx, lastx, id);
        return;
    }
    // Without ids the rows are logged alone, and a sector takes the first and last rows of the
    // rectangle within it: its border widens to the same rectangle as by every row.
    for (int y = begy; y <= lasty; ++y) scenebitmapimpl::LogDrawnRun(ds, pic, y, begx, lastx);
    if (!ds.usingsectors) return;
    // With sectors of 32 rows, rows 10..70 would enter rows 10 and 31, then 32 and 63, then 64 and
    // 70.
    for (int sy = begy / SectorSize; sy <= lasty / SectorSize; ++sy) {
        scenebitmapimpl::WidenSectorsByLine(pic, std::max(begy, sy * SectorSize), begx, lastx);
        scenebitmapimpl::WidenSectorsByLine(pic, std::min(lasty, sy * SectorSize + SectorSize - 1), begx, lastx);
    }
}

void EraseDrawn(TPicture& pic) {
    const IntColor c = pic.SceneIsMonochrome ? SetIntColorGray(pic.SceneBackCol) : pic.SceneBackCol;
    TDrawnRows& rows = pic.drawnrows;
    // A record of another size knows nothing of these pixels: all of them are cleared.
    if (rows.Rows() * static_cast<std::size_t>(rows.cols) != pic.SceneBitmap.pixels.size()) {
        std::fill(pic.SceneBitmap.pixels.begin(), pic.SceneBitmap.pixels.end(), c);
        return;
    }
    // Also marks each row untouched once it is filled, so the same runs are not erased again next
    // time.
    EraseDrawnRows(pic.Threads, rows, pic.SceneBitmap.pixels.data(), c);
}

void PrepareDrawnData(TPicture& pic, int begx, int lasty, int width, int height) {
    // Scene row y is bitmap row lasty - y (the bitmap is stored top row first).
    pic.drawnrows.Reset(height, width, lasty, -1, begx);
}

void FreeDrawnData(TPicture& pic) { pic.drawnrows.Free(); }

void PrepareSectors(TPicture& pic, int newwidth, int newheight) {
    // Rounds up, so a partly filled sector counts: with a size of 32, a width of 32 gives one
    // sector and 33 gives two.
    const int bx = newwidth > 0 ? (newwidth - 1) / SectorSize + 1 : 0;
    const int by = newheight > 0 ? (newheight - 1) / SectorSize + 1 : 0;
    // An unchanged grid keeps its borders: oldborder tells where the previous frame drew, and
    // those places must be repainted after being erased.
    if (bx == pic.sectorsbyx && by == pic.sectorsbyy && static_cast<int>(pic.sectors.size()) == by) return;
    pic.sectorsbyx = bx;
    pic.sectorsbyy = by;
    pic.sectors.assign(by, std::vector<TSector>(bx, TSector{FirstRect(), FirstRect()}));
}

void FreeSectors(TPicture& pic) {
    pic.sectors.clear();
    pic.sectorsbyx = pic.sectorsbyy = 0;
}

// What was just drawn becomes the old border, since the next frame erases it and the window must
// then show the change.
void ClearSectors(TPicture& pic) {
    for (auto& row : pic.sectors)
        for (auto& s : row) {
            s.oldborder = s.curborder;
            s.curborder = FirstRect();
        }
}

std::vector<TRect> ChangedWindowRects(const TPicture& pic) {
    std::vector<TRect> out;
    if (pic.ffullfilling) {
        out.push_back(TRect{0, 0, pic.SceneWidth - 1, pic.SceneHeight - 1});
        return out;
    }
    for (auto& row : pic.sectors)
        for (auto& s : row) {
            // The union covers both the new drawing and the places where the last frame's drawing
            // has been erased.
            const TRect u = UniteRects(s.curborder, s.oldborder);
            if (RectIsEmpty(u)) continue;
            out.push_back(TurnRect(pic, u));
        }
    return out;
}

// Call it after the changed rectangles have been taken and shown: it drops the full-repaint flag
// and starts new borders, so asking again would give a different answer.
void FinishPresentation(TPicture& pic) {
    pic.ffullfilling = false;
    ClearSectors(pic);
}

// Shrinks part of the scene by averaging blocks of k x k pixels, the last step of anti-aliasing. k
// must be at least 1. Source rows are reached through Rows, so the source range must lie in the
// current window.
void StretchCopySceneToBitmap(const TPicture& pic, TBitmap32& bitmap, int sourcebegx, int sourcelastx, int sourcebegy, int sourcelasty, int destx, int desty, int k) {
    // Columns and rows left over are ignored: 100 source columns with k = 3 give 33, and the last
    // one is unused.
    const int copywidth = (sourcelastx - sourcebegx + 1) / k;
    const int copyheight = (sourcelasty - sourcebegy + 1) / k;
    // The target must fit completely, or nothing is copied and the call throws.
    if (desty < 0 || desty + copyheight - 1 >= bitmap.height || destx < 0 || destx + copywidth - 1 >= bitmap.width)
        throw EQuorvantaError(std::to_string(desty) + "," + std::to_string(copyheight) + "," + std::to_string(bitmap.height));
    const unsigned kk = static_cast<unsigned>(k * k);
    for (int j = 0; j < copyheight; ++j) {
        // desty counts from the bottom of the target, like scene rows.
        IntColor* dest = bitmap.ScanLine(bitmap.height - (desty + j) - 1) + destx;
        for (int i = 0; i < copywidth; ++i) {
            unsigned sb = 0, sg = 0, sr = 0;
            IntColor last = 0;
            for (int a = 0; a < k; ++a) {
                const IntColor* src = pic.Rows[sourcebegy + j * k + a] + sourcebegx + i * k;
                for (int b = 0; b < k; ++b) {
                    const IntColor p = src[b];
                    sb += p & 0xFF;
                    sg += (p >> 8) & 0xFF;
                    sr += (p >> 16) & 0xFF;
                    last = p;
                }
            }
            // Averages are cut to whole numbers: 10, 11, 11 and 11 add up to 43, and 43 / 4 gives
            // 10. The top byte is not averaged but taken from the block's last pixel.
            dest[i] = (last & 0xFF000000u) | ((sr / kk) << 16) | ((sg / kk) << 8) | (sb / kk);
        }
    }
}

// Grays the picture in place. After a full clear it goes through every pixel of the window;
// otherwise the logged runs are enough, because PrepareBitmap has already made the background gray
// for a monochrome scene.
void SetGray(TPicture& pic) {
    if (pic.ffullfilling) {
        const TDrawState& ds = pic.DrawState;
        for (int y = ds.Scenebegy; y <= ds.Scenelasty; ++y)
            for (int x = pic.Scenebegx; x <= pic.Scenelastx; ++x) pic.Rows[y][x] = SetIntColorGray(pic.Rows[y][x]);
        return;
    }
    const TDrawnRows& rows = pic.drawnrows;
    if (rows.Rows() * static_cast<std::size_t>(rows.cols) != pic.SceneBitmap.pixels.size()) return;
    // rows.first and rows.last hold bitmap columns, and r is a bitmap row counted from the top. In
    // an untouched row first is greater than last, so its loop does not run.
    for (int r = 0; r < rows.Rows(); ++r)
        for (int x = rows.first[r]; x <= rows.last[r]; ++x) pic.SceneBitmap.ScanLine(r)[x] = SetIntColorGray(pic.SceneBitmap.ScanLine(r)[x]);
}

// Crops the bitmap to the pixels that differ from the background, plus a margin of 10 where there
// is room. pos receives the top left corner of the kept part in the old bitmap, so that a caller
// can still place it.
void CutBitmapToFilled(TPicture& pic, TBitmap32& bitmap, TPoint& pos) {
    const int w = bitmap.width, h = bitmap.height;
    int minr = -1, maxr = -1, minc = -1, maxc = -1;
    // The painter may set the top byte: only the colour bits are compared.
    const IntColor back = pic.SceneBackCol & 0xFFFFFF;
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
    // With nothing drawn, the top left pixel stands in for the drawing; a large bitmap is then cut
    // to 11 x 11.
    if (minr < 0) minr = maxr = minc = maxc = 0;
    // A first drawn column of 25 gives 15, while 10 or less gives 0. On the right of a bitmap 100
    // wide, a last column of 88 gives 98, and 89 or more gives 99.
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
            cut.ScanLine(r)[c] = (sr < h && sc < w) ? bitmap.ScanLine(sr)[sc] : pic.SceneBackCol;
        }
    bitmap = std::move(cut);
    // When the scene's own bitmap was cut, its pixels have moved and the canvas needs the new
    // address.
    if (&bitmap == &pic.SceneBitmap) AttachSceneCanvas(pic);
    pic.ffullfilling = true;
}

void DrawBitmapOnScene(TPicture& pic, const TBitmap32& bitmap) {
    const int w = std::min(bitmap.width, pic.SceneBitmap.width), h = std::min(bitmap.height, pic.SceneBitmap.height);
    for (int r = 0; r < h; ++r) std::copy(bitmap.ScanLine(r), bitmap.ScanLine(r) + w, pic.SceneBitmap.ScanLine(r));
    // The copied pixels are in no sector's border, so the whole picture has to be presented.
    pic.ffullfilling = true;
}

TPoint TextSizeOnAnyCanvas(const std::string& s, const qv::Font& font, qv::Canvas& canvas) {
    canvas.SetFont(font);
    const qv::TextExtent e = canvas.MeasureText(s);
    // Widens the measured text in proportion to the font, more for slanted letters. The height may
    // be negative, hence the absolute value: -40 adds 2, and italics another 8. The font stays
    // selected on the canvas.
    int cx = e.cx + static_cast<int>(std::llabs(font.height / 20));
    if (font.italic) cx += static_cast<int>(std::llabs(font.height / 5));
    return TPoint{cx, e.cy};
}

TPoint TextSize(TPicture& pic, const std::string& s, const qv::Font& font) { return TextSizeOnAnyCanvas(s, font, CurDrawCanvas(pic)); }

// The start value for widening and uniting: each side is at the far wrong end, so the first real
// rectangle replaces it. The smallest int is written as a subtraction because 2147483648 does not
// fit an int before it is negated.
TRect FirstRect() { return TRect{2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647}; }

// Clips to the current window. A rectangle wholly outside comes back inverted, with a side past
// its opposite.
TRect CutRect(const TPicture& pic, const TRect& r) {
    TRect o = r;
    o.Left = std::max(o.Left, pic.Scenebegx);
    o.Right = std::min(o.Right, pic.Scenelastx);
    o.Bottom = std::max(o.Bottom, pic.DrawState.Scenebegy);
    o.Top = std::min(o.Top, pic.DrawState.Scenelasty);
    return o;
}

// Changes between rows counted from the bottom and from the top: in a picture 100 high, rows
// 10..19 become 80..89. The old Top gives the new Top, which is now the smaller number.
TRect TurnRect(const TPicture& pic, const TRect& r) { return TRect{r.Left, pic.SceneHeight - r.Top - 1, r.Right, pic.SceneHeight - r.Bottom - 1}; }

TRect UniteRects(const TRect& a, const TRect& b) {
    return TRect{std::min(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// Tests against the full picture size, not the window being drawn; touching by a single pixel is
// enough.
bool RectInScene(const TPicture& pic, const TRect& r) { return !(r.Left >= pic.SceneWidth || r.Right < 0 || r.Bottom >= pic.SceneHeight || r.Top < 0); }

void CopyBitmapToClipboard(const TBitmap32& bitmap) {
    qv::ClipboardImage img;
    img.width = bitmap.width;
    img.height = bitmap.height;
    img.pixels.resize(bitmap.pixels.size());
    // The top byte of scene pixels carries no dependable value, so it is set to opaque for
    // programs that read it as alpha.
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) img.pixels[i] = 0xFF000000u | (bitmap.pixels[i] & 0xFFFFFF);
    qv::GetClipboard().SetImage(img);
}
