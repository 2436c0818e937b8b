// The expanded crystal of a job folded into its cell.
#include <cmath>
#include <memory>

#include "molecule/work_molecule.h"
#include "molecule/crystal_sites.h"
#include "molecule/mol_data.h"
#include "results/job_data.h"
#include "results/result_records.h"
#include "results/step_geometry.h"

namespace jobcrystfold {

constexpr double NoOccupancy = -999999999.9999;
constexpr int NoDisorderGroup = -2147483647;

std::vector<TVect> FoldedIntoCell(const TAdvMolData& dup) {
    std::vector<TVect> frac(static_cast<size_t>(dup.FAtomsCount));
    for (size_t i = 0; i < frac.size(); ++i) {
        const TVect& p = dup.FAtoms[i].Pos;
        frac[i] = TVect{PosFrac(p.x), PosFrac(p.y), PosFrac(p.z)};
    }
    return frac;
}

// The atoms kept of the folded ones: an atom is dropped when an earlier kept atom of its
// element lies within mineqatdist angstrom (nearest periodic image).
std::vector<int> FirstAtomsOfSites(const TAdvMolData& dup, const std::vector<TVect>& frac, const TCrystABCParams& cell,
                                   double mineqatdist) {
    std::vector<int> types(frac.size());
    for (size_t i = 0; i < frac.size(); ++i) types[i] = dup.FAtoms[i].AtomType;
    return FirstOfEachSite(frac, types, cell.ComputeFracToCartMatrix(), mineqatdist);
}

} // namespace jobcrystfold

size_t TJobData::DuplicatedSitesCount(double mineqatdist) const {
    const TStepGeometry* g = GetMainGeometry();
    if (!g || !g->FAddCrystalData->CIFDuplicatedAtoms) return 0;
    const TAdvMolData& dup = *g->FAddCrystalData->CIFDuplicatedAtoms;
    return jobcrystfold::FirstAtomsOfSites(dup, jobcrystfold::FoldedIntoCell(dup), g->FCrystalData->fcellabc, mineqatdist).size();
}

void TJobData::SetCroppedDuplicatedNormCoords(bool cut, double mineqatdist) {
    TStepGeometry* g = GetMainGeometry();
    if (!g || !g->FAddCrystalData->CIFDuplicatedAtoms) return;
    const TAdvMolData& dup = *g->FAddCrystalData->CIFDuplicatedAtoms;
    const std::vector<TVect> frac = jobcrystfold::FoldedIntoCell(dup);
    std::vector<int> kept;
    if (cut) kept = jobcrystfold::FirstAtomsOfSites(dup, frac, g->FCrystalData->fcellabc, mineqatdist);
    else
        for (int i = 0; i < dup.FAtomsCount; ++i) kept.push_back(i);

    TMolData cell;
    std::vector<int> uniquenums;
    for (int i : kept) {
        cell.AddAtom(dup.FAtoms[static_cast<size_t>(i)].AtomType, frac[static_cast<size_t>(i)]);
        uniquenums.push_back(static_cast<size_t>(i) < dup.FAtomsAddData.size()
                                 ? dup.FAtomsAddData[static_cast<size_t>(i)].OldNum
                                 : -1);
    }
    cell.RecountFractionalToCartesian(g->FCrystalData->fcellabc);

    fatoms.Clear();
    g->ClearProps();
    g->SetCount(0);
    for (int i = 0; i < cell.FAtomsCount; ++i) {
        fatoms.Add(cell.FAtoms[static_cast<size_t>(i)].AtomType);
        g->Add(cell.FAtoms[static_cast<size_t>(i)].Pos);
    }
    // Bonds of the former atom list would name atoms that no longer exist.
    g->SetBondsCount(0);
    g->DublicateBriefBonds();
    UnderAssignCoords();

    TIntArray nums;
    for (int u : uniquenums) nums.Add(u + 1);
    g->AddPropFromIntArray("Number in asymmetric unit", nums, false);
    const TCIFAtomsPropsRec* props = g->FAddCrystalData->CIFUnAtomsProps.get();
    if (!props) return;
    auto has = [](const std::vector<bool>& flags, int u) {
        return u >= 0 && static_cast<size_t>(u) < flags.size() && flags[static_cast<size_t>(u)];
    };
    if (!props->Occs.empty()) {
        TDoubleArray occs;
        for (int u : uniquenums)
            occs.Add(has(props->HasOccs, u) && static_cast<size_t>(u) < props->Occs.size()
                         ? props->Occs[static_cast<size_t>(u)]
                         : jobcrystfold::NoOccupancy);
        g->AddPropFromArray("Occupancies for disordered crystal", occs);
    }
    if (!props->DisordGroups.empty()) {
        TIntArray groups;
        for (int u : uniquenums)
            groups.Add(has(props->HasDisordGroups, u) && static_cast<size_t>(u) < props->DisordGroups.size()
                           ? props->DisordGroups[static_cast<size_t>(u)]
                           : jobcrystfold::NoDisorderGroup);
        g->AddPropFromIntArray(props->DisordGroupsNames, groups, false);
    }
}
