/*
 * Draws a bond as a cylinder whose two ends may differ in radius, depth and surface, in two ways.
 * The fast way sweeps straight lines from one silhouette edge to the other; each is planned,
 * tested against the depth buffer, lit once by its own normal and put in the colours of both
 * surfaces. The exact way bounds the shape by a convex hull and solves for the surface point under
 * each pixel, so that a label can be painted on it. Both record the covered area under the bond's
 * id.
 */
#include "render/cylinders.h"

#include "foundation/simple_helpers.h"
#include "render/scene_bitmap.h"
#include "render/coverage.h"
#include "render/camera_lighting.h"
#include "render/lines.h"
#include "render/captions.h"
#include "render/row_bands.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"
#include "render/raster_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cylinders3dimpl {

struct LitPair {
    IntColor col, shcol;
};

// How one line of a cylinder faces the two lights, shared by both of its
// colours.
struct LineAttitude {
    double ns, ls, ns2 = 0, ls2 = 0;
};

LineAttitude WatchLineAttitude(const TPicture& pic, const TVect& n) {
    LineAttitude a{};
    WatchLightAttitude(pic, n, a.ns, a.ls, true);
    if (pic.SecondLightCounting) WatchLightAttitude(pic, n, a.ns2, a.ls2, false);
    return a;
}

// Specular weights of one line for a shininess, kept while the next colour
// of the line has the same shininess.
struct LineSpecular {
    bool known = false;
    double shininess = 0, spec = 0, spec2 = 0;
};

// The colours of a line: lit, and (with shadows) in shadow; shadowbase is
// the surface's colour in shadow from the main light, CountColor(surf, 1, 0),
// and fog mixes them with the background when the picture fogs.
LitPair LightLine(const TDrawState& ds, const tSurface& surf, const LineAttitude& a, const fColor& shadowbase, const TIntColorMixer& fog,
                  LineSpecular& sw) {
    const TPicture& pic = *ds.Picture;
    // The weights depend on the line's attitude too, yet only the shininess is compared, so each
    // line needs a fresh LineSpecular; doline makes one per call. Two surfaces of equal shininess
    // then share one computation.
    if (!sw.known || sw.shininess != surf.shininess) {
        sw.known = true;
        sw.shininess = surf.shininess;
        sw.spec = SpecularWeight(a.ls, surf.shininess);
        if (pic.SecondLightCounting) sw.spec2 = SpecularWeight(a.ls2, surf.shininess);
    }
    fColor c = CountColorWith(pic, surf, a.ns, sw.spec);
    // In shadow the main light is missing, so this colour starts from the ready base and gains
    // only the second light.
    fColor sh = ds.ShadowBuffering ? shadowbase : BlackColor();
    if (pic.SecondLightCounting) {
        c = CountAddedColorWith(pic, surf, c, a.ns2, sw.spec2);
        if (ds.ShadowBuffering) sh = CountAddedColorWith(pic, surf, sh, a.ns2, sw.spec2);
    }
    LitPair p{FColorToInt(c), FColorToInt(sh)};
    if (pic.Fogging) {
        p.col = fog(p.col);
        p.shcol = fog(p.shcol);
    }
    return p;
}

inline double Sq(double x) { return x * x; }

} // namespace cylinders3dimpl

void PutCountedFast3dCylinder(const TDrawState& ds, double vx1, double vy1, double vx2, double vy2, double vr1, double vr2,
                              double kparrrad, double z1, double z2, double zrad, int id, const tSurface& c1, const tSurface& c2,
                              double kc1, double kmidc, bool transp) {
    using namespace cylinders3dimpl;
    const double len2 = Sq(vx2 - vx1) + Sq(vy2 - vy1);
    if (len2 < 1) return;
    // Wholly behind what is drawn: no pixel of its lines would pass the depth test (they lie
    // within a radius and a pixel or two of the axis, no nearer than the axis less zrad).
    const TPicture& pic = *ds.Picture;
    const double vrmax = std::max(vr1, vr2);
    // The box is widened by 3 pixels and the nearest depth brought slightly nearer still, as a
    // margin for rounding. Transparent bonds and pictures with an id buffer do not take this
    // shortcut.
    if (ds.zBuffering && ds.SkipHidden && !transp && !pic.IDBuffering &&
        DepthNearerThroughout(ds, std::min(vx1, vx2) - vrmax - 3, std::max(vx1, vx2) + vrmax + 3, std::min(vy1, vy2) - vrmax - 3,
                              std::max(vy1, vy2) + vrmax + 3, std::min(z1, z2) - std::fabs(zrad) - 1e-7 * (std::fabs(z1) + std::fabs(z2) + std::fabs(zrad))))
        return;
    // One fog mix serves the whole bond, taken at the mean depth of its ends: depths 10 and 14 fog
    // as 12.
    const TIntColorMixer fog(pic.SceneBackCol, pic.Fogging ? GetFogging(pic, (z1 + z2) / 2) : 1);
    const bool alwaysinscene = std::min(vx1 - vr1, vx2 - vr2) >= pic.Scenebegx + 1 && std::max(vx1 + vr1, vx2 + vr2) <= pic.Scenelastx - 1 &&
                               std::min(vy1 - vr1, vy2 - vr2) >= ds.WindowBegy() + 1 && std::max(vy1 + vr1, vy2 + vr2) <= ds.WindowLasty() - 1;
    auto recordarea = [&] {
        if (ds.zBuffering) CylinderDrawnInFront(ds, vx1, vy1, z1, vx2, vy2, z2, vr1, vr2, kparrrad, zrad, static_cast<std::uint16_t>(id));
        else CylinderDrawn(ds, vx1, vy1, vx2, vy2, vr1, vr2, kparrrad, true, static_cast<std::uint16_t>(id));
    };
    // Opaque and depth-tested without ids, a bond whose lines all turn out hidden is left out like
    // one hidden as a whole: its area is recorded after its lines, only when one of them showed.
    // (Its ids go where it lies in front of the depth before its lines: with ids it is recorded first.)
    const bool recordifshown = ds.zBuffering && ds.SkipHidden && !transp && !pic.IDBuffering;
    if (!recordifshown) recordarea();
    bool shown = false;
    const double len = std::sqrt(len2);
    const double kparrcos = std::sqrt(std::max(0.0, 1 - kparrrad * kparrrad));
    const double c = (vx2 - vx1) / len, s = (vy2 - vy1) / len;
    // (knx, kny) is the unit normal across the axis. Its sign follows the larger end so that (kpx,
    // kpy) points towards the smaller one, or towards end 1 when the radii are equal.
    const double knx = vr1 > vr2 ? -s : s, kny = vr1 > vr2 ? c : -c;
    const double kpx = kparrrad * kny, kpy = kparrrad * -knx;
    const fColor shadowbase1 = ds.ShadowBuffering ? CountColor(pic, c1, 1, 0) : BlackColor();
    const fColor shadowbase2 = ds.ShadowBuffering && kc1 < 1 ? CountColor(pic, c2, 1, 0) : BlackColor();
    // Draws the line at drawc, its place across the cylinder: 0 is the middle, -F and F the
    // silhouette. (dx, dy, dz) has unit length and serves both as offset, scaled by each radius,
    // and as normal for the lighting; dz is negative because smaller depths are nearer. With
    // kparrrad 0.6 and drawc 0 it is 0.6 along the axis and -0.8 in depth.
    auto doline = [&](double drawc, bool onedge, bool edgeinleft) {
        const double draws = SafeSqrt(1 - drawc * drawc);
        const double dx = drawc * knx + draws * kpx, dy = drawc * kny + draws * kpy, dz = -draws * kparrcos;
        // Drawing one band, a line that cannot reach it is not even planned.
        if (ds.InBand && (std::max(vy1 + dy * vr1, vy2 + dy * vr2) < ds.Scenebegy - 2 || std::min(vy1 + dy * vr1, vy2 + dy * vr2) > ds.Scenelasty + 2))
            return;
        const TLinePlan line = PlanComplexLine(ds, vx1 + dx * vr1, vy1 + dy * vr1, z1 + dz * zrad, vx2 + dx * vr2, vy2 + dy * vr2,
                                               z2 + dz * zrad, kc1, kmidc, transp, onedge, alwaysinscene);
        // A line hidden throughout (most of a crowded picture's) is not lit.
        if (!line.drawn || (ds.zBuffering && !ComplexLineShows(ds, line))) return;
        shown = true;
        const LineAttitude att = WatchLineAttitude(pic, {dx, dy, dz});
        LineSpecular sw;
        const LitPair p1 = LightLine(ds, c1, att, shadowbase1, fog, sw);
        const LitPair p2 = kc1 < 1 ? LightLine(ds, c2, att, shadowbase2, fog, sw) : LitPair{0, 0};
        PutComplexLine(ds, line, TLineColours{p1.col, p2.col, p1.shcol, p2.shcol}, transp, onedge, edgeinleft);
    };
    if (vr1 < 0.51 && vr2 < 0.51) {
        doline(0, false, false);
    } else {
        const double rmin = std::min(vr1, vr2), rmax = std::max(vr1, vr2);
        // At the larger end neighbouring lines lie max(|c|, |s|) apart across the axis, which is
        // one pixel along a row or column. Radius 10 at 45 degrees gives a step of 0.0707.
        const double step = std::max(std::fabs(c), std::fabs(s)) / rmax;
        double F = 1;
        // A tapered, tilted cone reaches its silhouette before drawc is 1. With len 10, radii 5
        // and 0 and kparrrad 0.6, F is sqrt(100 - 9) / 10 = 0.954; equal radii give 1.
        if (kparrrad > 1e-10) F = SafeSqrt(len2 - Sq((1 - rmin / rmax) * kparrrad * rmax)) / len;
        // The normal changes sign with the larger end and the last argument changes with it, so
        // the edge on the side (-s, c) gets true in both cases.
        doline(-F, true, !(vr1 > vr2));
        doline(F, true, vr1 > vr2);
        for (double drawc = -F + step; drawc < F - step; drawc += step) doline(drawc, false, false);
        // The loop stops short of F - step, so this line closes the gap before the edge. With F 1
        // and step 0.3 the loop draws -0.7, -0.4, -0.1, 0.2 and 0.5, and this adds 0.7.
        doline(F - step, false, false);
    }
    if (recordifshown && shown) recordarea();
}

// Works from the larger end: e is 0 there and 1 at the smaller end, and a pixel's e gives its
// circle, hence its depth, normal, surface and place on the label. The id is recorded before the
// pixel loop writes this cylinder's own depths, as that record compares with what is already
// drawn.
void PutCountedLabeled3dCylinder(const TDrawState& ds, double vx1, double vy1, double vx2, double vy2, double vr1, double vr2,
                                 double kparrrad, double z1, double z2, double zrad, const TsurfMap* surfmap, int id,
                                 const tSurface& c1, const tSurface& c2, double kc1, double kmidc, bool transp) {
    using namespace cylinders3dimpl;
    if (Sq(vx2 - vx1) + Sq(vy2 - vy1) < 1 || (vr1 < 1 && vr2 < 1)) return;
    const TPicture& pic = *ds.Picture;
    if (ds.zBuffering) CylinderDrawnInFront(ds, vx1, vy1, z1, vx2, vy2, z2, vr1, vr2, kparrrad, zrad, static_cast<std::uint16_t>(id));
    else CylinderDrawn(ds, vx1, vy1, vx2, vy2, vr1, vr2, kparrrad, true, static_cast<std::uint16_t>(id));
    // kmidc divides in the blend below, so it is kept off 0; at 1e-10 the surfaces meet in a sharp
    // line.
    if (std::fabs(kmidc) < 1e-10) kmidc = kmidc < 0 ? -1e-10 : 1e-10;
    const bool oneisbig = vr1 > vr2;
    const double bx0 = oneisbig ? vx1 : vx2, by0 = oneisbig ? vy1 : vy2, bz = oneisbig ? z1 : z2, rbig = oneisbig ? vr1 : vr2;
    const double sx0 = oneisbig ? vx2 : vx1, sy0 = oneisbig ? vy2 : vy1, szz = oneisbig ? z2 : z1, rsmall = oneisbig ? vr2 : vr1;
    const tSurface& cbig = oneisbig ? c1 : c2;
    const tSurface& csmall = oneisbig ? c2 : c1;
    // The blend zone in terms of e. With kc1 0.3 and kmidc 0.2, a larger end 1 gives 0.2 to 0.4; a
    // larger end 2 gives 0.6 to 0.8, the same zone counted from the other end.
    const double kbig = oneisbig ? kc1 - kmidc / 2 : 1 - kc1 - kmidc / 2;
    const double ksmall = oneisbig ? kc1 + kmidc / 2 : 1 - kc1 + kmidc / 2;
    const double L = std::sqrt(Sq(sx0 - bx0) + Sq(sy0 - by0));
    const double c = (sx0 - bx0) / L, s = (sy0 - by0) / L;
    const double h = 1 - rsmall / rbig;
    const double kp = kparrrad;
    // Q leads the quadratic solved for each pixel. It is divided by and rooted below, so a steep
    // taper that brings it to 0 or less draws no pixel.
    const double Q = L * L - Sq(h * kp * rbig);
    if (Q <= 0) return;
    const double sqQ = std::sqrt(Q);
    // Depth part of the normal one pixel inside the smaller end's rim: radius 5 gives sqrt(1 -
    // 0.64) = 0.6. Only pixels below it are smoothed as rim.
    const double minzz = SafeSqrt(1 - Sq((rsmall - 1) / rsmall));
    const bool labelflip = bx0 >= sx0;
    // Rows and runs: the convex hull of the two end circles; the exact shape
    // is decided per pixel.
    constexpr int hullpoints = 24;
    double px[2 * hullpoints], py[2 * hullpoints];
    // The 0.6 pixel margin makes up for the chords between sample points cutting inside the
    // circle: for radius 20 a chord's middle lies at 20.6 * cos(7.5 degrees) = 20.42.
    for (int i = 0; i < hullpoints; ++i) {
        const double a = 2 * std::numbers::pi * i / hullpoints;
        px[i] = bx0 + (rbig + 0.6) * std::cos(a);
        py[i] = by0 + (rbig + 0.6) * std::sin(a);
        px[hullpoints + i] = sx0 + (rsmall + 0.6) * std::cos(a);
        py[hullpoints + i] = sy0 + (rsmall + 0.6) * std::sin(a);
    }
    // Convex hull of the sample points (monotone chain).
    int order[2 * hullpoints];
    for (int i = 0; i < 2 * hullpoints; ++i) order[i] = i;
    std::sort(order, order + 2 * hullpoints, [&](int a, int b) { return px[a] < px[b] || (px[a] == px[b] && py[a] < py[b]); });
    double hx[4 * hullpoints + 2], hy[4 * hullpoints + 2];
    int nh = 0;
    auto cross = [&](int o, double ax, double ay, double bx, double by) {
        return (ax - hx[o]) * (by - hy[o]) - (ay - hy[o]) * (bx - hx[o]);
    };
    // One pass over the sorted points builds one side of the hull, the reversed pass the other.
    // Points that do not turn the same way are popped, but never below start, which protects the
    // first side. Each pass drops its last point because the other begins with it.
    for (int pass = 0; pass < 2; ++pass) {
        const int start = nh;
        for (int k = 0; k < 2 * hullpoints; ++k) {
            const int i = pass == 0 ? order[k] : order[2 * hullpoints - 1 - k];
            while (nh >= start + 2 && cross(nh - 2, hx[nh - 1], hy[nh - 1], px[i], py[i]) <= 0) --nh;
            hx[nh] = px[i];
            hy[nh] = py[i];
            ++nh;
        }
        --nh;
    }
    const double ymin = std::min(by0 - rbig, sy0 - rsmall) - 1, ymax = std::max(by0 + rbig, sy0 + rsmall) + 1;
    const int firstrow = std::max(static_cast<int>(std::floor(ymin)) + 1, ds.Scenebegy);
    const int lastrow = std::min(static_cast<int>(std::floor(ymax)), ds.Scenelasty);
    const std::uint16_t noid = 0;
    for (int y = firstrow; y <= lastrow; ++y) {
        // x range of the hull on this row: the extreme crossings of its edges.
        double xl = 1e300, xr = -1e300;
        for (int i = 0; i < nh; ++i) {
            const int j = (i + 1) % nh;
            const double y1 = hy[i], y2 = hy[j];
            // An edge that merely touches the row counts. A level edge gives only its first
            // corner, as the next edge supplies the other.
            if ((y1 - y) * (y2 - y) > 0) continue;
            const double t = std::fabs(y2 - y1) < 1e-12 ? 0 : (y - y1) / (y2 - y1);
            const double x = hx[i] + t * (hx[j] - hx[i]);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (xr < xl) continue;
        const int b = std::max(FloorIntFast(xl) + 1, pic.Scenebegx);
        const int l = std::min(FloorIntFast(xr), pic.Scenelastx);
        if (l < b) continue;
        bool any = false;
        int runb = 0, runl = -1;
        IntColor* row = pic.Rows[y];
        float* drow = ds.zBuffering ? pic.Depth[y] : nullptr;
        for (int x = b; x <= l; ++x) {
            const double xr0 = (x - bx0) * c + (y - by0) * s;
            const double yr0 = (y - by0) * c - (x - bx0) * s;
            // Solves for the e whose tilted circle of radius R passes through the pixel; the
            // smaller root is the side facing the viewer. With L 10, both radii 5, kparrrad 0.6
            // and a pixel 4 along the axis, e = 0.4 - 0.3 = 0.1: the circle is centred at 1 and
            // the surface point lies 3 further on.
            const double A = (rbig * kp / Q) * h * xr0 - rbig * kp * L / Q;
            const double B = yr0 * kp / sqQ;
            const double disc = A * A - B * B;
            if (disc < 0 && kp > 1e-10) continue;
            const double e = (L / Q) * xr0 - Sq(kp * rbig) * h / Q - (disc > 0 ? std::sqrt(disc) : 0);
            if (e < 0 || e > 1) continue;
            const double R = rbig + e * (rsmall - rbig);
            if (R <= 0 || std::fabs(yr0) > R + 0.5) continue;
            const double cx = bx0 + e * (sx0 - bx0), cy = by0 + e * (sy0 - by0), cz = bz + e * (szz - bz);
            const double xx = (x - cx) / R, yy = (y - cy) / R;
            const double zz = SafeSqrt(1 - xx * xx - yy * yy);
            const double depth = cz - zrad * zz;
            if (ds.zBuffering) {
                // Equal depths pass. A transparent pixel is tested but leaves the buffer as it
                // was, so it hides nothing drawn later.
                if (depth > drow[x]) continue;
                if (!transp) drow[x] = static_cast<float>(depth);
            }
            tSurface mat;
            if (e < kbig) mat = cbig;
            else if (e > ksmall) mat = csmall;
            else {
                const double w = (ksmall - e) / kmidc;
                mat = cbig;
                mat.ambient = mixcolors(cbig.ambient, csmall.ambient, w);
                mat.diffuse = mixcolors(cbig.diffuse, csmall.diffuse, w);
                mat.specular = mixcolors(cbig.specular, csmall.specular, w);
                mat.shininess = w * cbig.shininess + (1 - w) * csmall.shininess;
            }
            if (surfmap) {
                if (labelflip) surfmap->surface(1 - e, -yr0 / R, mat);
                else surfmap->surface(e, yr0 / R, mat);
            }
            const TVect n{xx, yy, -zz};
            const fColor fc = ds.ShadowBuffering
                                  ? FindColor(pic, mat, n, ShadPos(pic, (x - pic.xsred) * depth / pic.kamzx, (y - pic.ysred) * depth / pic.kamzy, depth))
                                  : FindColor(pic, mat, n);
            IntColor col = FColorToInt(fc);
            if (transp) col = MixIntColors05(col, row[x]);
            // Distance inside the outline, used as the blend factor. It can fall to -0.5, since
            // pixels up to half a pixel outside are let through above, hence the clamp.
            const double rim = R - std::fabs(yr0);
            if (zz < minzz && rim < 1) col = MixIntColors(col, row[x], std::clamp(rim, 0.0, 1.0));
            row[x] = col;
            if (!any) runb = x;
            any = true;
            runl = x;
        }
        // One run from the first to the last drawn pixel, with any skipped pixels between them.
        // The id passed is 0 because the real one was recorded at the start.
        if (any) HorLineDrawn(ds, y, runb, runl, noid);
    }
}

// The exact form without a label: a null map leaves each pixel's blended surface as it is.
void PutCountedCool3dCylinder(const TDrawState& ds, double vx1, double vy1, double vx2, double vy2, double vr1, double vr2,
                              double kparrrad, double z1, double z2, double zrad, int id, const tSurface& c1, const tSurface& c2,
                              double kc1, double kmidc, bool transp) {
    PutCountedLabeled3dCylinder(ds, vx1, vy1, vx2, vy2, vr1, vr2, kparrrad, z1, z2, zrad, nullptr, id, c1, c2, kc1, kmidc,
                                transp);
}
