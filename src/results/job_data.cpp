#include "results/job_data.h"
#include "results/frame_store.h"
#include "results/result_services.h"

#include <algorithm>
#include <cmath>

#include "molecule/mol_data_principal_axes.h"
#include "molecule/superposition_rmsd.h"
#include "molecule/mol_data.h"
#include "results/reader_numbers.h"
#include "results/result_data.h"
#include "results/step_threads.h"

const char* const JobTypeNames[12] = {"Single point",
                                      "Optimization",
                                      "Frequencies",
                                      "Scan",
                                      "IRC",
                                      "Optimization+frequencies",
                                      "Cube data",
                                      "PDB data",
                                      "KCED results",
                                      "Non-relaxed scan",
                                      "BOMD",
                                      "Unknown type of computation"};

TJobData::TJobData(TResultData* parentdata) : FParentData(parentdata) {
    fjobnum = parentdata ? parentdata->fjobscount - 1 : 0;
    fStartGeometry = std::make_unique<TMainGeometry>(this);
    fMainGeometry = std::make_unique<TMainGeometry>(this);
    if (const TCreateJobBasisFunc create = ResultServices().CreateJobBasis) FBasisData = create(this);
    FOrientsCount = 2;
}

void TJobData::PollReadingStop() const {
    if (FParentData) FParentData->Hooks.ReadingStop.Poll();
}

TJobData::~TJobData() { Clear(); }

void TJobData::Clear() {
    if (ftype == jtscan || ftype == jtirc) {
        FScanParams.Clear();
        for (auto& d : fScanData) d.paramsvalues.reset();
        if (FBasisData) FBasisData->Clear();
        for (int o = 0; o <= MaxOrient; ++o) {
            SourceAtoms(o).atoms.Clear();
            SourceAtoms(o).existing = false;
        }
        FAtomLabels.reset();
        UpdateStandOrientNumsCount();
        FGradOrient = 0;
        FOneStepPerScanPoint = false;
        FRole = TJobRole::Calculation;
    }
    FSignificantReadError = false;
    FUnfinished = false;
    FDamagedLines.reset();
    FReadNote.clear();
    fdescription.Clear();
    fname.clear();
    if (fStartGeometry) fStartGeometry->Clear();
    if (fMainGeometry) {
        if (fMainGeometry->IsGrid())
            fMainGeometry = std::make_unique<TMainGeometry>(this);
        else
            fMainGeometry->Clear();
    }
    fGeometries.clear();
    FFrames.reset();
    FFrequencies.clear();
    fScanCount = 0;
    FUsedObject.reset();
    FAnharmSpectra.reset();
    FPointGroupName.reset();
    fatoms.Clear();
    SourceAtoms(0).atoms.Clear();
}

void TJobData::GrowGeometries() { fGeometries.emplace_back(); }

void TJobData::SetGeometriesCapacity(int newcapacity) {
    if (newcapacity > GeometriesCount()) fGeometries.reserve(static_cast<size_t>(newcapacity));
}

TStepGeometry* TJobData::AddStep() { return fGeometries.emplace_back(std::make_unique<TStepGeometry>(this)).get(); }

TStepGeometry* TJobData::AddOptStepGeometry(const TMolDataSource& moldata, double curenergy) {
    TStepGeometry* g = AddStep();
    for (int i = 0; i < moldata.FAtomsCount; ++i) g->Add(moldata.FAtoms[i].Pos);
    g->FHasEnergy = true;
    g->FEnergy = curenergy;
    return g;
}

TFreqGeometry* TJobData::AddMode() {
    return FFrequencies.emplace_back(std::make_unique<TFreqGeometry>(this)).get();
}

void TJobData::GrowScanSteps() { SetScanCount(fScanCount + 1); }

void TJobData::SetScanCount(int newcount) {
    if (newcount < 0) newcount = 0;
    fScanCount = newcount;
    // Slots are made as sections come; a lowered count keeps its slots as they are.
    const size_t need = static_cast<size_t>(fScanCount);
    if (need > fScanBorders.size()) {
        if (need > fScanBorders.capacity()) {
            const size_t cap = std::max(need, fScanBorders.capacity() * 2);
            fScanBorders.reserve(cap);
            fScanData.reserve(cap);
        }
        fScanBorders.resize(need);
        fScanData.resize(need);
    }
}

void TJobData::SetStandScanBorders() {
    SetScanCount(1);
    TScanSectionRec& s = fScanBorders[0];
    s = TScanSectionRec();
    s.name = "Optimization steps";
    s.firstgeometry = 0;
    s.lastgeometry = GeometriesCount() - 1;
}

bool TJobData::AddAnharmSpectrum(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& specname) {
    TAnharmSpectraRec& r = AnharmSpectra();
    TAnharmSpectrumSlot& s = r.FSpectrums.emplace_back();
    s.Name = specname;
    s.xvals.Assign(xvals);
    s.yvals.Assign(yvals);
    return true;
}

bool TJobData::JobTypeHasOpt() const {
    switch (ftype) {
    case jtopt:
    case jtscan:
    case jtirc:
    case jtoptfreq:
    case jtnonrelscan:
    case jtBOMD:
        return true;
    default:
        return GeometriesCount() > 0;
    }
}

bool TJobData::JobTypeHasScan() const { return JobTypeHasOpt() && fScanCount > 1; }

bool TJobData::JobScanHas2d() const { return JobTypeHasScan() && FScanParams.ParamsCount() > 1; }

bool TJobData::JobHasFreq() const {
    return (ftype == jtfreq || ftype == jtoptfreq) && (FrequenciesCount() > 0 || fatoms.fcount < 2);
}

bool TJobData::ModesHaveIntensities(bool ir) const {
    return std::any_of(FFrequencies.begin(), FFrequencies.end(),
                       [ir](const auto& m) { return (ir ? m->FIRInten : m->FRamAct).has_value(); });
}

bool TJobData::JobHasAnything() const {
    return GeometriesCount() > 0 || fMainGeometry->existing || fStartGeometry->existing;
}

bool TJobData::HasMainGeometry() const {
    return fMainGeometry->existing || fStartGeometry->existing || (JobTypeHasOpt() && GeometriesCount() > 0);
}

bool TJobData::JobHasExtractedBonds() const {
    if (fStartGeometry->existing && fStartGeometry->BondPropsCount() > 0) return true;
    if (fMainGeometry->existing && fMainGeometry->BondPropsCount() > 0) return true;
    // Frames not decoded yet carry no bond properties.
    for (int i = 0; i < GeometriesCount(); ++i)
        if (StepDecoded(i) && Step(i)->BondPropsCount() > 0) return true;
    return false;
}

int TJobData::ActualAtomsCount() const {
    int n = 0;
    for (int i = 0; i < fatoms.fcount; ++i)
        if (fatoms.GetItem(i) > 0) ++n;
    return n;
}

bool TJobData::HasScanEnergy(int scannum, double& res) const {
    if (scannum < 0 || scannum >= fScanCount) return false;
    const TScanDataRec& d = fScanData[static_cast<size_t>(scannum)];
    if (d.Energy) res = *d.Energy;
    return d.Energy.has_value();
}

bool TJobData::HasScanRMSForce(int scannum, double& res) const {
    if (scannum < 0 || scannum >= fScanCount) return false;
    int last = fScanBorders[static_cast<size_t>(scannum)].lastgeometry;
    if (last < 0 || last >= GeometriesCount() || !Step(last)->FHasMaxRMSGradient) return false;
    res = Step(last)->FRMSGradient;
    return true;
}

bool TJobData::HasScanMaxForce(int scannum, double& res) const {
    if (scannum < 0 || scannum >= fScanCount) return false;
    int last = fScanBorders[static_cast<size_t>(scannum)].lastgeometry;
    if (last < 0 || last >= GeometriesCount() || !Step(last)->FHasMaxRMSGradient) return false;
    res = Step(last)->FMaxGradient;
    return true;
}

bool TJobData::HasBomdData(int scannum) const {
    if (scannum < 0 || scannum >= fScanCount) return false;
    const TScanSectionRec& s = fScanBorders[static_cast<size_t>(scannum)];
    if (s.lastgeometry < s.firstgeometry || s.firstgeometry < 0 || s.firstgeometry >= GeometriesCount()) return false;
    return Step(s.firstgeometry)->FHasBOMDKinPotEnergy;
}

double TJobData::GetMaxFreqDisp2() {
    if (FComputedMaxFreqDisp2) return *FComputedMaxFreqDisp2;
    double m = 0;
    for (int i = 0; i < FrequenciesCount(); ++i) m = std::max(m, Mode(i)->GetSumBondsDisplacement2());
    FComputedMaxFreqDisp2 = m;
    return m;
}

TStepGeometry* TJobData::GetMainGeometry() const {
    if (fMainGeometry->existing) return fMainGeometry.get();
    if (!JobTypeHasOpt()) {
        if (fStartGeometry->existing) return fStartGeometry.get();
        return fMainGeometry.get();
    }
    if (GeometriesCount() > 0) return Step(GeometriesCount() - 1);
    return fStartGeometry.get();
}

bool TJobData::GetEnergy(double& res) const {
    if (HasArc() && ftype != jtscan) {
        const int count = FArcLines.Count();
        for (const char* key : ArcEnergyKeys) {
            // Upward from the last line, so the last item of that method wins.
            int l = FArcLines.FindCopyFromToUD(key, 1, count - 1, std::min(15, count - 1));
            if (l < 0) continue;
            std::string s = FArcLines.GetString(l);
            std::replace(s.begin(), s.end(), '=', ' ');
            size_t e = s.size();
            while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
            size_t b = e;
            while (b > 0 && static_cast<unsigned char>(s[b - 1]) > 32) --b;
            double v;
            if (e > b && resnum::TryStrictFloat(std::string_view(s).substr(b, e - b), v)) {
                res = v;
                return true;
            }
        }
    }
    const TStepGeometry* g = GetMainGeometry();
    if (g && g->FHasEnergy) {
        res = g->FEnergy;
        return true;
    }
    return false;
}

bool TJobData::GetMinOptEnergy(double& res, int& optmingeomnum) const {
    if (!JobTypeHasOpt()) {
        const TStepGeometry* g = GetMainGeometry();
        if (g && g->FHasEnergy) {
            res = g->FEnergy;
            return true;
        }
        return false;
    }
    bool found = false;
    for (int i = 0; i < GeometriesCount(); ++i) {
        double e = 0;
        if (!StepEnergy(i, e)) continue;
        if (!found || e < res) {
            res = e;
            optmingeomnum = i;
            found = true;
        }
    }
    return found;
}

bool TJobData::ApplyOrient(int orient) {
    if (orient < 0 || orient > MaxOrient || !SourceAtoms(orient).existing) return false;
    FCurOrient = orient;
    fatoms.Assign(SourceAtoms(orient).atoms);
    // A geometry printed only in another orientation takes that one rather than none.
    auto apply = [orient](TStepGeometry& g) {
        if (!g.ApplyOrient(orient) && g.FOrientNotApplied) g.ApplyOrient(g.FirstOrient());
    };
    if (fStartGeometry->existing) apply(*fStartGeometry);
    if (fMainGeometry->existing) apply(*fMainGeometry);
    if (!JobTypeHasOpt()) return true;
    // Each step applies its own coordinates: runs of steps on the reading threads, with the Stop of
    // the reading asked between them.
    constexpr int kRun = 1024;
    for (int from = 0; from < GeometriesCount(); from += kRun) {
        if (from > 0) PollReadingStop();
        ForEachStepRunInParallel(std::min(kRun, GeometriesCount() - from), [&](int first, int last) {
            for (int i = from + first; i <= from + last; ++i) apply(*Step(i));
        });
    }
    return true;
}

int TJobData::GetMostCommonOrient() const {
    if (ftype == jtBOMD && FParentData && FParentData->fType == jftGauss) {
        if (SourceAtoms(1).existing || !SourceAtoms(0).existing) return 1;
        return 0;
    }
    return GetFirstOrient();
}

int TJobData::GetOrientsCount() const {
    int n = 0;
    for (int o = 0; o < FOrientsCount && o <= MaxOrient; ++o)
        if (SourceAtoms(o).existing) ++n;
    return n;
}

void TJobData::AssignSourceAtoms(int source, int dist) {
    if (source < MinOrient || source > MaxOrient || dist < MinOrient || dist > MaxOrient || source == dist) return;
    const TSourceAtomsRec& s = SourceAtoms(source);
    TSourceAtomsRec& d = SourceAtoms(dist);
    d.existing = s.existing;
    d.orientname = s.orientname;
    d.orientstring = s.orientstring;
    d.atoms.Assign(s.atoms);
}

void TJobData::SetOrientAsStandard(int orient) {
    if (orient == 0 || orient < MinOrient || orient > MaxOrient) return;
    AssignSourceAtoms(orient, 0);
    auto copyorient = [orient](TStepGeometry& g) {
        g.SourceCoords(0) = g.SourceCoords(orient);
        g.FOrientNotApplied = true;
    };
    if (fStartGeometry->existing) copyorient(*fStartGeometry);
    if (fMainGeometry->existing) copyorient(*fMainGeometry);
    for (int i = 0; i < GeometriesCount(); ++i) copyorient(*Step(i));
    SetOrient(0);
}

void TJobData::UpdateStandOrientNumsCount() {
    const int n = SourceAtoms(0).atoms.fcount;
    for (auto& map : FStandOrientAtomNums)
        for (int k = 0; k < n; ++k) map.Add(0);
}

void TJobData::SetCorrespondingStandOrientNums() {
    const int n = SourceAtoms(0).atoms.fcount;
    for (auto& map : FStandOrientAtomNums)
        for (int k = 0; k < n; ++k) map.Add(k);
}

void TJobData::SetCentroidsForAllGeoms(const std::vector<TIntArray>& arrs) {
    if (FCurOrient != 0) SetOrient(0);
    const int n = SourceAtoms(0).atoms.fcount;
    const int m = static_cast<int>(arrs.size());
    for (int k = 0; k < m; ++k) SourceAtoms(0).atoms.Add(0);
    auto addcentroids = [&](TStepGeometry& g) {
        auto& coords = g.SourceCoords(0).Coords;
        std::vector<TVect> cur(coords);
        coords.resize(static_cast<size_t>(n + m), TVect{0, 0, 0});
        for (int k = 0; k < m; ++k) {
            const TIntArray& list = arrs[static_cast<size_t>(k)];
            if (list.fcount == 0) continue;
            TVect c{0, 0, 0};
            int used = 0;
            for (int j = 0; j < list.fcount; ++j) {
                int a = list.GetItem(j);
                if (a < 0 || a >= static_cast<int>(cur.size())) continue;
                c = SumVects(c, cur[static_cast<size_t>(a)]);
                ++used;
            }
            if (used > 0) coords[static_cast<size_t>(n + k)] = MultVect(c, 1.0 / used);
        }
        g.FOrientNotApplied = true;
    };
    for (int i = 0; i < GeometriesCount(); ++i) addcentroids(*Step(i));
    if (fStartGeometry->existing) addcentroids(*fStartGeometry);
    if (fMainGeometry->existing) addcentroids(*fMainGeometry);
    SourceAtoms(0).orientname = "Orientation modified by Quorvanta";
    FCustomOrientSet = true;
    SetOrient(0);
}

bool TJobData::DoNotShowSource() const { return FParentData && FParentData->FDoNotShowSource; }

void TJobData::AddSourceLine(int linenum, int beg, int last) {
    if (DoNotShowSource()) return;
    AddTextLine(fSourceLines, linenum, beg, last);
}

void TJobData::AddSourceLine(const TParserList& list, int linenum) {
    if (DoNotShowSource()) return;
    AddTextLine(fSourceLines, linenum, 1, static_cast<int>(list.GetLine(linenum).size()));
}

void TJobData::AddSourceLineStrip(const TParserList& list, int begline, int lastline) {
    if (begline < 0) begline = 0;
    if (lastline > list.Count() - 1) lastline = list.Count() - 1;
    for (int l = begline; l <= lastline; ++l) AddSourceLine(list, l);
}

void TJobData::AddConspectStrip(const TParserList& list, int begline, int lastline, int conspectfillstrings) {
    for (int k = 0; k < conspectfillstrings; ++k) fdescription.Add("");
    for (int l = begline; l <= lastline; ++l) {
        fdescription.Add(std::string(list.GetLine(l)));
        AddSourceLine(list, l);
    }
}

bool TJobData::SearchConspect(const TParserList& list, const TConspectMarkers& markers, int begline, int lastline) {
    int first, last;
    return conspect::CopyMarkerBlocks(list, markers, begline, lastline, fdescription,
                                      DoNotShowSource() ? nullptr : &fSourceLines, first, last);
}

bool TJobData::SearchConspectFromToE(const TParserList& list, const TConspectBlocks& blocks, int conspectfillstrings,
                                     bool findonlyone, int& begline, int& lastline) {
    int first, last;
    if (!conspect::CopyFromToBlocks(list, blocks, begline, lastline, conspectfillstrings, true, findonlyone,
                                    fdescription, DoNotShowSource() ? nullptr : &fSourceLines, first, last))
        return false;
    begline = first;
    lastline = last;
    return true;
}

void TJobData::AssignMolDataJob(const TMolDataSource& mol, const std::string& name, bool withitsbonds,
                                bool countbonds) {
    fatoms.Clear();
    fMainGeometry->Clear();
    for (int i = 0; i < mol.FAtomsCount; ++i) {
        fatoms.Add(mol.FAtoms[i].AtomType);
        fMainGeometry->Add(mol.FAtoms[i].Pos);
    }
    fMainGeometry->WatchExisting();
    fMainGeometry->existing = true;
    UnderAssignCoords();
    if (withitsbonds) {
        fMainGeometry->SetBondsCount(0);
        for (int b = 0; b < mol.FBondsCount; ++b) {
            TBondRec r;
            r.atom1 = mol.FBonds[b].atom1;
            r.atom2 = mol.FBonds[b].atom2;
            r.bondtype = static_cast<int>(mol.FBonds[b].bondtype);
            fMainGeometry->FBonds.push_back(r);
        }
        fMainGeometry->DublicateBriefBonds();
    } else if (countbonds) {
        fMainGeometry->CountBonds();
    }
    WatchCorrect();
    fname = name;
    fMainGeometry->Name = name;
}

void TJobData::SetCommonOrients() {
    TStepGeometry* refgeom = GeometriesCount() > 0 ? Step(0) : GetMainGeometry();
    if (!refgeom) return;
    std::unique_ptr<TMolData> reference(refgeom->GetMolData_WithoutBonds());
    const int remembered = FCurOrient;
    SetOrient(0);
    auto superpose = [&](TStepGeometry& g) {
        std::unique_ptr<TMolData> mol(g.GetMolData_WithoutBonds());
        TTranslation t{};
        if (!SuperposeStructures(*reference, *mol, t)) return;
        mol->MoveRotateCoords(t);
        TSourceCoordsRec& sc = g.SourceCoords(0);
        sc.Coords.resize(static_cast<size_t>(mol->FAtomsCount));
        for (int i = 0; i < mol->FAtomsCount; ++i) sc.Coords[static_cast<size_t>(i)] = mol->FAtoms[static_cast<size_t>(i)].Pos;
        sc.Existing = true;
        g.FOrientNotApplied = true;
    };
    for (int i = 0; i < GeometriesCount(); ++i) superpose(*Step(i));
    if (fStartGeometry->existing) superpose(*fStartGeometry);
    if (fMainGeometry->existing) superpose(*fMainGeometry);
    SourceAtoms(0).orientname = "Orientation set by Quorvanta";
    FCustomOrientSet = true;
    SetOrient(remembered);
}

namespace {
std::unique_ptr<TAdvMolData> InPrincipalAxes(TStepGeometry& g) {
    std::unique_ptr<TAdvMolData> mol(g.GetMolData_WithoutBonds());
    try {
        mol->SetPrincipalAxes();
    } catch (const EQuorvantaError&) {
        // A molecule without principal axes stays as it is.
    }
    return mol;
}
} // namespace

std::unique_ptr<TAdvMolData> TJobData::CommonOrientReference() const {
    if (GeometriesCount() == 0) return nullptr;
    return InPrincipalAxes(*PeekStep(GeometriesCount() - 1));
}

std::unique_ptr<TAdvMolData> TJobData::CommonOrientOf(int i, const TAdvMolData& reference) const {
    std::unique_ptr<TAdvMolData> mol = InPrincipalAxes(*PeekStep(i));
    TTranslation t{};
    if (SuperposeStructures(reference, *mol, t)) mol->MoveRotateCoords(t);
    return mol;
}
