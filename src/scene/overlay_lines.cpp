/*
 * Draws, picks and drags lines and angle arcs in overlay coordinates. Where a shape hangs on 3D
 * points, WatchPos projects them and caches the result, and the other methods work from that
 * cache, so WatchPos with recount set has to run before them. TryToSelect also stores which part
 * was hit, and the next AddToPos acts on that part. Dragging a projected shape changes only its
 * ratios and then runs WatchPos again, so the adjustment survives a turn of the view.
 */
#include "scene/overlay_lines.h"

#include "foundation/simple_helpers.h"
#include "render/camera_lighting.h"
#include "render/vector_overlay.h"
#include "render/strokes.h"
#include "scene/overlay_labels.h"

#include <algorithm>
#include <cmath>

// Tests the bounding box grown by width, then a square round each end, then the distance to the
// endless line, which the box has already cut to the segment. The ends go first, so a hit near one
// counts as that end, and pos1 wins where both squares match. A hit on the body leaves edge1 as it
// was, and a miss leaves both flags.
bool TryToSelectLine(int x, int y, TPoint pos1, TPoint pos2, int width, bool& edgeselected, bool& edge1) {
    if (x < std::min(pos1.x, pos2.x) - width || x > std::max(pos1.x, pos2.x) + width || y < std::min(pos1.y, pos2.y) - width ||
        y > std::max(pos1.y, pos2.y) + width)
        return false;
    if (std::abs(x - pos1.x) <= width && std::abs(y - pos1.y) <= width) {
        edgeselected = true;
        edge1 = true;
        return true;
    }
    if (std::abs(x - pos2.x) <= width && std::abs(y - pos2.y) <= width) {
        edgeselected = true;
        edge1 = false;
        return true;
    }
    const double len = std::hypot(pos2.x - pos1.x, pos2.y - pos1.y);
    if (len < 1e-10) return false;
    // The cross product over the length is the distance to the line. For ends (0,0) and (30,40)
    // and the point (20,20) it is |600 - 800| / 50 = 4, a hit at width 3, where the limit is 4.5.
    const double dist = std::fabs(static_cast<double>(y - pos1.y) * (pos2.x - pos1.x) - static_cast<double>(x - pos1.x) * (pos2.y - pos1.y)) / len;
    if (dist <= width / 2.0 + 3) {
        edgeselected = false;
        return true;
    }
    return false;
}

TPutingLine::TPutingLine() {
    fpen.color = 0x969696;
    fpen.style = qv::PenStyle::Dot;
}

void TPutingLine::Put(TPicture& pic) {
    if (!Visible) return;
    PutAnyLine(pic, fpos1, fpos2, &fpen, 0);
    if (pic.SelectedObject == this) {
        const int r = static_cast<int>(fpen.width + 2) / 2;
        PutAnyQuad(pic, fpos1.x, fpos1.y, r, &StandardPen);
        PutAnyQuad(pic, fpos2.x, fpos2.y, r, &StandardPen);
    }
}

bool TPutingLine::TryToSelect(int x, int y) {
    if (FUnClickable || !Visible) return false;
    return TryToSelectLine(x, y, fpos1, fpos2, static_cast<int>(fpen.width) + 2, fedgeselected, fedge1);
}

void TPutingLine::AddToPos(const TPicture&, int, int, int dx, int dy) {
    // After a body hit fedge1 still holds an older value, so both tests look at fedgeselected
    // first: no end grabbed moves both ends, a grabbed end moves alone.
    if (!fedgeselected || fedge1) {
        fpos1.x += dx;
        fpos1.y += dy;
    }
    if (!fedgeselected || !fedge1) {
        fpos2.x += dx;
        fpos2.y += dy;
    }
}

void TPutingMovingLine::WatchPos(const TPicture& pic, bool recount) {
    if (!recount) return;
    double x1, y1, z1, x2, y2, z2;
    const bool v1 = ProjectOverlayAnchor(pic, fVectPos1, x1, y1, z1);
    const bool v2 = ProjectOverlayAnchor(pic, fVectPos2, x2, y2, z2);
    // One end behind the viewer hides the whole line, and the cached positions keep their last
    // values.
    Visible = v1 && v2;
    if (!Visible) return;
    FShownPos1 = {x1, y1, z1};
    FShownPos2 = {x2, y2, z2};
    // The shown ends are shares of the projected segment: with x1 = 100, x2 = 200, fk1 = 0.2 and
    // fk2 = 0.9 the line runs from 120 to 190.
    fpos1 = TPoint{static_cast<int>(std::nearbyint(x1 + (x2 - x1) * fk1)), static_cast<int>(std::nearbyint(y1 + (y2 - y1) * fk1))};
    fpos2 = TPoint{static_cast<int>(std::nearbyint(x1 + (x2 - x1) * fk2)), static_cast<int>(std::nearbyint(y1 + (y2 - y1) * fk2))};
}

void TPutingMovingLine::AddToPos(const TPicture& pic, int x, int y, int, int) {
    if (!fedgeselected) return;
    const double dx = FShownPos2.vx - FShownPos1.vx, dy = FShownPos2.vy - FShownPos1.vy;
    const double l2 = dx * dx + dy * dy;
    if (l2 < 1) return;
    // Share of the pointer's foot point on the segment, not clamped, so an end can be pulled past
    // its anchor. Anchors (0,0) and (100,0) with the pointer at (25,40) give 2500 / 10000 = 0.25.
    const double t = ((x - FShownPos1.vx) * dx + (y - FShownPos1.vy) * dy) / l2;
    if (fedge1) fk1 = t;
    else fk2 = t;
    WatchPos(pic, true);
}

TPutingStaticLine::TPutingStaticLine(TPoint newpos1, TPoint newpos2, const TPen& pen) {
    fpen.style = qv::PenStyle::Solid;
    fpen = pen;
    fpos1 = newpos1;
    fpos2 = newpos2;
    Visible = true;
}

// The points are handed on swapped because Put draws the head at fpos1, so the arrow points at
// newpos2.
TPutingStaticPointer::TPutingStaticPointer(TPoint newpos1, TPoint newpos2, const TPen& pen)
    : TPutingStaticLine(newpos2, newpos1, pen) {}

void TPutingStaticPointer::Put(TPicture& pic) {
    if (!Visible) return;
    TPutingLine::Put(pic);
    const double dx = fpos2.x - fpos1.x, dy = fpos2.y - fpos1.y;
    const double len = std::hypot(dx, dy);
    // Coinciding points give no direction: the head is left out.
    if (len < 1e-10) return;
    // Each stroke of the head is the shaft's direction turned by 45 degrees, one to either side.
    // Tip (0,0), far end (100,0) and length 10 give a = 0.1 and the points (7,7) and (7,-7).
    const double a = PointerLength / len, s2 = std::sqrt(2.0);
    const TPoint h1{static_cast<int>(std::nearbyint(fpos1.x + a * (dx - dy) / s2)), static_cast<int>(std::nearbyint(fpos1.y + a * (dx + dy) / s2))};
    const TPoint h2{static_cast<int>(std::nearbyint(fpos1.x + a * (dx + dy) / s2)), static_cast<int>(std::nearbyint(fpos1.y + a * (dy - dx) / s2))};
    PutAnyLine(pic, fpos1, h1, &fpen, 0);
    PutAnyLine(pic, fpos1, h2, &fpen, 0);
}

void tputingarc::WatchPos(const TPicture& pic, bool recount) {
    if (!recount) return;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, x3 = 0, y3 = 0, z3 = 0;
    const bool ok = ProjectOverlayAnchor(pic, fpos1, x1, y1, z1) & ProjectOverlayAnchor(pic, fpos2, x2, y2, z2) &
                    ProjectOverlayAnchor(pic, fpos3, x3, y3, z3);
    Visible = ok;
    if (!ok) return;
    fShownPos1 = {x1, y1, z1};
    fShownPos2 = {x2, y2, z2};
    fShownPos3 = {x3, y3, z3};
    const double r1 = std::hypot(x1 - x2, y1 - y2), r3 = std::hypot(x3 - x2, y3 - y2);
    frmax = std::min(r1, r3);
    // The shorter ray sets the scale: rays of 80 and 50 with fk = 0.7 give a radius of 35.
    const double r = frmax * fk;
    auto R = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    // Top holds the larger y, which is why Put mirrors y for a metafile and subtracts the pen
    // width from Bottom.
    frect = TRect{R(x2 - r), R(y2 + r), R(x2 + r), R(y2 - r)};
    const double a1 = std::atan2(y1 - y2, x1 - x2), a2 = std::atan2(y3 - y2, x3 - x2);
    fa1first = a1;
    fa2first = a2;
    const double da = AngleDiff(a1, a2);
    double e1 = a1 + da * fa1k, e2 = a1 + da * fa2k;
    SetAngleStandard(e1);
    SetAngleStandard(e2);
    // These points only give directions from the centre; at 100 units out, rounding hardly turns
    // them even when the arc is tiny.
    fpoint1 = TPoint{R(x2 + 100 * std::cos(e1)), R(y2 + 100 * std::sin(e1))};
    fpoint2 = TPoint{R(x2 + 100 * std::cos(e2)), R(y2 + 100 * std::sin(e2))};
    // Makes the turn from fpoint1 to fpoint2 non-negative. Only the drawing points are swapped:
    // fa1, fa2 and the edges must go on matching fa1k and fa2k, which a drag changes by edge.
    if (AngleDiff(e1, e2) < 0) std::swap(fpoint1, fpoint2);
    fr = r;
    fa1 = e1;
    fa2 = e2;
    FEdge1 = TPoint{R(x2 + r * std::cos(e1)), R(y2 + r * std::sin(e1))};
    FEdge2 = TPoint{R(x2 + r * std::cos(e2)), R(y2 + r * std::sin(e2))};
    // Half the signed turn is added instead of averaging the angles: a turn of 20 degrees from 170
    // gives 180, while the mean of 170 and -170 would be 0, on the far side.
    const double m = e1 + AngleDiff(e1, e2) / 2;
    textcent = r < 2 ? TPoint{R(x2), R(y2)} : TPoint{R(x2 + r * std::cos(m)), R(y2 + r * std::sin(m))};
}

void tputingarc::Put(TPicture& pic) {
    if (!Visible) return;
    if (pic.IsDrawingToMetafile) {
        const int H = pic.MetafileHeight;
        PutMetArc(pic, frect.Left, H - 1 - frect.Top, frect.Right, H - 1 - frect.Bottom, fpoint1.x, H - 1 - fpoint1.y, fpoint2.x,
                  H - 1 - fpoint2.y, fpen);
    } else {
        PutStandardArc(pic, frect.Left, frect.Top, frect.Right, frect.Bottom, fpoint1.x, fpoint1.y, fpoint2.x, fpoint2.y, fpen);
        const int w = static_cast<int>(fpen.width);
        RectDrawn(pic.DrawState, frect.Left - w, frect.Bottom - w, frect.Right + w, frect.Top + w, 65535);
    }
    if (pic.SelectedObject == this) {
        const int r = static_cast<int>(fpen.width + 2) / 2;
        PutAnyQuad(pic, FEdge1.x, FEdge1.y, r, &StandardPen);
        PutAnyQuad(pic, FEdge2.x, FEdge2.y, r, &StandardPen);
    }
}

bool tputingarc::TryToSelect(int x, int y) {
    if (!Visible) return false;
    const int b = static_cast<int>(fpen.width) + 2;
    if (std::abs(x - FEdge1.x) < b && std::abs(y - FEdge1.y) < b) {
        fedgeselected = true;
        fedge1sel = true;
        return true;
    }
    if (std::abs(x - FEdge2.x) < b && std::abs(y - FEdge2.y) < b) {
        fedgeselected = true;
        fedge1sel = false;
        return true;
    }
    // Cleared before the ring test, so a body hit is not taken for an earlier grabbed edge.
    fedgeselected = false;
    const double d = std::hypot(x - fShownPos2.vx, y - fShownPos2.vy);
    const double w = 1.5 * fpen.width;
    if (d < 1 || d < fr - w || d > fr + w) return false;
    return AngleInRange(fa1, fa2, std::atan2(y - fShownPos2.vy, x - fShownPos2.vx));
}

void tputingarc::AddToPos(const TPicture& pic, int x, int y, int, int) {
    if (fedgeselected) {
        const double a = std::atan2(y - fShownPos2.vy, x - fShownPos2.vx);
        // Measured from the rays themselves, not from the dragged edges: rays at 0 and 90 degrees
        // with the pointer at 30 give a share of 1/3.
        double num = a - fa1first, den = fa2first - fa1first;
        SetAngleStandard(num);
        SetAngleStandard(den);
        const double k = num / Safe(den);
        if (fedge1sel) fa1k = k;
        else fa2k = k;
    } else if (frmax > 1e-10) {
        // A zero-length ray cannot be resized by its body.
        fk = std::hypot(x - fShownPos2.vx, y - fShownPos2.vy) / frmax;
    }
    WatchPos(pic, true);
    // The label comes after the arc, so textcent is already new when it updates.
    if (ftext) ftext->WatchPos(pic, true);
}

// ---- Stamps

void TPutingLine::AddStamp(TStamp& stamp) const {
    AddBaseStamp(stamp);
    AddToStamp(stamp, fpen);
    stamp.Add(fedgeselected, fedge1);
    AddToStamp(stamp, fpos1);
    AddToStamp(stamp, fpos2);
}

void TPutingMovingLine::AddStamp(TStamp& stamp) const {
    TPutingLine::AddStamp(stamp);
    AddToStamp(stamp, FShownPos1);
    AddToStamp(stamp, FShownPos2);
    AddToStamp(stamp, fVectPos1);
    AddToStamp(stamp, fVectPos2);
    stamp.Add(fk1, fk2);
}

void TPutingStaticPointer::AddStamp(TStamp& stamp) const {
    TPutingLine::AddStamp(stamp);
    stamp.Add(PointerLength);
}

void tputingarc::AddStamp(TStamp& stamp) const {
    AddBaseStamp(stamp);
    AddToStamp(stamp, fpen);
    AddToStamp(stamp, fShownPos1);
    AddToStamp(stamp, fShownPos2);
    AddToStamp(stamp, fShownPos3);
    stamp.Add(frmax, fr, fa1first, fa2first, fa1, fa2);
    AddToStamp(stamp, FEdge1);
    AddToStamp(stamp, FEdge2);
    stamp.Add(frect.Left, frect.Top, frect.Right, frect.Bottom);
    AddToStamp(stamp, fpoint1);
    AddToStamp(stamp, fpoint2);
    stamp.Add(fk, fa1k, fa2k, fedgeselected, fedge1sel);
    AddToStamp(stamp, fpos1);
    AddToStamp(stamp, fpos2);
    AddToStamp(stamp, fpos3);
    // Only the label's address goes in, so a change inside the label does not alter the arc's
    // stamp.
    stamp.Add(static_cast<const void*>(ftext));
    AddToStamp(stamp, textcent);
}
