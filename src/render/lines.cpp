#include "render/lines.h"

#include "foundation/simple_helpers.h"
#include "render/scene_bitmap.h"
#include "render/camera_lighting.h"
#include "render/row_bands.h"
#include "render/spheres.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"
#include "render/raster_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace lines3dimpl {

// The steps of a line: along the major axis from floor(min end) + 1 (first) to floor(max end)
// (last), the minor coordinate a 16.16 counter started with + $8FFF, the depth z and k, running
// from 1 at end 1 to 0 at end 2, at the first step, and what each step adds to them.
struct TSteps {
    bool xmajor;
    // The major axis' length from end 1 to end 2.
    double dm;
    int first, last;
    std::int64_t minor, mstep;
    double z, dzdm, k, kstep;
};

// The steps of the line from (vx1, vy1, z1) to (vx2, vy2, z2); false for a line with none.
inline bool PlanSteps(double vx1, double vy1, double z1, double vx2, double vy2, double z2, TSteps& s) {
    const double dx = vx2 - vx1, dy = vy2 - vy1;
    s.xmajor = std::fabs(dx) >= std::fabs(dy);
    const double m1 = s.xmajor ? vx1 : vy1, m2 = s.xmajor ? vx2 : vy2;
    const double n1 = s.xmajor ? vy1 : vx1, n2 = s.xmajor ? vy2 : vx2;
    s.dm = m2 - m1;
    if (std::fabs(s.dm) < 1e-12) return false;
    const double slope = (n2 - n1) / s.dm;
    s.dzdm = (z2 - z1) / s.dm;
    const double lo = std::min(m1, m2), hi = std::max(m1, m2);
    s.first = FloorIntFast(lo) + 1;
    s.last = FloorIntFast(hi);
    if (s.last < s.first) return false;
    s.minor = LlrintFast((n1 + (s.first - m1) * slope) * 65536.0) + 0x8FFF;
    s.mstep = LlrintFast(slope * 65536.0);
    s.z = z1 + (s.first - m1) * s.dzdm;
    s.k = 1 - (s.first - m1) / s.dm;
    s.kstep = -1 / s.dm;
    return true;
}

// Calls pix(x, y, z, frac, k) for the steps of a line, frac the lower 16 bits of the minor
// counter. A pix that returns a bool stops the steps by returning true; Step returns whether one
// did.
template <class Pix>
bool Step(double vx1, double vy1, double z1, double vx2, double vy2, double z2, Pix&& pix) {
    TSteps s;
    if (!PlanSteps(vx1, vy1, z1, vx2, vy2, z2, s)) return false;
    std::int64_t minor = s.minor;
    double z = s.z, k = s.k;
    for (int m = s.first; m <= s.last; ++m) {
        const int n = static_cast<int>(minor >> 16);
        const unsigned frac = static_cast<unsigned>(minor & 0xFFFF);
        const int x = s.xmajor ? m : n, y = s.xmajor ? n : m;
        if constexpr (std::is_same_v<std::invoke_result_t<Pix&, int, int, double, unsigned, double>, bool>) {
            if (pix(x, y, z, frac, k)) return true;
        } else {
            pix(x, y, z, frac, k);
        }
        minor += s.mstep;
        z += s.dzdm;
        k += s.kstep;
    }
    return false;
}

inline bool Inside(const TDrawState& ds, int x, int y) { return x >= ds.Picture->Scenebegx && x <= ds.Picture->Scenelastx && y >= ds.Scenebegy && y <= ds.Scenelasty; }

inline bool DepthPass(const TDrawState& ds, int x, int y, double z) {
    if (!ds.zBuffering) return true;
    float& d = ds.Picture->Depth[y][x];
    if (!(z < d)) return false;
    d = static_cast<float>(z);
    return true;
}

inline bool ShortXMajor(double vx1, double vy1, double vx2, double vy2) {
    const double dx = vx2 - vx1, dy = vy2 - vy1;
    return std::fabs(dx) >= std::fabs(dy) && std::fabs(dx) <= 1;
}

} // namespace lines3dimpl

void PutCountedLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col) {
    using namespace lines3dimpl;
    PutCountedPoint(ds, vx1, vy1, z1, col, 0);
    PutCountedPoint(ds, vx2, vy2, z2, col, 0);
    if (ShortXMajor(vx1, vy1, vx2, vy2)) return;
    Step(vx1, vy1, z1, vx2, vy2, z2, [&ds, col](int x, int y, double z, unsigned, double) {
        if (!Inside(ds, x, y) || !DepthPass(ds, x, y, z)) return;
        ds.Picture->Rows[y][x] = col;
    });
}

void PutSoftedLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col1,
                   IntColor col2) {
    using namespace lines3dimpl;
    PutCountedPoint(ds, vx1, vy1, z1, col1, 0);
    PutCountedPoint(ds, vx2, vy2, z2, col2, 0);
    if (ShortXMajor(vx1, vy1, vx2, vy2)) return;
    Step(vx1, vy1, z1, vx2, vy2, z2, [&ds, col1, col2](int x, int y, double z, unsigned, double k) {
        if (!Inside(ds, x, y) || !DepthPass(ds, x, y, z)) return;
        ds.Picture->Rows[y][x] = MixIntColors(col1, col2, std::clamp(k, 0.0, 1.0));
    });
}

namespace lines3dimpl {

struct AnyLineSetup {
    IntColor col1, col2, shcol1, shcol2;
    bool shramp, edgeup;
    TVect s1, s2;
};

// The pixel loop of AnyLine with its per-line choices fixed at compile time;
// the same steps and arithmetic as Step with the per-pixel work inlined.
template <bool XMajor, bool ZBuf, bool Shad, bool Ramp, bool OnEdge>
void AnyLineRun(const TDrawState& ds, int first, int last, std::int64_t minor, std::int64_t mstep, double z, double dzdm,
                double k, double kstep, const AnyLineSetup& a) {
    const int bx = ds.Picture->Scenebegx, lx = ds.Picture->Scenelastx, by = ds.Scenebegy, ly = ds.Scenelasty;
    IntColor* const* rows = ds.Picture->Rows.data();
    float* const* depth = ds.Picture->Depth.data();
    const std::int16_t* shadmap = ds.Picture->Shadows.empty() ? nullptr : ds.Picture->Shadows.data();
    const IntColor col1 = a.col1, col2 = a.col2, shcol1 = a.shcol1, shcol2 = a.shcol2;
    const bool shramp = a.shramp;
    const bool shadowtest = Shad && shadmap != nullptr && (Ramp || col1 != shcol1 || shramp);
    // Shadow-map position at k: end 2 plus k times the difference of the ends.
    const double s2x = a.s2.x, s2y = a.s2.y, s2z = a.s2.z;
    const double dsx = a.s1.x - a.s2.x, dsy = a.s1.y - a.s2.y, dsz = a.s1.z - a.s2.z;
    for (int m = first; m <= last; ++m, minor += mstep, z += dzdm, k += kstep) {
        // Rows only grow along a steep line: past the last row nothing more is drawn.
        if constexpr (!XMajor)
            if (m > ly) break;
        const int n = static_cast<int>(minor >> 16);
        const int x = XMajor ? m : n, y = XMajor ? n : m;
        if (x < bx || x > lx || y < by || y > ly) continue;
        if constexpr (ZBuf) {
            float& d = depth[y][x];
            if (!(z < d)) continue;
            d = static_cast<float>(z);
        }
        const double kk = std::clamp(k, 0.0, 1.0);
        IntColor c = Ramp ? MixIntColors(col1, col2, kk) : col1;
        if constexpr (Shad) {
            if (shadowtest && (c != shcol1 || shramp)) {
                const double sx = s2x + dsx * kk, sy = s2y + dsy * kk, sz = s2z + dsz * kk;
                if (ShadowCellNearer(shadmap, sx, sy, sz))
                    c = shramp ? MixIntColors(shcol1, shcol2, kk) : shcol1;
            }
        }
        IntColor& px = rows[y][x];
        if constexpr (OnEdge) {
            const unsigned frac = static_cast<unsigned>(minor & 0xFFFF);
            const double w = a.edgeup ? frac / 65536.0 : (65535 - frac) / 65536.0;
            c = MixIntColors(c, px, w);
        }
        px = c;
    }
}

template <bool XMajor, bool ZBuf, bool Shad>
void AnyLineRunBy(const TDrawState& ds, bool ramp, bool onedge, int first, int last, std::int64_t minor, std::int64_t mstep,
                  double z, double dzdm, double k, double kstep, const AnyLineSetup& a) {
    if (ramp) {
        if (onedge) AnyLineRun<XMajor, ZBuf, Shad, true, true>(ds, first, last, minor, mstep, z, dzdm, k, kstep, a);
        else AnyLineRun<XMajor, ZBuf, Shad, true, false>(ds, first, last, minor, mstep, z, dzdm, k, kstep, a);
    } else {
        if (onedge) AnyLineRun<XMajor, ZBuf, Shad, false, true>(ds, first, last, minor, mstep, z, dzdm, k, kstep, a);
        else AnyLineRun<XMajor, ZBuf, Shad, false, false>(ds, first, last, minor, mstep, z, dzdm, k, kstep, a);
    }
}

} // namespace lines3dimpl

namespace lines3dimpl {

// The shadow-map position of the scene point drawn at (vx, vy) with depth z.
inline TVect ShadowPosAt(const TPicture& pic, double vx, double vy, double z) {
    return ShadPos(pic, (vx - pic.xsred) * z / pic.kamzx, (vy - pic.ysred) * z / pic.kamzy, z);
}

// shadends(s1, s2) gives the shadow-map positions of the ends; it is asked only for a line
// with pixels that tests them.
template <class ShadEnds>
void AnyLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col1,
             IntColor col2, IntColor shcol1, IntColor shcol2, bool onedge, bool edgeinleft, bool endpixels, ShadEnds&& shadends) {
    if (!onedge && endpixels) {
        PutCountedPoint(ds, vx1, vy1, z1, col1, shcol1);
        PutCountedPoint(ds, vx2, vy2, z2, col2, shcol2);
    }
    if (ShortXMajor(vx1, vy1, vx2, vy2)) return;
    TSteps st;
    if (!PlanSteps(vx1, vy1, z1, vx2, vy2, z2, st)) return;
    const bool xmajor = st.xmajor;
    AnyLineSetup a{col1, col2, shcol1, shcol2, shcol1 != shcol2, false, {}, {}};
    a.edgeup = (xmajor ? st.dm > 0 : st.dm <= 0) ? edgeinleft : !edgeinleft;
    const bool ramp = col1 != col2;
    const bool shadows = ds.ShadowBuffering;
    // Pixels between interpolate the shadow-map positions of the ends.
    if (shadows && !ds.Picture->Shadows.empty() && (ramp || col1 != shcol1 || a.shramp)) shadends(a.s1, a.s2);
    const int first = st.first, last = st.last;
    const std::int64_t minor = st.minor, mstep = st.mstep;
    const double z = st.z, dzdm = st.dzdm, k = st.k, kstep = st.kstep;
    const int sel = (xmajor ? 4 : 0) | (ds.zBuffering ? 2 : 0) | (shadows ? 1 : 0);
    switch (sel) {
    case 0: AnyLineRunBy<false, false, false>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    case 1: AnyLineRunBy<false, false, true>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    case 2: AnyLineRunBy<false, true, false>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    case 3: AnyLineRunBy<false, true, true>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    case 4: AnyLineRunBy<true, false, false>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    case 5: AnyLineRunBy<true, false, true>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    case 6: AnyLineRunBy<true, true, false>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    default: AnyLineRunBy<true, true, true>(ds, ramp, onedge, first, last, minor, mstep, z, dzdm, k, kstep, a); break;
    }
}

} // namespace lines3dimpl

void PutAnyCountedLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col1,
                       IntColor col2, IntColor shcol1, IntColor shcol2, bool, bool onedge, bool edgeinleft) {
    using namespace lines3dimpl;
    const TPicture& pic = *ds.Picture;
    lines3dimpl::AnyLine(ds, vx1, vy1, z1, vx2, vy2, z2, col1, col2, shcol1, shcol2, onedge, edgeinleft, true, [&](TVect& s1, TVect& s2) {
        s1 = ShadowPosAt(pic, vx1, vy1, z1);
        s2 = ShadowPosAt(pic, vx2, vy2, z2);
    });
}

bool CutLineToScene(const TDrawState& ds, double& x1, double& y1, double& z1, double& x2, double& y2, double& z2, double& kcut1,
                    double& kcut2) {
    // The window, not a band of it: where a line starts decides its pixels.
    const double bx = ds.Picture->Scenebegx + 0.1, lx = ds.Picture->Scenelastx - 0.1, by = ds.WindowBegy() + 0.1, ly = ds.WindowLasty() - 0.1;
    if (std::max(x1, x2) < bx || std::min(x1, x2) > lx || std::max(y1, y2) < by || std::min(y1, y2) > ly) return false;
    if (std::min(x1, x2) > bx && std::max(x1, x2) < lx && std::min(y1, y2) > by && std::max(y1, y2) < ly) {
        kcut1 = 0;
        kcut2 = 1;
        return true;
    }
    double enter = 0, exit = 1;
    auto axis = [&](double p1, double p2, double lo, double hi) {
        const double d = p2 - p1;
        if (std::fabs(d) <= 1e-10) return;
        double ta = (lo - p1) / d, tb = (hi - p1) / d;
        if (ta > tb) std::swap(ta, tb);
        enter = std::max(enter, ta);
        exit = std::min(exit, tb);
    };
    axis(x1, x2, bx, lx);
    axis(y1, y2, by, ly);
    if (exit <= enter) return false;
    kcut1 = enter;
    kcut2 = exit;
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    const double ox = x1, oy = y1, oz = z1;
    if (std::fabs(dx) > 1e-10) {
        x1 = ox + kcut1 * dx;
        x2 = ox + kcut2 * dx;
    }
    if (std::fabs(dy) > 1e-10) {
        y1 = oy + kcut1 * dy;
        y2 = oy + kcut2 * dy;
    }
    if ((ds.zBuffering || ds.ShadowBuffering) && std::fabs(dz) > 1e-10) {
        z1 = oz + kcut1 * dz;
        z2 = oz + kcut2 * dz;
    }
    return true;
}

namespace lines3dimpl {

// Whether some step pixel lies in the window and passes the depth test.
template <bool XMajor>
bool AnyStepShows(const TDrawState& ds, const TSteps& s) {
    const TPicture& pic = *ds.Picture;
    const int bx = pic.Scenebegx, lx = pic.Scenelastx, by = ds.Scenebegy, ly = ds.Scenelasty;
    float* const* const depth = pic.Depth.data();
    const bool zbuffering = ds.zBuffering;
    std::int64_t minor = s.minor;
    double z = s.z;
    for (int m = s.first; m <= s.last; ++m, minor += s.mstep, z += s.dzdm) {
        // Rows only grow along a steep line: past the last row none is in the window.
        if constexpr (!XMajor)
            if (m > ly) break;
        const int n = static_cast<int>(minor >> 16);
        const int x = XMajor ? m : n, y = XMajor ? n : m;
        if (x < bx || x > lx || y < by || y > ly) continue;
        if (!zbuffering || z < depth[y][x]) return true;
    }
    return false;
}

// Whether some pixel of a segment would be drawn: its end pixels when it has them, then its steps.
bool SegmentShows(const TDrawState& ds, double xa, double ya, double za, double xb, double yb, double zb, bool endpixels) {
    if (endpixels && (CountedPointShows(ds, xa, ya, za) || CountedPointShows(ds, xb, yb, zb))) return true;
    if (ShortXMajor(xa, ya, xb, yb)) return false;
    TSteps s;
    if (!PlanSteps(xa, ya, za, xb, yb, zb, s)) return false;
    return s.xmajor ? AnyStepShows<true>(ds, s) : AnyStepShows<false>(ds, s);
}

// The colours of a segment of a two-coloured line.
enum class TSegmentColours { First, Blend, Second };

// A segment of a cut line, from point ia (at t[ia]) to point ib, with its ends; outer when it
// reaches an end of the line (inner junctions have no end pixels of their own).
struct TSegment {
    int ia, ib;
    TSegmentColours colours;
    double xa, ya, za, xb, yb, zb;
    bool outer;
};

// The point at t of a cut line.
inline void PointAt(const TLinePlan& line, double t, double& x, double& y, double& z) {
    x = line.x1 + (line.x2 - line.x1) * t;
    y = line.y1 + (line.y2 - line.y1) * t;
    z = line.z1 + (line.z2 - line.z1) * t;
}

// Calls seg(segment) for the segments of a cut line, leaving out those of no length; a seg that
// returns true stops the calls.
template <class Seg>
void ForEachSegment(const TLinePlan& line, Seg&& seg) {
    auto one = [&line, &seg](int ia, int ib, TSegmentColours colours) {
        const double ta = line.t[ia], tb = line.t[ib];
        if (tb - ta < 1e-9) return false;
        TSegment g{ia, ib, colours, 0, 0, 0, 0, 0, 0, ta == 0 || tb == 1};
        PointAt(line, ta, g.xa, g.ya, g.za);
        PointAt(line, tb, g.xb, g.yb, g.zb);
        return seg(g);
    };
    using enum TSegmentColours;
    switch (line.blend) {
    case TLinePlan::TBlend::First: one(0, 3, First); break;
    case TLinePlan::TBlend::Second: one(0, 3, Second); break;
    case TLinePlan::TBlend::Between: one(0, 1, First) || one(1, 2, Blend) || one(2, 3, Second); break;
    }
}

} // namespace lines3dimpl

TLinePlan PlanComplexLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, double kcol1,
                          double kmidcol, bool transp, bool onedge, bool alwaysinscene) {
    TLinePlan line;
    line.whole = kcol1 >= 1;
    line.general = ds.ShadowBuffering || transp || onedge;
    line.endpixels = !line.general || !onedge;
    double k1 = 0, k2 = 1;
    if (!alwaysinscene && !CutLineToScene(ds, vx1, vy1, z1, vx2, vy2, z2, k1, k2)) return line;
    if (!std::isfinite(vx1 + vy1 + vx2 + vy2 + z1 + z2)) return line;
    // Drawing one band, a line whose pixels all fall outside it is left out.
    if (ds.InBand && (std::max(vy1, vy2) < ds.Scenebegy - 2 || std::min(vy1, vy2) > ds.Scenelasty + 2)) return line;
    line.drawn = true;
    line.x1 = vx1;
    line.y1 = vy1;
    line.z1 = z1;
    line.x2 = vx2;
    line.y2 = vy2;
    line.z2 = z2;
    if (line.whole) return line;
    const double kc = (kcol1 - k1) / Safe(k2 - k1), km = kmidcol / Safe(k2 - k1);
    if (kc - km / 2 > 1) {
        // The blend lies beyond the visible part: all of it takes the first colour.
        line.blend = TLinePlan::TBlend::First;
        return line;
    }
    double secondk = kc + km / 2;
    if (secondk < 0) {
        line.blend = TLinePlan::TBlend::Second;
        return line;
    }
    line.blend = TLinePlan::TBlend::Between;
    double firstk = kc - km / 2;
    const double kmg = Safe(km);
    if (firstk < 0) {
        line.mixfirst = -firstk / kmg;
        firstk = 0;
    }
    if (secondk > 1) {
        line.mixsecond = (secondk - 1) / kmg;
        secondk = 1;
    }
    line.t[1] = firstk;
    line.t[2] = secondk;
    return line;
}

bool ComplexLineShows(const TDrawState& ds, const TLinePlan& line) {
    using namespace lines3dimpl;
    if (!line.drawn) return false;
    if (line.whole) return SegmentShows(ds, line.x1, line.y1, line.z1, line.x2, line.y2, line.z2, line.endpixels);
    bool shows = false;
    ForEachSegment(line, [&](const TSegment& g) {
        shows = SegmentShows(ds, g.xa, g.ya, g.za, g.xb, g.yb, g.zb, line.endpixels && (!line.general || g.outer));
        return shows;
    });
    return shows;
}

void PutLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col,
             IntColor shcol, bool transp, bool onedge, bool edgeinleft, bool alwaysinscene) {
    PutComplexLine(ds, PlanComplexLine(ds, vx1, vy1, z1, vx2, vy2, z2, 1, 0, transp, onedge, alwaysinscene), TLineColours{col, col, shcol, shcol},
                   transp, onedge, edgeinleft);
}

void PutComplexLine(const TDrawState& ds, const TLinePlan& line, TLineColours colours, bool transp, bool onedge, bool edgeinleft) {
    using namespace lines3dimpl;
    if (!line.drawn) return;
    if (line.whole) {
        if (line.general)
            PutAnyCountedLine(ds, line.x1, line.y1, line.z1, line.x2, line.y2, line.z2, colours.col1, colours.col1, colours.shcol1,
                              colours.shcol1, transp, onedge, edgeinleft);
        else
            PutCountedLine(ds, line.x1, line.y1, line.z1, line.x2, line.y2, line.z2, colours.col1);
        return;
    }
    // The colours where the window cut the blend.
    if (line.mixfirst >= 0) {
        colours.col1 = MixIntColors(colours.col2, colours.col1, line.mixfirst);
        if (ds.ShadowBuffering) colours.shcol1 = MixIntColors(colours.shcol2, colours.shcol1, line.mixfirst);
    }
    if (line.mixsecond >= 0) {
        colours.col2 = MixIntColors(colours.col1, colours.col2, line.mixsecond);
        if (ds.ShadowBuffering) colours.shcol2 = MixIntColors(colours.shcol1, colours.shcol2, line.mixsecond);
    }
    // A point shared by two segments has its shadow-map position found once.
    TVect spos[4];
    bool sknown[4] = {false, false, false, false};
    const TPicture& pic = *ds.Picture;
    ForEachSegment(line, [&](const TSegment& g) {
        const IntColor ca = g.colours == TSegmentColours::Second ? colours.col2 : colours.col1;
        const IntColor cb = g.colours == TSegmentColours::First ? colours.col1 : colours.col2;
        const IntColor sa = g.colours == TSegmentColours::Second ? colours.shcol2 : colours.shcol1;
        const IntColor sb = g.colours == TSegmentColours::First ? colours.shcol1 : colours.shcol2;
        auto shadends = [&](TVect& s1, TVect& s2) {
            if (!sknown[g.ia]) spos[g.ia] = ShadowPosAt(pic, g.xa, g.ya, g.za);
            if (!sknown[g.ib]) spos[g.ib] = ShadowPosAt(pic, g.xb, g.yb, g.zb);
            sknown[g.ia] = sknown[g.ib] = true;
            s1 = spos[g.ia];
            s2 = spos[g.ib];
        };
        if (line.general) AnyLine(ds, g.xa, g.ya, g.za, g.xb, g.yb, g.zb, ca, cb, sa, sb, onedge, edgeinleft, g.outer, shadends);
        else if (ca == cb) PutCountedLine(ds, g.xa, g.ya, g.za, g.xb, g.yb, g.zb, ca);
        else PutSoftedLine(ds, g.xa, g.ya, g.za, g.xb, g.yb, g.zb, ca, cb);
        return false;
    });
}

void PutComplexLine(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, IntColor col1,
                    IntColor col2, IntColor shcol1, IntColor shcol2, double kcol1, double kmidcol, bool transp, bool onedge,
                    bool edgeinleft, bool alwaysinscene) {
    PutComplexLine(ds, PlanComplexLine(ds, vx1, vy1, z1, vx2, vy2, z2, kcol1, kmidcol, transp, onedge, alwaysinscene),
                   TLineColours{col1, col2, shcol1, shcol2}, transp, onedge, edgeinleft);
}
