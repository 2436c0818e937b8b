// Orbitals and densities on grids; the arithmetic is in grid_engine.
#include <cmath>
#include <memory>
#include <numeric>

#include "orbitals/grid_engine.h"
#include "orbitals/orbital_list.h"
#include "orbitals/orbital_matrix.h"
#include "orbitals/volume_grid.h"

namespace orbitalgrid {

// Atom positions and grid points are in angstroms, while the exponents of the basis functions
// apply to distances in bohr.
constexpr double BohrPerAngstrom = 1.8897259885789232;

// A Cartesian form of the matrix for the listed MOs (nullptr when it is one
// already), bound to a Cartesian copy of its basis set.
struct TCartesianForm {
    // Owns the converted copies. The pointer Of returns is valid only while this object lives and
    // until its next conversion, so the object must outlive whatever uses the pointer.
    std::unique_ptr<TBasisData> basis;
    std::unique_ptr<TOrbitalsMatrix> matrix;
    const TOrbitalsMatrix* Of(const TOrbitalsMatrix& m, const std::vector<int>& mos) {
        // A matrix that is already Cartesian is returned itself, without a copy. Otherwise its
        // basis must not be null, which the callers check beforehand.
        if (!m.HasInternalFuncs()) return &m;
        basis = m.FBasisData->DublicateWithoutInternalFuncs();
        matrix = m.DublicateWithoutInternalFuncs(mos);
        // The converted matrix must point at the converted basis, since its AO rows no longer
        // match the shells of the old one.
        matrix->FBasisData = basis.get();
        matrix->FCenters = m.FCenters;
        return matrix.get();
    }
};

// The leading occupied MOs of the leading canonical sets, with their factors.
bool DensityMOs(const TOrbitalsMatrixList& list, bool spin, std::vector<TCartesianForm>& forms,
                std::vector<TGridMO>& mos) {
    if (!list.FOrbExisting) return false;
    // A single canonical set stands for both spins, so each of its orbitals counts twice. With two
    // sets, or for a spin density, each orbital counts once.
    const double f = !spin && list.GetUsualMatrixesCount() == 1 ? 2.0 : 1.0;
    forms.resize(size_t(list.FCount));
    for (int s = 0; s < list.FCount; ++s) {
        const TOrbitalsMatrix& m = *list.GetMatrix(s);
        // The first set that isn't canonical ends the search, whereas a canonical set lacking
        // coefficients, basis or centres is merely passed over.
        if (!m.FIsNormal) break;
        if (!m.MatExisting || !m.FBasisData || !m.FCenters) continue;
        const int occ = m.GetOccupiedCount();
        if (occ <= 0) continue;
        // Occupied orbitals are taken to be the first occ columns; their indices are 0 to occ - 1.
        std::vector<int> all(static_cast<size_t>(occ));
        std::iota(all.begin(), all.end(), 0);
        const TOrbitalsMatrix* c = forms[size_t(s)].Of(m, all);
        // In a spin density the second set enters with -1, which gives alpha minus beta.
        for (int j = 0; j < occ; ++j) mos.push_back({c, j, spin && s == 1 ? -1.0 : f});
    }
    // One AO layout for all sets.
    for (const TGridMO& g : mos)
        if (g.matrix->FYCount != mos[0].matrix->FYCount) return false;
    return !mos.empty();
}

} // namespace orbitalgrid

bool TOrbitalsMatrix::GetCube(int orbnum, TSurfGeometry& geom, const TPercentOutProc& outproc) const {
    if (!MatExisting || orbnum < 0 || orbnum >= FXCount || !FBasisData || !FCenters) return false;
    bool done;
    if (HasInternalFuncs()) {
        orbitalgrid::TCartesianForm form;
        // Only the requested orbital is converted, yet it is still addressed by its original
        // number, so the copy has to keep the numbering.
        const TOrbitalsMatrix* c = form.Of(*this, {orbnum});
        done = gridengine::EvaluateMO(*c, orbnum, geom, outproc);
    } else {
        done = gridengine::EvaluateMO(*this, orbnum, geom, outproc);
    }
    // The tag records the orbital in the surface only after a complete evaluation.
    if (done) geom.Tag = orbnum;
    return done;
}

double TOrbitalsMatrix::GetValue1(int orbnum, double x, double y, double z) const {
    // An invalid orbital, or one without basis or centres, has the value 0 everywhere.
    if (orbnum < 0 || orbnum >= FXCount || !FBasisData || !FCenters) return 0;
    const double* c = MOCoefs(orbnum);
    double sum = 0;
    for (int ao = 0; ao < FYCount; ++ao) {
        const TAtomOrbitalRec& rec = AO(ao);
        // An AO whose shell or atom index is out of range adds nothing to the sum.
        if (rec.basisfunc < 0 || rec.basisfunc >= FBasisData->FuncsCount()) continue;
        if (rec.atomnum < 0 || rec.atomnum >= FCenters->fcount) continue;
        const TVect& p = (*FCenters)[rec.atomnum];
        const double dx = (x - p.x) * orbitalgrid::BohrPerAngstrom, dy = (y - p.y) * orbitalgrid::BohrPerAngstrom,
                     dz = (z - p.z) * orbitalgrid::BohrPerAngstrom;
        const double r2 = dx * dx + dy * dy + dz * dz;
        const TBasisShell& s = FBasisData->Func(rec.basisfunc);
        double radial = 0;
        // The radial part sums coef * exp(-exponent * r2) over the primitives. It is then
        // multiplied by the normalisation of the component, its polynomial in dx, dy, dz and the
        // MO coefficient.
        for (int k = 0; k < s.primscount && k < int(s.prims.size()); ++k)
            radial += s.prims[size_t(k)].coef * std::exp(-s.prims[size_t(k)].exponent * r2);
        sum += radial * AdditionNormCoef(rec.orbtype) * GetOrbitalSumxyz(rec.orbtype, dx, dy, dz) * c[ao];
    }
    return sum;
}

bool TOrbitalsMatrixList::GetSumDensity(TSurfGeometry& geom, const TPercentOutProc& outproc) const {
    std::vector<orbitalgrid::TCartesianForm> forms;
    std::vector<TGridMO> mos;
    // Having no orbitals to add is not a failure: the surface stays untouched and the result is
    // true. Otherwise the result is that of AddDensity. The forms are declared here because mos
    // points into the matrices they own.
    if (!orbitalgrid::DensityMOs(*this, false, forms, mos)) return true;
    return gridengine::AddDensity(mos, geom, outproc);
}

// Works as GetSumDensity does, but with factors of 1 for the first set and -1 for the second.
bool TOrbitalsMatrixList::GetAlBetDiffDensity(TSurfGeometry& geom, const TPercentOutProc& outproc) const {
    std::vector<orbitalgrid::TCartesianForm> forms;
    std::vector<TGridMO> mos;
    if (!orbitalgrid::DensityMOs(*this, true, forms, mos)) return true;
    return gridengine::AddDensity(mos, geom, outproc);
}
