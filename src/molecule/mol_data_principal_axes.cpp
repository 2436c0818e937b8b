/*
 * Shifts a molecule to its centre of mass, diagonalises the inertia tensor there and turns the
 * atoms onto the resulting axes. The setters differ in the masses they supply and all end in the
 * custom-mass routine, which stores the motion in FPrincipalAxesTrans. Restoring applies the
 * inverse of that motion, so it undoes only the latest setting and must come before the atoms are
 * moved in another way.
 */
#include "molecule/mol_data_principal_axes.h"

#include "foundation/matrices.h"
#include "foundation/positions.h"

#include <array>
#include <cmath>

#include "foundation/simple_helpers.h"
#include "molecule/isotopes.h"

namespace principalaxes_detail {
std::array<double, 6> InertiaLowerTriangle(const TMolDataSource& mol, const std::vector<double>& m) {
    double xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0;
    for (int i = 0; i < mol.FAtomsCount; ++i) {
        const TVect& p = mol.FAtoms[i].Pos;
        xx += m[i] * (p.y * p.y + p.z * p.z);
        yy += m[i] * (p.x * p.x + p.z * p.z);
        zz += m[i] * (p.x * p.x + p.y * p.y);
        xy -= m[i] * p.x * p.y;
        xz -= m[i] * p.x * p.z;
        yz -= m[i] * p.y * p.z;
    }
    // Packed row by row: elements 0, 2 and 5 are the diagonal, and 1, 3 and 4 are the products
    // that must vanish in the principal frame.
    return {xx, xy, yy, xz, yz, zz};
}
} // namespace principalaxes_detail

TVect TMoldataWithA::SetPrincipalAxesWithCustomMasses(const std::vector<double>& atommasses) {
    if (int(atommasses.size()) != FAtomsCount) throw EQuorvantaError("Error");
    TVect res;
    if (FAtomsCount == 0) return res;
    TVect c = MassCenterWithCustomAtMasses(atommasses);
    FPrincipalAxesTrans.pos = c.MinVect();
    MoveCoords(FPrincipalAxesTrans.pos);
    std::array<double, 6> f = principalaxes_detail::InertiaLowerTriangle(*this, atommasses);
    TRotMatrix eig;
    TVect eigen;
    GAMJACDIA(f, eig, eigen, true);
    TRotMatrix m = UnderMatrix(eig);
    // A negative determinant means a reflection, which would turn a chiral molecule into its
    // mirror image. Negating one axis makes it a proper rotation and leaves the moments alone.
    if (GetMatrixDet(m) < 0) {
        m.ax = -m.ax;
        m.bx = -m.bx;
        m.cx = -m.cx;
    }
    FPrincipalAxesTrans.rotmatrix = m;
    RotateCoords(m);
    f = principalaxes_detail::InertiaLowerTriangle(*this, atommasses);
    // For 100 atoms the limit is 2e-9; with a largest moment of 1000 the second test accepts up to
    // 2e-6.
    double lim = 2e-10 * std::sqrt(double(FAtomsCount));
    if (std::fabs(f[1]) > lim || std::fabs(f[3]) > lim || std::fabs(f[4]) > lim) {
        // Round-off of large molecules: accept what is small relative to the moments.
        double scale = std::max({std::fabs(f[0]), std::fabs(f[2]), std::fabs(f[5]), 1.0});
        if (std::fabs(f[1]) > lim * scale || std::fabs(f[3]) > lim * scale || std::fabs(f[4]) > lim * scale)
            throw EQuorvantaError("UNABLE TO GENERATE PRINCIPAL AXES");
    }
    return TVect{f[0], f[2], f[5]};
}

TVect TMoldataWithA::SetPrincipalAxes() {
    EnsureIsotopesDataLoaded();
    std::vector<double> m(FAtomsCount);
    for (int i = 0; i < FAtomsCount; ++i) m[i] = IsotopesData[TableElementOf(FAtoms[i].AtomType)].MainIsotopeMass();
    return SetPrincipalAxesWithCustomMasses(m);
}

TVect TMoldataWithA::SetPrincipalAxes(TTranslation& translation) {
    TVect r = SetPrincipalAxes();
    translation = FPrincipalAxesTrans;
    return r;
}

// Making every atom carbon gives equal masses. The types are put back on an exception too, but the
// atoms stay in the new frame.
TVect TMoldataWithA::SetPrincipalAxes_NoWeights() {
    std::vector<TAtomType> saved(FAtomsCount);
    for (int i = 0; i < FAtomsCount; ++i) {
        saved[i] = FAtoms[i].AtomType;
        FAtoms[i].AtomType = atC;
    }
    TVect r;
    try {
        r = SetPrincipalAxes();
    } catch (...) {
        for (int i = 0; i < FAtomsCount; ++i) FAtoms[i].AtomType = saved[i];
        throw;
    }
    for (int i = 0; i < FAtomsCount; ++i) FAtoms[i].AtomType = saved[i];
    return r;
}

void TMoldataWithA::RestoreOldAxes() {
    TTranslation u = UnderTranslation(FPrincipalAxesTrans);
    for (int i = 0; i < FAtomsCount; ++i) FAtoms[i].Pos = MoveRotateVect(FAtoms[i].Pos, u);
}

// Leaves the atoms where they were, up to rounding, but overwrites FPrincipalAxesTrans.
bool TMoldataWithA::IsLinear() {
    TVect m = SetPrincipalAxes();
    bool lin = Equal(m.x, 0.0);
    RestoreOldAxes();
    return lin;
}
