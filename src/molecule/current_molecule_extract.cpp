// Extraction mode: the whole molecule is parked and the current molecule shows a chosen region
// that grows along bonds or by distance, step by step.
#include <algorithm>

#include "molecule/current_molecule.h"

namespace molextract_detail {

// Keeps the existing order and appends at the end, also dropping repeats within add. The order
// matters because an atom's place in a step becomes its number in the extracted molecule.
void AddNew(std::vector<int>& list, const std::vector<int>& add) {
    for (int a : add)
        if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
}

// Without a saved molecule, or for a number outside it, an atom counts as allowed.
bool Forbidden(const TExtractModeData& d, int atom) {
    if (!d.FSavedBigMol || atom < 0 || atom >= d.FSavedBigMol->AtomsCount()) return false;
    return d.NonExtractedAtomTypes[TableElementOf(d.FSavedBigMol->Atom(atom).AtomType)];
}

} // namespace molextract_detail

void TExtractModeData::EnableExtractionMode(std::unique_ptr<TMolData> whole) {
    ExtractionMode = true;
    FSavedBigMol = std::move(whole);
}

// Frees the saved molecule, to which the atom numbers in Selections refer.
void TExtractModeData::DisableExtractionMode() {
    ExtractionMode = false;
    FSavedBigMol.reset();
}

// Steps are numbered from 1, and SelectionsCount is the index of the current one. The limit is
// tested before anything changes, so a throw leaves the steps intact. The new slot is reset
// because callers append to it.
void TExtractModeData::GrowSelectionsCount() {
    if (SelectionsCount >= MaxSelections) throw EQuorvantaError("Too big number of extractions!");
    ++SelectionsCount;
    Selections[SelectionsCount].Finalize();
}

// atom is a place within the current step, not a number in the saved molecule as elsewhere in this
// class.
bool TExtractModeData::ShownAsDummy(int atom) const {
    if (!ExtractionMode || SelectionsCount < 1 || SelectionsCount >= static_cast<int>(Selections.size())) return false;
    const TExtrMDSelection& sel = Selections[static_cast<std::size_t>(SelectionsCount)];
    const int n = std::min(sel.atomscount, static_cast<int>(sel.atoms.size()));
    return atom >= 0 && atom < n && sel.atoms[static_cast<std::size_t>(atom)].shownasdummyme;
}

std::vector<int> TExtractModeData::GetExtrAtomsAsIntArray() const {
    std::vector<int> res;
    if (SelectionsCount < 1) return res;
    for (const auto& e : Selections[SelectionsCount].atoms) res.push_back(e.num);
    return res;
}

std::vector<int> TExtractModeData::GetExtrAndNotDummyAtomsAsIntArray() const {
    std::vector<int> res;
    if (SelectionsCount < 1) return res;
    for (const auto& e : Selections[SelectionsCount].atoms)
        if (!e.shownasdummyme) res.push_back(e.num);
    return res;
}

std::vector<bool> TExtractModeData::GetExtrAtomsBigList() const {
    const int n = FSavedBigMol ? FSavedBigMol->AtomsCount() : 0;
    std::vector<bool> res(n, false);
    for (int a : GetExtrAtomsAsIntArray())
        if (a >= 0 && a < n) res[a] = true;
    return res;
}

// The inverse of the step's list: indexed by number in the saved molecule, it gives the place in
// the step, or -1. A step {5, 2} gives res[5] = 0 and res[2] = 1.
std::vector<int> TExtractModeData::GetExtrAtomsBigListAsIntArray() const {
    const int n = FSavedBigMol ? FSavedBigMol->AtomsCount() : 0;
    std::vector<int> res(n, -1);
    const auto list = GetExtrAtomsAsIntArray();
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i] >= 0 && list[i] < n) res[list[i]] = i;
    return res;
}

std::unique_ptr<TMolData> TExtractModeData::GetCurExtrMoldata() const {
    auto res = std::make_unique<TMolData>();
    if (!FSavedBigMol) return res;
    const auto list = GetExtrAtomsAsIntArray();
    const auto pos = GetExtrAtomsBigListAsIntArray();
    res->SetBondsCapacity(2 * int(list.size()));
    // Atoms are added in step order, so their new numbers agree with pos. Those marked as dummies
    // keep their real type here.
    for (int a : list) res->AddAtom(FSavedBigMol->Atom(a).AtomType, FSavedBigMol->Atom(a).Pos);
    for (int i = 0; i < FSavedBigMol->BondsCount(); ++i) {
        const TBondInfo& b = FSavedBigMol->Bond(i);
        // A bond survives only if both ends were extracted; its ends are renumbered through pos.
        if (pos[b.atom1] >= 0 && pos[b.atom2] >= 0) res->AddBondCheck(b.bondtype, pos[b.atom1], pos[b.atom2], false);
    }
    return res;
}

void TExtractModeData::AddReverseExtraction() {
    if (!FSavedBigMol) return;
    // Must be read before GrowSelectionsCount, which makes a new empty step current.
    const auto in = GetExtrAtomsBigList();
    std::vector<int> list;
    for (int i = 0; i < int(in.size()); ++i)
        if (!in[i]) list.push_back(i);
    GrowSelectionsCount();
    auto& step = Selections[SelectionsCount];
    for (int a : list) step.atoms.push_back({a, false});
    step.atomscount = int(step.atoms.size());
}

void TExtractModeData::RestoreExtraction() {
    // The first step is never removed, so there is always a region to go back to.
    if (SelectionsCount <= 1) return;
    Selections[SelectionsCount].Finalize();
    --SelectionsCount;
}

// Drops the last step if it repeats the one before. Atoms are compared place by place, so the same
// set in another order counts as a change.
void TExtractModeData::CheckLastExtractionFilled() {
    if (SelectionsCount < 2) return;
    const auto& a = Selections[SelectionsCount].atoms;
    const auto& b = Selections[SelectionsCount - 1].atoms;
    if (a.size() != b.size()) return;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].num != b[i].num || a[i].shownasdummyme != b[i].shownasdummyme) return;
    RestoreExtraction();
}

void TExtractModeData::ClearExtractions() {
    for (auto& s : Selections) s.Finalize();
    SelectionsCount = 0;
}

void TExtractModeData::DeleteForbMeAtomsFromIntArray(std::vector<int>& atarray) const {
    if (!HasNonExtractedAtomTypes) return;
    atarray.erase(std::remove_if(atarray.begin(), atarray.end(),
                                 [&](int a) { return molextract_detail::Forbidden(*this, a); }),
                  atarray.end());
}

// Adds list as a new step. A forbidden atom becomes a dummy only if blocked atoms are shown as
// such, and one found in previousnondummy stays real.
void TExtractModeData::AddStep(const std::vector<int>& list, const std::vector<int>& previousnondummy) {
    GrowSelectionsCount();
    auto& step = Selections[SelectionsCount];
    for (int a : list) {
        bool dummy = ShowBlockedAtomsAsDummies && molextract_detail::Forbidden(*this, a);
        if (HasNonExtractedAtomTypes && ShowBlockedAtomsAsDummies &&
            std::find(previousnondummy.begin(), previousnondummy.end(), a) != previousnondummy.end())
            dummy = false;
        step.atoms.push_back({a, dummy});
    }
    step.atomscount = int(step.atoms.size());
}

void TExtractModeData::ExpandExtraction(bool withhbonds) { ExpandExtraction(withhbonds, 1); }

void TExtractModeData::ExpandExtraction(bool withhbonds, int expandcount, const TSimpleOutProc& stop) {
    if (!FSavedBigMol || SelectionsCount < 1) return;
    std::vector<int> L = GetExtrAtomsAsIntArray();
    const std::vector<int> prevnondummy = GetExtrAndNotDummyAtomsAsIntArray();
    // Forbidden atoms are taken out before growing, so the region does not spread through them.
    DeleteForbMeAtomsFromIntArray(L);
    for (int step = 0; step < expandcount; ++step) {
        const std::vector<int> before = L;
        auto grown = [&]() {
            std::vector<int> add = FSavedBigMol->GetAtomsFirstBondedToGroup(L, withhbonds);
            // Contacts found with a radius of 0.1 are added to the bonded neighbours, so an atom
            // can join without a bond.
            molextract_detail::AddNew(add, FSavedBigMol->GetAtomsBondedToGroupBySpheres(L, 0.1));
            return add;
        };
        const std::vector<int> add = grown();
        molextract_detail::AddNew(L, add);
        DeleteForbMeAtomsFromIntArray(L);
        // AddNew appends and the deletion keeps order, so equality means that no allowed atom was
        // gained. The blocked neighbours just reached are then added, to be kept as dummies or
        // dropped below.
        if (L == before) {
            if (HasNonExtractedAtomTypes) molextract_detail::AddNew(L, add);
            break;
        }
        // Tested after growing, so stopping keeps the atoms gained so far, and they still become a
        // step.
        if (stop && stop()) break;
        if (FProgramStopped) break;
    }
    if (HasNonExtractedAtomTypes) {
        if (!ShowBlockedAtomsAsDummies) DeleteForbMeAtomsFromIntArray(L);
        // Atoms that were real in the previous step return even if their type is forbidden.
        molextract_detail::AddNew(L, prevnondummy);
    }
    AddStep(L, prevnondummy);
}

void TExtractModeData::ExpandExtractionBySpheres(double radii) {
    if (!FSavedBigMol || SelectionsCount < 1) return;
    const std::vector<int> all = GetExtrAtomsAsIntArray();
    const std::vector<int> prevnondummy = GetExtrAndNotDummyAtomsAsIntArray();
    std::vector<int> L = all;
    DeleteForbMeAtomsFromIntArray(L);
    // A single pass from the allowed atoms; those found do not extend the search themselves.
    molextract_detail::AddNew(L, FSavedBigMol->GetAtomsBondedToGroupBySpheres(L, radii));
    if (HasNonExtractedAtomTypes) {
        if (!ShowBlockedAtomsAsDummies) DeleteForbMeAtomsFromIntArray(L);
        molextract_detail::AddNew(L, prevnondummy);
        // Puts back the previous step's dummies too, so the region never loses atoms.
        molextract_detail::AddNew(L, all);
    }
    AddStep(L, all);
}

// Without a selection nothing changes. Otherwise the current molecule is saved and the selected
// atoms form step 1; their numbers stay valid because the saved data have the same numbering.
void TMolecule::EnableExtractionMode() {
    if (selected.selnum == 0) return;
    ExtractModeData.EnableExtractionMode(GetCurMolData());
    ExtractModeData.ClearExtractions();
    ExtractModeData.SelectionsCount = 1;
    auto& step = ExtractModeData.Selections[1];
    for (int a : selected.GetAsIntArray()) step.atoms.push_back({a, false});
    step.atomscount = int(step.atoms.size());
    // The selection is cleared only after it has been copied into the step.
    selected.DeselectAll();
}

void TMolecule::DisableExtractionMode() {
    // Steps go first, as their numbers mean nothing without the saved molecule. The displayed
    // molecule is not replaced here.
    ExtractModeData.ClearExtractions();
    ExtractModeData.DisableExtractionMode();
}

void TMolecule::ApplyExtractedMolecule() {
    // Built from the saved molecule and the current step, so extraction mode must be on; without a
    // saved molecule the result is empty.
    auto mol = ExtractModeData.GetCurExtrMoldata();
    ApplyMolData_NoAutoUpdateKamera(*mol, false);
}
