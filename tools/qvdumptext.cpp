// The stable text summary of a result container that qvdump prints.
#include "qvdumptext.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "foundation/number_format.h"
#include "molecule/work_molecule.h"
#include "orbitals/orbital_list.h"
#include "orbitals/orbital_summary.h"
#include "results/hessian.h"
#include "foundation/stl_triangles.h"
#include "results/kced_analyser.h"
#include "results/mesh_data.h"
#include "results/pdb_residues.h"
#include "orbitals/volume_grid.h"

namespace qvdumptext {

// Floating-point values formatted in this file go through this one function instead of the
// stream's own formatting, so a change here alters the numbers throughout the summary.
std::string F(double v) { return FloatToStr(v); }

// Structure files (molfiles, PDB, meshes, KCED) also show bond orders, residues and meshes.
bool StructureFileKind = false;

// Called last by DumpGeometry, and just while StructureFileKind is set. The parts are independent:
// each prints when the geometry has that data, and a geometry with none of them adds no line.
void DumpStructureData(std::ostream& o, const TStepGeometry& g) {
    if (g.BondsCount() > 0) {
        // Tallies types 0 to 4 and prints the type before its count: bonds of types 1, 1 and 2
        // give "1x2 2x1". A type outside that range is left out here but still counts in the
        // "bonds" total of the geometry line, so the two sums can differ.
        int counts[5]{};
        for (int b = 0; b < g.BondsCount(); ++b) {
            const int t = g.FBonds[static_cast<size_t>(b)].bondtype;
            if (t >= 0 && t < 5) ++counts[t];
        }
        o << "    bond types:";
        for (int t = 0; t < 5; ++t)
            if (counts[t] > 0) o << " " << t << "x" << counts[t];
        o << "\n";
    }
    if (const TPDBData* p = g.FPDBData.get()) {
        o << "    PDB molecules " << p->FMols.size() << " residues " << p->FReses.size() << "\n";
        // At most 12 molecules are listed; the line above still gives the full number.
        for (size_t m = 0; m < p->FMols.size() && m < 12; ++m)
            o << "    molecule " << m + 1 << ": residues " << p->FMols[m].begres + 1 << ".." << p->FMols[m].lastres + 1
              << "\n";
        for (size_t r = 0; r < p->FReses.size(); ++r) {
            // Long residue lists keep their first four and last four entries. With 10 residues, r
            // = 4 prints the dots and jumps to 6, and the same pass goes on to print residue 7,
            // then 8 to 10 follow. Exactly 8 residues are printed in full. The jump cannot repeat,
            // since r is then at least 5.
            if (r == 4 && p->FReses.size() > 8) {
                o << "    ...\n";
                r = p->FReses.size() - 4;
            }
            const TPDBResRec& x = p->FReses[r];
            o << "    residue " << r + 1 << " \"" << x.name << "\": atoms " << x.begatom + 1 << ".." << x.lastatom + 1
              << "\n";
        }
    }
    if (g.FHasOffData && g.FOffData)
        o << "    mesh vertices " << g.FOffData->FVertices.fcount << " faces " << g.FOffData->FacesCount() << " normals "
          << (g.FOffData->FHasPlanes ? "yes" : "no") << "\n";
    if (const TStlSurface* s = g.FstlSurface.get(); s && s->FCount() > 0) {
        // The box starts from a real vertex, not from zero, so that a mesh away from the origin
        // keeps its true size: x from 5 to 7 gives 2, where a start at zero would give 7.
        TVect lo = s->FItems[0].pos1, hi = lo;
        for (const auto& t : s->FItems)
            for (const TVect& v : {t.pos1, t.pos2, t.pos3}) {
                lo = TVect{std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = TVect{std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
        o << "    mesh triangles " << s->FCount() << " size " << F(hi.x - lo.x) << " " << F(hi.y - lo.y) << " "
          << F(hi.z - lo.z) << "\n";
    }
}

// Shared by the start, main and step geometries, which differ just in the label passed as what.
// The first line is always written; the lines below it appear only for data the geometry has, so
// reading a new property adds lines to the summary.
void DumpGeometry(std::ostream& o, const char* what, const TStepGeometry& g) {
    o << "  " << what << ": \"" << g.Name << "\" coords " << g.fcount;
    if (g.FHasEnergy) o << " E=" << F(g.FEnergy) << (g.FEnergyNotConverged ? " (not converged)" : "");
    if (g.FHasDipole) o << " dipole " << F(g.FDipole.x) << " " << F(g.FDipole.y) << " " << F(g.FDipole.z);
    if (g.FHasMaxRMSGradient) o << " maxgrad " << F(g.FMaxGradient) << " rmsgrad " << F(g.FRMSGradient);
    o << " bonds " << g.BondsCount() << "\n";
    for (int p = 0; p < g.PropsCount(); ++p)
        o << "    prop \"" << g.FProps[p].name << "\"" << (g.FProps[p].isNMR ? " NMR" : "") << "\n";
    for (int p = 0; p < g.BondPropsCount(); ++p) o << "    bondprop \"" << g.FBondProps[p].name << "\"\n";
    for (int s = 0; s < g.FSpectrum->SpectrumsCount(); ++s)
        o << "    spectrum \"" << g.FSpectrum->FSpectrums[s].Name << "\" bands " << g.FSpectrum->BandsCount() << "\n";
    if (g.FHasMOEnergies) {
        o << "    MO energies alpha " << g.FMOEnergies->AlphaMOsCount() << " beta " << g.FMOEnergies->BetaMOsCount() << "\n";
        // Alpha comes first, then beta. A spin for which Frontier returns false gets no line,
        // while one with a HOMO but no LUMO prints "-", so that the initial 0 is not taken for an
        // energy.
        for (const bool beta : {false, true}) {
            double homo = 0, lumo = 0;
            bool haslumo = false;
            if (!g.FMOEnergies->Frontier(beta, homo, lumo, haslumo)) continue;
            o << "    " << (beta ? "beta" : "alpha") << " HOMO " << F(homo) << " LUMO " << (haslumo ? F(lumo) : "-")
              << "\n";
        }
    }
    if (g.FHasSCFCycles) o << "    SCF cycles " << g.FSCFCycles->CyclesCount() << "\n";
    // Vector sets other than the usual energy gradient (velocities, forces of trajectories).
    for (int v = 0; v < g.FGradients.GradsCount && v < TGradientsRec::MaxGrads; ++v)
        if (g.FGradients.GradNames[v] != "Energy gradient")
            o << "    vectors \"" << g.FGradients.GradNames[v] << "\" " << g.FGradients.Grads[v].fcount << "\n";
    // Either flag is enough to open the line. Energies without a time print "-" in its place, and
    // a time without energies ends the line there.
    if (g.FHasBOMDTimeFS || g.FHasBOMDKinPotEnergy) {
        o << "    BOMD time " << (g.FHasBOMDTimeFS ? F(g.FBOMDTimeFS) : "-");
        if (g.FHasBOMDKinPotEnergy)
            o << " kinetic " << F(g.FBOMDKinEnergy) << " potential " << F(g.FBOMDPotEnergy) << " total "
              << F(g.FBOMDTotEnergy);
        o << "\n";
    }
    if (g.FHasCrystalData) {
        const TCrystalData& c = g.FCrystalData.Read();
        o << "    cell vectors " << c.flatticevectscount;
        // The count above is printed as stored, but no more than three vectors are listed.
        for (int k = 0; k < c.flatticevectscount && k < 3; ++k) {
            const TVect& v = c.flatticevects.vects[static_cast<size_t>(k)];
            o << " (" << F(v.x) << " " << F(v.y) << " " << F(v.z) << ")";
        }
        o << "\n";
        if (c.fhasabc)
            o << "    cell abc " << F(c.fcellabc.a) << " " << F(c.fcellabc.b) << " " << F(c.fcellabc.c) << " angles "
              << F(c.fcellabc.AlphaInDegrees()) << " " << F(c.fcellabc.BetaInDegrees()) << " "
              << F(c.fcellabc.GammaInDegrees()) << "\n";
        const TAddCrystalData& a = g.FAddCrystalData.Read();
        // This test sits inside the crystal branch, so symmetry data without a cell is not shown.
        // Either the operations or the expanded atoms bring the line up, and an atom list that is
        // absent counts as 0.
        if (a.SymOpsCount() > 0 || a.CIFDuplicatedAtoms) {
            o << "    symmetry operations " << a.SymOpsCount() << " unique atoms "
              << (a.CIFUniqueatoms ? a.CIFUniqueatoms->FAtomsCount : 0) << " expanded atoms "
              << (a.CIFDuplicatedAtoms ? a.CIFDuplicatedAtoms->FAtomsCount : 0);
            if (a.HasStructParams) o << " structural parameters " << a.StructParamsCount();
            o << "\n";
        }
    }
    if (g.FSpinSpinCoupConstants) {
        o << "    couplings " << g.FSpinSpinCoupConstants->size();
        // An empty list can be present, and it prints "couplings 0"; front() needs at least one
        // element.
        if (!g.FSpinSpinCoupConstants->empty()) {
            const TConnectionData& c = g.FSpinSpinCoupConstants->front();
            o << ", first " << c.atom1 << "-" << c.atom2 << " " << F(c.value);
        }
        o << "\n";
    }
    // The geometry arrives as its base type. Casting the pointer gives null for an ordinary
    // geometry, where casting the reference would throw.
    if (const auto* s = dynamic_cast<const TSurfGeometry*>(&g)) {
        double mn = 0, mx = 0;
        // For an empty range minmax_element returns the end iterator, which must not be
        // dereferenced, so a grid without values keeps the range 0 0.
        if (!s->fValues.empty()) {
            const auto [lo, hi] = std::minmax_element(s->fValues.begin(), s->fValues.end());
            mn = *lo;
            mx = *hi;
        }
        o << "    grid " << s->fcountx << " x " << s->fcounty << " x " << s->fcountz << " origin " << F(s->fxbeg) << " "
          << F(s->fybeg) << " " << F(s->fzbeg) << " steps " << F(s->fxstep) << " " << F(s->fystep) << " "
          << F(s->fzstep) << " range " << F(mn) << " " << F(mx) << " tag " << s->Tag << "\n";
    }
    // The cast gives null both when there are no orbitals and when the object is of another type,
    // so one test covers the two cases.
    if (const auto* l = dynamic_cast<const TOrbitalsMatrixList*>(g.forbitals.get()); l && l->FCount > 0)
        for (const std::string& line : OrbitalsSummaryLines(*l)) o << "    " << line << "\n";
    if (StructureFileKind) DumpStructureData(o, g);
}

// Writes the job's own values first, then hands each geometry to DumpGeometry: start, main and
// then the steps, followed by scan sections, modes and thermochemistry. The start and main
// pointers must be set even when the job lacks those geometries, because their existing flag is
// what decides.
void DumpJob(std::ostream& o, const TJobData& j) {
    o << "Job " << j.fjobnum + 1 << ": \"" << j.fname << "\"\n";
    o << "  type " << JobTypeNames[j.ftype] << "; method \"" << j.fMethodString << "\"";
    if (j.FChargeMult) o << "; charge " << j.FChargeMult->Charge << " multiplicity " << j.FChargeMult->Multiplicity;
    o << "\n  correct " << (j.fCorrect ? "yes" : "no") << "; read errors: significant "
      << (j.FSignificantReadError ? "yes" : "no") << ", minor " << (j.FNonSignificantReadError ? "yes" : "no")
      << "\n";
    // A basis not marked as existing is still summarised if it holds functions.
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
    o << "  steps " << j.GeometriesCount() << "\n";
    // The temporary label string lives until the end of the full expression, so its c_str() stays
    // valid throughout the call.
    for (int i = 0; i < j.GeometriesCount(); ++i) DumpGeometry(o, ("step " + std::to_string(i + 1)).c_str(), *j.Step(i));
    // A lone section named "Optimization steps" is left out; a lone section with another name, or
    // two and more of whatever name, are listed. The count is tested before element 0 is read, so
    // a job without sections never touches the array.
    if (j.fScanCount > 1 || (j.fScanCount == 1 && j.fScanBorders[0].name != "Optimization steps"))
        for (int s = 0; s < j.fScanCount; ++s) {
            const TScanSectionRec& r = j.fScanBorders[static_cast<size_t>(s)];
            o << "  scan section \"" << r.name << "\" steps " << r.firstgeometry + 1 << ".." << r.lastgeometry + 1 << "\n";
        }
    o << "  modes " << j.FrequenciesCount() << "\n";
    for (int i = 0; i < j.FrequenciesCount(); ++i) {
        const TFreqGeometry& m = *j.Mode(i);
        // A missing value prints "-", which keeps it apart from a value of zero that was really
        // read.
        o << "  mode " << i + 1 << ": freq " << (m.FFreq ? F(m.Freq()) : "-") << " IR "
          << (m.FIRInten ? F(*m.FIRInten) : "-") << " Raman " << (m.FRamAct ? F(*m.FRamAct) : "-") << " sym \""
          << m.FSym << "\"\n";
    }
    if (const auto* h = dynamic_cast<const THessian*>(j.FHessian.get()))
        o << "  Hessian " << h->FCoordsCount << " x " << h->FCoordsCount << "\n";
    // Limited to structure files, so for other kinds a job energy does not appear on a line of its
    // own.
    if (StructureFileKind && j.fEnergy) o << "  energy " << F(*j.fEnergy) << "\n";
    if (const auto* k = dynamic_cast<const TKCEDAnalizer*>(j.FUsedObject.get())) {
        o << "  KCED report lines " << k->FAnalizeLog.size() << "\n";
        for (const std::string& line : k->FAnalizeLog) o << "    " << line << "\n";
    }
    const TThermochemRec& t = j.FThermochemData;
    if (t.ZPE) o << "  ZPE " << F(*t.ZPE) << "\n";
    if (t.TotalG) o << "  G " << F(*t.TotalG) << "\n";
    if (t.Temper) o << "  T " << F(*t.Temper) << "\n";
}

} // namespace qvdumptext

// Keeps just the last part of the path, so the same file gives the same text from any folder.
std::string QvDumpText(const TResultData& data, const std::string& filename) {
    std::ostringstream o;
    o << "File: " << std::filesystem::path(filename).filename().string() << "\n";
    o << "Kind: " << JobFileTypeName(data.fType) << "\n";
    if (!data.FLoadMessage.empty()) o << "Message: " << data.FLoadMessage << "\n";
    o << "Jobs: " << data.fjobscount << "\n";
    // The flag is shared by the whole namespace and outlives the call, so both branches set it,
    // and they must do so before the first DumpJob. Without the default branch, a summary made
    // after one of a PDB file would still print structure lines. A new structure kind has to be
    // added to this list to get them.
    switch (data.fType) {
    case jftMDL: case jftMDL3000: case jftMDLMol: case jftMDLMol2: case jftMoldraw: case jftPDB: case jftSDF:
    case jftkced: case jftOFF: case jftSTLSurf:
        qvdumptext::StructureFileKind = true;
        break;
    default:
        qvdumptext::StructureFileKind = false;
    }
    for (int i = 0; i < data.fjobscount; ++i) qvdumptext::DumpJob(o, *data.Job(i));
    return o.str();
}
