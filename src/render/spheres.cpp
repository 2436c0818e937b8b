#include "render/spheres.h"

#include "render/scene_bitmap.h"
#include "render/sphere_sqrt_table.h"
#include "render/camera_lighting.h"
#include "render/ring_bands.h"
#include "render/captions.h"
#include "render/raster_math.h"
#include "render/id_buffer.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace spheresimpl {

inline int FloorI(double x) { return FloorIntFast(x); }
inline int RoundI(double x) { return RoundEvenInt(x); }
inline int Cell(int v) { return v < 0 ? 0 : (v > SphereMapSize - 1 ? SphereMapSize - 1 : v); }
inline double Sq(double x) { return x * x; }

// Mixing towards the background with a weight fixed for the whole sphere.
struct FogMixer {
    bool on = false;
    TIntColorMixer mix;
    FogMixer(const TPicture& pic, double f) : on(pic.Fogging && f < 1), mix(pic.SceneBackCol, on ? f : 1) {}
    [[gnu::always_inline]] IntColor operator()(IntColor c) const { return on ? mix(c) : c; }
};

// Colour bits of a mix of the sphere colour and the pixel underneath, weight
// k for the sphere (limited to 0..1).
inline IntColor MixUnder(IntColor c, IntColor under, double k) {
    if (k >= 1) return c;
    if (k <= 0) return under;
    return MixIntColors(c, under, k);
}

inline TVect AddV(const TVect& a, const TVect& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// What the rim pixels of one sphere share: the picture and the sphere's projection into the
// shadow map.
struct RimSphere {
    const TPicture& pic;
    double xsred, ysred, kamzx, kamzy;
};

// The drawn runs of one sphere row, passed on as one span where rim and filled pixels meet.
class RowRuns {
public:
    RowRuns(const TDrawState& ds, int y, std::uint16_t id) : ds_(ds), y_(y), id_(id) {}
    ~RowRuns() { Flush(); }
    RowRuns(const RowRuns&) = delete;
    RowRuns& operator=(const RowRuns&) = delete;
    void Add(int begx, int lastx) {
        if (begx == last_ + 1) {
            last_ = lastx;
            return;
        }
        Flush();
        beg_ = begx;
        last_ = lastx;
    }

private:
    void Flush() {
        if (last_ >= beg_) HorLineDrawn(ds_, y_, beg_, last_, id_);
    }
    const TDrawState& ds_;
    int y_;
    std::uint16_t id_;
    int beg_ = 0, last_ = -2;
};

struct RimRow {
    int y;
    double dy2;
    const IntColor* inner;
    const IntColor* outer;
    std::ptrdiff_t shoff;
    IntColor* row;
    const float* drow;
};

inline RimRow PrepareRimRow(const TPicture& pic, int y, double vy, double vr, const TSphereMap& map, const TSphereMap& shmap, bool zbuf) {
    const double r2 = vr + 0.5;
    return {y,
            Sq(y - vy),
            map.data() + Cell(RoundI((y - vy) / vr * 49.5 + 49.5)) * SphereMapSize,
            map.data() + Cell(RoundI((y - vy) / r2 * 49.5 + 49.5)) * SphereMapSize,
            shmap.data() - map.data(),
            pic.Rows[y],
            zbuf ? pic.Depth[y] : nullptr};
}

// One rim pixel of a stamped sphere, inside the scene; false when it was left alone.
[[gnu::always_inline]] inline bool PutEdgePoint(const TDrawState& ds, const RimSphere& rs, int x, const RimRow& rr, double vx, double z,
                                                double vr, bool transp, const FogMixer& fog) {
    const int y = rr.y;
    if (ds.zBuffering && z > rr.drow[x]) return false;
    const double d = std::sqrt(Sq(x - vx) + rr.dy2);
    const double drange = d - vr;
    if (drange > 1) return false;
    const double r = drange < 0 ? vr : vr + 0.5;
    const IntColor* maprow = drange < 0 ? rr.inner : rr.outer;
    const IntColor* cellp = maprow + Cell(RoundI((x - vx) / r * 49.5 + 49.5));
    IntColor c = *cellp;
    if (ds.ShadowBuffering) {
        const IntColor sh = cellp[rr.shoff];
        if (sh != c && PointInShadow(rs.pic, ShadPos(rs.pic, (x - rs.xsred) * z / rs.kamzx, (y - rs.ysred) * z / rs.kamzy, z))) c = sh;
    }
    c = fog(c);
    IntColor& px = rr.row[x];
    if (transp) c = MixIntColors05(c, px);
    px = MixUnder(c, px, 0.5 - drange);
    return true;
}

// Rim pixels begx..lastx of one row; with keepruns, the drawn ones go to the row's runs.
[[gnu::always_inline]] inline void PutEdgeRun(const TDrawState& ds, const RimSphere& rs, int begx, int lastx, const RimRow& rr, double vx, double z,
                       double vr, RowRuns& runs, bool keepruns, bool transp, const FogMixer& fog) {
    if (!keepruns) {
        for (int x = begx; x <= lastx; ++x) PutEdgePoint(ds, rs, x, rr, vx, z, vr, transp, fog);
        return;
    }
    int runbeg = -1;
    for (int x = begx; x <= lastx; ++x) {
        if (PutEdgePoint(ds, rs, x, rr, vx, z, vr, transp, fog)) {
            if (runbeg < 0) runbeg = x;
        } else if (runbeg >= 0) {
            runs.Add(runbeg, x - 1);
            runbeg = -1;
        }
    }
    if (runbeg >= 0) runs.Add(runbeg, lastx);
}

// The nearest depth of a sphere row at depth z whose filled pixels come nearer by up to curzr
// (not a number when curzr is not).
inline double RowNearest(double z, double curzr) { return curzr > 0 ? z - curzr : (curzr <= 0 ? z : curzr); }

// The filled run of one sphere row where each pixel needs a depth, a shadow
// lookup or a mix with what lies under it.
struct SphereRun {
    IntColor* row;
    const IntColor* maprow;
    const IntColor* shmaprow;
    float* drow;
    const float* radbuffer;
    double curzr, z;
    std::int32_t radc, radstep, mapx, mapstep;
    TVect shadrow{}, shadstep{}, zdir{};
};

template <bool ZBuf, bool Shad, bool MixUnder, bool Runs>
void SphereRunPixels(const TDrawState& ds, SphereRun r, int fbeg, int flast, RowRuns& runs, const FogMixer& fog) {
    const TPicture& pic = *ds.Picture;
    const std::int16_t* shadmap = pic.Shadows.empty() ? nullptr : pic.Shadows.data();
    const float* const radbuffer = r.radbuffer;
    IntColor* const row = r.row;
    int runbeg = -1;
    for (int x = fbeg; x <= flast; ++x, r.mapx += r.mapstep, r.radc += r.radstep) {
        const int ri = std::clamp(r.radc >> 16, 0, RadBufferSize - 1);
        const double off = -radbuffer[ri] * r.curzr;
        bool draw = true;
        if constexpr (ZBuf) {
            const double depth = r.z + off;
            // Compared as stored: a sphere drawn again over itself wins every pixel, not a
            // speckle of them.
            if (static_cast<float>(depth) > r.drow[x]) draw = false;
            else r.drow[x] = static_cast<float>(depth);
        }
        if (draw) {
            const int mc = Cell(r.mapx >> 16);
            IntColor c = r.maprow[mc];
            if constexpr (Shad) {
                // Where the surface faces away from the light both maps agree.
                if (shadmap && r.shmaprow[mc] != c) {
                    const double sx = r.shadrow.x + r.zdir.x * off, sy = r.shadrow.y + r.zdir.y * off, sz = r.shadrow.z + r.zdir.z * off;
                    if (ShadowCellNearer(shadmap, sx, sy, sz))
                        c = r.shmaprow[mc];
                }
            }
            c = fog(c);
            if constexpr (MixUnder) c = MixIntColors05(c, row[x]);
            row[x] = c;
            if constexpr (Runs)
                if (runbeg < 0) runbeg = x;
        } else if constexpr (Runs) {
            if (runbeg >= 0) {
                runs.Add(runbeg, x - 1);
                runbeg = -1;
            }
        }
        if constexpr (Shad) r.shadrow = AddV(r.shadrow, r.shadstep);
    }
    if constexpr (Runs)
        if (runbeg >= 0) runs.Add(runbeg, flast);
}

} // namespace spheresimpl

namespace spheresimpl {
// The pixel of a counted point, false when it lies outside the window.
inline bool CountedPointPixel(const TDrawState& ds, double vx, double vy, int& x, int& y) {
    const TPicture& pic = *ds.Picture;
    x = RoundI(vx);
    y = RoundI(vy);
    return x >= pic.Scenebegx && x <= pic.Scenelastx && y >= ds.Scenebegy && y <= ds.Scenelasty;
}
} // namespace spheresimpl

bool CountedPointShows(const TDrawState& ds, double vx, double vy, double z) {
    int x, y;
    if (!spheresimpl::CountedPointPixel(ds, vx, vy, x, y)) return false;
    return !ds.zBuffering || !(z > ds.Picture->Depth[y][x]);
}

void PutCountedPoint(const TDrawState& ds, double vx, double vy, double z, IntColor col, IntColor shcol) {
    TPicture& pic = *ds.Picture;
    int x, y;
    if (!spheresimpl::CountedPointPixel(ds, vx, vy, x, y)) return;
    if (ds.zBuffering) {
        if (z > pic.Depth[y][x]) return;
        pic.Depth[y][x] = static_cast<float>(z);
    }
    IntColor c = col;
    if (ds.ShadowBuffering && PointInShadow(pic, ShadPos(pic, (x - pic.xsred) * z / pic.kamzx, (y - pic.ysred) * z / pic.kamzy, z))) c = shcol;
    pic.Rows[y][x] = c;
}

void PutCountedPointS(const TDrawState& ds, double vx, double vy, double z, IntColor col, IntColor) {
    TPicture& pic = *ds.Picture;
    int x, y;
    if (!spheresimpl::CountedPointPixel(ds, vx, vy, x, y)) return;
    if (ds.zBuffering) {
        if (z > pic.Depth[y][x]) return;
        pic.Depth[y][x] = static_cast<float>(z);
    }
    pic.Rows[y][x] = col;
    HorLineDrawn(ds, y, x, x, 65535);
}

namespace spheresimpl {
// What the filled runs of one stamped sphere share.
struct FilledSphere {
    const TSphereMap& map;
    const TSphereMap& shmap;
    const float* radbuffer;
    double vx, vr, zr, z;
    std::int32_t mapstep;
    bool perpixel, mixunder;
    // The drawn runs of each row are kept (for the id buffer); else each row's span is marked.
    bool runs;
    TVect shadstep, zdir;
};

// The filled pixels fbeg..flast of row q, whose half width is w and map row maprow; with the
// depth test on, a pixel whose depth lies below hiddenlimit is behind what is drawn.
void PutFilledRun(const TDrawState& ds, const FilledSphere& fs, int q, double w, float hiddenlimit, int fbeg, int flast, const IntColor* maprow,
                  RowRuns& runs, const FogMixer& fog) {
    const TPicture& pic = *ds.Picture;
    const double vx = fs.vx, vr = fs.vr;
    std::int32_t mapx = static_cast<std::int32_t>(NearbyIntFast(((fbeg - vx) * 49.5 / vr + 49.5) * 65536)) + 0x8FFF;
    IntColor* row = pic.Rows[q];
    if (!fs.perpixel) {
        for (int x = fbeg; x <= flast; ++x, mapx += fs.mapstep) row[x] = fog(maprow[Cell(mapx >> 16)]);
        return;
    }
    if (w < 0.001) return;
    SphereRun r;
    r.row = row;
    r.maprow = maprow;
    r.shmaprow = fs.shmap.data() + (maprow - fs.map.data());
    r.drow = ds.zBuffering ? pic.Depth[q] : nullptr;
    r.radbuffer = fs.radbuffer;
    r.curzr = w * fs.zr / vr;
    r.radc = static_cast<std::int32_t>(NearbyIntFast(((fbeg - vx) * 4999.5 / w + 4999.5) * 65536)) + 0x8FFF;
    r.radstep = static_cast<std::int32_t>(NearbyIntFast(4999.5 / w * 65536));
    r.mapx = mapx;
    r.mapstep = fs.mapstep;
    r.z = fs.z;
    if (ds.ShadowBuffering) {
        r.shadrow = ShadPos(pic, (fbeg - pic.xsred) * fs.z / pic.kamzx, (q - pic.ysred) * fs.z / pic.kamzy, fs.z);
        r.shadstep = fs.shadstep;
        r.zdir = fs.zdir;
    }
    if (ds.zBuffering) {
        // Pixels at either end behind what is drawn are left out, the steps going on as if the
        // first ones had been walked.
        int skip = 0;
        while (fbeg + skip <= flast && r.drow[fbeg + skip] < hiddenlimit) ++skip;
        while (flast >= fbeg + skip && r.drow[flast] < hiddenlimit) --flast;
        if (flast < fbeg + skip) return;
        fbeg += skip;
        r.mapx += skip * r.mapstep;
        r.radc += skip * r.radstep;
        if (ds.ShadowBuffering)
            for (int i = 0; i < skip; ++i) r.shadrow = AddV(r.shadrow, r.shadstep);
    }
    switch ((ds.zBuffering ? (fs.runs ? 12 : 4) : 0) | (ds.ShadowBuffering ? 2 : 0) | (fs.mixunder ? 1 : 0)) {
    case 0: SphereRunPixels<false, false, false, false>(ds, r, fbeg, flast, runs, fog); break;
    case 1: SphereRunPixels<false, false, true, false>(ds, r, fbeg, flast, runs, fog); break;
    case 2: SphereRunPixels<false, true, false, false>(ds, r, fbeg, flast, runs, fog); break;
    case 3: SphereRunPixels<false, true, true, false>(ds, r, fbeg, flast, runs, fog); break;
    case 4: SphereRunPixels<true, false, false, false>(ds, r, fbeg, flast, runs, fog); break;
    case 5: SphereRunPixels<true, false, true, false>(ds, r, fbeg, flast, runs, fog); break;
    case 6: SphereRunPixels<true, true, false, false>(ds, r, fbeg, flast, runs, fog); break;
    case 7: SphereRunPixels<true, true, true, false>(ds, r, fbeg, flast, runs, fog); break;
    case 12: SphereRunPixels<true, false, false, true>(ds, r, fbeg, flast, runs, fog); break;
    case 13: SphereRunPixels<true, false, true, true>(ds, r, fbeg, flast, runs, fog); break;
    case 14: SphereRunPixels<true, true, false, true>(ds, r, fbeg, flast, runs, fog); break;
    default: SphereRunPixels<true, true, true, true>(ds, r, fbeg, flast, runs, fog); break;
    }
}
} // namespace spheresimpl

void PutSphereMap(const TDrawState& ds, double vx, double vy, double z, double vr, double zr, int id, const TSphereMap& map,
                  const TSphereMap& shmap, bool transp) {
    using namespace spheresimpl;
    if (vr < 1) {
        PutCountedPointS(ds, vx, vy, z, map[5050], shmap[5050]);
        return;
    }
    // Rows behind what is drawn: no pixel of theirs would pass the depth test (none lies nearer
    // than z - zr, the rim is tested at z). The box reaches half a pixel beyond the rim.
    TPicture& pic = *ds.Picture;
    int shownfrom = INT_MIN;
    if (ds.zBuffering && ds.SkipHidden && !transp && !pic.IDBuffering) {
        shownfrom = FirstRowNotNearer(ds, vx - vr - 1, vx + vr + 1, vy - vr - 1, vy + vr + 1, z - zr - 1e-7 * (std::fabs(z) + zr));
        if (shownfrom == INT_MAX) return;
        // The rows above are behind at their own nearest depths too.
        if (!(zr >= 0)) shownfrom = INT_MIN;
    }
    const std::uint16_t uid = static_cast<std::uint16_t>(id);
    const FogMixer fog(pic, pic.Fogging ? GetFogging(pic, z) : 1);
    const RimSphere rs{pic, pic.xsred, pic.ysred, pic.kamzx, pic.kamzy};
    const double vrfilled = vr - 0.5, vrall = vr + 0.5;
    const int firstrow = std::max({FloorI(vy - vrall) + 1, ds.Scenebegy, shownfrom}), lastrow = std::min(FloorI(vy + vrall), ds.Scenelasty);
    // Without ids a depth-tested row is marked drawn throughout: a pixel it leaves is behind one
    // drawn before, which marked it.
    const bool runs = ds.zBuffering && pic.IDBuffering && uid != 0;
    FilledSphere fs{map, shmap, RadBuffer().data(), vx, vr, zr, z, static_cast<std::int32_t>(NearbyIntFast(49.5 / vr * 65536)),
                    ds.zBuffering || transp || ds.ShadowBuffering, transp && (ds.zBuffering || !ds.ShadowBuffering), runs, {}, {}};
    if (ds.ShadowBuffering) {
        fs.shadstep = ShadAdd(pic, z / pic.kamzx, 0, 0);
        fs.zdir = ShadAddByZ(pic, 1);
    }
    TRowsDrawn marks(ds, uid);
    for (int q = firstrow; q <= lastrow; ++q) {
        const double dy = q - vy;
        const double wa2 = Sq(vrall) - dy * dy;
        const double wa = wa2 > 0 ? std::sqrt(wa2) : 0;
        const int abeg = std::max(FloorI(vx - wa) + 1, pic.Scenebegx), alast = std::min(FloorI(vx + wa), pic.Scenelastx);
        if (alast < abeg) continue;
        const double w2 = vr * vr - dy * dy;
        const double w = w2 > 0 ? std::sqrt(w2) : 0;
        // No pixel of the row lies nearer than z - curzr (the rim is tested at z): a row behind
        // what is drawn throughout draws nothing.
        const float hiddenlimit = ds.zBuffering ? FloatDepthBelow(RowNearest(z, w * zr / vr)) : 0;
        if (ds.zBuffering && DepthRowBelow(pic.Depth[q], abeg, alast, hiddenlimit)) continue;
        const IntColor* maprow = map.data() + Cell(RoundI(dy / vr * 49.5 + 49.5)) * SphereMapSize;
        const double wf2 = Sq(vrfilled) - dy * dy;
        const double wf = wf2 > 0 ? std::sqrt(wf2) : 0;
        int fbeg = std::max(FloorI(vx - wf) + 1, abeg), flast = std::min(FloorI(vx + wf), alast);
        if (wf2 <= 0) {
            fbeg = abeg;
            flast = abeg - 1;
        }
        if (!runs) marks.Add(q, abeg, alast);
        // The rim left of the filled run, the run, the rim right of it; their drawn runs go on
        // joined when the row is done.
        const RimRow rr = PrepareRimRow(pic, q, vy, vr, map, shmap, ds.zBuffering);
        RowRuns rowruns(ds, q, uid);
        if (flast < fbeg) {
            PutEdgeRun(ds, rs, abeg, alast, rr, vx, z, vr, rowruns, runs, transp, fog);
            continue;
        }
        PutEdgeRun(ds, rs, abeg, fbeg - 1, rr, vx, z, vr, rowruns, runs, transp, fog);
        PutFilledRun(ds, fs, q, w, hiddenlimit, fbeg, flast, maprow, rowruns, fog);
        PutEdgeRun(ds, rs, flast + 1, alast, rr, vx, z, vr, rowruns, runs, transp, fog);
    }
}

void PutCountedLabeled3dSphere(const TDrawState& ds, double vx, double vy, double z, double vr, double zr,
                               const TsurfMap* surfmap, int id, const tSurface& col, bool softedges) {
    using namespace spheresimpl;
    if (vr < 1) {
        const IntColor c = FColorToInt(FindColor(*ds.Picture, col, TVect{0, 0, -1}));
        PutCountedPointS(ds, vx, vy, z, c, c);
        return;
    }
    TPicture& pic = *ds.Picture;
    const std::uint16_t uid = static_cast<std::uint16_t>(id);
    const double vrall = vr + 0.5;
    const double zzfilledmin = zr * std::sqrt(std::max(0.0, vr * vr - Sq(vr - 0.5))) / vr;
    const int firstrow = std::max(FloorI(vy - vrall) + 1, ds.Scenebegy), lastrow = std::min(FloorI(vy + vrall), ds.Scenelasty);
    const bool bands = ds.drawellipses;
    tSurface black = BlackSurface();
    black.shininess = 0;
    for (int q = firstrow; q <= lastrow; ++q) {
        const double dy = q - vy;
        const double ky = dy / vr;
        if (bands) {
            pic.EllArr1.PrepareLine(ky);
            pic.EllArr2.PrepareLine(ky);
            pic.EllArr3.PrepareLine(ky);
        }
        const double wa2 = vrall * vrall - dy * dy;
        const double wa = wa2 > 0 ? std::sqrt(wa2) : 0;
        const int beg = std::max(FloorI(vx - wa) + 1, pic.Scenebegx), last = std::min(FloorI(vx + wa), pic.Scenelastx);
        if (last < beg) continue;
        // Depth-tested, the id goes only where the sphere is seen.
        TDrawnRunsRecorder runs(ds, q, uid);
        if (!ds.zBuffering) HorLineDrawn(ds, q, beg, last, uid);
        IntColor* row = pic.Rows[q];
        float* drow = ds.zBuffering ? pic.Depth[q] : nullptr;
        for (int w = beg; w <= last; ++w) {
            const double kx = (w - vx) / vr;
            const double r2 = (vr * vr - dy * dy - Sq(w - vx)) * zr * zr / (vr * vr);
            const double zz = r2 > 0 ? std::sqrt(r2) : 0;
            const double curz = z - zz;
            if (ds.zBuffering) {
                if (curz > drow[w]) continue;
                if (!col.transparent) drow[w] = static_cast<float>(curz);
            }
            tSurface mat = col;
            if (bands && (pic.EllArr1.WatchPoint(kx) || pic.EllArr2.WatchPoint(kx) || pic.EllArr3.WatchPoint(kx))) mat = black;
            if (surfmap) surfmap->surface(kx, ky, mat);
            const TVect n{kx, ky, zr > 0 ? -zz / zr : -1};
            fColor fc = ds.ShadowBuffering
                            ? FindColor(pic, mat, n, ShadPos(pic, (w - pic.xsred) * z / pic.kamzx, (q - pic.ysred) * z / pic.kamzy, curz))
                            : FindColor(pic, mat, n);
            IntColor c = FColorToInt(fc);
            if (col.transparent) c = MixIntColors05(c, row[w]);
            if (!softedges || zz >= zzfilledmin) {
                row[w] = c;
            } else {
                const double d = std::sqrt(Sq(w - vx) + dy * dy);
                row[w] = MixUnder(c, row[w], vr + 0.5 - d);
            }
            if (ds.zBuffering) runs.Drawn(w);
        }
        if (ds.zBuffering) runs.Finish(beg, last);
    }
}

void PutCountedCool3dSphere(const TDrawState& ds, double vx, double vy, double z, double vr, double zr, int id,
                            const tSurface& col, bool softedges) {
    PutCountedLabeled3dSphere(ds, vx, vy, z, vr, zr, nullptr, id, col, softedges);
}

namespace spheresimpl {
// What drawing into a sphere map changes of the picture, put back after.
struct SavedSceneState {
    int begx, lastx, begy, lasty;
    double kamzx;
    bool zb, idb, shb, rem, sect;
    IntColor back;
    std::vector<IntColor*> rows;
};

// Makes the map the scene's first rows, drawn without buffers; returns what it changed.
SavedSceneState SetMapToScene(TPicture& pic, TSphereMap& map) {
    TDrawState& ds = pic.DrawState;
    SavedSceneState s{pic.Scenebegx, pic.Scenelastx, ds.Scenebegy, ds.Scenelasty, pic.kamzx, ds.zBuffering, pic.IDBuffering, ds.ShadowBuffering,
                      pic.RememberDrawing, ds.usingsectors, pic.SceneBackCol, {}};
    const std::size_t n = std::min<std::size_t>(pic.Rows.size(), SphereMapSize);
    s.rows.assign(pic.Rows.begin(), pic.Rows.begin() + static_cast<std::ptrdiff_t>(n));
    pic.Scenebegx = ds.Scenebegy = 0;
    pic.Scenelastx = ds.Scenelasty = SphereMapSize - 1;
    pic.kamzx = 1;
    pic.kamzy = pic.optionsvycoef;
    ds.zBuffering = pic.IDBuffering = ds.ShadowBuffering = pic.RememberDrawing = ds.usingsectors = false;
    if (pic.Rows.size() < SphereMapSize) pic.Rows.resize(SphereMapSize, nullptr);
    for (int i = 0; i < SphereMapSize; ++i) pic.Rows[i] = map.data() + i * SphereMapSize;
    return s;
}

void RestoreSceneFromMap(TPicture& pic, const SavedSceneState& s) {
    TDrawState& ds = pic.DrawState;
    pic.Scenebegx = s.begx;
    pic.Scenelastx = s.lastx;
    ds.Scenebegy = s.begy;
    ds.Scenelasty = s.lasty;
    pic.kamzx = s.kamzx;
    pic.kamzy = pic.kamzx * pic.optionsvycoef;
    ds.zBuffering = s.zb;
    pic.IDBuffering = s.idb;
    ds.ShadowBuffering = s.shb;
    pic.RememberDrawing = s.rem;
    ds.usingsectors = s.sect;
    pic.SceneBackCol = s.back;
    for (std::size_t i = 0; i < s.rows.size(); ++i) pic.Rows[i] = s.rows[i];
}
} // namespace spheresimpl

void GetSphereMap(TPicture& pic, const tSurface& surf, const TsurfMap* labelmap, TSphereMap& map) {
    const spheresimpl::SavedSceneState saved = spheresimpl::SetMapToScene(pic, map);
    tSurface s = surf;
    s.transparent = false;
    const bool fog = pic.Fogging;
    PutCountedLabeled3dSphere(pic.DrawState, 49.5, 49.5, 0, 50.55, 10, labelmap, 0, s, false);
    pic.Fogging = fog;
    spheresimpl::RestoreSceneFromMap(pic, saved);
}
