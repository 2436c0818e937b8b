/*
 * Draws a horizontal colour bar with a frame and lets the user drag it whole or by a corner. Fpos1
 * and Fpos2 are opposite corners, and drawing, hit testing and label placing all work from them.
 * TryToSelect records in FEdgeSelected and FEdgeNum what was hit, and AddToPos relies on that
 * record, so a hit test has to come before a drag. Moves and new captions end in RecountLabelsPos,
 * which keeps the labels beside the bar.
 */
#include "scene/color_scale_legend.h"

#include "render/picture.h"
#include "render/strokes.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"

void TPutingColorMap::SetCaptions(TPutingLabel* label1, TPutingLabel* label2) {
    FLabel1 = label1;
    FLabel2 = label2;
    RecountLabelsPos();
}

TPutingColorMap::TPutingColorMap(TPoint point1, TPoint point2) : Fpos1(point1), Fpos2(point2) { Visible = true; }

// A label that is not found has its pointer cleared, so that RecountLabelsPos does not write
// through it later.
void TPutingColorMap::verifyLabelsExistence(const TScene& scene, int& labelnum1, int& labelnum2) {
    labelnum1 = FLabel1 ? FindObject(scene, FLabel1) : -1;
    if (labelnum1 < 0) FLabel1 = nullptr;
    labelnum2 = FLabel2 ? FindObject(scene, FLabel2) : -1;
    if (labelnum2 < 0) FLabel2 = nullptr;
}

// The pointer is only compared, not followed. Both ends are checked because one label may serve as
// both.
void TPutingColorMap::ForgetLabel(const TPutingFigure* label) {
    if (FLabel1 == label) FLabel1 = nullptr;
    if (FLabel2 == label) FLabel2 = nullptr;
}

void TPutingColorMap::RecountLabelsPos() {
    // The labels' sizes are their text measured when it was last set.
    if (FLabel1) FLabel1->fpos = TPoint{Fpos1.x - FLabel1->fwidth - 3, (FLabel1->fheight + Fpos1.y + Fpos2.y) / 2};
    // With corners (100, 20) and (300, 40) and a text height of 12, y is (12 + 20 + 40) / 2 = 36:
    // the bar's middle, 30, plus half the text.
    if (FLabel2) FLabel2->fpos = TPoint{Fpos2.x + 3, (FLabel2->fheight + Fpos1.y + Fpos2.y) / 2};
}

void TPutingColorMap::Put(TPicture& pic) {
    if (!Visible) return;
    qv::Canvas& cv = CurDrawCanvas(pic);
    qv::Pen pen;
    for (int a = Fpos1.x; a <= Fpos2.x; ++a) {
        // A one-column legend takes the colour of the range's start.
        const double t = Fpos2.x > Fpos1.x ? static_cast<double>(a - Fpos1.x) / (Fpos2.x - Fpos1.x) : 0;
        // For a bar from x = 100 to 300, column 150 gets t = 0.25; both end columns are drawn,
        // with t = 0 and t = 1.
        pen.color = FColorToT(ColorFromPreDefinedRange(pic, t));
        cv.SetPen(pen);
        const TPoint p1 = SceneToCanvas(pic, {a, Fpos1.y}), p2 = SceneToCanvas(pic, {a, Fpos2.y});
        cv.Line(p1.x, p1.y, p2.x, p2.y);
    }
    const int x1 = Fpos1.x, y1 = Fpos1.y, x2 = Fpos2.x, y2 = Fpos2.y;
    PutStandardLine(pic, {x1, y1}, {x1, y2}, StandardPen);
    PutStandardLine(pic, {x1, y2}, {x2, y2}, StandardPen);
    PutStandardLine(pic, {x2, y2}, {x2, y1}, StandardPen);
    PutStandardLine(pic, {x2, y1}, {x1, y1}, StandardPen);
    RectDrawn(pic.DrawState, x1 - 1, y1 - 1, x2 + 1, y2 + 1, 65535);
}

bool TPutingColorMap::TryToSelect(int x, int y) {
    if (FUnClickable || !Visible) return false;
    const int w = static_cast<int>(StandardPen.width) + 2;
    bool edge = false, edge1 = false;
    // The two diagonals are tested for their ends, the corners. FEdgeNum is 0 for Fpos1, 2 for
    // Fpos2, 1 for (Fpos1.x, Fpos2.y) and 3 for (Fpos2.x, Fpos1.y); AddToPos uses the same
    // numbering.
    if (TryToSelectLine(x, y, Fpos1, Fpos2, w, edge, edge1)) {
        FEdgeSelected = edge;
        FEdgeNum = edge1 ? 0 : 2;
        return true;
    }
    if (TryToSelectLine(x, y, {Fpos1.x, Fpos2.y}, {Fpos2.x, Fpos1.y}, w, edge, edge1)) {
        FEdgeSelected = edge;
        FEdgeNum = edge1 ? 1 : 3;
        return true;
    }
    FEdgeSelected = false;
    return Fpos1.x <= x && x <= Fpos2.x && Fpos1.y <= y && y <= Fpos2.y;
}

void TPutingColorMap::AddToPos(const TPicture&, int, int, int dx, int dy) {
    if (FEdgeSelected) {
        switch (FEdgeNum) {
        case 0: Fpos1.x += dx; Fpos1.y += dy; break;
        case 1: Fpos1.x += dx; Fpos2.y += dy; break;
        case 2: Fpos2.x += dx; Fpos2.y += dy; break;
        default: Fpos2.x += dx; Fpos1.y += dy; break;
        }
    } else {
        Fpos1.x += dx;
        Fpos1.y += dy;
        Fpos2.x += dx;
        Fpos2.y += dy;
    }
    RecountLabelsPos();
}

void TPutingColorMap::AddStamp(TStamp& stamp) const {
    AddBaseStamp(stamp);
    AddToStamp(stamp, Fpos1);
    AddToStamp(stamp, Fpos2);
    stamp.Add(static_cast<const void*>(FLabel1), static_cast<const void*>(FLabel2), FEdgeSelected, FEdgeNum);
}
