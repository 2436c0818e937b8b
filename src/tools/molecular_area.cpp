/*
 * Measures the area a molecule covers when seen along the normal of a plane through chosen atoms,
 * and the smallest rectangle around that outline. ComputeMolArea turns the plane into the
 * xy-plane, ComputeSquare finds the rectangle by rotating about z, and ComputeCoveredGrid marks
 * the covered cells. The results are then carried back to the molecule's own frame, so each
 * forward transform needs its inverse applied in reverse order.
 */
#include "tools/molecular_area.h"

#include "foundation/positions.h"
#include "foundation/number_format.h"
#include "foundation/first_minimum.h"
#include "foundation/sphere_extents.h"

#include <algorithm>
#include <cmath>

namespace molareaimpl {
// An atom without an entry in the radius list counts as a point of radius 0.
TSpheresSoA SpheresOf(const TMolDataWithRads& m) {
    TSpheresSoA s;
    for (int i = 0; i < m.AtomsCount(); ++i) s.Add(m.Atom(i).Pos, i < int(m.FAtomRads.size()) ? m.FAtomRads[std::size_t(i)] : 0.0);
    return s;
}
// One full turn is split into a million steps, so index 250000 is a quarter turn.
TRotMatrix AngleMatrix(long long i) { return ZAxisRotationMatrix(double(i) / 1000000.0 * 2 * M_PI); }
} // namespace molareaimpl

// Tries every angle index for the smallest x by y extent, atom radii included. The height plays no
// part, as turning about z does not change it. The returned rot leads from the rectangle's frame
// back to that of the input.
bool ComputeSquare(const TMolDataWithRads& moldata, TVect& begpos, TRotMatrix& rot, double& a, double& b, double& h,
                   const TPercentOutProc& progress, int threads) {
    using namespace molareaimpl;
    const TSpheresSoA spheres = SpheresOf(moldata);
    auto area = [&](long long i) {
        const TRotMatrix R = AngleMatrix(i);
        double lo[3], hi[3];
        RotatedSphereExtents(spheres, R, lo, hi);
        return (hi[0] - lo[0]) * (hi[1] - lo[1]);
    };
    auto report = [&](long long done) { return progress && progress(double(done) / 1e6); };
    long long best = -1;
    double bestarea = 1e17;
    if (!FindFirstMinimum(1000000, area, 1e17, report, threads, best, bestarea)) return false;
    // Without a best angle the outputs keep the caller's values and the result is still true.
    if (best < 0) return true;
    const TRotMatrix R = AngleMatrix(best);
    double lo[3], hi[3];
    RotatedSphereExtents(spheres, R, lo, hi);
    rot = UnderMatrix(R);
    a = hi[0] - lo[0];
    b = hi[1] - lo[1];
    h = hi[2] - lo[2];
    begpos = UnderRotateVect(TVect{lo[0], lo[1], lo[2]}, R);
    return true;
}

int TAreaGrid::MarkedCount() const { return int(std::count(Cells.begin(), Cells.end(), true)); }

TAreaGrid ComputeCoveredGrid(const TMolDataWithRads& mol) {
    TAreaGrid g;
    double lo[3], hi[3];
    RotatedSphereExtents(molareaimpl::SpheresOf(mol), BlankMatrix(), lo, hi);
    if (mol.AtomsCount() == 0) return g;
    const double ex = hi[0] - lo[0], ey = hi[1] - lo[1];
    // The step is fitted so that whole cells span the x extent: 1.02 gives 20 columns of 0.051.
    // Cells are square, so y uses the same step.
    g.XCount = std::max<int>(1, int(Round(ex / 0.05)));
    g.YCount = std::max<int>(1, int(Round(ey / 0.05)));
    g.Step = ex / g.XCount;
    if (g.Step <= 0) g.Step = 0.05;
    // Half a step in, because XBeg and YBeg are the centre of the first cell. In the units used
    // below, whole numbers are therefore cell centres.
    g.XBeg = lo[0] + g.Step / 2;
    g.YBeg = lo[1] + g.Step / 2;
    g.Z = lo[2] - 0.5;
    g.Cells.assign(std::size_t(g.XCount) * std::size_t(g.YCount), false);
    for (int i = 0; i < mol.AtomsCount(); ++i) {
        const double r = (i < int(mol.FAtomRads.size()) ? mol.FAtomRads[std::size_t(i)] : 0.0) / g.Step;
        const double cx = (mol.Atom(i).Pos.x - g.XBeg) / g.Step, cy = (mol.Atom(i).Pos.y - g.YBeg) / g.Step;
        const int y0 = std::max(0, int(std::ceil(cy - r))), y1 = std::min(g.YCount - 1, int(std::floor(cy + r)));
        for (int y = y0; y <= y1; ++y) {
            // Half the width of the disc at this row follows from Pythagoras. A cell is marked
            // when its centre lies in the disc, and overlapping atoms mark it only once.
            const double d2 = r * r - (y - cy) * (y - cy);
            if (d2 < 0) continue;
            const double hc = std::sqrt(d2);
            const int x0 = std::max(0, int(std::ceil(cx - hc))), x1 = std::min(g.XCount - 1, int(std::floor(cx + hc)));
            for (int x = x0; x <= x1; ++x) g.Cells[std::size_t(y) * std::size_t(g.XCount) + std::size_t(x)] = true;
        }
    }
    return g;
}

bool ComputeMolArea(const TMolDataWithRads& mol, const std::vector<int>& chosen, TMolAreaResult& res,
                    const TPercentOutProc& progress, int threads) {
    if (chosen.size() < 3) return false;
    // The plane of the chosen atoms becomes the xy-plane.
    TMoldataWithA plane;
    for (int i : chosen)
        if (i >= 0 && i < mol.AtomsCount()) plane.AddAtom(mol.Atom(i).AtomType, mol.Atom(i).Pos);
    // Indices outside the molecule were skipped, so the count is checked again.
    if (plane.AtomsCount() < 3) return false;
    plane.SetPrincipalAxes_NoWeights();
    const TTranslation T = plane.FPrincipalAxesTrans;
    const TTranslation back = UnderTranslation(T);
    const TRotMatrix backrot = UnderMatrix(T.rotmatrix);
    // All atoms are moved and measured; the chosen ones only define the plane.
    TMolDataWithRads moved = mol;
    moved.MoveRotateCoords(T);
    TVect corner;
    TRotMatrix rot = BlankMatrix();
    double a = 0, b = 0, h = 0;
    if (!ComputeSquare(moved, corner, rot, a, b, h, progress, threads)) return false;
    // Puts the rectangle 0.5 below the lowest sphere, the same height the grid uses for its cells.
    // The edge e3 is longer by 0.5 to still reach the top.
    corner.z -= 0.5;
    const TVect c0 = MoveRotateVect(corner, back);
    // Edges are directions, so they are only rotated, while the corner point also needs the shift
    // contained in back.
    const TVect e1 = RotateVect(RotateVect(TVect{a, 0, 0}, rot), backrot);
    const TVect e2 = RotateVect(RotateVect(TVect{0, b, 0}, rot), backrot);
    const TVect e3 = RotateVect(RotateVect(TVect{0, 0, h + 0.5}, rot), backrot);
    const TVect top = SumVects(c0, e3);
    res = TMolAreaResult();
    res.a = a;
    res.b = b;
    res.Edges = {{c0, e1, "A"}, {c0, e2, "B"}, {SumVects(c0, e1), e2, ""}, {SumVects(c0, e2), e1, ""},
                 {top, e1, ""},  {top, e2, ""},  {SumVects(top, e1), e2, ""}, {SumVects(top, e2), e1, ""}};
    // Into the rectangle frame, where the rectangle is axis-aligned.
    const TRotMatrix torect = UnderMatrix(rot);
    moved.RotateCoords(torect);
    const TAreaGrid g = ComputeCoveredGrid(moved);
    res.Area = g.Area();
    auto toMolecule = [&](const TVect& p) { return MoveRotateVect(RotateVect(p, rot), back); };
    res.MeshNormal = RotateVect(RotateVect(TVect{0, 0, 1}, rot), backrot);
    const double s = g.Step / 2;
    for (int y = 0; y < g.YCount; ++y)
        for (int x = 0; x < g.XCount; ++x) {
            if (!g.Cell(x, y)) continue;
            const double cx = g.XBeg + x * g.Step, cy = g.YBeg + y * g.Step;
            // Four corners per cell, in order around it, counter-clockwise when seen from the side
            // MeshNormal points to.
            res.MeshCorners.push_back(toMolecule(TVect{cx - s, cy - s, g.Z}));
            res.MeshCorners.push_back(toMolecule(TVect{cx + s, cy - s, g.Z}));
            res.MeshCorners.push_back(toMolecule(TVect{cx + s, cy + s, g.Z}));
            res.MeshCorners.push_back(toMolecule(TVect{cx - s, cy + s, g.Z}));
        }
    return true;
}
