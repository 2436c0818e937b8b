// MO sets of a Gaussian formatted checkpoint file.
#include "foundation/number_format.h"
#include "foundation/text_helpers.h"
#include "orbitals/orbital_list.h"
#include "results/fchk_sections.h"

namespace fchorbitals {

// Reads one set from its energy and coefficient sections; false when the
// coefficient section is missing or too short.
bool ReadFCHSet(TFCHReader& r, TOrbitalsMatrix& m, int aocount, int energies, const char* coefsname,
                const char* electronsname) {
    // The energy section fixes the MO count. Its index must be valid, which ReadFCH checks before
    // calling.
    const TFCHSectionRec& es = r.FSections[size_t(energies)];
    const int mocount = static_cast<int>(es.RValues.size());
    const int c = r.FindSection(coefsname);
    if (c < 0) return false;
    const std::vector<double>& coefs = r.FSections[size_t(c)].RValues;
    // Checked before SetCount, so a short section leaves m as it was and the copy below cannot run
    // past the end: 7 AOs and 5 energies need at least 35 values.
    if (coefs.size() < size_t(aocount) * size_t(mocount)) return false;
    m.SetCount(mocount, aocount);
    const int ne = r.FindSection(electronsname);
    const bool hasocc = ne >= 0 && !r.FSections[size_t(ne)].IValues.empty();
    const int electrons = hasocc ? r.FSections[size_t(ne)].IValues[0] : 0;
    for (int i = 0; i < mocount; ++i) {
        TMolOrbitalRec& mo = m.MO(i);
        mo.orbnum = i;
        mo.HasEnergy = true;
        mo.Energy = es.RValues[size_t(i)];
        // Occupation follows file order: 5 electrons mark MOs 0 to 4. Without the electron section
        // no MO is marked.
        mo.occupied = hasocc && i < electrons;
        for (int j = 0; j < aocount; ++j) m.Coef(j, i) = coefs[size_t(j) + size_t(aocount) * size_t(i)];
    }
    m.MatExisting = true;
    m.FOutputType = ootGauss;
    m.FIsNormal = true;
    return true;
}

// "Molecular orbital " n " (Occ., E=-0.1234)" with n padded to the set's MO count.
void NameCanonicalMOs(TOrbitalsMatrix& m, const std::string& prefix, const std::string& briefprefix) {
    // The occupied flag and the energy become part of the text, so they must be set beforehand;
    // later changes to them do not reach the names.
    for (int i = 0; i < m.FXCount; ++i) {
        TMolOrbitalRec& r = m.MO(i);
        const std::string n = UniformNumberString(i + 1, m.FXCount);
        const std::string tail = std::string(r.occupied ? " (Occ." : " (Unocc.") + ", E=" + Format("%.4f", {r.Energy}) + ")";
        r.name = prefix + n + tail;
        r.briefname = briefprefix + n + tail;
    }
}

} // namespace fchorbitals

// A missing AO count or missing alpha energies return before SetCount, leaving the list as it was.
// The presence of beta energies decides between one set and two, and a failed alpha read skips the
// beta one.
void TOrbitalsMatrixList::ReadFCH(TFCHReader& r) {
    using namespace fchorbitals;
    const int nb = r.FindSection("Number of basis functions");
    if (nb < 0 || r.FSections[size_t(nb)].IValues.empty()) return;
    const int aocount = r.FSections[size_t(nb)].IValues[0];
    const int ae = r.FindSection("Alpha Orbital Energies");
    if (ae < 0 || aocount <= 0) return;
    const int be = r.FindSection("Beta Orbital Energies");
    SetCount(be >= 0 ? 2 : 1);
    GetMatrix(0)->FSecName = "Alpha MO coefficients";
    if (ReadFCHSet(r, *GetMatrix(0), aocount, ae, "Alpha MO coefficients", "Number of alpha electrons") && be >= 0) {
        TOrbitalsMatrix& b = *GetMatrix(1);
        b.FSecName = "Beta MO coefficients";
        b.FIsBeta = true;
        ReadFCHSet(r, b, aocount, be, "Beta MO coefficients", "Number of beta electrons");
    }
    FIsMCSCF = false;
    UpdateExisting();
    FIsGaussFCH = true;
}

// Completes the sets from ReadFCH, which stores coefficients but no AO descriptors. The shells are
// linked before the atom numbers are taken from the basis set and the AO order is changed.
void TOrbitalsMatrixList::AssignFCHBasisData() {
    for (int i = 0; i < FCount; ++i) {
        TOrbitalsMatrix& m = *GetMatrix(i);
        m.AssignBasisData();
        m.AssignAtomNumsFromBasisData();
        m.ChangeGaussianFGOrder();
    }
    // Refreshed after linking, so that the check below and the naming rest on the present state of
    // the sets.
    UpdateExisting();
    if (!FOrbExisting) return;
    for (int i = 0; i < FCount; ++i) {
        TOrbitalsMatrix& m = *GetMatrix(i);
        if (FCount == 1)
            fchorbitals::NameCanonicalMOs(m, "Molecular orbital ", "molecular orbital ");
        else if (m.FIsBeta)
            fchorbitals::NameCanonicalMOs(m, "Beta molecular orbital ", "beta molecular orbital ");
        else
            fchorbitals::NameCanonicalMOs(m, "Alpha molecular orbital ", "alpha molecular orbital ");
    }
}
