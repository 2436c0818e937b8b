// Isosurfaces of a grid by marching tetrahedra, and the grids of the van der Waals spheres and
// of the plane that a grid's values colour.
#include "orbitals/volume_grid.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "foundation/simple_helpers.h"
#include "molecule/chem_data.h"

namespace isosurfaceimpl {

// Corners of a cell as a*4 + b*2 + c; five tetrahedra per parity of q + w + e.
constexpr int TetrEven[5][4] = {{0, 2, 4, 1}, {3, 2, 1, 7}, {6, 4, 2, 7}, {5, 4, 1, 7}, {2, 7, 4, 1}};
// Mirror of the even table, so that neighbouring cells split their common face along the same
// diagonal. An even cell cuts its far x face along corners 4 and 7; the next cell, which is odd,
// knows these as 0 and 3 and cuts there too. With one table for both parities the surface would
// have cracks.
constexpr int TetrOdd[5][4] = {{4, 6, 0, 5}, {7, 6, 5, 3}, {2, 0, 6, 3}, {1, 0, 5, 3}, {6, 3, 0, 5}};
// WatchTetr depends on this order: it makes the first and last of four crossed edges opposite
// ones.
constexpr int TetrEdges[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

// What one x-slab of cells gives; indices are local to the slab.
struct TSlab {
    std::vector<TVect> points;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::array<int, 2>> lines;
};

// Cuts one tetrahedron at level s and appends the piece of surface to out. A corner equal to s
// counts as not above. One corner apart from the other three gives three crossed edges and a
// triangle, two against two gives four edges and a quadrilateral. Points are not shared between
// tetrahedra.
void WatchTetr(const TVect* pos, const double* val, const int* tetr, double s, TSlab& out) {
    bool above[4];
    for (int i = 0; i < 4; ++i) above[i] = val[tetr[i]] > s;
    int idx[4];
    int n = 0;
    for (const auto& e : TetrEdges) {
        if (above[e[0]] == above[e[1]]) continue;
        const TVect& p0 = pos[tetr[e[0]]];
        const TVect& p1 = pos[tetr[e[1]]];
        const double u0 = val[tetr[e[0]]], u1 = val[tetr[e[1]]];
        // Linear interpolation along the edge: u0 = 1, u1 = 3 and s = 1.5 give k = 0.25. The ends
        // lie on different sides of s, so their values differ.
        const double k = (s - u0) / Safe(u1 - u0);
        idx[n++] = static_cast<int>(out.points.size());
        out.points.push_back({p0.x + (p1.x - p0.x) * k, p0.y + (p1.y - p0.y) * k, p0.z + (p1.z - p0.z) * k});
    }
    if (n == 0) return;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) out.lines.push_back({idx[i], idx[j]});
    if (n == 3) {
        out.triangles.push_back({idx[0], idx[1], idx[2]});
    } else if (n == 4) {
        // In edge order points 1 and 2 are a diagonal of the quadrilateral, with 0 and 3 on either
        // side of it, so these two triangles cover it without overlap. The winding does not depend
        // on which side is above s.
        out.triangles.push_back({idx[3], idx[2], idx[1]});
        out.triangles.push_back({idx[0], idx[2], idx[1]});
    }
}

void WalkSlab(const TSurfGeometry& g, int q, double s, TSlab& out) {
    const int ny = g.fcounty, nz = g.fcountz;
    const double x0 = g.fxbeg + q * g.fxstep, x1 = g.fxbeg + (q + 1) * g.fxstep;
    // The two outermost cells at each end are left out: with ny = 10 the cells are 0 to 8 and w
    // runs from 2 to 6. The loop over e and the slab range in IsosurfaceMesh do the same.
    for (int w = 2; w <= ny - 4; ++w) {
        const double* c00 = g.Column(q, w);
        const double* c01 = g.Column(q, w + 1);
        const double* c10 = g.Column(q + 1, w);
        const double* c11 = g.Column(q + 1, w + 1);
        const double y0 = g.fybeg + w * g.fystep, y1 = g.fybeg + (w + 1) * g.fystep;
        for (int e = 2; e <= nz - 4; ++e) {
            const double val[8] = {c00[e], c00[e + 1], c01[e], c01[e + 1], c10[e], c10[e + 1], c11[e], c11[e + 1]};
            bool allbelow = true, allabove = true;
            for (double v : val) {
                allbelow = allbelow && v < s;
                allabove = allabove && v > s;
            }
            // Cells that the surface cannot cross are skipped before their corner positions are
            // built.
            if (allbelow || allabove) continue;
            const double z0 = g.fzbeg + e * g.fzstep, z1 = g.fzbeg + (e + 1) * g.fzstep;
            const TVect pos[8] = {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0}, {x0, y1, z1},
                                  {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z0}, {x1, y1, z1}};
            const auto& table = ((q + w + e) % 2 == 0) ? TetrEven : TetrOdd;
            for (const auto& tetr : table) WatchTetr(pos, val, tetr, s, out);
        }
    }
}

// Runs body(i) for i in [beg, end) on the grid threads; each index once.
template <class F>
void ParallelFor(int beg, int end, F body) {
    // Allows a thread for each four indices at most, so 10 indices use no more than two. The
    // calling thread is one of them, hence the pool starts at 1. Bodies run in no fixed order and
    // must write to separate places.
    const int threads = std::min(GridThreads(), std::max(1, (end - beg) / 4));
    if (threads <= 1) {
        for (int i = beg; i < end; ++i) body(i);
        return;
    }
    std::atomic<int> next{beg};
    auto work = [&] {
        for (int i = next++; i < end; i = next++) body(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();
}

} // namespace isosurfaceimpl

TVect TSurfGeometry::NormInPoint(const TVect& pos) const { return GetNorm(pos); }

TSurfaceMesh TSurfGeometry::IsosurfaceMesh(double s, bool reversenorms) const {
    using namespace isosurfaceimpl;
    TSurfaceMesh mesh;
    const int qlast = fcountx - 4;
    if (qlast >= 2 && fcounty >= 6 && fcountz >= 6) {
        // One slab per q, so threads never append to the same vectors: fcountx = 10 gives q from 2
        // to 6 and five slabs.
        std::vector<TSlab> slabs(static_cast<std::size_t>(qlast - 1));
        ParallelFor(2, qlast + 1, [&](int q) { WalkSlab(*this, q, s, slabs[static_cast<std::size_t>(q - 2)]); });
        std::size_t np = 0, nt = 0, nl = 0;
        for (const TSlab& sl : slabs) {
            np += sl.points.size();
            nt += sl.triangles.size();
            nl += sl.lines.size();
        }
        mesh.points.reserve(np);
        mesh.triangles.reserve(nt);
        mesh.lines.reserve(nl);
        // Slabs are joined in order of q, so the mesh does not depend on thread timing. Local
        // indices move up by the points already there: with 30 before it, local point 4 becomes
        // 34. Each slab is emptied once copied, which limits the memory held twice.
        for (TSlab& sl : slabs) {
            const int base = static_cast<int>(mesh.points.size());
            mesh.points.insert(mesh.points.end(), sl.points.begin(), sl.points.end());
            for (const auto& t : sl.triangles) mesh.triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
            for (const auto& l : sl.lines) mesh.lines.push_back({l[0] + base, l[1] + base});
            sl = {};
        }
    }
    const int count = static_cast<int>(mesh.points.size());
    mesh.normals.resize(mesh.points.size());
    const int chunk = 4096;
    // Rounded up to whole chunks: 10000 points make three, the last from 8192 to 9999. An empty
    // mesh makes none.
    ParallelFor(0, (count + chunk - 1) / chunk, [&](int c) {
        const int end = std::min(count, (c + 1) * chunk);
        for (int i = c * chunk; i < end; ++i) {
            const TVect n = NormInPoint(mesh.points[static_cast<std::size_t>(i)]);
            mesh.normals[static_cast<std::size_t>(i)] = reversenorms ? TVect{-n.x, -n.y, -n.z} : n;
        }
    });
    return mesh;
}

std::vector<double> TSurfGeometry::MappedValues(const std::vector<TVect>& points, bool CountMinMax, double minmapval,
                                                double maxmapval) const {
    std::vector<double> t(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) t[i] = GetValue(points[i]);
    double lo = minmapval, hi = maxmapval;
    if (CountMinMax && !t.empty()) {
        // The range found from the data is kept within -1 to 1, so a few extreme values cannot
        // stretch the scale.
        lo = std::max(-1.0, *std::min_element(t.begin(), t.end()));
        hi = std::min(1.0, *std::max_element(t.begin(), t.end()));
    }
    // Maps lo to 0 and hi to 1 without clamping: for -1 to 1, a value of 0.5 becomes 0.75 and a
    // value of 3 becomes 2.
    for (double& v : t) v = (v - lo) / Safe(hi - lo);
    return t;
}

void TSurfGeometry::SetVanBearSurface(const TIntArray& atoms, const TVectsArray& coords, double rangekoef) {
    const int n = std::min(atoms.Count(), coords.Count());
    std::vector<double> radii(static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a) {
        const int el = atoms[a];
        // An element number outside the table gets radius 0, so that atom still counts, as a
        // point.
        radii[static_cast<std::size_t>(a)] =
            (el >= 0 && el < static_cast<int>(VanRadii.size()) ? VanRadii[static_cast<std::size_t>(el)] : 0.0) * rangekoef;
    }
    isosurfaceimpl::ParallelFor(0, fcountx, [&](int i) {
        for (int j = 0; j < fcounty; ++j) {
            double* col = Column(i, j);
            for (int k = 0; k < fcountz; ++k) {
                const TVect p{fxbeg + i * fxstep, fybeg + j * fystep, fzbeg + k * fzstep};
                double m = 1e6;
                for (int a = 0; a < n; ++a) {
                    const TVect& c = coords[a];
                    const double d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) +
                                               (p.z - c.z) * (p.z - c.z));
                    m = std::min(m, d - radii[static_cast<std::size_t>(a)]);
                }
                // The sign makes values positive inside the spheres and 0 on their joint surface:
                // 1.0 from an atom of radius 1.5 gives 0.5. Without atoms the grid holds -1e6.
                col[k] = -m;
            }
        }
    });
    FLastRangeKoef = rangekoef;
    FLastFigure = 1;
}

// Returns the cached sphere grid, rebuilt when the factor changes or the cache holds a plane. Both
// kinds of figure share FFiguresCube, so the reference lasts only until a call of either method
// replaces it.
const TSurfGeometry& TSurfGeometry::BearFiguresCube(double Rangekoef) {
    if (FFiguresCube && (std::abs(Rangekoef - FLastRangeKoef) > 1e-10 || FLastFigure != 1)) {
        FFiguresCube.reset();
        FLastFigure = 0;
    }
    if (!FFiguresCube) {
        FFiguresCube = std::make_unique<TSurfGeometry>(FParentJob);
        FFiguresCube->AssignSurfGeometry(*this);
        FFiguresCube->SetVanBearSurface(FAtomsPointers, *this, Rangekoef);
        // SetVanBearSurface recorded these on the new grid; the cache test above reads them from
        // this one.
        FLastRangeKoef = Rangekoef;
        FLastFigure = 1;
    }
    return *FFiguresCube;
}

void TSurfGeometry::SetPlaneSurface(const TVect& pos, const TVect& norm) {
    // The signed distance along the unit normal.
    const TVect n = NormalizedVect(norm);
    // Each axis adds its own share to the distance, so the x and y parts are computed outside the
    // z loop.
    isosurfaceimpl::ParallelFor(0, fcountx, [&](int i) {
        const double dx = (fxbeg + i * fxstep - pos.x) * n.x;
        for (int j = 0; j < fcounty; ++j) {
            double* col = Column(i, j);
            const double dy = (fybeg + j * fystep - pos.y) * n.y;
            for (int k = 0; k < fcountz; ++k) col[k] = dx + dy + (fzbeg + k * fzstep - pos.z) * n.z;
        }
    });
    FLastPlanePos = pos;
    FLastPlaneNorm = norm;
    FLastFigure = 2;
}

// Gives a grid of plane distances, and in value the level at which the requested plane lies in it.
// That level is 0 after a rebuild, so the caller must use grid and value together.
const TSurfGeometry& TSurfGeometry::PlaneFiguresCube(const TVect& pos, const TVect& norm, double& value) {
    const bool same = FFiguresCube && FLastFigure == 2 && CoordsRange(FLastPlaneNorm, norm) < 1e-10;
    value = 0;
    if (same && CoordsRange(FLastPlanePos, pos) > 1e-10) {
        // Moved along the normal only: the stored distances serve at another value.
        const TVect n = NormalizedVect(norm);
        const TVect d = SubstrVects(FLastPlanePos, pos);
        // The level is the signed shift from the stored plane: built at z = 2 with normal (0, 0,
        // 1) and asked for z = 5, it is 3.
        value = -(d.x * n.x + d.y * n.y + d.z * n.z);
    }
    if (!same) {
        FFiguresCube.reset();
        FLastFigure = 0;
        FFiguresCube = std::make_unique<TSurfGeometry>(FParentJob);
        FFiguresCube->AssignSurfGeometry(*this);
        FFiguresCube->SetPlaneSurface(pos, norm);
        // Updated only on a rebuild. After a mere shift the stored position must stay where the
        // distances were computed, or later levels would be measured from the wrong plane.
        FLastPlanePos = pos;
        FLastPlaneNorm = norm;
        FLastFigure = 2;
    }
    return *FFiguresCube;
}
