/*
 * Records overlay drawing as a list of vector records and replays or rescales that list.
 * PrepareMetafile must come first: it empties the list, sets the size and opens recording, and the
 * Put functions do nothing once FinishMetafile has closed it. Text, lines and ellipses are flipped
 * from upward y to the downward y of the records. PlayMetafile draws the records in the order they
 * were added, so later ones cover earlier ones.
 */
#include "render/vector_overlay.h"

#include "render/scene_bitmap.h"

#include <algorithm>
#include <cmath>

void PrepareMetafile(TPicture& pic, int metwidth, int metheight) {
    pic.SceneMetaFile.Clear();
    pic.SceneMetaFile.width = metwidth;
    pic.SceneMetaFile.height = metheight;
    // The size is also kept in the picture, and the Put functions flip y with this copy, so it has
    // to be set before recording starts.
    pic.MetafileWidth = metwidth;
    pic.MetafileHeight = metheight;
    pic.SceneMetCanvasOpen = true;
}

void FinishMetafile(TPicture& pic) { pic.SceneMetCanvasOpen = false; }

void PutMetString(TPicture& pic, const std::string& str, const TFont& font, TPoint pos, bool fillbefore) {
    if (!pic.SceneMetCanvasOpen) return;
    TMetRecord r;
    r.kind = TMetRecordKind::Text;
    r.x1 = pos.x;
    // With a height of 100, y 10 is stored as 89.
    r.y1 = pic.MetafileHeight - pos.y - 1;
    r.font = font;
    r.text = str;
    r.fill = fillbefore;
    // The fill behind text is recorded as white, not as the scene's background colour.
    r.fillcolor = 0xFFFFFF;
    pic.SceneMetaFile.records.push_back(std::move(r));
}

void PutMetLine(TPicture& pic, TPoint pos1, TPoint pos2, const TPen& pen) {
    if (!pic.SceneMetCanvasOpen) return;
    TMetRecord r;
    r.kind = TMetRecordKind::Line;
    r.x1 = pos1.x;
    r.y1 = pic.MetafileHeight - pos1.y - 1;
    r.x2 = pos2.x;
    r.y2 = pic.MetafileHeight - pos2.y - 1;
    r.pen = pen;
    pic.SceneMetaFile.records.push_back(std::move(r));
}

void PutMetEllipse(TPicture& pic, int x1, int y1, int x2, int y2, const TPen& pen) {
    if (!pic.SceneMetCanvasOpen) return;
    TMetRecord r;
    r.kind = TMetRecordKind::Ellipse;
    r.x1 = x1;
    // The flip reverses vertical order, so y2 supplies the top: at height 100, y1 = 10 and y2 = 30
    // become 69 and 89.
    r.y1 = pic.MetafileHeight - y2 - 1;
    r.x2 = x2;
    r.y2 = pic.MetafileHeight - y1 - 1;
    r.pen = pen;
    pic.SceneMetaFile.records.push_back(std::move(r));
}

void PutMetArc(TPicture& pic, int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey, const TPen& pen) {
    if (!pic.SceneMetCanvasOpen) return;
    TMetRecord r;
    r.kind = TMetRecordKind::Arc;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.x3 = sx;
    r.y3 = sy;
    r.x4 = ex;
    r.y4 = ey;
    r.pen = pen;
    pic.SceneMetaFile.records.push_back(std::move(r));
}

void PlayMetafile(const TMetafile& met, qv::Canvas& canvas, int left, int top, double k) {
    // Each coordinate is rounded after scaling and only then shifted: left 10, k 0.5 and x 5 give
    // 10 + 3 = 13.
    auto X = [&](int x) { return left + static_cast<int>(std::lround(x * k)); };
    auto Y = [&](int y) { return top + static_cast<int>(std::lround(y * k)); };
    auto scaledpen = [&](TPen p) {
        // A thin pen scaled down would round to width 0, so it is held at 1.
        p.width = std::max<std::int64_t>(1, std::llround(p.width * k));
        return p;
    };
    for (const TMetRecord& r : met.records) {
        switch (r.kind) {
        case TMetRecordKind::Text: {
            TFont f = r.font;
            f.height = std::llround(f.height * k);
            // By the Windows font convention a height of 0 asks for a default size, which could be
            // far too large here; -12 scaled by 0.04 rounds to 0 and becomes -1 instead.
            if (f.height == 0) f.height = -1;
            canvas.SetFont(f);
            canvas.DrawText(X(r.x1), Y(r.y1), r.text, r.fill, r.fillcolor);
            break;
        }
        case TMetRecordKind::Line:
            canvas.SetPen(scaledpen(r.pen));
            canvas.Line(X(r.x1), Y(r.y1), X(r.x2), Y(r.y2));
            break;
        case TMetRecordKind::Ellipse:
            canvas.SetPen(scaledpen(r.pen));
            canvas.Ellipse(X(r.x1), Y(r.y1), X(r.x2), Y(r.y2));
            break;
        case TMetRecordKind::Arc:
            canvas.SetPen(scaledpen(r.pen));
            canvas.Arc(X(r.x1), Y(r.y1), X(r.x2), Y(r.y2), X(r.x3), Y(r.y3), X(r.x4), Y(r.y4));
            break;
        case TMetRecordKind::FillRect:
            canvas.FillRect(X(r.x1), Y(r.y1), X(r.x2), Y(r.y2), r.fillcolor);
            break;
        }
    }
}

// The new width and height are taken as given, not derived from the scale factors, so the caller
// has to choose them to fit the shifted content.
TMetafile ScaleMetafile(const TMetafile& met, double kx, double ky, int dx, int dy, int newwidth, int newheight) {
    TMetafile out;
    out.width = newwidth;
    out.height = newheight;
    auto X = [&](int x) { return dx + static_cast<int>(std::lround(x * kx)); };
    auto Y = [&](int y) { return dy + static_cast<int>(std::lround(y * ky)); };
    // Each record is taken by value, which leaves the source metafile unchanged and lets the copy
    // be moved into the result. Coordinates its kind doesn't use are shifted too, but playback
    // ignores them.
    for (TMetRecord r : met.records) {
        r.x1 = X(r.x1);
        r.x2 = X(r.x2);
        r.x3 = X(r.x3);
        r.x4 = X(r.x4);
        r.y1 = Y(r.y1);
        r.y2 = Y(r.y2);
        r.y3 = Y(r.y3);
        r.y4 = Y(r.y4);
        r.pen.width = std::max<std::int64_t>(1, std::llround(r.pen.width * ky));
        if (r.kind == TMetRecordKind::Text) {
            r.font.height = std::llround(r.font.height * ky);
            if (r.font.height == 0) r.font.height = -1;
        }
        out.records.push_back(std::move(r));
    }
    return out;
}
