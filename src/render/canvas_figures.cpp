// Figures drawn with the canvas pens and fonts: captions, ring circles and the
// 2D line, rectangle, ellipse and string helpers.
#include "render/figures.h"
#include "render/figures_detail.h"

#include "render/camera_lighting.h"
#include "render/captions.h"
#include "render/strokes.h"
#include "render/vector_overlay.h"

#include <cstdint>
#include <string>

// ---- Captions and ring circles

void T3dCaption::RecountCoords(TPicture& pic) {
    // New coordinates count as not yet drawn, so CanDrawOnMetafile answers true until the next
    // screen Draw.
    FAlreadyDrawn = false;
    const TVect p = MoveRotate(pic, scpos);
    _x = p.x;
    _y = p.y;
    _z = p.z;
    // Points nearer than depth 1 or behind the camera are dropped before the division. The screen
    // fields then keep old values, so CoordsCounted must be checked first.
    if (p.z <= 1) {
        CoordsCounted = Visible = false;
        return;
    }
    CoordsCounted = true;
    _vx = p.x * pic.kamzx / p.z + pic.xsred;
    _vy = p.y * pic.kamzy / p.z + pic.ysred;
    // Text radius in pixels: textrad 0.5 with kamzx 1000 at depth 10 gives 50, from which
    // GetDrawPos makes a height of 101.
    _vr = textrad * pic.kamzx / p.z;
    Visible = true;
    // The depth is pulled towards the viewer only after projection, so scbackrad changes the
    // drawing order but not the place or size.
    _z = p.z - scbackrad;
    borderbegz = borderlastz = _z;
}

bool T3dCaption::CanDrawOnMetafile(const TPicture& pic) const { return FAlreadyDrawn ? pic.SchemeAutoLabelsOnAtoms : true; }

bool T3dCaption::GetDrawPos(TPicture& pic, TPoint& pos, std::int64_t& fontheight) {
    using namespace figuresimpl;
    if (MetafileBlocked(pic)) return false;
    std::int64_t h;
    if (fpropsize) {
        h = TruncI(_vr * 2) + 1;
    } else {
        // Font heights are negative here, so the sign is turned for the arithmetic and put back
        // below. A height of -12 with DrawZoomKoef 2 becomes 24.
        h = -ffont.height;
        if (pic.DrawingZoom) h = std::llround(h * pic.DrawZoomKoef);
        if (pic.FRecountObjectsSize) h = std::llround(h * pic.FObjectsSizeCoef);
    }
    // Too small to read. pos and fontheight are left unset on a false return, so the caller must
    // test the result.
    if (std::llabs(h) < 2) return false;
    const std::int64_t saved = ffont.height;
    // The caption's own font is changed only for measuring and restored before returning.
    ffont.height = -h;
    const TPoint size = TextSize(pic, ftext, ffont);
    fontheight = -h;
    // Centres the text on the projected point: a 40 by 20 text at (100, 50) gives (80, 60), so
    // pos.y lies half a height below the centre.
    pos = TPoint{RoundI(_vx - size.x * 0.5), RoundI(size.y * 0.5 + _vy)};
    ffont.height = saved;
    return true;
}

void T3dCaption::Draw(TDrawState& ds) {
    TPicture& pic = *ds.Picture;
    if (figuresimpl::MetafileBlocked(pic)) return;
    TPoint pos;
    std::int64_t h;
    if (GetDrawPos(pic, pos, h)) {
        TFont f = ffont;
        f.height = h;
        PutComplexString(pic, ftext, pos, f, _id, true, SmallDigChars, FFillBefore);
    }
    // Set even when the text was too small to draw; metafile output leaves it alone.
    if (!pic.IsDrawingToMetafile) FAlreadyDrawn = true;
}

void TArCyrcle::RecountCoords(TPicture& pic) {
    const TVect p = MoveRotate(pic, FScPos);
    // A normal is a direction, so it is turned but not moved.
    const TVect n = RotateVect(FPlaneNormalOrient, pic.Kamera.rotmatrix);
    if (p.z <= 1) {
        CoordsCounted = Visible = false;
        return;
    }
    CoordsCounted = true;
    FVPos = {p.x * pic.kamzx / p.z + pic.xsred, p.y * pic.kamzy / p.z + pic.ysred, p.z - scbackrad};
    // The radius shrinks as the ring tilts: full when its unit normal points along the view, zero
    // when edge-on. Radius 2, kamzx 1000, depth 10 and n.z 0.5 give 100 pixels.
    FVRad = std::fabs(n.z) * FCyrcleRad * pic.kamzx / p.z;
    Visible = true;
    borderbegz = borderlastz = FVPos.z;
}

void TArCyrcle::Draw(TDrawState& ds) {
    using namespace figuresimpl;
    TPicture& pic = *ds.Picture;
    if (MetafileBlocked(pic)) return;
    const double r = FVRad;
    PutAnyEllipse(pic, RoundI(FVPos.vx - r), RoundI(FVPos.vy - r), RoundI(FVPos.vx + r), RoundI(FVPos.vy + r), &FPen);
}

// ---- 2D helpers

void PutAnyLine(TPicture& pic, TPoint p1, TPoint p2, const TPen* pen, std::uint16_t id) {
    // A null pen means StandardPen. The id reaches only the screen path, since the metafile call
    // takes none.
    const TPen& p = pen ? *pen : StandardPen;
    if (pic.IsDrawingToMetafile) PutMetLine(pic, p1, p2, p);
    else PutStandardLine(pic, p1, p2, p, id);
}

void PutAnyLine(TPicture& pic, TPoint p1, TPoint p2, const TPen* pen) {
    const TPen& p = pen ? *pen : StandardPen;
    if (pic.IsDrawingToMetafile) PutMetLine(pic, p1, p2, p);
    else PutStandardLine(pic, p1, p2, p);
}

void PutAnyRect(TPicture& pic, int x1, int y1, int x2, int y2, const TPen* pen) {
    // Each side starts where the previous one ended, so the corners may come in any order.
    PutAnyLine(pic, {x1, y1}, {x1, y2}, pen);
    PutAnyLine(pic, {x1, y2}, {x2, y2}, pen);
    PutAnyLine(pic, {x2, y2}, {x2, y1}, pen);
    PutAnyLine(pic, {x2, y1}, {x1, y1}, pen);
}

void PutAnyRect(TPicture& pic, int x1, int y1, int x2, int y2, const TPen* pen, std::uint16_t id) {
    PutAnyLine(pic, {x1, y1}, {x1, y2}, pen, id);
    PutAnyLine(pic, {x1, y2}, {x2, y2}, pen, id);
    PutAnyLine(pic, {x2, y2}, {x2, y1}, pen, id);
    PutAnyLine(pic, {x2, y1}, {x1, y1}, pen, id);
}

// rad is half the side: 3 about (10, 10) spans 7 to 13.
void PutAnyQuad(TPicture& pic, int x, int y, int rad, const TPen* pen) { PutAnyRect(pic, x - rad, y - rad, x + rad, y + rad, pen, 0); }

void PutAnyEllipse(TPicture& pic, int x1, int y1, int x2, int y2, const TPen* pen) {
    const TPen& p = pen ? *pen : StandardPen;
    if (pic.IsDrawingToMetafile) PutMetEllipse(pic, x1, y1, x2, y2, p);
    else PutStandardEllipse(pic, x1, y1, x2, y2, p);
}


void PutComplexString(TPicture& pic, const std::string& s, TPoint pos, const TFont& font, std::uint16_t id, bool withid, bool smalldigits,
                      bool fillbefore) {
    // Without special characters the whole string goes out as one piece.
    if (smalldigits && !StringHasSomeDigChars(s)) smalldigits = false;
    TFont work = font;
    const std::uint16_t drawid = withid ? id : 65535;
    // work is captured by reference, so the height set for each run below is the one drawn.
    auto piece = [&](const std::string& text, TPoint at) {
        if (pic.IsDrawingToMetafile) PutMetString(pic, text, work, at, fillbefore);
        else PutString(pic, text, work, at, fillbefore, drawid);
    };
    if (!smalldigits) {
        piece(s, pos);
        return;
    }
    TPoint cur = pos;
    for (const std::string& run : GetSepStrings(s)) {
        // The first character decides for the whole run, so runs must be non-empty and of one
        // kind.
        const int kind = DetermineSepChar(run[0]);
        if (kind == scnormal) {
            work.height = font.height;
            cur.y = pos.y;
        } else {
            work.height = std::llround(font.height * 0.65);
            // With font.height -20 the small height is -13, so a digit run moves up by 7 pixels
            // while other small runs stay at pos.y.
            cur.y = kind == scdigit ? static_cast<int>(pos.y + font.height - work.height) : pos.y;
            cur.x += 1;
        }
        auto cv = qv::CreateCanvas();
        // Measured after the height is set, and on the canvas kind being drawn to, so the next run
        // starts where this one ends.
        const TPoint size = TextSizeOnAnyCanvas(run, work, pic.IsDrawingToMetafile ? *cv : CurDrawCanvas(pic));
        piece(run, cur);
        cur.x += size.x;
    }
}
