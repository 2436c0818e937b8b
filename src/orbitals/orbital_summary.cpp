/*
 * Turns a basis set or a list of MO sets into short text without changing either. The basis line
 * always has the same leading fields, while occupied counts, i functions and read problems are
 * added only when present. The orbital lines start with the list itself, followed by each set and,
 * if it has MOs, the name of its first one.
 */
#include "orbitals/orbital_summary.h"

#include "foundation/number_format.h"
#include "orbitals/orbital_list.h"

namespace orbsummary {

const char* YesNo(bool b) { return b ? "yes" : "no"; }

} // namespace orbsummary

std::string BasisSummaryLine(const TBasisData& basis) {
    using orbsummary::YesNo;
    // Indexed by shell type, so spherical shells must have types 0 to 5. Collecting flags first
    // names each type once and in ascending order, however the shells are arranged.
    bool sph[6] = {};
    for (const TBasisShell& s : basis.FFuncs)
        if (s.finternal) sph[s.PrimType] = true;
    std::string spherical;
    for (int t = 2; t <= MaxOrbType; ++t)
        if (sph[t]) spherical += OrbNames[t];
    std::string r = "basis: shells " + std::to_string(basis.FuncsCount()) + ", AOs " +
                    std::to_string(basis.GetAOsCount()) + ", highest " + OrbNames[basis.MaxFuncType()] +
                    ", spherical " + (spherical.empty() ? "none" : spherical) + ", ECP " + YesNo(basis.FHasEcp) +
                    ", exists " + YesNo(basis.Existing);
    if (basis.FAlphaOccupiedCount > 0 || basis.FBetaOccupiedCount > 0)
        r += ", occupied " + std::to_string(basis.FAlphaOccupiedCount) + "/" + std::to_string(basis.FBetaOccupiedCount);
    if (basis.FHasIFuncs) r += ", i functions";
    if (basis.HadReadProblems) r += ", read problems";
    return r;
}

std::vector<std::string> OrbitalsSummaryLines(const TOrbitalsMatrixList& list) {
    using orbsummary::YesNo;
    std::vector<std::string> lines;
    lines.push_back("orbitals \"" + list.FName + "\": sets " + std::to_string(list.FCount) + ", usable " +
                    YesNo(list.OrbExisting()) + (list.FIsMCSCF ? ", MCSCF" : ""));
    for (int i = 0; i < list.FCount; ++i) {
        const TOrbitalsMatrix& m = *list.GetMatrix(i);
        const int occ = m.GetOccupiedCount();
        std::string s = "  set \"" + m.FSecName + "\": canonical " + YesNo(m.FIsNormal) + ", beta " + YesNo(m.FIsBeta) +
                        ", initial " + YesNo(m.FIsInitial) + ", exists " + YesNo(m.MatExisting) + "; MOs " +
                        std::to_string(m.FXCount) + ", AOs " + std::to_string(m.FYCount) + ", occupied " +
                        std::to_string(occ);
        // occ is a count and MO indices start at 0: with 5 occupied of 7, the HOMO is MO 4 and the
        // LUMO MO 5. With none occupied the HOMO is left out, with all occupied the LUMO.
        if (occ > 0 && occ <= m.FXCount && m.MO(occ - 1).HasEnergy) s += ", HOMO " + FloatToStr(m.MO(occ - 1).Energy);
        if (occ < m.FXCount && m.MO(occ).HasEnergy) s += ", LUMO " + FloatToStr(m.MO(occ).Energy);
        lines.push_back(s);
        if (m.FXCount > 0) lines.push_back("    first MO \"" + m.MO(0).name + "\"");
    }
    return lines;
}
