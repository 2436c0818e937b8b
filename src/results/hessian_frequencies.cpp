/*
 * Turns the Hessian of a job into normal modes stored in a new job. ComputeFrequenciesByHessian
 * checks the input and takes the mass-weighted matrix. If asked to, it lets
 * ProcessSqMatRemoveTrRot rewrite the matrix in a basis D whose first six rows are translations
 * and rotations. After the diagonalisation, D carries the eigenvectors back to Cartesian axes, so
 * it has to be kept until then. The new job is created only once the diagonalisation has
 * succeeded, so earlier returns and exceptions add no job.
 */
#include "results/hessian_frequencies.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/matrices.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/isotopes.h"
#include "platform/random.h"
#include "results/result_data.h"

const char* const LinearMoleculeHessianMessage =
    "For linear molecules, only the computations without projecting out the translational and vibrational "
    "frequencies can be performed. You should uncheck the corresponding menu item for processing your molecule.";

namespace hessfreqs {

// a := b c for n x n matrices.
void Multiply(const TSqMatrix& b, const TSqMatrix& c, TSqMatrix& a) {
    // A row of the product is gathered in a buffer and written once row i of b is no longer
    // needed, so a may be the same matrix as b. It must not be c, whose rows are read again for
    // each i.
    const int n = b.Size();
    std::vector<double> row(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::fill(row.begin(), row.end(), 0.0);
        for (int k = 0; k < n; ++k) {
            const double bik = b.Elem(i, k);
            if (bik == 0) continue;
            for (int j = 0; j < n; ++j) row[static_cast<size_t>(j)] += bik * c.Elem(k, j);
        }
        for (int j = 0; j < n; ++j) a.Elem(i, j) = row[static_cast<size_t>(j)];
    }
}

// a := b c^T.
void MultiplyTransposed(const TSqMatrix& b, const TSqMatrix& c, TSqMatrix& a) {
    const int n = b.Size();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Results are stored while b and c are still being read, so a must be a separate
            // matrix from both.
            double s = 0;
            for (int k = 0; k < n; ++k) s += b.Elem(i, k) * c.Elem(j, k);
            a.Elem(i, j) = s;
        }
}

// a := b^T c.
void MultiplyTransposedLeft(const TSqMatrix& b, const TSqMatrix& c, TSqMatrix& a) {
    // The target is cleared before the sums over k begin, so it can be neither b nor c.
    const int n = b.Size();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a.Elem(i, j) = 0;
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            const double bki = b.Elem(k, i);
            if (bki == 0) continue;
            for (int j = 0; j < n; ++j) a.Elem(i, j) += bki * c.Elem(k, j);
        }
}

// Gives a completion row a random direction of unit length; the Gram-Schmidt step in
// ProcessSqMatRemoveTrRot works on it afterwards.
void FillRandomRow(TSqMatrix& d, int row) {
    qv::Random& rnd = qv::GetRandom();
    const int n = d.Size();
    for (;;) {
        for (int k = 0; k < n; ++k) d.Elem(row, k) = rnd.Next() - 0.5;
        double len = 0;
        for (int k = 0; k < n; ++k) len += d.Elem(row, k) * d.Elem(row, k);
        // A row of zeros has no direction and would divide by zero in the scaling below, so it is
        // drawn again.
        if (len <= 0) continue;
        d.MultRow(row, 1 / std::sqrt(len));
        bool orthogonal = false;
        for (int r = 0; r < row && !orthogonal; ++r) orthogonal = std::fabs(d.ScalMultRows(r, row)) <= 1e-10;
        if (!orthogonal) return;
    }
}

} // namespace hessfreqs

// The root is taken of the absolute value and the sign put back, so an imaginary frequency comes
// out negative: 1e-4 gives 0.01 and then about 2194.75, -1e-4 gives about -2194.75.
double HessEigenvalueToWavenumber(double eigenvalue) {
    const double v = std::sqrt(std::fabs(eigenvalue)) / 4.55633525291329247e-8 / 100;
    return eigenvalue < 0 ? -v : v;
}

void ProcessSqMatRemoveTrRot(TSqMatrix& sqmat, const THessian& hess, TMoldataWithA& moldata,
                             std::unique_ptr<TSqMatrix>& resdmat) {
    const int natoms = moldata.FAtomsCount;
    const int n = 3 * natoms;
    // Checked before anything is modified, so on this exception sqmat and moldata are as the
    // caller passed them.
    if (sqmat.Size() != n || hess.FAtomsIsotopesData.AtomsCount() != natoms) throw EQuorvantaError("Error!");
    const std::vector<double> masses = hess.FAtomsIsotopesData.GetFinMassesOfAtomsAsArray();
    moldata.SetPrincipalAxesWithCustomMasses(masses);
    // Computed after the turn into the principal axes, so that the centre and the coordinates
    // share one frame. A mass centre at the origin makes the rotation rows below orthogonal to the
    // translation rows; the principal axes make them orthogonal to each other.
    const TVect c = moldata.MassCenterWithCustomAtMasses(masses);
    moldata.MoveCoords(c.MinVect());
    const TRotMatrix& m = moldata.FPrincipalAxesTrans.rotmatrix;
    // Rows of the rotation: the principal axes in the frame of the Hessian.
    const double u[3][3] = {{m.ax, m.bx, m.cx}, {m.ay, m.by, m.cy}, {m.az, m.bz, m.cz}};

    auto d = TSqMatrix::CreateAndSetSize(n);
    for (int i = 0; i < natoms; ++i) {
        const double sm = std::sqrt(masses[static_cast<size_t>(i)]);
        const TVect p = moldata.FAtoms[static_cast<size_t>(i)].Pos;
        for (int k = 0; k < 3; ++k) {
            // Row k shifts all atoms along axis k. Rows 3 to 5 are the cross products of the
            // principal axes with the atom's position, expressed in the Hessian's frame through u.
            // The factor sm makes them mass-weighted like sqmat.
            d->Elem(k, 3 * i + k) = sm;
            d->Elem(3, 3 * i + k) = sm * (p.y * u[2][k] - p.z * u[1][k]);
            d->Elem(4, 3 * i + k) = sm * (p.z * u[0][k] - p.x * u[2][k]);
            d->Elem(5, 3 * i + k) = sm * (p.x * u[1][k] - p.y * u[0][k]);
        }
    }
    for (int r = 0; r < 6 && r < n; ++r) d->NormalizeRow(r);
    for (int r = 6; r < n; ++r) hessfreqs::FillRandomRow(*d, r);
    // Classical Gram-Schmidt of the completion against all earlier rows.
    std::vector<double> dots;
    // The rows go in ascending order because the projections are right only when the rows above r
    // are already orthonormal. Any such completion spans the same space, so apart from rounding
    // the eigenvalues do not depend on the random numbers.
    for (int r = 6; r < n; ++r) {
        dots.assign(static_cast<size_t>(r), 0.0);
        for (int q = 0; q < r; ++q) dots[static_cast<size_t>(q)] = d->ScalMultRows(q, r);
        for (int q = 0; q < r; ++q)
            for (int k = 0; k < n; ++k) d->Elem(r, k) -= dots[static_cast<size_t>(q)] * d->Elem(q, k);
        d->NormalizeRow(r);
    }
    for (int r = 6; r < n; ++r) d->NormalizeRow(r);

    TSqMatrix dh(n);
    hessfreqs::Multiply(*d, sqmat, dh);
    hessfreqs::MultiplyTransposed(dh, *d, sqmat);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j && (i < 6 || j < 6)) sqmat.Elem(i, j) = 0;
    resdmat = std::move(d);
}

// Without the projection all 3n eigenvectors become modes; with it the first six are left out. A
// bent molecule of three atoms gives 9 or 3.
THessFreqsOutcome ComputeFrequenciesByHessian(TResultData& data, int jobnum, bool removetrrot) {
    TJobData* job = data.Job(jobnum);
    if (!job || !job->FHessian) return THessFreqsOutcome::Nothing;
    const THessian& hess = *job->FHessian;
    TStepGeometry* main = job->GetMainGeometry();
    if (!main) return THessFreqsOutcome::Nothing;
    std::unique_ptr<TMolData> mol(main->GetMolData_WithoutBonds());
    const int natoms = mol->FAtomsCount;
    if (natoms < 2) return THessFreqsOutcome::Nothing;
    if (hess.FCoordsCount != 3 * natoms || hess.FAtomsIsotopesData.AtomsCount() != natoms) throw EQuorvantaError("Error!");
    // A zero mass (an explicit mass never given, an element without isotopes) would divide by zero.
    for (double m : hess.FAtomsIsotopesData.GetFinMassesOfAtomsAsArray())
        if (!(m > 0)) throw EQuorvantaError("Every atom must have a positive mass for the frequencies computation.");
    // A separate copy, because the projection turns and shifts it, while mol keeps its coordinates
    // for the new job.
    TMoldataWithA axes;
    axes.Assign(*mol);
    // Rotation about the line of a linear molecule moves no atom, which would give a zero row that
    // cannot be normalised.
    if (removetrrot && axes.IsLinear()) return THessFreqsOutcome::Linear;

    const int n = 3 * natoms;
    std::unique_ptr<TSqMatrix> h = hess.GetSqMat(true);
    std::unique_ptr<TSqMatrix> dmat;
    if (removetrrot) ProcessSqMatRemoveTrRot(*h, hess, axes, dmat);
    // The rotations stop at an absolute size of the off-diagonal elements: on the
    // matrix scaled to a largest element of 1 that is a relative accuracy.
    double scale = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) scale = std::max(scale, std::fabs(h->Elem(i, j)));
    if (scale > 0)
        for (int i = 0; i < n; ++i) h->MultRow(i, 1 / scale);
    std::unique_ptr<TSqMatrix> vects;
    if (!h->JacDiagonalize(vects, false, true)) return THessFreqsOutcome::Stopped;
    // Undoes the scaling: it divided the eigenvalues by the same factor and left the eigenvectors
    // as they were.
    if (scale > 0)
        for (int i = 0; i < n; ++i) h->Elem(i, i) *= scale;
    int first = 0;
    if (removetrrot) {
        // Back to mass-weighted Cartesian coordinates: D^T E.
        auto cart = TSqMatrix::CreateAndSetSize(n);
        // The product keeps the order of the columns, so eigenvector j still belongs to diagonal
        // element j when both are sorted below.
        hessfreqs::MultiplyTransposedLeft(*dmat, *vects, *cart);
        vects = std::move(cart);
        first = n > 6 ? 6 : n;
    }
    // Starting at first keeps the six decoupled values in places 0 to 5, which the loop over the
    // modes skips.
    if (first < n) h->SortDiagValsWithEigenVects(*vects, true, first, n - 1);

    EnsureIsotopesDataLoaded();
    const TAtomsIsotopesData& iso = hess.FAtomsIsotopesData;
    const std::vector<double> masses = iso.GetFinMassesOfAtomsAsArray();
    TJobData* res = data.NewJob();
    res->AssignMolDataJob(*mol, "Frequencies computed by Hessian");
    res->FRole = TJobRole::Calculation;
    res->ftype = jtfreq;
    TStepGeometry* rm = res->GetMainGeometry();
    rm->Name = "Molecular geometry";
    rm->FHasEnergy = main->FHasEnergy;
    rm->FEnergy = main->FEnergy;
    if (main->FHasEnergy) rm->Description.Add(EnergyDescriptionLine(main->FEnergy));

    for (int j = first; j < n; ++j) {
        const double nu = HessEigenvalueToWavenumber(h->Elem(j, j));
        TFreqGeometry* mode = res->AddMode();
        mode->FFreq = nu;
        mode->Description.Add("Frequency: " + FloatToStr(nu));
        mode->Name = "Frequency " + FloatToStr(nu);
        for (int a = 0; a < natoms; ++a) {
            // Turns mass-weighted components into Cartesian displacements: a mass of 4 halves
            // them. The vector is not normalised again.
            const double s = 1 / std::sqrt(masses[static_cast<size_t>(a)]);
            mode->Add({vects->Elem(3 * a, j) * s, vects->Elem(3 * a + 1, j) * s, vects->Elem(3 * a + 2, j) * s});
        }
    }
    res->FZeroFrequenciesCount = 0;

    res->fdescription.Add("Frequencies computed by Hessian");
    // The chosen isotopes are indexed by element only in this mode; the masses by atom are listed
    // in every mode.
    if (iso.fAtomMassesBaseType == ambTypeIsotopes) {
        res->fdescription.Add("");
        res->fdescription.Add("This computation implies the following isotopes:");
        res->fdescription.Add("");
        for (int e = 0; e < kElementsCount; ++e) {
            if (res->fatoms.Find(e) < 0) continue;
            res->fdescription.Add(AtomTypeName(e) + ": " +
                                  TAtomsIsotopesData::MassWithIsotopeText(e, iso.FChosenIsotopesArr[e],
                                                                          iso.GetFinMassOfAtomType(e)));
        }
    }
    rm->Description.Add("Masses of individual atoms in this molecule:");
    for (int a = 0; a < natoms; ++a)
        rm->Description.Add(AtomTypeName(res->fatoms[a]) + IntToStr(a + 1) + ": m=" + FloatToStr(masses[static_cast<size_t>(a)]));

    res->FHessian = std::make_unique<THessian>();
    res->FHessian->Assign(hess);

    // Thermochemistry is computed only when translations and rotations have been taken out of the
    // modes.
    if (removetrrot) {
        TThermDataCalculator calc;
        double energy = 0;
        const bool hasenergy = res->fEnergy || rm->FHasEnergy;
        if (res->fEnergy) energy = *res->fEnergy;
        else if (rm->FHasEnergy) energy = rm->FEnergy;
        res->SetThermDataCalculator(calc, nullptr, false, 0, hasenergy, energy);
        res->fdescription.Add("");
        std::vector<std::string> lines;
        // An input problem does not fail the computation: its text takes the place of the results
        // in the description.
        if (const std::string problem = calc.InputProblem(); !problem.empty())
            lines.push_back(problem);
        else
            calc.ComputeThermFunc(lines, truJouleMolK, true);
        for (const std::string& l : lines) res->fdescription.Add(l);
    }
    return THessFreqsOutcome::Done;
}
