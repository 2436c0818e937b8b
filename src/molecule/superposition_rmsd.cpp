/*
 * Finds the rotation that lays one structure on another, pairing atoms by index, and reports the
 * remaining distances. CompareStructures centres copies of both coordinate sets, takes the better
 * of the identity and the quaternion solution, then refines it by small turns about the axes.
 * TMultyComparer fits the selected atoms of each structure to those of the first and applies the
 * motion to the whole structure. The weights in FWeights enter the centring as well as the fit.
 */
#include "molecule/superposition_rmsd.h"

#include <cmath>
#include <cstdint>

#include "foundation/matrices.h"
#include "platform/clock.h"

namespace comparer_detail {

constexpr int MaxDescentSweeps = 10000;

// Weighted mean of the squared distances, with a fixed and b turned by m; its square root is the
// rmsd.
double Objective(const std::vector<TVect>& a, const std::vector<TVect>& b, const std::vector<double>& w,
                 const TRotMatrix& m) {
    double s = 0, sw = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        s += w[i] * CoordsDist2(a[i], RotateVect(b[i], m));
        sw += w[i];
    }
    return s / Safe(sw);
}

// The rotation M that minimises sum w |a - M b|^2 (Horn's quaternion), identity when undefined.
TRotMatrix BestRotation(const std::vector<TVect>& a, const std::vector<TVect>& b, const std::vector<double>& w) {
    double S[3][3] = {};
    for (size_t i = 0; i < a.size(); ++i) {
        const double bv[3] = {b[i].x, b[i].y, b[i].z}, av[3] = {a[i].x, a[i].y, a[i].z};
        // Rows come from b and columns from a, which makes the result turn b onto a; swapped, it
        // would be the inverse rotation.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) S[r][c] += w[i] * bv[r] * av[c];
    }
    const double xx = S[0][0], xy = S[0][1], xz = S[0][2], yx = S[1][0], yy = S[1][1], yz = S[1][2], zx = S[2][0],
                 zy = S[2][1], zz = S[2][2];
    // The eigenvector with the largest eigenvalue of this symmetric matrix is the wanted
    // quaternion. Its components are read below from column k of v.
    std::vector<double> n = {xx + yy + zz, yz - zy,       zx - xz,       xy - yx,       //
                             yz - zy,      xx - yy - zz,  xy + yx,       zx + xz,       //
                             zx - xz,      xy + yx,       -xx + yy - zz, yz + zy,       //
                             xy - yx,      zx + xz,       yz + zy,       -xx - yy + zz};
    std::vector<double> v(16, 0.0);
    for (int i = 0; i < 4; ++i) v[i * 4 + i] = 1;
    std::int64_t count = 0;
    if (!JacobiRotateDense(n, v, 4, {}, count)) return BlankMatrix();
    int k = 0;
    for (int i = 1; i < 4; ++i)
        if (n[i * 4 + i] > n[k * 4 + k]) k = i;
    double q0 = v[0 * 4 + k], q1 = v[1 * 4 + k], q2 = v[2 * 4 + k], q3 = v[3 * 4 + k];
    double len = std::sqrt(q0 * q0 + q1 * q1 + q2 * q2 + q3 * q3);
    if (!(len > 0)) return BlankMatrix();
    q0 /= len, q1 /= len, q2 /= len, q3 /= len;
    TRotMatrix m;
    // A quaternion and its negative give the same matrix, so the eigenvector's sign does not
    // matter. The matrix is a pure rotation, so a mirror image is not reflected onto its original.
    // With q0 = q3 = sqrt(0.5) it is a quarter turn about z: ax = by = 0, bx = -1, ay = 1, cz = 1.
    m.ax = q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3;
    m.bx = 2 * (q1 * q2 - q0 * q3);
    m.cx = 2 * (q1 * q3 + q0 * q2);
    m.ay = 2 * (q1 * q2 + q0 * q3);
    m.by = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
    m.cy = 2 * (q2 * q3 - q0 * q1);
    m.az = 2 * (q1 * q3 - q0 * q2);
    m.bz = 2 * (q2 * q3 + q0 * q1);
    m.cz = q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3;
    return m;
}

std::vector<TVect> Positions(const TMolData& mol) {
    std::vector<TVect> r(mol.FAtomsCount);
    for (int i = 0; i < mol.FAtomsCount; ++i) r[i] = mol.FAtoms[i].Pos;
    return r;
}

} // namespace comparer_detail

bool TComparer::AddStructure(const TMolData& moldata) {
    if (FStructuresCount >= 2) return false;
    if (int(FStructures.size()) <= FStructuresCount) FStructures.resize(FStructuresCount + 1);
    FStructures[FStructuresCount++] = moldata;
    return true;
}

void TComparer::Clear() {
    FStructuresCount = 0;
    FStructures.clear();
}

// Overwrites weights set earlier, so custom ones have to be assigned after this call; on failure
// FWeights stays as it was.
bool TComparer::InitWeights() {
    if (FStructuresCount != 2 || FStructures[0].FAtomsCount != FStructures[1].FAtomsCount) return false;
    FWeights.assign(FStructures[0].FAtomsCount, 1.0);
    return true;
}

bool TComparer::CompareStructures(std::vector<double>& displ2, double& rmsd) {
    if (FStructuresCount < 2) return false;
    TTranslation t;
    return CompareStructures(0, 1, displ2, rmsd, t);
}

bool TComparer::CompareStructures(int struct1, int struct2, double& rmsd, TTranslation& translation) {
    std::vector<double> displ2;
    return CompareStructures(struct1, struct2, displ2, rmsd, translation);
}

bool TComparer::CompareStructures(int struct1, int struct2, std::vector<double>& displ2, double& rmsd,
                                  TTranslation& translation) {
    using namespace comparer_detail;
    const TMolData &A = FStructures[struct1], &B = FStructures[struct2];
    const int n = A.FAtomsCount;
    if (n != B.FAtomsCount) return false;
    if (int(FWeights.size()) != n) FWeights.assign(n, 1.0);
    std::vector<TVect> a = Positions(A), b = Positions(B);
    TVect shifta, shiftb;
    // With both weighted centres brought together, only a rotation is left to find. The caller
    // gets the shift of struct2 alone and has to add the reference's centre itself, as
    // MergeStructures does.
    TranslateCoordsToCenterWithWeights(a, FWeights, n, shifta);
    TranslateCoordsToCenterWithWeights(b, FWeights, n, shiftb);
    translation.pos = shiftb;

    TRotMatrix m = BlankMatrix();
    double q = Objective(a, b, FWeights, m);
    // The descent below finds the nearest minimum only; it starts from the exact optimum, so
    // that a structure turned far from the reference is not left in a local minimum.
    TRotMatrix exact = BestRotation(a, b, FWeights);
    double qe = Objective(a, b, FWeights, exact);
    // The margin keeps rounding noise from replacing the identity for structures that already
    // coincide: at q = 0 nothing can pass it.
    if (qe < q - 1e-12 * (1 + q)) {
        m = exact;
        q = qe;
    }
    double angle = 0.1;
    const std::int64_t start = qv::GetClock().Milliseconds();
    using TRot = TRotMatrix (*)(const TRotMatrix&, double);
    const TRot turns[3] = {RotateMatrixByx, RotateMatrixByy, RotateMatrixByz};
    // A descent from the optimum ends within some hundreds of sweeps; one that crawls along a
    // flat valley with a tiny step (seen with planar structures) is cut short.
    for (int sweep = 0; sweep < MaxDescentSweeps; ++sweep) {
        bool improved = false;
        // An axis tries -angle first and +angle only if that did not help. A better turn is kept
        // at once, so the next axis starts from it, and q stays the objective of m.
        for (TRot turn : turns) {
            TRotMatrix t = turn(m, -angle);
            double v = Objective(a, b, FWeights, t);
            if (v >= q) {
                t = turn(m, angle);
                v = Objective(a, b, FWeights, t);
            }
            if (v < q) {
                q = v;
                m = t;
                improved = true;
            }
        }
        if (!improved) {
            // After 31 sweeps without gain the angle has gone from 0.1 to below 1e-17. Running out
            // of time or sweeps instead still returns the best rotation found.
            angle *= 0.3;
            if (angle < 1e-17) break;
        }
        if (qv::GetClock().Milliseconds() - start > 500) break;
    }
    rmsd = std::sqrt(std::max(q, 0.0));
    displ2.assign(n, 0.0);
    // These squared distances carry no weights, unlike rmsd.
    for (int i = 0; i < n; ++i) displ2[i] = CoordsDist2(a[i], RotateVect(b[i], m));
    translation.rotmatrix = m;
    return true;
}

bool TMultyComparer::AddStructure(const TMolData& moldata) {
    if (FStructuresCount >= kMaxStructures) return false;
    FStructures.push_back(moldata);
    FStructuresCount = int(FStructures.size());
    return true;
}

bool TMultyComparer::AllStructuresAreEqual() const {
    for (int s = 1; s < FStructuresCount; ++s)
        if (!FStructures[s].AtomsEqual(FStructures[0])) return false;
    return true;
}

void TMultyComparer::MergeStructures() {
    if (FStructuresCount < 2) return;
    auto selection = [&](const TMolData& mol) {
        TMolData r;
        for (int a : FSelected)
            if (a >= 0 && a < mol.FAtomsCount) r.AddAtom(mol.FAtoms[a].AtomType, mol.FAtoms[a].Pos);
        return r;
    };
    TMolData ref = selection(FStructures[0]);
    if (ref.FAtomsCount == 0) return;
    TVect refcentre = ref.GetMassCenterWithEqualWeights();
    for (int s = 1; s < FStructuresCount; ++s) {
        TComparer pair;
        pair.AddStructure(ref);
        pair.AddStructure(selection(FStructures[s]));
        // A structure lacking some selected atoms yields a smaller selection than ref; the counts
        // then differ and it stays where it is.
        if (!pair.InitWeights()) continue;
        double rmsd = 0;
        TTranslation t;
        if (!pair.CompareStructures(0, 1, rmsd, t)) continue;
        TMolData& mol = FStructures[s];
        // The rotation was fitted about the centre of the selected atoms, so that centre must be
        // at the origin before the turn; the last move takes it to the reference's centre.
        mol.MoveCoords(MinVect(pair.FStructures[1].GetMassCenterWithEqualWeights()));
        mol.RotateCoords(t.rotmatrix);
        mol.MoveCoords(refcentre);
    }
}

// Returns false for different atom counts, leaving translation untouched; atom types are not
// compared.
bool SuperposeStructures(const TMolData& reference, const TMolData& mol, TTranslation& translation) {
    TComparer c;
    c.AddStructure(reference);
    c.AddStructure(mol);
    if (!c.InitWeights()) return false;
    double rmsd = 0;
    return c.CompareStructures(0, 1, rmsd, translation);
}
