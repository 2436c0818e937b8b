#include "results/step_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "molecule/work_molecule.h"
#include "molecule/mol_data.h"
#include "foundation/stl_triangles.h"
#include "results/job_data.h"
#include "results/mesh_data.h"
#include "results/pdb_residues.h"
#include "results/result_data.h"
#include "results/step_threads.h"
#include "results/reader_numbers.h"
#include "results/step_constructions.h"

TCreateStepOrbitalsFunc CreateStepOrbitalsHook = nullptr;
TReadingStoppedFunc ReadingStoppedHook = nullptr;
TCreateJobBasisFunc CreateJobBasisHook = nullptr;
TSpecialWarningFunc SpecialWarningHook = nullptr;

TStepGeometry::TStepGeometry(TJobData* parent) : TGeometry(parent) {
    if (CreateStepOrbitalsHook) forbitals = CreateStepOrbitalsHook(this);
}

TStepGeometry::~TStepGeometry() { TStepGeometry::Clear(); }

void TStepGeometry::Clear() {
    TGeometry::Clear();
    if (forbitals) forbitals->Clear();
    FGradients.Grads.Reset();
    FGradients.GradsCount = 0;
    SetBondsCount(0);
    FBondProps.clear();
    FBondPropsCount = 0;
    ClearProps();
    FSharedSlot = NoSharedSlot;
    for (int o = 0; o <= MaxOrient; ++o) {
        TSourceCoordsRec& sc = SourceCoords(o);
        sc.Coords.clear();
        sc.Coords.shrink_to_fit();
        sc.Existing = false;
    }
    FBriefBonds.clear();
    FBriefBondsCount = 0;
    FOrientNotApplied = true;
    FHasEnergy = false;
    FHasDuplicatedBonds = false;
    FHasDipole = false;
    FSpectrum.Clear();
    SetScfCyclesCount(0);
    SetMOEnergiesCount(0, 0);
    FMOEnergies.FirstAlphaMONum = 0;
    FMOEnergies.FirstBetaMONum = 0;
    FMOEnergies.IsMCSCF = false;
    FSpinSpinCoupConstants.reset();
    FPDBData.reset();
    FAddCrystalData.Clear();
}

void TStepGeometry::ReadFromList(const TParserList& list, int begline, int lastline, const TIntArray& atoms) {
    OwnSourceCopy();
    TGeometry::ReadFromList(list, begline, lastline, atoms);
}

int TStepGeometry::JobFirstOrientAtomsCount() const {
    if (!FParentJob) return fcount;
    const TJobData& job = *FParentJob;
    const TIntArray& a = job.SourceAtoms(job.GetFirstOrient()).atoms;
    if (a.fcount > 0) return a.fcount;
    return job.fatoms.fcount;
}

void TStepGeometry::ClearProps() {
    FProps.clear();
    FPropsCount = 0;
}

bool TStepGeometry::AddProp(const std::string& propname) {
    if (FPropsCount >= MaxUsedProps) return false;
    FProps.emplace_back();
    ++FPropsCount;
    TAtomPropRec& p = FProps.back();
    p.name = propname;
    p.digitscount = 3;
    p.values.assign(static_cast<size_t>(std::max(0, JobFirstOrientAtomsCount())), 0.0);
    return true;
}

bool TStepGeometry::AddProp(const std::string& propname, int orient, bool isoniom) {
    if (FPropsCount >= MaxUsedProps) return false;
    FProps.emplace_back();
    ++FPropsCount;
    TAtomPropRec& p = FProps.back();
    p.name = propname;
    p.digitscount = 3;
    p.IsInteger = isoniom;
    p.IsOniom = isoniom;
    p.ApplyToOtherOrient = true;
    p.OrientNum = orient;
    int n = 0;
    if (FParentJob && orient >= MinOrient && orient <= MaxOrient) n = FParentJob->SourceAtoms(orient).atoms.fcount;
    if (n <= 0 && FParentJob) n = FParentJob->fatoms.fcount;
    p.values.assign(static_cast<size_t>(std::max(0, n)), 0.0);
    return true;
}

bool TStepGeometry::PropsIncludeNMR(int& propnum) const {
    for (int i = 0; i < FPropsCount; ++i)
        if (FProps[i].isNMR) {
            propnum = i;
            return true;
        }
    return false;
}

bool TStepGeometry::HasDifferentLayers() const {
    for (int i = 0; i < FPropsCount; ++i)
        if (FProps[i].IsOniom) return true;
    return false;
}

bool TStepGeometry::AddPropFromArray(const std::string& name, const TDoubleArray& values) {
    if (values.fcount != JobFirstOrientAtomsCount() && values.fcount != fcount) return false;
    if (!AddProp(name)) return false;
    TAtomPropRec& p = FProps[FPropsCount - 1];
    p.values.resize(static_cast<size_t>(values.fcount));
    for (int i = 0; i < values.fcount; ++i) p.values[static_cast<size_t>(i)] = values.GetItem(i);
    return true;
}

bool TStepGeometry::AddPropFromIntArray(const std::string& name, const TIntArray& values, bool isoniom) {
    if (values.fcount != JobFirstOrientAtomsCount() && values.fcount != fcount) return false;
    if (!AddProp(name)) return false;
    TAtomPropRec& p = FProps[FPropsCount - 1];
    p.IsInteger = true;
    p.IsOniom = isoniom;
    if (!isoniom) p.digitscount = 0;
    p.values.resize(static_cast<size_t>(values.fcount));
    for (int i = 0; i < values.fcount; ++i) p.values[static_cast<size_t>(i)] = values.GetItem(i);
    return true;
}

void TStepGeometry::SetBondsCount(int newcount) {
    if (newcount < 0) newcount = 0;
    FBonds.resize(static_cast<size_t>(newcount));
    FBondsCount = newcount;
    for (auto& b : FBonds) b.hide = false;
}

void TStepGeometry::SetBondPropsCount(int newcount, const std::vector<std::string>& names) {
    newcount = std::clamp(newcount, 0, MaxBondProps);
    FBondProps.assign(static_cast<size_t>(newcount), TBondPropRec());
    FBondPropsCount = newcount;
    for (int i = 0; i < newcount; ++i) {
        FBondProps[i].name = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string();
        FBondProps[i].values.assign(static_cast<size_t>(FBondsCount), 0.0);
    }
}

bool TStepGeometry::AddBondProp(const std::string& name) {
    if (FBondPropsCount >= MaxBondProps) return false;
    FBondProps.emplace_back();
    ++FBondPropsCount;
    TBondPropRec& bp = FBondProps.back();
    bp.name = name;
    bp.values.assign(static_cast<size_t>(FBondsCount), 0.0);
    return true;
}

void TStepGeometry::DublicateBriefBonds() {
    FBriefBonds.resize(static_cast<size_t>(FBondsCount));
    for (int i = 0; i < FBondsCount; ++i) FBriefBonds[static_cast<size_t>(i)] = i;
    FBriefBondsCount = FBondsCount;
}

namespace stepgeom {
int RoundBondOrder(double x) {
    if (x > 1.2) return 2;
    if (x > 0.2) return 1;
    return 0;
}
} // namespace stepgeom

void TStepGeometry::RecountGaussBriefBonds() {
    struct Group {
        int first;
        double sum;
        int rsum;
    };
    std::vector<Group> groups;
    std::vector<std::pair<std::pair<int, int>, int>> seen; // pair -> group index (kept sorted)
    auto order = [this](int b) {
        return FBondPropsCount > 0 && b < static_cast<int>(FBondProps[0].values.size())
                   ? FBondProps[0].values[static_cast<size_t>(b)]
                   : 0.0;
    };
    for (int b = 0; b < FBondsCount; ++b) {
        std::pair<int, int> key{FBonds[static_cast<size_t>(b)].atom1, FBonds[static_cast<size_t>(b)].atom2};
        auto it = std::lower_bound(seen.begin(), seen.end(), std::make_pair(key, -1));
        double o = order(b);
        if (it != seen.end() && it->first == key) {
            Group& g = groups[static_cast<size_t>(it->second)];
            g.sum += o;
            g.rsum += stepgeom::RoundBondOrder(o);
        } else {
            seen.insert(it, {key, static_cast<int>(groups.size())});
            groups.push_back({b, o, stepgeom::RoundBondOrder(o)});
        }
    }
    FBriefBonds.clear();
    for (const Group& g : groups) {
        FBriefBonds.push_back(g.first);
        int type;
        if (g.sum / 2 < 0.55)
            type = 4;
        else if (g.rsum <= 0)
            type = 4;
        else if (g.rsum <= 2)
            type = 0;
        else if (g.rsum <= 4)
            type = 2;
        else
            type = 3;
        FBonds[static_cast<size_t>(g.first)].bondtype = type;
    }
    FBriefBondsCount = static_cast<int>(FBriefBonds.size());
    FHasDuplicatedBonds = true;
}

void TStepGeometry::CountBonds(bool showprogress) {
    if (!FParentJob) return;
    TJobData& job = *FParentJob;
    const int o = (!HasOrient(0) && HasOrient(1)) ? 1 : 0;
    int coordscount = 0;
    SourceCoordsData(o, coordscount);
    const TIntArray& atoms = job.SourceAtoms(o).atoms;
    if (atoms.fcount != coordscount) return;
    SetBondsCount(0);
    FBriefBonds.clear();
    FBriefBondsCount = 0;
    std::vector<int> tostand;
    if (o == 1) {
        const TIntArray& map = job.StandOrientAtomNums(1);
        tostand.assign(static_cast<size_t>(atoms.fcount), -1);
        bool any = false;
        for (int k = 0; k < map.fcount; ++k) {
            int i = map.GetItem(k);
            if (i >= 0 && i < atoms.fcount && tostand[static_cast<size_t>(i)] == -1) {
                tostand[static_cast<size_t>(i)] = k;
                any = true;
            }
        }
        if (!any) {
            SourceCoords(1).AutoCalculateBonds = true;
            return;
        }
    }
    std::unique_ptr<TMolData> mol(GetMolData_WithoutBonds(o));
    if (!mol) return;
    mol->CountBonds(true, false, showprogress);
    FBonds.reserve(static_cast<size_t>(mol->FBondsCount));
    for (int b = 0; b < mol->FBondsCount; ++b) {
        TBondRec r;
        r.atom1 = mol->FBonds[b].atom1;
        r.atom2 = mol->FBonds[b].atom2;
        r.bondtype = static_cast<int>(mol->FBonds[b].bondtype);
        if (o == 1) {
            r.atom1 = tostand[static_cast<size_t>(r.atom1)];
            r.atom2 = tostand[static_cast<size_t>(r.atom2)];
            if (r.atom1 < 0 || r.atom2 < 0) continue;
        }
        FBonds.push_back(r);
    }
    FBondsCount = static_cast<int>(FBonds.size());
    DublicateBriefBonds();
}

void TStepGeometry::AssignBonds(const TStepGeometry& geometry) {
    if (!FParentJob || !geometry.FParentJob) return;
    const TSourceAtomsRec& a = FParentJob->SourceAtoms(0);
    const TSourceAtomsRec& b = geometry.FParentJob->SourceAtoms(0);
    if (!a.existing || !b.existing || a.atoms.fcount != b.atoms.fcount) return;
    FBonds = geometry.FBonds;
    FBondsCount = geometry.FBondsCount;
    DublicateBriefBonds();
    FBriefBonds.ShareIfEqual(geometry.FBriefBonds);
}

void TStepGeometry::ShareBondsOf(const TStepGeometry& geometry) {
    if (FBondsCount != geometry.FBondsCount || FBriefBondsCount != geometry.FBriefBondsCount) return;
    FBonds.ShareIfEqual(geometry.FBonds);
    FBriefBonds.ShareIfEqual(geometry.FBriefBonds);
}

bool TStepGeometry::HasOrient(int orient) const {
    if (orient < MinOrient || orient > MaxOrient) return false;
    return FSourceCoords[OrientIndex(orient)].Existing;
}

void TStepGeometry::SetSourceCoordsCount(int orient, int newcount) {
    if (orient < MinOrient || orient > MaxOrient) return;
    if (newcount < 0) newcount = 0;
    TSourceCoordsRec& sc = SourceCoords(orient);
    sc.Coords.resize(static_cast<size_t>(newcount));
    sc.Existing = newcount > 0;
}

void TStepGeometry::SetSourceCoords(int orient, const TVectsArray& coords) {
    if (orient < MinOrient || orient > MaxOrient) return;
    if (&coords == static_cast<const TVectsArray*>(this)) {
        // The slot shares the step's own coordinates instead of holding a second copy.
        OwnSourceCopy();
        TSourceCoordsRec& sc = FSourceCoords[OrientIndex(orient)];
        std::vector<TVect>().swap(sc.Coords);
        sc.Existing = true;
        FSharedSlot = orient;
        return;
    }
    TSourceCoordsRec& sc = SourceCoords(orient);
    sc.Coords.resize(static_cast<size_t>(coords.fcount));
    for (int i = 0; i < coords.fcount; ++i) sc.Coords[static_cast<size_t>(i)] = coords.GetVect(i);
    sc.Existing = true;
}

bool TStepGeometry::ApplyOrient(int orient) {
    if (!HasOrient(orient)) return false;
    if (orient == FCurOrient && !FOrientNotApplied) return false;
    if (orient != FSharedSlot) {
        // The applied slot then shares the own coordinates: one copy of them stays.
        OwnSourceCopy();
        TSourceCoordsRec& sc = FSourceCoords[OrientIndex(orient)];
        TVectsArray::Clear();
        TVectsArray::SetCapacity(static_cast<int>(sc.Coords.size()));
        for (const TVect& v : sc.Coords) TVectsArray::Add(v);
        std::vector<TVect>().swap(sc.Coords);
        FSharedSlot = orient;
    }
    FCurOrient = orient;
    FOrientNotApplied = false;
    return true;
}

void TStepGeometry::OwnSourceCopy() const {
    if (FSharedSlot == NoSharedSlot) return;
    FSourceCoords[OrientIndex(FSharedSlot)].Coords.assign(begin(), end());
    FSharedSlot = NoSharedSlot;
}

const TVect* TStepGeometry::SourceCoordsData(int orient, int& count) const {
    if (orient == FSharedSlot) {
        count = fcount;
        return begin();
    }
    const std::vector<TVect>& c = FSourceCoords[OrientIndex(orient)].Coords;
    count = static_cast<int>(c.size());
    return c.data();
}

void TStepGeometry::AssignCoordsFromMolData(const TMolData& moldata) {
    OwnSourceCopy();
    TVectsArray::Clear();
    for (int i = 0; i < moldata.FAtomsCount; ++i) Add(moldata.FAtoms[i].Pos);
}

void TStepGeometry::SetUsualGradient() {
    FGradients.GradsCount = 1;
    FGradients.GradNames[0] = "Energy gradient";
    FGradients.CurGrad = 0;
}

void TStepGeometry::SetScfCyclesCount(int newcount) {
    if (newcount < 0) newcount = 0;
    FSCFCycles.Cycles.resize(static_cast<size_t>(newcount));
    FSCFCycles.CyclesCount = newcount;
    FHasSCFCycles = newcount > 0;
}

void TStepGeometry::SetSCFCycles(const TDoubleArray* values) {
    if (!values) return;
    SetScfCyclesCount(values->fcount);
    for (int i = 0; i < values->fcount; ++i) FSCFCycles.Cycles[static_cast<size_t>(i)] = {true, values->GetItem(i)};
}

void TStepGeometry::AddSCFCycles(const TDoubleArray* values) {
    if (!values) return;
    const int old = FSCFCycles.CyclesCount;
    SetScfCyclesCount(old + values->fcount);
    for (int i = 0; i < values->fcount; ++i)
        FSCFCycles.Cycles[static_cast<size_t>(old + i)] = {true, values->GetItem(i)};
}

bool TMOEnergies::Frontier(bool beta, double& homo, double& lumo, bool& haslumo) const {
    if (beta && BetaMOsCount <= 0) return false;
    const std::vector<double>& mos = beta ? BetaMOs : AlphaMOs;
    const int count = std::min(beta ? BetaMOsCount : AlphaMOsCount, static_cast<int>(mos.size()));
    const int h = (beta ? SourceBetaOccMOsCount : AlphaOccMOsCount) - 1 - (beta ? FirstBetaMONum : FirstAlphaMONum);
    if (h < 0 || h >= count) return false;
    homo = mos[static_cast<size_t>(h)];
    haslumo = h + 1 < count;
    lumo = haslumo ? mos[static_cast<size_t>(h + 1)] : 0;
    return true;
}

void TStepGeometry::UpdateMOEnergiesByOrbitals() {
    if (!forbitals) return;
    TMOSetEnergies alpha, beta;
    bool hasbeta = false;
    if (!forbitals->GetNormalMOSets(alpha, beta, hasbeta)) return;
    SetMOEnergiesCount(static_cast<int>(alpha.Energies.size()), static_cast<int>(beta.Energies.size()));
    TMOEnergies& e = FMOEnergies;
    e.AlphaOccMOsCount = alpha.OccupiedCount;
    e.SourceBetaOccMOsCount = hasbeta ? beta.OccupiedCount : 0;
    e.AlphaMOs = alpha.Energies;
    e.AlphaSyms = alpha.Syms;
    e.BetaMOs = beta.Energies;
    e.BetaSyms = beta.Syms;
    e.HasSyms = forbitals->HasSymmetries();
    e.FirstAlphaMONum = alpha.Energies.empty() ? 0 : alpha.FirstMONum;
    e.FirstBetaMONum = beta.Energies.empty() ? 0 : beta.FirstMONum;
    e.IsROHF = false;
    if (!hasbeta) {
        const TJobData* job = FParentJob;
        if (job && job->FHasAlphaBetaElectronsCount && job->FAlphaElectronsCount != job->FBetaElectronsCount) {
            e.AlphaOccMOsCount = job->FAlphaElectronsCount;
            e.SourceBetaOccMOsCount = job->FBetaElectronsCount;
            e.IsROHF = true;
        }
        if (alpha.ROHFBetaOccupiedCount != alpha.OccupiedCount) {
            e.SourceBetaOccMOsCount = alpha.ROHFBetaOccupiedCount;
            e.IsROHF = true;
        }
    }
    e.SourceBeg = forbitals->GetSourceBeg();
    e.SourceLast = forbitals->GetSourceLast();
    e.Name = forbitals->GetName();
}

void TStepGeometry::SetMOEnergiesCount(int newalphacount, int newbetacount) {
    newalphacount = std::max(0, newalphacount);
    newbetacount = std::max(0, newbetacount);
    TMOEnergies& e = FMOEnergies;
    e.AlphaMOsCount = newalphacount;
    e.BetaMOsCount = newbetacount;
    e.AlphaMOs.assign(static_cast<size_t>(newalphacount), 0.0);
    e.BetaMOs.assign(static_cast<size_t>(newbetacount), 0.0);
    e.AlphaSyms.assign(static_cast<size_t>(newalphacount), std::string());
    e.BetaSyms.assign(static_cast<size_t>(newbetacount), std::string());
    FHasMOEnergies = newalphacount > 0 || newbetacount > 0;
    e.HasSyms = false;
}

bool TStepGeometry::ExtractEnergyFromConspect(const std::string& str, int strbeg, int encharscount, int enpos) {
    for (int l = Description.Count() - 1; l >= 0; --l) {
        std::string s(Description.GetLine(l));
        if (!resnum::Columns(s, strbeg, strbeg + static_cast<int>(str.size()) - 1).empty() &&
            resnum::Columns(s, strbeg, strbeg + static_cast<int>(str.size()) - 1) == str) {
            double v;
            if (!resnum::TryTolerantFloat(resnum::Columns(s, enpos, enpos + encharscount - 1), v)) return false;
            FHasEnergy = true;
            FEnergy = v;
            return true;
        }
    }
    return false;
}

TRotMatrix TStepGeometry::GetRotMatrixFromLatticeVects() const { return FCrystalData.GetFracToCartRotMatrix(); }

void TStepGeometry::CheckBadExcitationsWithDeexShowWarning() {
    double v = 0;
    if (!FSpectrum.HasSpectrum() || !FSpectrum.CheckIfHasBadDeescitations(v)) return;
    const std::string head = "Warning: the spectrum has big de-excitations (" + resnum::FloatToStrG15(v) + "). This can mean";
    Description.Add("[" + head);
    Description.Add("that your TDDFT calculation is improper]");
    InStepOrder([job = FParentJob, v] {
        // The window names the file: the warning may come during a scan of many files.
        const TResultData* data = job ? job->FParentData : nullptr;
        const std::string in = data && !data->fFileName.empty() ? " in " + data->fFileName : std::string();
        const std::string text = "Warning: the spectrum" + in + " has big de-excitations (" + resnum::FloatToStrG15(v) +
                                 "). This can mean that your TDDFT calculation is improper.";
        if (SpecialWarningHook) SpecialWarningHook(0, text);
    });
}

void TStepGeometry::DuplicateCrystData() {
    TAddCrystalData& c = FAddCrystalData;
    c.CIFDuplicatedAtoms = std::make_unique<TAdvMolData>();
    if (!c.CIFUniqueatoms) return;
    const TMolData& u = *c.CIFUniqueatoms;
    for (int op = 0; op < c.symopscount && op < static_cast<int>(c.symops.size()); ++op) {
        const TSymOpRec& s = c.symops[static_cast<size_t>(op)];
        for (int a = 0; a < u.FAtomsCount; ++a) {
            const TVect p = u.FAtoms[a].Pos;
            TVect q{ScalMult(s.multx, p) + s.addx, ScalMult(s.multy, p) + s.addy, ScalMult(s.multz, p) + s.addz};
            c.CIFDuplicatedAtoms->AddAtom(u.FAtoms[a].AtomType, q);
            c.CIFDuplicatedAtoms->FAtomsAddData[static_cast<size_t>(c.CIFDuplicatedAtoms->FAtomsCount - 1)].OldNum = a;
        }
    }
}

TAdvMolData* TStepGeometry::GetMolData_WithoutBonds() {
    if (FParentJob && fcount != FParentJob->fatoms.fcount) ApplyOrient(FirstOrient());
    auto* mol = new TAdvMolData();
    if (!FParentJob) return mol;
    const int n = std::min(fcount, FParentJob->fatoms.fcount);
    for (int i = 0; i < n; ++i) mol->AddAtom(FParentJob->fatoms.GetItem(i), GetVect(i));
    return mol;
}

TAdvMolData* TStepGeometry::GetMolData() {
    TAdvMolData* mol = GetMolData_WithoutBonds();
    mol->AddBondsOnce(BondsWithin(mol->FAtomsCount));
    return mol;
}

std::vector<TBondInfo> TStepGeometry::BondsWithin(int atomscount) const {
    std::vector<TBondInfo> bonds;
    bonds.reserve(static_cast<size_t>(FBondsCount));
    for (int b = 0; b < FBondsCount; ++b) {
        const TBondRec& r = FBonds[static_cast<size_t>(b)];
        if (r.atom1 < atomscount && r.atom2 < atomscount) bonds.push_back({r.atom1, r.atom2, static_cast<TBondType>(r.bondtype)});
    }
    return bonds;
}

TMolData* TStepGeometry::GetMolData_WithoutBonds(int orient) const {
    auto* mol = new TMolData();
    if (!FParentJob || orient < MinOrient || orient > MaxOrient) return mol;
    const TIntArray& atoms = FParentJob->SourceAtoms(orient).atoms;
    int count = 0;
    const TVect* coords = SourceCoordsData(orient, count);
    const int n = std::min(atoms.fcount, count);
    for (int i = 0; i < n; ++i) mol->AddAtom(atoms.GetItem(i), coords[i]);
    return mol;
}

void TStepGeometry::SetMolData(const TMolData& moldata, int orient) {
    if (orient < MinOrient || orient > MaxOrient) return;
    TSourceCoordsRec& sc = SourceCoords(orient);
    if (moldata.FAtomsCount != static_cast<int>(sc.Coords.size())) return;
    for (int i = 0; i < moldata.FAtomsCount; ++i) sc.Coords[static_cast<size_t>(i)] = moldata.FAtoms[i].Pos;
}

void TStepGeometry::ApplyMolDataCoords(const TMolData& moldata) {
    if (moldata.FAtomsCount != fcount) return;
    for (int i = 0; i < fcount; ++i) SetVect(i, moldata.FAtoms[i].Pos);
}

TMolData* TStepGeometry::GetMolData_AddingGradient(int gradnum, double factor) const {
    auto* mol = new TMolData();
    if (!FParentJob) return mol;
    const int o = FParentJob->FGradOrient;
    if (o < MinOrient || o > MaxOrient) return mol;
    const TIntArray& atoms = FParentJob->SourceAtoms(o).atoms;
    int count = 0;
    const TVect* coords = SourceCoordsData(o, count);
    const bool hasgrad = gradnum >= 0 && gradnum < FGradients.GradsCount;
    const int n = std::min(atoms.fcount, count);
    for (int i = 0; i < n; ++i) {
        TVect p = coords[i];
        if (hasgrad && i < FGradients.Grads[gradnum].fcount)
            p = SumVects(p, MultVect(FGradients.Grads[gradnum].GetVect(i), factor));
        mol->AddAtom(atoms.GetItem(i), p);
    }
    mol->CountBonds(true, true, false);
    return mol;
}

namespace stepgeom {
bool HoldsAt(std::string_view s, std::string_view text, int col) {
    return col >= 1 && s.size() >= static_cast<size_t>(col) - 1 + text.size() &&
           s.compare(static_cast<size_t>(col) - 1, text.size(), text) == 0;
}

double ColumnsNumber(std::string_view s, int col, int len) {
    double v;
    std::string_view t = resnum::Columns(s, col, col + len - 1);
    if (!resnum::TryStrictFloat(t, v)) throw EQuorvantaError("'" + std::string(t) + "' is not a valid floating point value");
    return v;
}
} // namespace stepgeom

bool TStepGeometry::FindReadQMMMCoordsFromGamessList(const TParserList& list, int firstline, int lastline) {
    if (!FParentJob) return false;
    TJobData& job = *FParentJob;
    static const std::string headers[5] = {"Cartesian Coordinates of Atoms in Bulk Model",
                                           "COORDINATES OF FRAGMENT MULTIPOLE CENTERS",
                                           "MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES",
                                           "MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES",
                                           "Cartesian Coordinates of Atoms in Bulk Model"};
    static const int cols[5] = {13, 2, 19, 13, 12};
    int type = -1;
    const int header = list.FindCopiesFromTo(std::span<const std::string>(headers, 5), std::span<const int>(cols, 5), 5,
                                             firstline, lastline, type);
    if (header < 0 || type != job.FQMMMCoordType) return false;
    const std::string_view hl = list.GetLine(header);
    bool angs = false;
    if (type == 0 || type == 1 || type == 4) {
        const int unitcol = type == 0 ? 59 : type == 1 ? 45 : 58;
        std::string u(resnum::Columns(hl, unitcol, unitcol + 3));
        for (char& c : u)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        angs = u == "angs";
    }
    static const int pointcols[5] = {16, 21, 14, 14, 16};
    const int pc = pointcols[type];
    auto hasPoint = [&](int l) {
        std::string_view s = list.GetLine(l);
        return static_cast<int>(s.size()) >= pc && s[static_cast<size_t>(pc - 1)] == '.';
    };
    int first = -1;
    for (int l = header + 1; l <= header + 10; ++l)
        if (hasPoint(l)) {
            first = l;
            break;
        }
    if (first < 0) return false;
    int last = first;
    if (type == 1) {
        const int blank = list.FindFreeString(first, list.Count());
        last = blank - 1;
    } else {
        while (last + 1 < list.Count() && hasPoint(last + 1)) ++last;
    }
    const bool wide = type == 1 && static_cast<int>(list.GetLine(first).size()) >= 57 && list.GetLine(first)[56] == '.';
    const double k = angs ? 1.0 : 0.529177249;
    std::vector<TVect> coords;
    for (int l = first; l <= last; ++l) {
        std::string_view s = list.GetLine(l);
        TVect v{};
        if (type == 0 || type == 4) {
            v = {stepgeom::ColumnsNumber(s, 11, 12), stepgeom::ColumnsNumber(s, 23, 12), stepgeom::ColumnsNumber(s, 35, 12)};
        } else if (type == 2 || type == 3) {
            v = {stepgeom::ColumnsNumber(s, 10, 15), stepgeom::ColumnsNumber(s, 25, 15), stepgeom::ColumnsNumber(s, 40, 15)};
        } else {
            double probe;
            if (!resnum::TryStrictFloat(resnum::Columns(s, 17, 31), probe)) continue;
            if (wide)
                v = {stepgeom::ColumnsNumber(s, 17, 18), stepgeom::ColumnsNumber(s, 35, 18), stepgeom::ColumnsNumber(s, 53, 18)};
            else
                v = {stepgeom::ColumnsNumber(s, 17, 15), stepgeom::ColumnsNumber(s, 32, 15), stepgeom::ColumnsNumber(s, 47, 15)};
        }
        coords.push_back(MultVect(v, k));
        AddSourceLine(l, list);
    }
    const int mm = job.FOrientsCount - 2;
    const int all = job.FOrientsCount - 1;
    if (mm < MinOrient || mm > MaxOrient || all < MinOrient || all > MaxOrient) return false;
    TSourceCoordsRec& mmc = SourceCoords(mm);
    mmc.Coords = coords;
    mmc.Existing = true;
    TSourceCoordsRec& allc = SourceCoords(all);
    allc.Coords = SourceCoords(0).Coords;
    allc.Coords.insert(allc.Coords.end(), coords.begin(), coords.end());
    allc.Existing = true;
    mmc.AutoCalculateBonds = true;
    allc.AutoCalculateBonds = true;
    if (static_cast<int>(coords.size()) != job.SourceAtoms(mm).atoms.fcount) {
        mmc.Existing = false;
        allc.Existing = false;
    }
    return false;
}
