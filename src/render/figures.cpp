/*
 * Turns model-space figures into camera and screen coordinates, then draws them, hit-tests them
 * and exports them to STL. RecountCoords comes first: it rotates, rejects what is too near the
 * camera, projects with kamzx and kamzy, and sets the CoordsCounted and Visible flags that later
 * steps check; the isosurface instead checks depths while drawing. RecountShadKoords follows for
 * spheres and cylinders, because it starts from the stored camera coordinates. Draw hands the
 * stored values to the raster routines through TDrawState, and ShadowBuffering is put back
 * wherever a figure turns it off. STL export works straight from model coordinates and needs none
 * of these steps.
 */
#include "render/figures.h"
#include "render/figures_detail.h"

#include "foundation/simple_helpers.h"
#include "render/cylinders.h"
#include "render/draw_frame.h"
#include "render/coverage.h"
#include "render/camera_lighting.h"
#include "render/lines.h"
#include "render/vector_overlay.h"
#include "render/ring_bands.h"
#include "render/row_bands.h"
#include "foundation/stl_triangles.h"
#include "render/strokes.h"
#include "render/triangles.h"
#include "render/shadow_map.h"
#include "render/raster_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The rectangle is stored first because BorderRect cuts OrigBorderRect, and Visible is decided
// from that cut result. The stored copy stays uncut.
void T3dfigure::SetBorder(const TPicture& pic, const TRect& rect) {
    OrigBorderRect = rect;
    Visible = RectInScene(pic, BorderRect(pic));
}

// Works through the virtual ShadowSource and ShadowPlace, so a new figure type gets its shadow
// midpoint by overriding those two. RecountShadKoords must have run, since it fills what
// ShadowPlace returns.
TVPos T3dfigure::MidShPos() const {
    TVPos m;
    ShadowMidOf(ShadowSource(), ShadowPlace(), m.vx, m.vy, m.z);
    return m;
}

void T3dfigure::DrawShadow(const TDrawState& ds) { PutShadowCaster(ds, ShadowCaster()); }

TShadowCaster T3dfigure::ShadowCaster() const { return ShadowCasterOf(ShadowSource(), ShadowPlace()); }

TPoint T3dfigure::CentPos() const {
    const TVPos p = MidVPos();
    return TPoint{figuresimpl::RoundI(p.vx), figuresimpl::RoundI(p.vy)};
}

// ---- TSphere

void TSphere::RecountCoords(TPicture& pic) {
    using namespace figuresimpl;
    // MoveRotate changes _x, _y and _z in place, so each recount starts again from the model
    // centre; otherwise rotations would pile up.
    _x = scx;
    _y = scy;
    _z = scz;
    MoveRotate(pic, _x, _y, _z);
    // The nearest point of the sphere must be deeper than 1, which also keeps the divisions by _z
    // away from zero. With scrad 2, a centre at depth 3 is dropped and one at 3.5 is kept. This
    // exit leaves the old _vx, _vy and _vr in place, so readers have to check the flags.
    if (_z - scrad <= 1) {
        CoordsCounted = false;
        Visible = false;
        return;
    }
    CoordsCounted = true;
    _vx = _x * pic.kamzx / _z + pic.xsred;
    _vy = _y * pic.kamzy / _z + pic.ysred;
    // The screen radius follows the x scale alone: scrad 1.5 at depth 20 with kamzx 800 gives 60
    // pixels.
    _vr = scrad * pic.kamzx / _z;
    // The order is left, top, right, bottom, with y growing upward. Low edges are truncated and
    // raised by one, high edges only truncated: centre 100.5 with radius 10.2 covers columns 91 to
    // 110.
    SetBorder(pic, TRect{TruncI(_vx - _vr) + 1, TruncI(_vy + _vr), TruncI(_vx + _vr), TruncI(_vy - _vr) + 1});
    borderbegz = _z - scrad;
    borderlastz = _z + scrad;
}

// Must follow RecountCoords, because ShadowSource passes on the camera-space centre and not the
// model one.
void TSphere::RecountShadKoords(TPicture& pic) {
    const TShadowPlace p = ShadowPlaceOf(pic, ShadowSource());
    _shx = p.x1;
    _shy = p.y1;
    _shz = p.z1;
    _shr = p.r;
}

// The three zeros stand in the place of the second end, which only a cylinder has.
TShadowSource TSphere::ShadowSource() const {
    return {TShadowCaster::Sphere, WithShadow, _col.transparent, _x, _y, _z, 0, 0, 0, scrad};
}

void TSphere::Draw(TDrawState& ds) {
    const TPicture& pic = *ds.Picture;
    // Set before the FHideFrame exit, so the flag matches this sphere and not the value an earlier
    // one left in ds.
    ds.drawellipses = FWithEllipse;
    if (FHideFrame) return;
    // The prepared map is used only when fine drawing is off, a map exists, a shadow map exists if
    // shadows are being buffered, and no ellipses are drawn on a rotating grid. Any other case
    // computes the sphere directly.
    if (pic.DrawFine || !mappointer || (ds.ShadowBuffering && !shmappointer) || (FWithEllipse && pic.SchemeRotateGrid))
        PutCountedCool3dSphere(ds, _vx, _vy, _z, _vr, scrad, _id, _col, true);
    else
        PutSphereMap(ds, _vx, _vy, _z, _vr, scrad, _id, *mappointer, shmappointer ? *shmappointer : *mappointer,
                     _col.transparent);
}

bool TSphere::PointInSelf(double vx, double vy, double& z) {
    if (!Visible || std::fabs(vx - _vx) > _vr || std::fabs(vy - _vy) > _vr) return false;
    // d is the squared radius less the squared distance from the centre, so it is negative outside
    // the disc. With _vr 10, an offset of (6, 8) gives 0, and the rim still counts as a hit.
    const double d = _vr * _vr - figuresimpl::Sq(vx - _vx) - figuresimpl::Sq(vy - _vy);
    if (d < 0) return false;
    z = _z - scrad * std::sqrt(d / _vr);
    return true;
}

// Returns false while CoordsCounted is unset, since _vy and _vr may then be left from an earlier
// recount; callers read that as an unknown span.
bool TSphere::RowsSpan(int& lo, int& hi) const {
    return CoordsCounted && RowsAround(_vy - _vr, _vy + _vr, 3, lo, hi);
}

void TSphere::DrawAddToSTL(TStlSurface& surf, const TPicture& pic) { surf.AddSphereBySmoothingIcosahedr({scx, scy, scz}, scrad, pic.StlTrianglesSizeAngs); }

void TLabeledSphere::Draw(TDrawState& ds) {
    const TPicture& pic = *ds.Picture;
    ds.drawellipses = FWithEllipse;
    // The same choice as in TSphere::Draw, except that an export also rules out the map and the
    // fallback paints the label from surfmap.
    if (!pic.DrawFine && !pic.DrawingExport && mappointer && (!ds.ShadowBuffering || shmappointer) && !(FWithEllipse && pic.SchemeRotateGrid))
        PutSphereMap(ds, _vx, _vy, _z, _vr, scrad, _id, *mappointer, shmappointer ? *shmappointer : *mappointer,
                     _col.transparent);
    else
        PutCountedLabeled3dSphere(ds, _vx, _vy, _z, _vr, scrad, &surfmap, _id, _col, true);
}

// ---- TCylinder

void TCylinder::RecountCoords(TPicture& pic) {
    using namespace figuresimpl;
    const TVect P1 = MoveRotate(pic, scpos1), P2 = MoveRotate(pic, scpos2);
    const double r = scrad;
    // Only the two axis ends are tested here; unlike the sphere's test, the radius is not counted.
    if (P1.z <= 1 || P2.z <= 1) {
        CoordsCounted = false;
        Visible = false;
        return;
    }
    CoordsCounted = true;
    double vx1 = P1.x * pic.kamzx / P1.z + pic.xsred, vy1 = P1.y * pic.kamzy / P1.z + pic.ysred;
    double vx2 = P2.x * pic.kamzx / P2.z + pic.xsred, vy2 = P2.y * pic.kamzy / P2.z + pic.ysred;
    double vr1 = r * pic.kamzx / P1.z, vr2 = r * pic.kamzx / P2.z;
    double z1 = P1.z, z2 = P2.z;
    // The differences are taken before either end moves, so both trims are fractions of the full
    // span. Taking them after the first trim would shift the second end by the wrong amount.
    const double dvx = vx2 - vx1, dvy = vy2 - vy1, dz = z2 - z1, dvr = vr2 - vr1;
    // Screen steps are linear in x/z, so the far end is first brought to this end's depth before
    // the length is measured. A fraction k1 of that length then moves the end by scrange1: a
    // length of 2 and a range of 0.5 give k1 = 0.25.
    const double w1 = Sq(P2.x * P1.z / P2.z - P1.x) + Sq(P2.y * P1.z / P2.z - P1.y) + Sq(P2.z - P1.z);
    const double w2 = Sq(P1.x * P2.z / P1.z - P2.x) + Sq(P1.y * P2.z / P1.z - P2.y) + Sq(P1.z - P2.z);
    const double k1 = std::sqrt(scrange1 * scrange1 / Safe(w1)), k2 = std::sqrt(scrange2 * scrange2 / Safe(w2));
    vx1 += k1 * dvx;
    vy1 += k1 * dvy;
    vr1 += k1 * dvr;
    z1 += k1 * dz;
    vx2 -= k2 * dvx;
    vy2 -= k2 * dvy;
    vr2 -= k2 * dvr;
    z2 -= k2 * dz;
    // Converts back at P1.z, the depth w1 was measured at, and not at the trimmed z1; this keeps
    // the camera-space shift equal to scrange1.
    _x1 = P1.z / pic.kamzx * (vx1 - pic.xsred);
    _y1 = P1.z / pic.kamzy * (vy1 - pic.ysred);
    _x2 = P2.z / pic.kamzx * (vx2 - pic.xsred);
    _y2 = P2.z / pic.kamzy * (vy2 - pic.ysred);
    _z1 = z1;
    _z2 = z2;
    _vx1 = vx1;
    _vy1 = vy1;
    _vx2 = vx2;
    _vy2 = vy2;
    _vr1 = vr1;
    _vr2 = vr2;
    // Share of the axis that runs along the view direction: 0 when it lies parallel to the screen,
    // 1 when it is seen end on. An axis of (3, 0, 4) gives 0.8.
    _kparrrad = std::fabs(P2.z - P1.z) / Safe(SubstrVects(P2, P1).VectRad());
    const double begx = std::min(vx2 - vr2, vx1 - vr1), lastx = std::max(vx2 + vr2, vx1 + vr1);
    const double begy = std::min(vy2 - vr2, vy1 - vr1), lasty = std::max(vy2 + vr2, vy1 + vr1);
    SetBorder(pic, TRect{TruncI(begx) + 1, TruncI(lasty), TruncI(lastx), TruncI(begy) + 1});
    // Pads by the whole radius whatever the tilt, so the range is a bound and not the exact
    // extent.
    borderbegz = std::min(z1, z2) - r;
    borderlastz = std::max(z1, z2) + r;
}

void TCylinder::RecountShadKoords(TPicture& pic) {
    const TShadowPlace p = ShadowPlaceOf(pic, ShadowSource());
    _shx1 = p.x1;
    _shy1 = p.y1;
    _shz1 = p.z1;
    _shx2 = p.x2;
    _shy2 = p.y2;
    _shz2 = p.z2;
    _shr = p.r;
}

// Hands over the trimmed camera-space ends, so the shadow matches the visible body and not the
// span between scpos1 and scpos2.
TShadowSource TCylinder::ShadowSource() const {
    return {TShadowCaster::Cylinder, WithShadow, Transp, _x1, _y1, _z1, _x2, _y2, _z2, scrad};
}

void TCylinder::Draw(TDrawState& ds) {
    if (FHideFrame) return;
    const bool saved = ds.ShadowBuffering;
    // Shadow buffering is switched off just for this figure and restored at the end; without the
    // restore, figures drawn later with the same ds would lose their shadows.
    if (!WithShadow) ds.ShadowBuffering = false;
    // A transparent cylinder takes the fine routine even when DrawFine is off.
    if (ds.Picture->DrawFine || Transp)
        PutCountedCool3dCylinder(ds, _vx1, _vy1, _vx2, _vy2, _vr1, _vr2, _kparrrad, _z1, _z2, scrad, _id, _col1, _col2, _kcol1,
                                 _kmidcol, Transp);
    else
        PutCountedFast3dCylinder(ds, _vx1, _vy1, _vx2, _vy2, _vr1, _vr2, _kparrrad, _z1, _z2, scrad, _id, _col1, _col2, _kcol1,
                                 _kmidcol, Transp);
    ds.ShadowBuffering = saved;
}

void TLabeledCylinder::Draw(TDrawState& ds) {
    if (FHideFrame) return;
    PutCountedLabeled3dCylinder(ds, _vx1, _vy1, _vx2, _vy2, _vr1, _vr2, _kparrrad, _z1, _z2, scrad, &surfmap, _id, _col1, _col2,
                                _kcol1, _kmidcol, Transp);
}

bool TCylinder::RowsSpan(int& lo, int& hi) const {
    // The widest the fill, its coverage record or its label hull reaches.
    const double margin = std::max(_vr1, _vr2) + std::fabs(_vr2 - _vr1) + 4;
    return CoordsCounted && RowsAround(std::min(_vy1, _vy2), std::max(_vy1, _vy2), margin, lo, hi);
}

bool TCylinder::PointInSelf(double vx, double vy, double& z) {
    if (!Visible) return false;
    if (vx < std::min(_vx1 - _vr1, _vx2 - _vr2) || vx > std::max(_vx1 + _vr1, _vx2 + _vr2) ||
        vy < std::min(_vy1 - _vr1, _vy2 - _vr2) || vy > std::max(_vy1 + _vr1, _vy2 + _vr2))
        return false;
    const double c = std::sqrt(figuresimpl::Sq(_vx2 - _vx1) + figuresimpl::Sq(_vy2 - _vy1));
    // A cylinder seen end on has no screen axis to divide by, so it cannot be hit.
    if (c < 1e-10) return false;
    const double ux = (_vx2 - _vx1) / c, uy = (_vy2 - _vy1) / c;
    const double px = vx - _vx1, py = vy - _vy1;
    // a is the distance along the screen axis from the first end, b the signed distance to the
    // side of it.
    double a = px * ux + py * uy;
    const double b = ux * py - px * uy;
    double ra = _vr1, rb = _vr2;
    // Makes ra the larger radius and measures a from that end, so the taper test below needs only
    // one form.
    if (_vr2 > _vr1) {
        std::swap(ra, rb);
        a = c - a;
    }
    // The half-width shrinks linearly from ra to rb: with radii 10 and 6 and a length of 100, a
    // point halfway along may be up to 8 pixels off the axis. Past the smaller end the reach grows
    // by rb * _kparrrad, the bulge of the tilted end circle.
    if (a >= 0 && a <= c + rb * _kparrrad && ra + a * (rb - ra) / c >= std::fabs(b)) {
        // Reports the mean depth of the axis for every hit, wherever on the body the point falls.
        z = (_z1 + _z2) / 2;
        return true;
    }
    return false;
}

void TCylinder::DrawAddToSTL(TStlSurface& surf, const TPicture& pic) {
    // One facet for each StlTrianglesSizeAngs of circumference, but at least 3 so that the wall
    // encloses a volume. Radius 0.5 with size 0.3 gives 3.14 / 0.3, or 10 facets.
    const int n = std::max(3, static_cast<int>(std::nearbyint(scrad * 2 * std::numbers::pi / Safe(pic.StlTrianglesSizeAngs))));
    const TVect axis = SubstrVects(scpos2, scpos1);
    const double L = axis.VectRad();
    if (L < 1e-10) return;
    // The wall is built around the z axis from 0 to L, then rotated onto the real axis and moved
    // to scpos1. A zero-length axis has no direction to rotate to, hence the exit above.
    const TRotMatrix m = MatrixToRotateVect({0, 0, L}, axis);
    auto map = [&](const TVect& v) { return SumVects(RotateVect(v, m), scpos1); };
    const double r = scrad;
    for (int q = 0; q < n; ++q) {
        const double a = q * 2 * std::numbers::pi / n, b = (q + 1) * 2 * std::numbers::pi / n;
        const TVect c1 = map({r * std::cos(a), r * std::sin(a), 0}), c2 = map({r * std::cos(a), r * std::sin(a), L});
        const TVect c3 = map({r * std::cos(b), r * std::sin(b), 0}), c4 = map({r * std::cos(b), r * std::sin(b), L});
        // A normal is a direction, so it is rotated but not shifted by scpos1 as the corners are.
        const TVect nv = RotateVect({r * std::cos(a), r * std::sin(a), 0}, m);
        surf.AddTriangleWithNorm(c1, c2, c3, nv);
        surf.AddTriangleWithNorm(c2, c3, c4, nv);
    }
}

// ---- Lines

void TSimpleLine::RecountCoords(TPicture& pic) {
    using namespace figuresimpl;
    const TVect p1 = MoveRotate(pic, scpos1), p2 = MoveRotate(pic, scpos2);
    // A line with either end too near is dropped whole; it is not clipped at the limit.
    if (p1.z <= 1 || p2.z <= 1) {
        CoordsCounted = Visible = false;
        return;
    }
    CoordsCounted = true;
    _x1 = p1.x;
    _y1 = p1.y;
    _z1 = p1.z;
    _x2 = p2.x;
    _y2 = p2.y;
    _z2 = p2.z;
    _vx1 = _x1 * pic.kamzx / _z1 + pic.xsred;
    _vy1 = _y1 * pic.kamzy / _z1 + pic.ysred;
    _vx2 = _x2 * pic.kamzx / _z2 + pic.xsred;
    _vy2 = _y2 * pic.kamzy / _z2 + pic.ysred;
    SetBorder(pic, TRect{TruncI(std::min(_vx1, _vx2)) + 1, TruncI(std::max(_vy1, _vy2)), TruncI(std::max(_vx1, _vx2)),
                    TruncI(std::min(_vy1, _vy2)) + 1});
    borderbegz = std::min(_z1, _z2);
    borderlastz = std::max(_z1, _z2);
}

void TSimpleLine::Draw(TDrawState& ds) {
    using namespace figuresimpl;
    PutLine(ds, _vx1, _vy1, _z1, _vx2, _vy2, _z2, 0x888888, 0, false, false, false, false);
    // PutLine is given no id, so the line's area is recorded separately under _id: a strip of
    // radius 1.5 and a small square around each end.
    CylinderDrawn(ds, _vx1, _vy1, _vx2, _vy2, 1.5, 1.5, 0, false, _id);
    RectDrawn(ds, TruncI(_vx1 - 2), TruncI(_vy1 - 2), TruncI(_vx1 + 2) + 1, TruncI(_vy1 + 2) + 1, _id);
    RectDrawn(ds, TruncI(_vx2 - 2), TruncI(_vy2 - 2), TruncI(_vx2 + 2) + 1, TruncI(_vy2 + 2) + 1, _id);
}

bool TSimpleLine::RowsSpan(int& lo, int& hi) const {
    return CoordsCounted && RowsAround(std::min(_vy1, _vy2), std::max(_vy1, _vy2), 6, lo, hi);
}

void TComplexLine::RecountCoords(TPicture& pic) {
    using namespace figuresimpl;
    const TVect p1 = MoveRotate(pic, FVectPos1), p2 = MoveRotate(pic, FVectPos2);
    if (p1.z <= 1 || p2.z <= 1) {
        CoordsCounted = Visible = false;
        return;
    }
    CoordsCounted = true;
    FVPos1 = {p1.x * pic.kamzx / p1.z + pic.xsred, p1.y * pic.kamzy / p1.z + pic.ysred, p1.z};
    FVPos2 = {p2.x * pic.kamzx / p2.z + pic.xsred, p2.y * pic.kamzy / p2.z + pic.ysred, p2.z};
    // FOrientPos only settles a side and is never projected, so its depth is not checked.
    const TVect po = MoveRotate(pic, FOrientPos);
    const double ax = p2.x - p1.x, ay = p2.y - p1.y, bx = po.x - p1.x, by = po.y - p1.y;
    // The cross product is positive when the orientation point lies to the left of the line from
    // p1 to p2 in camera axes. A negative kamzy mirrors the screen and swaps the sides, which the
    // comparison takes into account.
    FOrientToRight = (pic.kamzy < 0) == (ax * by - bx * ay > 0);
    SetBorder(pic, TRect{TruncI(std::min(FVPos1.vx, FVPos2.vx)) + 1, TruncI(std::max(FVPos1.vy, FVPos2.vy)),
                    TruncI(std::max(FVPos1.vx, FVPos2.vx)), TruncI(std::min(FVPos1.vy, FVPos2.vy)) + 1});
    borderbegz = std::min(p1.z, p2.z);
    borderlastz = std::max(p1.z, p2.z);
}

void TComplexLine::Draw(TDrawState& ds) {
    TPicture& pic = *ds.Picture;
    using namespace figuresimpl;
    // Leaves before the pen widths are changed, so nothing needs restoring on this path.
    if (MetafileBlocked(pic)) return;
    // Kept because the pens are scaled in place; without putting the widths back, each redraw
    // would scale them again.
    const std::int64_t w1 = FPen1.width, w2 = FPen2.width;
    if (pic.FRecountObjectsSize) {
        FPen1.width = std::llround(w1 * pic.FObjectsSizeCoef);
        FPen2.width = std::llround(w2 * pic.FObjectsSizeCoef);
    }
    const TPoint a{RoundI(FVPos1.vx), RoundI(FVPos1.vy)}, b{RoundI(FVPos2.vx), RoundI(FVPos2.vy)};
    PutAnyLine(pic, a, b, &FPen1);
    const double dist = std::sqrt(Sq(FVPos2.vx - FVPos1.vx) + Sq(FVPos2.vy - FVPos1.vy));
    // Types above 1 get a parallel stroke. Lines of 2 pixels or less are skipped, as their
    // direction is too unsteady to offset from.
    if (dist > 2 && FLineType > 1) {
        double dx = (FVPos2.vx - FVPos1.vx) / dist, dy = (FVPos2.vy - FVPos1.vy) / dist;
        // Uses the unscaled w1, since the offset is multiplied by the size coefficient further
        // down. Width 3 gives 7 pixels, and a coefficient of 2 makes that 14; starting from the
        // scaled pen would apply the coefficient twice.
        const double off = std::nearbyint(2.2 * w1);
        double nx = -dy * off, ny = dx * off;
        // From here dx and dy are the amount by which side strokes are shortened at each end, 8
        // pixels before scaling.
        dx *= 8;
        dy *= 8;
        if (pic.FRecountObjectsSize) {
            nx *= pic.FObjectsSizeCoef;
            ny *= pic.FObjectsSizeCoef;
            dx *= pic.FObjectsSizeCoef;
            dy *= pic.FObjectsSizeCoef;
        }
        auto stroke = [&](double sx, double sy, const TPen& pen) {
            PutAnyLine(pic, {RoundI(FVPos1.vx + sx + dx), RoundI(FVPos1.vy + sy + dy)}, {RoundI(FVPos2.vx + sx - dx), RoundI(FVPos2.vy + sy - dy)},
                       &pen);
        };
        // (nx, ny) points left of the line, so the sign flips it when the orientation point is on
        // the right. Type 3 adds a mirrored stroke on the other side.
        const double sgn = FOrientToRight ? -1 : 1;
        stroke(sgn * nx, sgn * ny, FLineType == C2dLineArom ? FPen2 : FPen1);
        if (FLineType == 3) stroke(-sgn * nx, -sgn * ny, FPen1);
    }
    FPen1.width = w1;
    FPen2.width = w2;
}

// ---- Triangles and meshes

TVect TTriangle::MidPos() const { return MultVect(SumVects(SumVects(scpos1, scpos2), scpos3), 1.0 / 3); }
// The mean of the projected corners, valid after RecountCoords. It differs from the projection of
// MidPos when the corners lie at different depths.
TVPos TTriangle::MidVPos() const { return {(_vx1 + _vx2 + _vx3) / 3, (_vy1 + _vy2 + _vy3) / 3, (_z1 + _z2 + _z3) / 3}; }

void TTriangle::RecountCoords(TPicture& pic) {
    const TVect p1 = MoveRotate(pic, scpos1), p2 = MoveRotate(pic, scpos2), p3 = MoveRotate(pic, scpos3);
    // The normal is only rotated; the camera's shift does not apply to a direction.
    const TVect n = RotateVect(scnorm, pic.Kamera.rotmatrix);
    _x1 = p1.x;
    _y1 = p1.y;
    _z1 = p1.z;
    _x2 = p2.x;
    _y2 = p2.y;
    _z2 = p2.z;
    _x3 = p3.x;
    _y3 = p3.y;
    _z3 = p3.z;
    if (p1.z <= 1 || p2.z <= 1 || p3.z <= 1) {
        CoordsCounted = Visible = false;
        return;
    }
    CoordsCounted = true;
    _vx1 = p1.x * pic.kamzx / p1.z + pic.xsred;
    _vy1 = p1.y * pic.kamzy / p1.z + pic.ysred;
    _vx2 = p2.x * pic.kamzx / p2.z + pic.xsred;
    _vy2 = p2.y * pic.kamzy / p2.z + pic.ysred;
    _vx3 = p3.x * pic.kamzx / p3.z + pic.xsred;
    _vy3 = p3.y * pic.kamzy / p3.z + pic.ysred;
    _norm = n;
    Visible = true;
    // Depth grows away from the camera, so a positive z means the face is turned away and is
    // hidden. For two-sided triangles the sign is folded to negative, which keeps them visible
    // from behind.
    double nz = n.z;
    if (fbothsided && nz > 0) nz = -nz;
    if (nz > 0) Visible = false;
}

void TTriangle::Draw(TDrawState& ds) { PutCountedFast3dTryangle(ds, _vx1, _vy1, _z1, _vx2, _vy2, _z2, _vx3, _vy3, _z3, _norm, 65535, _col); }

bool TTriangle::RowsSpan(int& lo, int& hi) const {
    return CoordsCounted && RowsAround(std::min({_vy1, _vy2, _vy3}), std::max({_vy1, _vy2, _vy3}), 3, lo, hi);
}

// FPoints and FCountedPoints must stay the same length, because RecountCoords walks both with one
// index. The indices stored in FTriangles and FLines have to be below n, as Draw uses them without
// a range check.
void TIsoSurface::SetCount(int n, int ntr, int nl) {
    FCount = n;
    FTrCount = ntr;
    FLcount = nl;
    FPoints.resize(n);
    FCountedPoints.resize(n);
    FTriangles.resize(ntr);
    FLines.resize(nl);
}

void TIsoSurface::RecountCoords(TPicture& pic) {
    const double vk = std::nearbyint(pic.optionsvycoef);
    for (int i = 0; i < FCount; ++i) {
        TIsoCountedPoint& cp = FCountedPoints[i];
        cp.pos = CountVPos(pic, FPoints[i].pos);
        TVect n = RotateVect(FPoints[i].norm, pic.Kamera.rotmatrix);
        // Scaled before FindColor, so the lighting sees the adjusted normal; the same value is
        // kept for the facing test in Draw.
        n.y *= vk;
        cp.norm = n;
        cp.color = FindColor(pic, FPoints[i].col, n);
        NormalColor(cp.color);
    }
}

void TIsoSurface::Draw(TDrawState& ds) {
    const TPicture& pic = *ds.Picture;
    const bool saved = ds.ShadowBuffering;
    // The surface is drawn without shadow buffering, and the caller's setting returns at the end.
    ds.ShadowBuffering = false;
    if (Style == ispoints) {
        for (int i = 0; i < FCount; ++i) {
            const TVPos& p = FCountedPoints[i].pos;
            PutCountedPointS(ds, p.vx, p.vy, p.z, FPoints[i].coln, FPoints[i].coln);
        }
    } else if (Style == islines) {
        if (FLcount > 0) {
            // Starts inside out, so the first line drawn sets all four sides. For scene columns 0
            // to 799, Left begins at 800 and Right at -1.
            TRect r{pic.Scenelastx + 1, ds.WindowBegy() - 1, pic.Scenebegx - 1, ds.WindowLasty() + 1};
            for (int i = 0; i < FLcount; ++i) {
                const TVPos& a = FCountedPoints[FLines[i].p[0]].pos;
                const TVPos& b = FCountedPoints[FLines[i].p[1]].pos;
                // Depth is checked for each line, so a surface partly behind the camera still
                // shows the rest.
                if (a.z < 1 || b.z < 1) continue;
                const IntColor col = MixIntColors05(FPoints[FLines[i].p[0]].coln, FPoints[FLines[i].p[1]].coln);
                PutLine(ds, a.vx, a.vy, a.z, b.vx, b.vy, b.z, col, 0, false, false, false, false);
                r.Left = std::min(r.Left, static_cast<int>(std::floor(std::min(a.vx, b.vx))));
                r.Right = std::max(r.Right, static_cast<int>(std::ceil(std::max(a.vx, b.vx))));
                r.Bottom = std::min(r.Bottom, static_cast<int>(std::floor(std::min(a.vy, b.vy))));
                r.Top = std::max(r.Top, static_cast<int>(std::ceil(std::max(a.vy, b.vy))));
            }
            // If every line was skipped the rectangle is still inside out, and nothing is recorded
            // as drawn.
            if (r.Left <= r.Right && r.Bottom <= r.Top) RectDrawn(ds, r.Left - 2, r.Bottom - 2, r.Right + 2, r.Top + 2, _id);
        }
    } else {
        for (int i = 0; i < FTrCount; ++i) {
            const TIsoCountedPoint& a = FCountedPoints[FTriangles[i].p[0]];
            const TIsoCountedPoint& b = FCountedPoints[FTriangles[i].p[1]];
            const TIsoCountedPoint& c = FCountedPoints[FTriangles[i].p[2]];
            if (a.pos.z < 1 || b.pos.z < 1 || c.pos.z < 1) continue;
            // A transparent surface drops a triangle only when all three corner normals face away,
            // so those on the silhouette stay. An opaque one draws both sides.
            if (FTransp && a.norm.z > 0 && b.norm.z > 0 && c.norm.z > 0) continue;
            PutCountedCool3dTryangle(ds, a.pos.vx, a.pos.vy, a.pos.z, b.pos.vx, b.pos.vy, b.pos.z, c.pos.vx, c.pos.vy, c.pos.z,
                                     _id, a.color, b.color, c.color, FTransp);
        }
    }
    ds.ShadowBuffering = saved;
}

// ---- Overlay objects

void TPutingFigure::AddBaseStamp(TStamp& stamp) const { stamp.Add(VariNum, InstVari, id, Visible, FUnClickable); }
