/*
 * Keeps, for each cell of the scene, the 16-bit id of what was drawn there, with 0 for a free
 * cell, and answers questions about that map. PrepareIdBuffer sets the bounds and row pointers
 * before a frame, AddIdLine writes runs and logs them, and EraseIdLines uses the log to clear only
 * those runs. The searches read the finished map: FindBestRect looks for free room, SquareInFigure
 * for the room inside one id. SetFigureEdges alters both the map and the picture's pixels. Cells
 * are addressed as IdBuffer[y][x] in scene coordinates, which need not start at 0.
 */
#include "render/id_buffer.h"

#include "render/row_bands.h"
#include "render/depth_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// Counting up before returning leaves 0 for free cells when maxid starts at 0. At 65535 the
// counter stays put instead of wrapping, so further objects share that id.
std::uint16_t NewId(TPicture& pic) {
    if (pic.maxid != 65535) ++pic.maxid;
    return pic.maxid;
}

void PrepareIdBuffer(TPicture& pic, int newbegx, int newlastx, int newbegy, int newlasty, bool rememberdrawn) {
    const int cols = std::max(0, newlastx - newbegx + 1), rows = std::max(0, newlasty - newbegy + 1);
    const int size = rows * cols;
    const bool samesize = size == pic.IdBufferSize && !pic.SceneIdBuffer.empty();
    if (!samesize) {
        pic.SceneIdBuffer.assign(static_cast<std::size_t>(size), 0);
        pic.IdBufferSize = size;
    }
    const std::size_t need = static_cast<std::size_t>(std::max(newlasty + 1, 0));
    if (pic.IdBuffer.size() < need) pic.IdBuffer.resize(need, nullptr);
    // Each pointer is shifted back by newbegx so that scene columns index it directly: with
    // newbegx = 10, IdBuffer[y][10] is the first cell of the row.
    for (int y = newbegy; y <= newlasty; ++y)
        pic.IdBuffer[y] = pic.SceneIdBuffer.data() + static_cast<std::size_t>(y - newbegy) * cols - newbegx;
    // Storage of the same size is reused and needs erasing; new storage is already zero. This must
    // come before rememberidlines and the count are overwritten, as they describe the previous
    // frame's log. The logged spans point into the storage itself, so they remain valid even if
    // rows and columns have changed.
    if (samesize) {
        if (pic.rememberidlines) EraseIdLines(pic);
        else ClearIdBuffer(pic);
    }
    if (rememberdrawn) {
        if (pic.drawnidlines.size() < 20000) pic.drawnidlines.resize(20000);
    } else {
        pic.drawnidlines.clear();
        pic.drawnidlines.shrink_to_fit();
    }
    pic.drawnidlinescount = 0;
    pic.rememberidlines = rememberdrawn;
    pic.idbegx = newbegx;
    pic.idlastx = newlastx;
    pic.idbegy = newbegy;
    pic.idlasty = newlasty;
}

// The last bounds are set below the first, so IdAt and the searches see an empty range.
void FreeIdBuffer(TPicture& pic) {
    pic.SceneIdBuffer.clear();
    pic.SceneIdBuffer.shrink_to_fit();
    pic.IdBufferSize = 0;
    pic.drawnidlines.clear();
    pic.drawnidlinescount = 0;
    pic.rememberidlines = false;
    pic.idbegx = 0;
    pic.idlastx = -1;
    pic.idbegy = 0;
    pic.idlasty = -1;
}

void ClearIdBuffer(TPicture& pic) { std::fill(pic.SceneIdBuffer.begin(), pic.SceneIdBuffer.end(), 0); }

// The bounds are inclusive and not clipped, so the caller must keep them inside the prepared
// buffer.
void ClearIdBufferRect(TPicture& pic, int begx, int lastx, int begy, int lasty) {
    for (int y = begy; y <= lasty; ++y) std::fill(pic.IdBuffer[y] + begx, pic.IdBuffer[y] + lastx + 1, 0);
}

// Writes columns begx..lastx of row y. An empty run is ignored, but nothing is clipped: the run
// must lie inside the prepared bounds.
void AddIdLine(const TDrawState& ds, std::uint16_t id, int begx, int lastx, int y) {
    TPicture& pic = *ds.Picture;
    if (pic.SceneIdBuffer.empty() || lastx < begx) return;
    // With a gate, a cell takes the id only where its stored depth is at least the gate's front
    // value there, so depth has to be written before the ids.
    if (const TIdDepthGate* gate = ds.CurIdGate; gate && !pic.SceneDepthBuffer.empty()) {
        const float* depth = pic.Depth[y];
        std::uint16_t* ids = pic.IdBuffer[y];
        for (int x = begx; x <= lastx; ++x)
            if (depth[x] >= gate->FrontAt(x, y)) ids[x] = id;
    } else {
        std::fill(pic.IdBuffer[y] + begx, pic.IdBuffer[y] + lastx + 1, id);
    }
    // The whole run is logged even if the gate left some cells alone; erasing sets cells to 0, so
    // a wider span is enough.
    if (!pic.rememberidlines) return;
    // A band logs into its own list, because the shared list and its counter would be changed by
    // several threads at once.
    if (TBandLog* band = ds.CurBandLog) {
        band->id.push_back(TIdSpan{pic.IdBuffer[y] + begx, pic.IdBuffer[y] + lastx});
        return;
    }
    if (pic.drawnidlinescount >= static_cast<int>(pic.drawnidlines.size()))
        pic.drawnidlines.resize(std::max<std::size_t>(pic.drawnidlines.size() * 2, static_cast<std::size_t>(pic.drawnidlinescount) + 1 + 20000));
    pic.drawnidlines[pic.drawnidlinescount++] = TIdSpan{pic.IdBuffer[y] + begx, pic.IdBuffer[y] + lastx};
}

// Reaches only the spans in drawnidlines; those still held in a TBandLog are not erased by this
// call.
void EraseIdLines(TPicture& pic) {
    FillSpans(pic.Threads, pic.drawnidlines, pic.drawnidlinescount, std::uint16_t{0}, pic.SceneIdBuffer.data(),
              pic.SceneIdBuffer.size());
    pic.drawnidlinescount = 0;
}

std::uint16_t IdAt(const TPicture& pic, int x, int y) {
    if (pic.SceneIdBuffer.empty() || x < pic.idbegx || x > pic.idlastx || y < pic.idbegy || y > pic.idlasty) return 0;
    return pic.IdBuffer[y][x];
}

namespace idbufimpl {
// Scans one window for the free rectangle nearest the preferred centre;
// returns true when one was found.
bool ScanWindow(const TPicture& pic, int firstx, int lastx, int firsty, int lasty, int rectwidth, int rectheight, TPoint lineto, TPoint lastmid,
                bool watchangle, int midliney, int midlinewidth, TPoint& best, long long& bestkrit) {
    firstx = std::max(firstx, pic.idbegx);
    lastx = std::min(lastx, pic.idlastx);
    firsty = std::max(firsty, pic.idbegy);
    lasty = std::min(lasty, pic.idlasty);
    if (lastx < firstx || lasty < firsty) return false;
    const int widthhalf = rectwidth / 2, heighthalf = rectheight / 2;
    // For each column, how many rows in a row, up to the current one, have a free run of rectwidth
    // cells ending there.
    std::vector<int> counts(static_cast<std::size_t>(lastx - firstx + 1), 0);
    bool found = false;
    const int m = lineto.x + rectwidth / 2;
    for (int row = firsty; row <= lasty; ++row) {
        int run = 0;
        const std::uint16_t* ids = pic.IdBuffer[row];
        const long long cy = row - heighthalf;
        // The row's share of the score, which is the squared distance from the rectangle's centre
        // to lineto plus that to lastmid; it is the same for the whole row.
        const long long ky = (cy - lineto.y) * (cy - lineto.y) + (cy - lastmid.y) * (cy - lastmid.y);
        // Half-width of a band of barred columns around lineto that widens by one per row of
        // distance. For row 25, lineto.y 0, rectheight 10, midliney 5 and midlinewidth 2 it is 20
        // + 1 = 21, so the centre must be at least 21 columns from lineto.x.
        const int t = std::abs(row - lineto.y - rectheight + midliney) + midlinewidth / 2;
        for (int col = firstx; col <= lastx; ++col) {
            run = ids[col] == 0 ? run + 1 : 0;
            int& cnt = counts[col - firstx];
            // At rectheight the cell is the highest-numbered corner of a free rectangle. For a 3 x
            // 2 one over columns 4..6 and rows 5..6, column 6 counts 1 and then 2, giving the
            // corner 6, 6.
            cnt = run >= rectwidth ? cnt + 1 : 0;
            if (cnt < rectheight) continue;
            if (watchangle && col >= m - t + 1 && col <= m + t - 1) continue;
            const long long cx = col - widthhalf;
            const long long krit = (cx - lineto.x) * (cx - lineto.x) + (cx - lastmid.x) * (cx - lastmid.x) + ky;
            // On a tie the position found first stays, the one with the lower row and then the
            // lower column.
            if (krit < bestkrit) {
                bestkrit = krit;
                best = TPoint{col, row};
                found = true;
            }
        }
    }
    return found;
}
} // namespace idbufimpl

TPoint FindBestRect(const TPicture& pic, int rectwidth, int rectheight, TPoint lineto, TPoint lastmid, bool watchangle, int midliney, int midlinewidth) {
    TPoint best{-1, -1};
    long long bestkrit = std::numeric_limits<int>::max();
    const TPoint c{(lineto.x + lastmid.x) / 2, (lineto.y + lastmid.y) / 2};
    double w = std::abs(lineto.x - lastmid.x) + rectwidth, h = std::abs(lineto.y - lastmid.y) + rectheight;
    const int bufw = pic.idlastx - pic.idbegx + 1, bufh = pic.idlasty - pic.idbegy + 1;
    bool found = false;
    if (bufw > 0 && bufh > 0 && rectwidth > 0 && rectheight > 0) {
        // Searches a window around the midpoint of lineto and lastmid, half as large again on each
        // pass: a width of 100 becomes 150, then 225. The first window with a hit ends the search,
        // so the answer is the best within that window. Without a hit it stops once the window
        // exceeds the buffer in either direction.
        for (;;) {
            w = std::nearbyint(w * 1.5);
            h = std::nearbyint(h * 1.5);
            const int iw = static_cast<int>(std::min(w, 1e9)), ih = static_cast<int>(std::min(h, 1e9));
            const int lastx = c.x + iw / 2, lasty = c.y + ih / 2;
            found = idbufimpl::ScanWindow(pic, lastx - iw + 1, lastx, lasty - ih + 1, lasty, rectwidth, rectheight, lineto, lastmid,
                                          watchangle, midliney, midlinewidth, best, bestkrit);
            if (found || iw > bufw || ih > bufh) break;
        }
    }
    // With no free place the rectangle is centred on lastmid, whatever is drawn there. The last
    // line turns the high corner into the low one: 6, 6 for a 3 x 2 rectangle becomes 4, 5.
    if (!found) best = TPoint{lastmid.x + rectwidth / 2, lastmid.y + rectheight / 2};
    return TPoint{best.x - (rectwidth - 1), best.y - (rectheight - 1)};
}

TSquare SquareInFigure(const TPicture& pic, int id, const TRect& zone) {
    // The zone is cut to the buffer, which keeps the indexing below in range; Bottom is the lower
    // row number.
    const int left = std::max(zone.Left, pic.idbegx), right = std::min(zone.Right, pic.idlastx);
    const int bottom = std::max(zone.Bottom, pic.idbegy), top = std::min(zone.Top, pic.idlasty);
    int biggest = 0, bx = 0, by = 0;
    if (left <= right && bottom <= top && !pic.SceneIdBuffer.empty()) {
        std::vector<int> count(static_cast<std::size_t>(right - left + 1), 0);
        const std::uint16_t want = static_cast<std::uint16_t>(id);
        for (int row = bottom; row <= top; ++row) {
            int curh = 0, curbeg = 0;
            for (int w = left; w <= right; ++w) {
                int& cw = count[w - left];
                // Height of the unbroken column of this id that ends at the current row; any other
                // id resets it.
                cw = pic.IdBuffer[row][w] == want ? cw + 1 : 0;
                const int c = cw;
                if (c > curh) {
                    curh = c;
                    curbeg = w;
                } else if (c < curh) {
                    const int num = w - curbeg;
                    // A square is limited by the shorter side: a stretch 7 high over columns
                    // 10..14, closed at w = 15, gives min(7, 5) = 5.
                    const int cur = std::min(curh, num);
                    if (cur > biggest) {
                        biggest = cur;
                        bx = w;
                        by = row;
                    }
                    if (num <= biggest) {
                        for (int k = std::max(curbeg, left); k <= w - 1; ++k) --count[k - left];
                        --curh;
                        curbeg = -10000;
                    }
                }
            }
        }
    }
    TSquare s;
    s.size = std::max(0, biggest);
    s.begx = bx - biggest + 1;
    s.begy = by - biggest + 1;
    return s;
}

TPoint BestPointInFigure(const TPicture& pic, std::uint16_t id, const TRect& zone, TPoint centpos) {
    const TSquare sq = SquareInFigure(pic, id, CutRect(pic, zone));
    if (sq.size > 0) return CentOfSquare(sq);
    return centpos;
}

// Paints an outline inward from the rim of a figure. Each pass blackens the figure's outermost
// cells and frees their ids, so the next pass finds the rim one cell further in: a row covering
// columns 4..8 with width 2 loses 4 and 8, then 5 and 7. The border is widened by 2 so that cells
// outside the figure are scanned too.
void SetFigureEdges(TPicture& pic, std::uint16_t id, int width, const TRect& border) {
    const int left = std::max(border.Left - 2, pic.idbegx), right = std::min(border.Right + 2, pic.idlastx);
    const int bottom = std::max(border.Bottom - 2, pic.idbegy), top = std::min(border.Top + 2, pic.idlasty);
    if (width <= 0 || left > right || bottom > top || pic.SceneIdBuffer.empty()) return;
    std::vector<char> below(static_cast<std::size_t>(right - left + 1));
    auto paint = [&pic](int x, int y) {
        pic.Rows[y][x] = 0;
        pic.IdBuffer[y][x] = 0;
    };
    for (int pass = 0; pass < width; ++pass) {
        // The first row is compared with itself and the first column starts its row, so a figure
        // cut off by the buffer's limit gets no line along that limit.
        for (int w = left; w <= right; ++w) below[w - left] = pic.IdBuffer[bottom][w] == id;
        for (int q = bottom; q <= top; ++q) {
            bool last = pic.IdBuffer[q][left] == id;
            for (int w = left + 1; w <= right; ++w) {
                const bool cur = pic.IdBuffer[q][w] == id;
                if (cur != last) {
                    if (cur) paint(w, q);
                    else paint(w - 1, q);
                }
                if (cur != static_cast<bool>(below[w - left])) {
                    if (cur) paint(w, q);
                    else paint(w, q - 1);
                }
                // These keep what was read before painting, so a cell freed in this pass still
                // counts as figure for its neighbours and the ring stays one cell thick.
                last = cur;
                below[w - left] = cur;
            }
        }
    }
}
