// The stable text summary of a result container that qvdump prints.
#include "qvdumptext.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "foundation/delphiformat.h"
#include "orbitals/orbitalslist_u.h"
#include "orbitals/orbitalsummary_u.h"
#include "orbitals/surfgeometry_u.h"

namespace qvdumptext {

std::string F(double v) { return FloatToStr(v); }

void DumpGeometry(std::ostream& o, const char* what, const TStepGeometry& g) {
    o << "  " << what << ": \"" << g.Name << "\" coords " << g.fcount;
    if (g.FHasEnergy) o << " E=" << F(g.FEnergy) << (g.FEnergyNotConverged ? " (not converged)" : "");
    if (g.FHasDipole) o << " dipole " << F(g.FDipole.x) << " " << F(g.FDipole.y) << " " << F(g.FDipole.z);
    if (g.FHasMaxRMSGradient) o << " maxgrad " << F(g.FMaxGradient) << " rmsgrad " << F(g.FRMSGradient);
    o << " bonds " << g.FBondsCount << "\n";
    for (int p = 0; p < g.FPropsCount; ++p) o << "    prop \"" << g.FProps[p].name << "\"\n";
    for (int p = 0; p < g.FBondPropsCount; ++p) o << "    bondprop \"" << g.FBondProps[p].name << "\"\n";
    for (int s = 0; s < g.FSpectrum.FSpectrumsCount; ++s)
        o << "    spectrum \"" << g.FSpectrum.FSpectrums[s].Name << "\" bands " << g.FSpectrum.FBandsCount << "\n";
    if (g.FHasMOEnergies)
        o << "    MO energies alpha " << g.FMOEnergies.AlphaMOsCount << " beta " << g.FMOEnergies.BetaMOsCount << "\n";
    if (g.FHasSCFCycles) o << "    SCF cycles " << g.FSCFCycles.CyclesCount << "\n";
    if (const auto* s = dynamic_cast<const TSurfGeometry*>(&g)) {
        double mn = 0, mx = 0;
        if (!s->fValues.empty()) {
            const auto [lo, hi] = std::minmax_element(s->fValues.begin(), s->fValues.end());
            mn = *lo;
            mx = *hi;
        }
        o << "    grid " << s->fcountx << " x " << s->fcounty << " x " << s->fcountz << " origin " << F(s->fxbeg) << " "
          << F(s->fybeg) << " " << F(s->fzbeg) << " steps " << F(s->fxstep) << " " << F(s->fystep) << " "
          << F(s->fzstep) << " range " << F(mn) << " " << F(mx) << " tag " << s->Tag << "\n";
    }
    if (const auto* l = dynamic_cast<const TOrbitalsMatrixList*>(g.forbitals.get()); l && l->FCount > 0)
        for (const std::string& line : OrbitalsSummaryLines(*l)) o << "    " << line << "\n";
}

void DumpJob(std::ostream& o, const TJobData& j) {
    o << "Job " << j.fjobnum + 1 << ": \"" << j.fname << "\"\n";
    o << "  type " << JobTypeNames[j.ftype] << "; method \"" << j.fMethodString << "\"";
    if (j.fHasChargeMult) o << "; charge " << j.fCharge << " multiplicity " << j.fMultiplicity;
    o << "\n  correct " << (j.fCorrect ? "yes" : "no") << "; read errors: significant "
      << (j.FSignificantReadError ? "yes" : "no") << ", minor " << (j.FNonSignificantReadError ? "yes" : "no")
      << "\n";
    if (const auto* b = dynamic_cast<const TBasisData*>(j.FBasisData.get()); b && (b->Existing || b->FuncsCount() > 0))
        o << "  " << BasisSummaryLine(*b) << "\n";
    o << "  atoms " << j.fatoms.fcount << ":";
    for (int i = 0; i < j.fatoms.fcount; ++i) o << " " << j.fatoms.GetItem(i);
    o << "\n";
    for (int or_ = 0; or_ <= MaxOrient; ++or_) {
        const TSourceAtomsRec& s = j.SourceAtoms(or_);
        if (s.existing) o << "  orientation " << or_ << " \"" << s.orientname << "\" atoms " << s.atoms.fcount << "\n";
    }
    if (j.fStartGeometry->existing) DumpGeometry(o, "start", *j.fStartGeometry);
    if (j.fMainGeometry->existing) DumpGeometry(o, "main", *j.fMainGeometry);
    o << "  steps " << j.fGeometriesCount << "\n";
    for (int i = 0; i < j.fGeometriesCount; ++i) DumpGeometry(o, ("step " + std::to_string(i + 1)).c_str(), *j.Step(i));
    if (j.fScanCount > 1 || (j.fScanCount == 1 && j.fScanBorders[0].name != "Optimization steps"))
        for (int s = 0; s < j.fScanCount; ++s) {
            const TScanSectionRec& r = j.fScanBorders[static_cast<size_t>(s)];
            o << "  scan section \"" << r.name << "\" steps " << r.firstgeometry + 1 << ".." << r.lastgeometry + 1 << "\n";
        }
    o << "  modes " << j.FFrequenciesCount << "\n";
    for (int i = 0; i < j.FFrequenciesCount; ++i) {
        const TFreqGeometry& m = *j.Mode(i);
        o << "  mode " << i + 1 << ": freq " << (m.FHasFreq ? F(m.FFreq) : "-") << " IR "
          << (m.FHasIRInten ? F(m.FIRInten) : "-") << " Raman " << (m.FHasRamAct ? F(m.FRamAct) : "-") << " sym \""
          << m.FSym << "\"\n";
    }
    const TThermochemRec& t = j.FThermochemData;
    if (t.HasZPE) o << "  ZPE " << F(t.ZPE) << "\n";
    if (t.HasTotalG) o << "  G " << F(t.TotalG) << "\n";
    if (t.HasTemper) o << "  T " << F(t.Temper) << "\n";
}

} // namespace qvdumptext

std::string QvDumpText(const TResultData& data, const std::string& filename) {
    std::ostringstream o;
    o << "File: " << std::filesystem::path(filename).filename().string() << "\n";
    o << "Kind: " << JobFileTypeName(data.fType) << "\n";
    if (!data.FLoadMessage.empty()) o << "Message: " << data.FLoadMessage << "\n";
    o << "Jobs: " << data.fjobscount << "\n";
    for (int i = 0; i < data.fjobscount; ++i) qvdumptext::DumpJob(o, *data.Job(i));
    return o.str();
}
