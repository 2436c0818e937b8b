// A job shown in a molecule: a step in an orientation, a structure between two steps,
// a frame of a normal-mode vibration, an atom range and the shown bonds.
#include "molecule/mol_data_principal_axes.h"
#include "molecule/current_molecule.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_constructions.h"

#include <cmath>
#include <numbers>

namespace jobapplyimpl {

constexpr const char* ApplyGeometryName = "Apply geometry from file";

// Shown bonds of the geometry (hidden ones skipped unless asked), mapped into orientation a.
void AddShownBonds(TMolecule& mol, const TJobData& job, const TStepGeometry& g, int a, bool withhidden, bool keephidden) {
    std::vector<TBondInfo> list;
    std::vector<bool> hidden;
    for (int i = 0; i < g.BondsCount(); ++i) {
        const TBondRec& b = g.FBonds[static_cast<size_t>(i)];
        if (b.hide && !withhidden) continue;
        int a1 = b.atom1, a2 = b.atom2;
        if (a != 0) {
            // The stored bonds number the atoms of orientation 0; find them in orientation a.
            const TIntArray* map = a >= 1 && a <= 3 ? &job.FStandOrientAtomNums[a - 1] : nullptr;
            if (!map || a1 < 0 || a2 < 0 || a1 >= map->fcount || a2 >= map->fcount) continue;
            a1 = map->GetItem(a1);
            a2 = map->GetItem(a2);
        }
        if (a1 < 0 || a2 < 0 || a1 >= mol.AtomsCount || a2 >= mol.AtomsCount || b.bondtype < 0 || b.bondtype > 255) continue;
        list.push_back({a1, a2, TBondType(b.bondtype)});
        hidden.push_back(b.hide);
    }
    const int before = mol.BondsCount;
    const std::vector<bool> added = mol.AddBondsOnce(list);
    if (!keephidden) return;
    for (size_t k = 0, n = size_t(before); k < list.size(); ++k)
        if (added[k]) mol.bonds[n++]->FHide = hidden[k];
}

int AtomsOf(const TJobData& job) { return job.fatoms.fcount; }

} // namespace jobapplyimpl

double PosFrac(double val) {
    if (val < 0) val = val - std::nearbyint(val) + 3;
    return val - std::floor(val);
}

bool TJobData::AtomsAlreadySet(const TMolecule& mol) const {
    if (mol.AtomsCount != fatoms.fcount) return false;
    for (int i = 0; i < fatoms.fcount; ++i) {
        const int t = fatoms.GetItem(i);
        if (t < 0 ? mol.atoms[i]->typ != 0 : mol.atoms[i]->typ != t) return false;
    }
    return true;
}

void TJobData::SetNewAtoms(TMolecule& mol) {
    mol.ClearMolecule();
    for (int i = 0; i < fatoms.fcount; ++i) mol.AddAtom(0, 0, 0, std::max(0, fatoms.GetItem(i)));
    mol.AtomsChanged_NoLog(true);
}

TViewRequest TJobData::ApplyGeometry(TMolecule& mol, TStepGeometry* geometry, int orient) {
    using namespace jobapplyimpl;
    if (!geometry) return {};
    FinishLoad(); // a job read on demand fills its geometry in place
    int a = orient;
    if (!geometry->HasOrient(a)) a = geometry->FirstOrient();
    if (!geometry->HasOrient(a)) {
        mol.ClearMolecule();
        mol.AtomsChanged_NoLog(true);
        return {};
    }
    bool orientchanged = false;
    if (a != FCurOrient) {
        ApplyOrient(a);
        orientchanged = true;
    }
    if (!AtomsAlreadySet(mol)) SetNewAtoms(mol);
    if (a != geometry->FCurOrient || geometry->FOrientNotApplied) geometry->ApplyOrient(a);
    const TSourceCoordsRec& sc = geometry->SourceCoords(a);
    const int n = std::min({mol.AtomsCount, static_cast<int>(sc.Coords.size()), fatoms.fcount});
    for (int i = 0; i < n; ++i) mol.atoms[i]->pos = sc.Coords[static_cast<size_t>(i)];
    mol.ClearBonds();
    if (sc.AutoCalculateBonds) mol.CountBonds(true);
    else AddShownBonds(mol, *this, *geometry, a, false, true);
    const bool gauss = FParentData && FParentData->fType == jftGauss;
    TViewRequest view;
    // A Gaussian job prints each orientation on its own axes: a turn to another one is a new molecule.
    view.fit = orientchanged && gauss ? TViewRequest::fitNew : TViewRequest::fitIfPending;
    if (AtomsOf(*this) == 0) {
        view.kind = ftype == jtcube ? TViewRequest::vrReset : TViewRequest::vrStepBack;
        if (ftype == jtcube && fMainGeometry->FGridCentre) {
            view.hascenter = true;
            view.center = *fMainGeometry->FGridCentre;
        }
    }
    if (FParentData && FParentData->Hooks.ShowStepConstructions)
        FParentData->Hooks.ShowStepConstructions(a == 0 ? geometry->FConstructions.get() : nullptr);
    // No undo step here: the caller records one where the user chose the geometry, so that a
    // focused node leaves one step and an animation's frames none.
    mol.AtomsChanged_NoLog(false);
    mol.CurMolState.FLastAppliedPointGroup = FPointGroupName.has_value();
    if (FPointGroupName) mol.CurMolState.FLastPointGroupName = *FPointGroupName;
    return view;
}

TViewRequest TJobData::ApplyGeometry(TMolecule& mol, int geomnum, int orient) {
    if (geomnum < 0 || geomnum >= GeometriesCount()) return {};
    return ApplyGeometry(mol, Step(geomnum), orient);
}

TViewRequest TJobData::ApplyMainGeometry(TMolecule& mol, int orient) {
    FinishLoad();
    return ApplyGeometry(mol, GetMainGeometry(), orient);
}

void TJobData::ApplyMiddleGeometry(TMolecule& mol, int geomnum1, int geomnum2, double kgeomnum2, int orient) {
    if (geomnum1 < 0 || geomnum1 >= GeometriesCount() || geomnum2 < 0 || geomnum2 >= GeometriesCount()) return;
    ApplyMiddleGeometry(mol, *Step(geomnum1), *Step(geomnum2), kgeomnum2, orient);
}

void TJobData::ApplyMiddleGeometry(TMolecule& mol, TStepGeometry& g1, TStepGeometry& g2, double kgeomnum2, int orient) {
    using namespace jobapplyimpl;
    int a = g1.HasOrient(orient) ? orient : g1.FirstOrient();
    if (!g1.HasOrient(a) || !g2.HasOrient(a)) return;
    if (a != FCurOrient) ApplyOrient(a);
    if (!AtomsAlreadySet(mol)) SetNewAtoms(mol);
    g1.ApplyOrient(a);
    g2.ApplyOrient(a);
    const auto& c1 = g1.SourceCoords(a).Coords;
    const auto& c2 = g2.SourceCoords(a).Coords;
    const int n = std::min({mol.AtomsCount, static_cast<int>(c1.size()), static_cast<int>(c2.size())});
    for (int i = 0; i < n; ++i)
        mol.atoms[i]->pos = SumVects(MultVect(c1[static_cast<size_t>(i)], 1 - kgeomnum2), MultVect(c2[static_cast<size_t>(i)], kgeomnum2));
    if (g2.SourceCoords(a).AutoCalculateBonds) {
        mol.CountBonds(true);
    } else {
        mol.ClearBonds();
        AddShownBonds(mol, *this, g2, a, false, false);
    }
}

TViewRequest TJobData::ApplyFrequency(TMolecule& mol, int freqnum, double kscale, double kpast) {
    if (freqnum < 0 || freqnum >= FrequenciesCount()) return {};
    TFreqGeometry* mode = Mode(freqnum);
    TStepGeometry* ref = GetMainGeometry();
    if (FFreqSections && mode->FParentGeometry) ref = mode->FParentGeometry;
    if (!ref) return {};
    bool switched = false;
    if (!FSeveralOrientsForFrequencies) {
        if (FCurOrient != 0) {
            if (!ApplyOrient(0)) return {};
            switched = true;
        }
        ref->ApplyOrient(0);
    }
    const bool setnew = !AtomsAlreadySet(mol);
    if (setnew) SetNewAtoms(mol);
    const double s = std::sin(2 * std::numbers::pi * kpast);
    const int shift = FSeveralOrientsForFrequencies && FCurOrient == 1 ? SourceAtoms(0).atoms.fcount : 0;
    const int n = std::min(mol.AtomsCount, ref->Count());
    for (int i = 0; i < n; ++i) {
        const int idx = i + shift;
        const TVect d = idx < mode->Count() ? mode->GetVect(idx) : TVect{};
        mol.atoms[i]->pos = SumVects(ref->GetVect(i), MultVect(d, s * kscale));
    }
    TViewRequest view;
    if (setnew) mol.CountBonds(true);
    else if (switched) view.fit = TViewRequest::fitNew;
    return view;
}

void TJobData::ApplyGeometryWithAtomsInterval(TMolecule& mol, TStepGeometry* geometry, int begatom, int lastatom) {
    if (!geometry) return;
    mol.ClearMolecule();
    const int last = std::min({lastatom, geometry->Count() - 1, fatoms.fcount - 1});
    for (int i = std::max(0, begatom); i <= last; ++i) mol.AddAtom(geometry->GetVect(i), std::max(0, fatoms.GetItem(i)));
    mol.CountBonds(true);
    mol.AtomsChanged(true, jobapplyimpl::ApplyGeometryName);
}

void TJobData::ApplyBondsDataWithHiddenBonds(TMolecule& mol, TStepGeometry* geometry) {
    if (!geometry) return;
    mol.ClearBonds();
    jobapplyimpl::AddShownBonds(mol, *this, *geometry, 0, true, true);
}

