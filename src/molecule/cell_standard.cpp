// The content of a new cell cut from a molecule, the in-plane axes of a Miller plane, and blocks of
// cells for the lattice tools.
#include "molecule/cell_standard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"

const char EnantiomersCellMessage[] =
    "This combination of lattice vectors is incorrect, since it leads to enantiomers formation. If you need these "
    "lattice vectors anyway, invert the coordinates in your molecule before building them, or change the vectors "
    "order via \"Edit/Operations.../Edit vectors and planes in text format\" menu item.";

// ---- Grid of fractional points

TFracRepeatGrid::TFracRepeatGrid(double mindist, bool periodicx, bool periodicy, bool periodicz) {
    // The floor keeps a zero or negative distance from causing a division by zero below.
    const double step = std::max(mindist, 1e-6);
    const bool periodic[3] = {periodicx, periodicy, periodicz};
    for (int a = 0; a < 3; ++a) {
        if (periodic[a]) {
            // Rounding the count down makes each division at least step wide, so two points within
            // step of each other are at most one division apart: 0.3 gives 3 divisions of 0.333.
            // The cap of 4096 only widens them, and the floor of 1 serves distances above 1.
            FDivs[a] = std::clamp(static_cast<int>(std::floor(1.0 / step)), 1, 4096);
            FStep[a] = 1.0 / FDivs[a];
        } else {
            // A count of 0 marks an axis that does not repeat; its indices may be negative.
            FDivs[a] = 0;
            FStep[a] = step;
        }
    }
}

int TFracRepeatGrid::CellIndex(int axis, double v) const {
    if (FDivs[axis] == 0) return static_cast<int>(std::floor(v / FStep[axis]));
    // Expects v in [0, 1) on a repeating axis; other values land in the first or last division.
    return std::clamp(static_cast<int>(std::floor(v * FDivs[axis])), 0, FDivs[axis] - 1);
}

unsigned long long TFracRepeatGrid::Key(int i, int j, int k) {
    // Keeps 21 bits of each index, so -1 becomes 2097151. Indices 2097152 apart share a key, which
    // only adds candidates for the same test in FindFirst to reject.
    auto u = [](int v) { return static_cast<unsigned long long>(static_cast<unsigned int>(v) & 0x1FFFFFu); };
    return (u(i) << 42) | (u(j) << 21) | u(k);
}

// Returns the lowest number accepted by same among the points in the up to 27 cells around pos, or
// -1. The grid only narrows the search by position; the real comparison is the caller's.
int TFracRepeatGrid::FindFirst(const TVect& pos, const std::function<bool(int)>& same) const {
    const int c[3] = {CellIndex(0, pos.x), CellIndex(1, pos.y), CellIndex(2, pos.z)};
    std::vector<int> idx[3];
    for (int a = 0; a < 3; ++a)
        for (int d = -1; d <= 1; ++d) {
            int v = c[a] + d;
            // Wraps the neighbour across the border: with 20 divisions, -1 becomes 19. Adding
            // FDivs before the second remainder is needed because % keeps the sign of a negative
            // number.
            if (FDivs[a] > 0) v = ((v % FDivs[a]) + FDivs[a]) % FDivs[a];
            if (std::find(idx[a].begin(), idx[a].end(), v) == idx[a].end()) idx[a].push_back(v);
        }
    int best = -1;
    for (int i : idx[0])
        for (int j : idx[1])
            for (int k : idx[2]) {
                auto it = FCells.find(Key(i, j, k));
                if (it == FCells.end()) continue;
                for (int n : it->second) {
                    if (best >= 0 && n >= best) break; // buckets hold ascending numbers
                    if (same(n)) {
                        best = n;
                        break;
                    }
                }
            }
    return best;
}

// Numbers must be added in ascending order, as FindFirst stops early in a bucket on that basis.
void TFracRepeatGrid::Add(const TVect& pos, int num) {
    FCells[Key(CellIndex(0, pos.x), CellIndex(1, pos.y), CellIndex(2, pos.z))].push_back(num);
}

// ---- Cell content

namespace cellstandard_detail {
bool NearSameAtom(const TAtomInfo& a, int atomtype, const TVect& coord, double mindist) {
    if (a.AtomType != atomtype) return false;
    // A cheap per-axis test comes first; the distance then decides at the corners of that box.
    // Both limits are inclusive, in the units of the coordinates.
    if (std::fabs(a.Pos.x - coord.x) > mindist || std::fabs(a.Pos.y - coord.y) > mindist ||
        std::fabs(a.Pos.z - coord.z) > mindist)
        return false;
    return CoordsDist2(a.Pos, coord) <= mindist * mindist;
}
} // namespace cellstandard_detail

// Works on a copy of source: centre to the origin, rotation into the standard orientation, change
// to fractional coordinates, optional cut of a slab, removal of repeats, wrapping, and back to
// Cartesian. On failure moldata is null and cellabc is left as it was.
bool PrepareDataForCif(const TMolData& source, const TVect& centcoord, const TVect& vecta, const TVect& vectb,
                       const TVect& vectc, bool showerrmess, const TCellCutOptions& options,
                       std::unique_ptr<TMolData>& moldata, TCrystABCParams& cellabc) {
    moldata.reset();
    TRotMatrix r;
    if (!UnderMatrixToVectsForXY(vecta, vectb, vectc, r)) {
        if (showerrmess) qv::GetNotifier().ShowMessage(EnantiomersCellMessage, qv::MessageKind::Error);
        return false;
    }
    auto mol = std::make_unique<TMolData>(source);
    mol->MoveCoords(TVect{-centcoord.x, -centcoord.y, -centcoord.z});
    mol->RotateCoords(r);
    TLatticeVects rotated;
    rotated.vects = {RotateVect(vecta, r), RotateVect(vectb, r), RotateVect(vectc, r)};
    TRotMatrix f;
    f.SetLatticeVects(rotated);
    ComputeABCFromLatticeVectors(rotated.vects[0], rotated.vects[1], rotated.vects[2], cellabc);
    // From here until the conversion back, Pos holds fractional coordinates, so newtop,
    // newthickness and mindist are compared in fractions of the cell.
    mol->RecountCartesianToFractionalByRotMatrix(UnderAnyMatrix(f));

    double newtop = options.newtop;
    if (options.extractabplane && std::fabs(newtop) > 1e-10) {
        // Brings the slab's start to z = 0; newtop is then zeroed so the z filter does not count
        // the shift twice.
        for (int i = 0; i < mol->FAtomsCount; ++i) mol->FAtoms[static_cast<size_t>(i)].Pos.z -= newtop;
        newtop = 0;
    }
    bool cropxy = true, cropz = true, filterxy = false, filterz = false;
    if (options.extractabplane) {
        cropxy = options.cropxy;
        cropz = options.cropz;
        // An xy filter replaces xy wrapping, and the z filter applies unless both directions are
        // wrapped. Without extractabplane nothing is filtered and the whole cell is wrapped.
        filterz = !(cropxy && cropz);
        filterxy = !cropxy;
    }

    // Prefilter, then exact repeats (nearest earlier atom of the element on fractional coordinates).
    constexpr double eps = 1e-10;
    auto inside = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    auto kept = std::make_unique<TMolData>();
    // No axis repeats here because coordinates may still lie outside the cell; atoms a whole cell
    // apart are not treated as repeats at this stage.
    TFracRepeatGrid grid(options.mindist, false, false, false);
    for (int i = 0; i < mol->FAtomsCount; ++i) {
        const TAtomInfo& a = mol->FAtoms[static_cast<size_t>(i)];
        if (filterxy && !(inside(a.Pos.x, -eps, 1.0000000001) && inside(a.Pos.y, -eps, 1.0000000001))) continue;
        if (filterz && !inside(a.Pos.z, newtop - eps, newtop + options.newthickness + eps)) continue;
        const TMolData& k = *kept;
        if (grid.FindFirst(a.Pos, [&](int n) {
                return cellstandard_detail::NearSameAtom(k.FAtoms[static_cast<size_t>(n)], a.AtomType, a.Pos,
                                                         options.mindist);
            }) >= 0)
            continue;
        // The count before AddAtom is the index the atom is about to get, so the grid number must
        // be taken first; it also grows with each atom kept.
        grid.Add(a.Pos, kept->FAtomsCount);
        kept->AddAtom(a.AtomType, a.Pos);
    }
    if (cropxy) kept->WrapFracCoordsWithSmartCut(options.mindist, cropz);
    kept->RecountFractionalToCartesianByRotMatrix(f);
    // Scaling c after the Cartesian conversion changes only the cell length; the atoms keep their
    // distances.
    if (options.extractabplane) cellabc.c *= options.newgap;
    moldata = std::move(kept);
    return true;
}

bool PrepareDataForCif(const TMolecule& mol, const TVect& centcoord, const TVect& vecta, const TVect& vectb,
                       const TVect& vectc, bool showerrmess, std::unique_ptr<TMolData>& moldata,
                       TCrystABCParams& cellabc, double mindist) {
    TCellCutOptions options;
    options.mindist = mindist;
    return PrepareDataForCif(mol, centcoord, vecta, vectb, vectc, showerrmess, options, moldata, cellabc);
}

bool PrepareDataForCif(const TMolecule& mol, const TVect& centcoord, const TVect& vecta, const TVect& vectb,
                       const TVect& vectc, bool showerrmess, const TCellCutOptions& options,
                       std::unique_ptr<TMolData>& moldata, TCrystABCParams& cellabc) {
    std::unique_ptr<TMolData> cur = mol.GetCurMolData();
    return PrepareDataForCif(*cur, centcoord, vecta, vectb, vectc, showerrmess, options, moldata, cellabc);
}

// ---- Miller plane axes

namespace cellstandard_detail {
int MaxAbs(const TVectorInt& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
long long Dot(const TVectorInt& a, const TVectorInt& b) {
    return 1LL * a.x * b.x + 1LL * a.y * b.y + 1LL * a.z * b.z;
}
TVectorInt Cross(const TVectorInt& a, const TVectorInt& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace cellstandard_detail

// Finds two integer vectors a and b in the plane with a x b on the side of millind. The pair with
// the smallest largest component wins, then the smallest area, then the angle closest to 180
// degrees. For (1, 1, 1) every usable pair has area sqrt(3), and the first at 120 degrees is a =
// (-1, 0, 1), b = (1, -1, 0). A false result leaves avals and bvals unchanged.
bool FindRedefLatParamsForMillIndex(const TVectorInt& millind, const std::function<bool(double)>& progress,
                                    TVectorInt& avals, TVectorInt& bvals) {
    using namespace cellstandard_detail;
    const int n = MaxAbs(millind);
    if (n == 0) return false;
    // Integer vectors of the plane, in the scan order (a1 outermost), by their largest component.
    // The in-plane vectors (k, -h, 0), (l, 0, -h), (0, l, -k) give a pair of level n at most, so
    // levels above n are never needed.
    std::vector<TVectorInt> plane;
    for (int a1 = -n; a1 <= n; ++a1)
        for (int a2 = -n; a2 <= n; ++a2) {
            // a3 solves h a1 + k a2 + l a3 = 0 when l is not 0; otherwise every a3.
            if (millind.z != 0) {
                const long long rest = -(1LL * millind.x * a1 + 1LL * millind.y * a2);
                // Only whole a3 are usable: for (1, 0, 2), a1 = 1 would need a3 = -0.5 and is
                // dropped.
                if (rest % millind.z != 0) continue;
                const long long a3 = rest / millind.z;
                if (a3 < -n || a3 > n || (a1 == 0 && a2 == 0 && a3 == 0)) continue;
                plane.push_back({a1, a2, static_cast<int>(a3)});
            } else {
                if (1LL * millind.x * a1 + 1LL * millind.y * a2 != 0) continue;
                for (int a3 = -n; a3 <= n; ++a3)
                    if (a1 != 0 || a2 != 0 || a3 != 0) plane.push_back({a1, a2, a3});
            }
        }
    for (int level = 1; level <= n; ++level) {
        // progress gets the finished fraction before each level and stops the search by returning
        // true.
        if (progress && progress(double(level - 1) / n)) return false;
        bool found = false;
        double bestcross = 1e50, bestdev = 1e50;
        for (const TVectorInt& a : plane) {
            const int la = MaxAbs(a);
            if (la > level) continue;
            const TVect av = a.GetAsVect();
            for (const TVectorInt& b : plane) {
                const int lb = MaxAbs(b);
                // Pairs that fit a lower level were tried there, so at least one vector must reach
                // this level.
                if (lb > level || std::max(la, lb) != level) continue;
                const TVectorInt cr = Cross(a, b);
                if (cr.x == 0 && cr.y == 0 && cr.z == 0) continue;
                if (Dot(cr, millind) < 0) continue; // left-handed
                const double cross = cr.GetAsVect().VectRad();
                const double dev = std::fabs(VectsAngle(av, b.GetAsVect()) - M_PI);
                bool better = !found;
                if (found) {
                    if (cross < bestcross - 1e-6) better = true;
                    else if (std::fabs(cross - bestcross) <= 1e-6 && cross <= bestcross && dev < bestdev - 1e-10)
                        better = true;
                }
                if (better) {
                    found = true;
                    avals = a;
                    bvals = b;
                    bestcross = cross;
                    bestdev = dev;
                }
            }
        }
        if (found) return true;
    }
    return false;
}

// ---- New vectors and blocks of cells

TVect IntCombinationOfVects(const TVectorInt& coefs, const TLatticeVects& old) {
    TVect r{};
    const int k[3] = {coefs.x, coefs.y, coefs.z};
    for (int i = 0; i < 3; ++i) {
        r.x += k[i] * old.vects[static_cast<size_t>(i)].x;
        r.y += k[i] * old.vects[static_cast<size_t>(i)].y;
        r.z += k[i] * old.vects[static_cast<size_t>(i)].z;
    }
    return r;
}

void NewVectsByIntMatrix(const TRotMatrixInt& mat, const TLatticeVects& old, TVect& newa, TVect& newb, TVect& newc) {
    // Each triple counts old a, b and c: (1, 1, 0) gives newa = a + b.
    newa = IntCombinationOfVects({mat.ax, mat.ay, mat.az}, old);
    newb = IntCombinationOfVects({mat.bx, mat.by, mat.bz}, old);
    newc = IntCombinationOfVects({mat.cx, mat.cy, mat.cz}, old);
}

int MaxAbsEntry(const TRotMatrixInt& mat) {
    return std::max({std::abs(mat.ax), std::abs(mat.ay), std::abs(mat.az), std::abs(mat.bx), std::abs(mat.by),
                     std::abs(mat.bz), std::abs(mat.cx), std::abs(mat.cy), std::abs(mat.cz)});
}

long long TCellBlockRange::CellsCount() const {
    long long r = 1;
    // Both ends belong to the range, so -1 to 2 counts 4 cells.
    for (int a = 0; a < 3; ++a) r *= static_cast<long long>(to[a] - from[a] + 1);
    return r;
}

// Takes the eight corners of the new cell between zfrom and zto into fractions of the old one. The
// mapping is linear, so the corners hold the extremes.
TCellBlockRange NeededBlockRange(const TLatticeVects& old, const TVect& newa, const TVect& newb, const TVect& newc,
                                 double zfrom, double zto) {
    TRotMatrix f;
    f.SetLatticeVects(old);
    const TRotMatrix tofrac = UnderAnyMatrix(f);
    TCellBlockRange r;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
            for (double kz : {zfrom, zto}) {
                TVect p{i * newa.x + j * newb.x + kz * newc.x, i * newa.y + j * newb.y + kz * newc.y,
                        i * newa.z + j * newb.z + kz * newc.z};
                TVect q = RotateVect(p, tofrac);
                const double v[3] = {q.x, q.y, q.z};
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], v[a]);
                    hi[a] = std::max(hi[a], v[a]);
                }
            }
    for (int a = 0; a < 3; ++a) {
        // One extra cell on each side leaves room for atoms lying outside their own cell and for
        // rounding at a border: corners from 0 to 2 give -1 to 3.
        r.from[a] = static_cast<int>(std::floor(lo[a])) - 1;
        r.to[a] = static_cast<int>(std::ceil(hi[a])) + 1;
    }
    return r;
}

TMolData DuplicateOverBlock(const TMolData& cell, const TLatticeVects& old, const TCellBlockRange& range) {
    TMolData res;
    res.SetAtomsCapacity(static_cast<int>(std::min<long long>(range.CellsCount() * cell.FAtomsCount,
                                                              std::numeric_limits<int>::max())));
    for (int i = range.from[0]; i <= range.to[0]; ++i)
        for (int j = range.from[1]; j <= range.to[1]; ++j)
            for (int k = range.from[2]; k <= range.to[2]; ++k) {
                const TVect shift = IntCombinationOfVects({i, j, k}, old);
                for (int n = 0; n < cell.FAtomsCount; ++n) {
                    const TAtomInfo& a = cell.FAtoms[static_cast<size_t>(n)];
                    // Only type and position are passed on, with the atoms of one copy kept
                    // together in the order of cell.
                    res.AddAtom(a.AtomType, SumVects(a.Pos, shift));
                }
            }
    return res;
}
