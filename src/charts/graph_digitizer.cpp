/*
 * Reads values off a picture of a graph: two reference points tie picture pixels to graph values,
 * and clicks are then converted and collected in a table. Three coordinate systems are in play,
 * namely the drawing image, the picture and the graph; FBitmapScaleData links the first two and
 * FReferencePoints the last two. A mouse press starts a drag, moves scroll the view or stretch the
 * zoom rectangle, and the release acts on the current click mode, then redraws. The reference
 * points are parsed from the edit texts, so UpdateOriginalPoints has to run after a text changes
 * and before anything is converted or drawn.
 */
#include "charts/graph_digitizer.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"

#include <algorithm>
#include <cmath>

namespace oldgraphs_detail {
constexpr IntColor Red = 0xFF0000, Blue = 0x0000FF, Lime = 0x00FF00, Fuchsia = 0xFF00FF;
int RoundI(double v) { return static_cast<int>(Round(v)); }
} // namespace oldgraphs_detail

TOldGraphsReaderCore::TOldGraphsReaderCore() {
    RefEdits[0].OrigX.Text = "0.0";
    RefEdits[0].OrigY.Text = "0.0";
    RefEdits[1].OrigX.Text = "1.0";
    RefEdits[1].OrigY.Text = "1.0";
    RefEdits[2].OrigX.Text = "1";
    RefEdits[2].OrigY.Text = "0";
    ExtrPointsGrid.SetColCount(2);
    // Row 0 holds the headings, so the points start at row 1 everywhere below.
    ExtrPointsGrid.SetRowCount(2);
    ExtrPointsGrid.SetFixedCols(0);
    ExtrPointsGrid.SetFixedRows(1);
    ExtrPointsGrid.SetCells(0, 0, "X");
    ExtrPointsGrid.SetCells(1, 0, "Y");
    Image.SetSize(400, 300);
}

// Only the pixels are replaced. The scale and offsets stay those of the previous picture, and
// nothing is redrawn until UpdateCurImage runs.
void TOldGraphsReaderCore::SetPicture(const TBitmap32& picture) { FBitmap32.AssignOther(picture); }

void TOldGraphsReaderCore::SetImageSize(int width, int height) {
    // A size of at least 1 by 1 keeps MouseMove from dividing by a zero width.
    Image.SetSize(std::max(1, width), std::max(1, height));
    UpdateScrollRecountVars();
    UpdateOriginalPoints();
    UpdateCurImage();
}

void TOldGraphsReaderCore::UpdateOriginalPoints() {
    for (int i = 0; i < 2; ++i) {
        TReferencePointData& p = FReferencePoints[i];
        const TReferencePointEdits& e = RefEdits[i];
        // Each value has its own flag, so a point can be usable for X alone or Y alone. HasGraphX
        // and HasGraphY tell that the picture pixel was parsed, HasOrigX and HasOrigY that the
        // graph value was.
        p.HasGraphX = TryStrToInt(e.PicX.Text, p.PicX);
        p.HasGraphY = TryStrToInt(e.PicY.Text, p.PicY);
        p.HasOrigX = TryStrToFloat(e.OrigX.Text, p.OrigX);
        p.HasOrigY = TryStrToFloat(e.OrigY.Text, p.OrigY);
    }
}

bool TOldGraphsReaderCore::GetOrigImageXY(int imagex, int imagey, int& picx, int& picy) const {
    const TBitmapScaleData& s = FBitmapScaleData;
    // A scale near zero has no inverse, so the division below is avoided and the outputs are left
    // alone.
    if (std::fabs(s.ScaleK) < 1e-10) return false;
    // Undoes image = ZoomBeg + picture * ScaleK: with ZoomBegX 10 and ScaleK 2, image x 50 is
    // picture x 20. The result is not limited to the picture, so a click beside it can give a
    // negative number.
    picx = oldgraphs_detail::RoundI((imagex - s.ZoomBegX) / s.ScaleK);
    picy = oldgraphs_detail::RoundI((imagey - s.ZoomBegY) / s.ScaleK);
    return true;
}

bool TOldGraphsReaderCore::GetOrigGraphX(int picx, double& origx) const {
    const TReferencePointData &a = FReferencePoints[0], &b = FReferencePoints[1];
    if (!a.HasGraphX || !a.HasOrigX || !b.HasGraphX || !b.HasOrigX || a.PicX == b.PicX) return false;
    // A straight line through the two points, also used beyond them: with pixel 100 at 0.0 and
    // pixel 300 at 1.0, pixel 250 gives 0.75 and pixel 350 gives 1.25. Equal pixels were refused
    // above, as they would divide by zero.
    origx = a.OrigX + (b.OrigX - a.OrigX) * (picx - a.PicX) / static_cast<double>(b.PicX - a.PicX);
    return true;
}

bool TOldGraphsReaderCore::GetOrigGraphY(int picy, double& origy) const {
    const TReferencePointData &a = FReferencePoints[0], &b = FReferencePoints[1];
    if (!a.HasGraphY || !a.HasOrigY || !b.HasGraphY || !b.HasOrigY || a.PicY == b.PicY) return false;
    // Picture rows count downwards, but the signed difference takes care of that: with row 400 at
    // 0 and row 100 at 1, row 250 gives 0.5.
    origy = a.OrigY + (b.OrigY - a.OrigY) * (picy - a.PicY) / static_cast<double>(b.PicY - a.PicY);
    return true;
}

// Combines the way back from graph to picture with the one from picture to image, so that table
// values can be drawn directly. When hasx or hasy comes out false, the matching offset and factor
// are not set.
bool TOldGraphsReaderCore::CanRecountOrigCoordsToImage(double& xbeg, double& xk, double& ybeg, double& yk,
                                                        bool& hasx, bool& hasy) const {
    const TReferencePointData &a = FReferencePoints[0], &b = FReferencePoints[1];
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!a.HasPicPoint(x1, y1) || !b.HasPicPoint(x2, y2)) return false;
    // Equal graph values give no map back for that coordinate: it is not drawn.
    hasx = a.HasOrigX && b.HasOrigX && b.OrigX != a.OrigX;
    hasy = a.HasOrigY && b.HasOrigY && b.OrigY != a.OrigY;
    const TBitmapScaleData& s = FBitmapScaleData;
    // image x = xbeg + xk * X
    if (hasx) {
        // k is picture pixels per graph unit. Pixels 100 and 300 at values 0 and 2 give k = 100;
        // with ScaleK 0.5 and ZoomBegX 20, xk is 50 and xbeg 70, so X = 1 lands on image x 120.
        const double k = (x2 - x1) / (b.OrigX - a.OrigX);
        xk = s.ScaleK * k;
        xbeg = s.ZoomBegX + s.ScaleK * (x1 - a.OrigX * k);
    }
    if (hasy) {
        const double k = (y2 - y1) / (b.OrigY - a.OrigY);
        yk = s.ScaleK * k;
        ybeg = s.ZoomBegY + s.ScaleK * (y1 - a.OrigY * k);
    }
    return true;
}

void TOldGraphsReaderCore::SetOriginalSize() {
    FBitmapScaleData = {0, 0, 1};
    UpdateScrollRecountVars();
}

void TOldGraphsReaderCore::SetBestFitSize() {
    if (FBitmap32.width <= 0 || FBitmap32.height <= 0) return;
    // The smaller ratio lets both sides fit, and the offsets centre the rest: an 800 by 300
    // picture in a 400 by 300 image gets k = 0.5, ZoomBegX 0 and ZoomBegY 75.
    const double k = std::min(static_cast<double>(Image.width) / FBitmap32.width,
                              static_cast<double>(Image.height) / FBitmap32.height);
    FBitmapScaleData.ScaleK = k;
    FBitmapScaleData.ZoomBegX = oldgraphs_detail::RoundI((Image.width - FBitmap32.width * k) / 2);
    FBitmapScaleData.ZoomBegY = oldgraphs_detail::RoundI((Image.height - FBitmap32.height * k) / 2);
    UpdateScrollRecountVars();
}

void TOldGraphsReaderCore::ZoomBy(double k) {
    TBitmapScaleData& s = FBitmapScaleData;
    s.ScaleK *= k;
    // Scales the distance from the image centre to the picture's corner, so the middle of the view
    // stays roughly in place: width 401, ZoomBegX 0 and k = 2 give 200 - 401 = -201.
    s.ZoomBegX = oldgraphs_detail::RoundI((Image.width - 1) / 2.0 - (Image.width / 2.0 - s.ZoomBegX) * k);
    s.ZoomBegY = oldgraphs_detail::RoundI((Image.height - 1) / 2.0 - (Image.height / 2.0 - s.ZoomBegY) * k);
    // Zooming this way drops a pending pick, zoom or add mode. The image is not redrawn here.
    FImageLeftClickMode = imlNope;
    UpdateScrollRecountVars();
}

void TOldGraphsReaderCore::UpdateScrollRecountVars() {
    TScrollRecount& r = FScrollRecount;
    const double sw = FBitmap32.width * FBitmapScaleData.ScaleK, sh = FBitmap32.height * FBitmapScaleData.ScaleK;
    r.UseXScroll = sw > Image.width;
    r.ZBegXMin = 0;
    // The offset at which the far edges of picture and image meet, negative when the picture is
    // larger. A 1000 pixel wide picture in a 400 pixel image gives -600, so ZoomBegX -150 puts the
    // bar at 500 * 150 / 600 = 125.
    r.ZBegXMax = oldgraphs_detail::RoundI(Image.width - sw);
    r.UseYScroll = sh > Image.height;
    r.ZBegYMin = 0;
    r.ZBegYMax = oldgraphs_detail::RoundI(Image.height - sh);
    XScroll.Enabled = r.UseXScroll;
    YScroll.Enabled = r.UseYScroll;
    // A picture larger by a fraction of a pixel can still round to a zero range, which must not be
    // divided by. The clamp limits the bar position only; the offset itself may lie outside the
    // range.
    if (r.UseXScroll && r.ZBegXMax != r.ZBegXMin)
        XScroll.Position = std::clamp(
            oldgraphs_detail::RoundI(500.0 * (FBitmapScaleData.ZoomBegX - r.ZBegXMin) / (r.ZBegXMax - r.ZBegXMin)), 0, 500);
    if (r.UseYScroll && r.ZBegYMax != r.ZBegYMin)
        YScroll.Position = std::clamp(
            oldgraphs_detail::RoundI(500.0 * (FBitmapScaleData.ZoomBegY - r.ZBegYMin) / (r.ZBegYMax - r.ZBegYMin)), 0, 500);
}

void TOldGraphsReaderCore::LeftDown(int x, int y) {
    FLastMouseX = x;
    FLastMouseY = y;
    if (FImageLeftClickMode == imlZoom) {
        // The rectangle starts with no area, so a click without a drag does not zoom in LeftUp.
        FCurZoomRect = {x, y, x, y};
        FImageMouseMoveMode = immZoomRectMove;
    }
}

void TOldGraphsReaderCore::RightDown(int x, int y) {
    FLastMouseX = x;
    FLastMouseY = y;
    FImageMouseMoveMode = immScroll;
}

void TOldGraphsReaderCore::MouseMove(int x, int y, bool leftdown, bool rightdown) {
    if (FImageMouseMoveMode == immScroll && rightdown) {
        FBitmapScaleData.ZoomBegX += x - FLastMouseX;
        FBitmapScaleData.ZoomBegY += y - FLastMouseY;
        // The last position moves along, so that each event adds only the distance since the one
        // before.
        FLastMouseX = x;
        FLastMouseY = y;
        UpdateScrollRecountVars();
        UpdateCurImage();
        return;
    }
    if (FImageMouseMoveMode == immZoomRectMove && leftdown) {
        const int dx = x - FCurZoomRect.begx, dy = y - FCurZoomRect.begy;
        // Gives the rectangle the proportions of the image. It starts as a square on the shorter
        // side of the drag, then one side is recomputed: in a 400 by 300 image, a drag of 120
        // right and 100 down starts as 100 by 100 and becomes 133 by 100.
        const int s = std::min(std::abs(dx), std::abs(dy));
        double f = s * (dx > 0 ? 1 : dx < 0 ? -1 : 0), g = s * (dy > 0 ? 1 : dy < 0 ? -1 : 0);
        const double a = static_cast<double>(Image.height) / Image.width;
        if (a * f > g) g = std::round(a * f);
        else f = std::round(g / a);
        FCurZoomRect.lastx = FCurZoomRect.begx + static_cast<int>(f);
        FCurZoomRect.lasty = FCurZoomRect.begy + static_cast<int>(g);
        UpdateCurImage();
        return;
    }
    if (!leftdown && !rightdown) ShowCurMousePos(x, y);
}

void TOldGraphsReaderCore::LeftUp(int x, int y) {
    const TImageMouseMoveMode was = FImageMouseMoveMode;
    // The drag ends before the redraw below, so the zoom rectangle disappears from the image; the
    // zoom case still needs the old mode, kept in was.
    FImageMouseMoveMode = immNope;
    int px = 0, py = 0;
    const bool haspix = GetOrigImageXY(x, y, px, py);
    TReferencePointEdits& e1 = RefEdits[0];
    TReferencePointEdits& e2 = RefEdits[1];
    switch (FImageLeftClickMode) {
    case imlZoom: {
        const TZoomRect& r = FCurZoomRect;
        TBitmapScaleData& s = FBitmapScaleData;
        // Only a rectangle drawn to the right and down zooms; any other leaves the view as it is.
        if (was == immZoomRectMove && r.lastx > r.begx && r.lasty > r.begy && std::fabs(s.ScaleK) > 1e-10) {
            // The rectangle's width in picture pixels is stretched over the image: 100 of them in
            // a 401 pixel wide image give k = 4. Both offsets are computed from the old scale and
            // put the rectangle's corner at image 0, 0, so s is replaced only afterwards.
            const double k = (Image.width - 1) / ((r.lastx - r.begx) / s.ScaleK);
            const int bx = oldgraphs_detail::RoundI(-((r.begx - s.ZoomBegX) / s.ScaleK) * k);
            const int by = oldgraphs_detail::RoundI(-((r.begy - s.ZoomBegY) / s.ScaleK) * k);
            s = {bx, by, k};
            UpdateScrollRecountVars();
        }
        break;
    }
    case imlPickPoint1XY:
    case imlPickPoint1X:
    case imlPickPoint1Y:
    case imlPickPoint2XY:
    case imlPickPoint2X:
    case imlPickPoint2Y: {
        if (!haspix) break;
        // Relies on the enum listing the modes of the second point after those of the first.
        const bool second = FImageLeftClickMode >= imlPickPoint2XY;
        TReferencePointEdits& e = second ? e2 : e1;
        const TImageLeftClickActionMode m = FImageLeftClickMode;
        if (m == imlPickPoint2X) {
            int p1y = 0;
            // Two points on one pixel row would give no Y scale, so the row offered for the second
            // point moves down by one, say from 120 to 121. It is used only if that edit is still
            // empty.
            if (TryStrToInt(e1.PicY.Text, p1y) && p1y == py) ++py;
        }
        const bool xonly = m == imlPickPoint1X || m == imlPickPoint2X;
        const bool yonly = m == imlPickPoint1Y || m == imlPickPoint2Y;
        // A pick of one coordinate overwrites its own edit and fills the other only when that is
        // empty.
        if (!yonly || e.PicX.Text.empty()) e.PicX.Text = IntToStr(px);
        if (!xonly || e.PicY.Text.empty()) e.PicY.Text = IntToStr(py);
        // A pick serves one click, whereas zooming and adding points stay active for the next.
        FImageLeftClickMode = imlNope;
        break;
    }
    case imlExtractAddPoint: {
        if (!haspix) break;
        // The edits may have been changed since they were last parsed, and the conversion uses the
        // parsed values.
        UpdateOriginalPoints();
        double gx = 0, gy = 0;
        const bool hx = GetOrigGraphX(px, gx), hy = GetOrigGraphY(py, gy);
        if (!hx && !hy) break;
        // The new point goes below the last filled row, never into the heading row, and the grid
        // grows when it is full.
        int row = std::max(1, ExtrPointsGrid.GetMaxFilledRowNum() + 1);
        if (row >= ExtrPointsGrid.RowCount()) ExtrPointsGrid.SetRowCount(row + 1);
        // One known coordinate is enough for a row; the other cell gets "-". UpdateCurImage marks
        // only rows in which both cells parse as numbers.
        ExtrPointsGrid.SetCells(0, row, hx ? FloatToStr(gx) : "-");
        ExtrPointsGrid.SetCells(1, row, hy ? FloatToStr(gy) : "-");
        break;
    }
    default:
        break;
    }
    UpdateOriginalPoints();
    UpdateCurImage();
}

void TOldGraphsReaderCore::ShowCurMousePos(int imagex, int imagey) {
    int px = 0, py = 0;
    // Cleared first, so a value that cannot be computed shows as empty and not as the one from the
    // last position.
    CurPicX.Text = CurPicY.Text = CurOrigX.Text = CurOrigY.Text = "";
    if (!GetOrigImageXY(imagex, imagey, px, py)) return;
    CurPicX.Text = IntToStr(px);
    CurPicY.Text = IntToStr(py);
    UpdateOriginalPoints();
    double v = 0;
    if (GetOrigGraphX(px, v)) CurOrigX.Text = FloatToStr(v);
    if (GetOrigGraphY(py, v)) CurOrigY.Text = FloatToStr(v);
}

void TOldGraphsReaderCore::ClearTable() {
    for (int r = 1; r < ExtrPointsGrid.RowCount(); ++r)
        for (int c = 0; c < 2; ++c) ExtrPointsGrid.SetCells(c, r, "");
    UpdateCurImage();
}

void TOldGraphsReaderCore::UpdateCurImage() {
    using namespace oldgraphs_detail;
    Image.FillAll(0);
    const TBitmapScaleData& s = FBitmapScaleData;
    const int w = RoundI(FBitmap32.width * s.ScaleK), h = RoundI(FBitmap32.height * s.ScaleK);
    // The loops cover only the part of the scaled picture that lies inside the image, so a high
    // zoom costs no more than the visible pixels.
    if (w > 0 && h > 0)
        for (int y = std::max(0, s.ZoomBegY); y < std::min(Image.height, s.ZoomBegY + h); ++y) {
            // Takes the nearest source pixel by truncation: at ScaleK 2, offsets 4 and 5 both show
            // row 2.
            const int sy = std::min(FBitmap32.height - 1, static_cast<int>((y - s.ZoomBegY) / s.ScaleK));
            for (int x = std::max(0, s.ZoomBegX); x < std::min(Image.width, s.ZoomBegX + w); ++x) {
                const int sx = std::min(FBitmap32.width - 1, static_cast<int>((x - s.ZoomBegX) / s.ScaleK));
                Image.ScanLine(y)[x] = FBitmap32.Pixel(sx, sy);
            }
        }
    if (FImageMouseMoveMode == immZoomRectMove) {
        const TZoomRect& r = FCurZoomRect;
        // The drag may run left or up, so each pair of edges is put in ascending order.
        Image.PutSimpleRect({std::min(r.begx, r.lastx), std::max(r.begx, r.lastx), std::min(r.begy, r.lasty),
                             std::max(r.begy, r.lasty)},
                            Fuchsia);
    }
    for (int i = 0; i < 2; ++i) {
        int px = 0, py = 0;
        if (!FReferencePoints[i].HasPicPoint(px, py)) continue;
        const double ix = s.ZoomBegX + px * s.ScaleK, iy = s.ZoomBegY + py * s.ScaleK;
        const IntColor col = i == 0 ? Red : Blue;
        if (BigCrossesCheck.Checked) {
            Image.PutLine(0, iy, Image.width - 1, iy, col, false, false, true);
            Image.PutLine(ix, 0, ix, Image.height - 1, col, false, false, true);
        } else {
            Image.PutLine(ix - 10, iy - 10, ix + 10, iy + 10, col, false, false, false);
            Image.PutLine(ix - 10, iy + 10, ix + 10, iy - 10, col, false, false, false);
        }
    }
    double xbeg = 0, xk = 0, ybeg = 0, yk = 0;
    bool hasx = false, hasy = false;
    // The marks are worked out from the table's texts on each redraw, so they follow zooming,
    // scrolling and changed reference points. Both axes need a scale to place one.
    if (CanRecountOrigCoordsToImage(xbeg, xk, ybeg, yk, hasx, hasy) && hasx && hasy)
        for (int r = 1; r < ExtrPointsGrid.RowCount(); ++r) {
            double gx = 0, gy = 0;
            if (!TryStrToFloat(ExtrPointsGrid.Cells(0, r), gx) || !TryStrToFloat(ExtrPointsGrid.Cells(1, r), gy)) continue;
            const double ix = xbeg + xk * gx, iy = ybeg + yk * gy;
            // Draws the outline of a 5 by 5 square around the point, leaving the curve beneath it
            // visible.
            for (int d = -2; d <= 2; ++d) {
                Image.PutPoint(RoundI(ix + d), RoundI(iy - 2), Lime);
                Image.PutPoint(RoundI(ix + d), RoundI(iy + 2), Lime);
                Image.PutPoint(RoundI(ix - 2), RoundI(iy + d), Lime);
                Image.PutPoint(RoundI(ix + 2), RoundI(iy + d), Lime);
            }
        }
}
