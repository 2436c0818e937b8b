/*
 * Holds and edits the current molecule: atoms and bonds sit in slot arrays longer than their
 * contents, and AtomsCount and BondsCount mark the used front part. Bonds, selection and shown
 * vectors refer to atoms by number, so removing an atom has to renumber them, and removals raise
 * NumberingStamp. Adding and removing record no history; a caller ends an edit with AtomsChanged
 * or RecordStep, which log it. Notices for the rest of the program are merged into Changes.
 */
#include "molecule/current_molecule.h"

#include <algorithm>
#include <cstdint>

#include "molecule/work_molecule.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/bond_table.h"

namespace molecules_detail {
constexpr int kStartLength = 2000;
TBondList StartBonds() {
    TBondList b;
    b.resize(kStartLength);
    return b;
}
} // namespace molecules_detail

TMolecule::TMolecule() : atoms(molecules_detail::kStartLength), bonds(molecules_detail::StartBonds()) {}

// Grows in large jumps so that adding atoms one by one seldom resizes: needing 2001 with 2000
// slots gives 20000. AtomsCount stays as it is.
void TMolecule::GrowAtomsFor(int needed) {
    if (int(atoms.size()) >= needed) return;
    int len = int(atoms.size());
    while (len < needed) len = len * 5 + 10000;
    atoms.resize(len);
}

void TMolecule::GrowBondsFor(int needed) {
    if (int(bonds.size()) >= needed) return;
    int len = int(bonds.size());
    while (len < needed) len = len * 5 + 1000;
    bonds.resize(len);
}

void TMolecule::ReserveMoreBonds(int count) {
    GrowBondsFor(BondsCount + count);
    // A negative count must not reach the conversion to size_t, where it would wrap to a huge
    // number.
    bonds.ReserveBonds(size_t(BondsCount) + size_t(std::max(count, 0)));
}

// A counter rather than a flag, so guards can nest. While it is above zero AddAtom skips the label
// update, which would otherwise run once for each atom; AtomsChanged_NoLog does it once at the
// end.
TBulkAddingGuard::TBulkAddingGuard(TMolecule& mol) : FMol(mol) { ++FMol.CurMolState.BulkAdding; }
TBulkAddingGuard::~TBulkAddingGuard() { --FMol.CurMolState.BulkAdding; }

// The callback places the atoms at the free position first, so the step logged next already
// contains them. The view is asked to fit only when the place is marked as all inside.
void TMolecule::InsertAt(const std::string& modificationname, const TInsertionPlace& place, const TInsertionPut& put) {
    put(place.freepos);
    AtomsChanged(true, modificationname);
    TDocumentChange change;
    change.View.fit = place.allinside ? TViewRequest::fitIfOutside : TViewRequest::fitNone;
    change.View.aboutcentre = true;
    NoteChange(change);
}

void TMolecule::NoteChange(const TDocumentChange& change) { Changes.Merge(change); }

void TMolecule::Reset() {
    using namespace molecules_detail;
    SceneParams = TSceneParams{};
    ++CurMolState.NumberingStamp;
    atoms.clear();
    bonds.clear();
    atoms.resize(kStartLength);
    bonds.resize(kStartLength);
    AtomsCount = 0;
    BondsCount = 0;
    selected = TSelected{};
    AtomsPosArray.Clear();
    ShownVaries.Clear();
    InstantVaries.Clear();
    ExtractModeData.ClearExtractions();
    ExtractModeData.DisableExtractionMode();
    ExtractModeData.ShowBlockedAtomsAsDummies = true;
    ExtractModeData.HasNonExtractedAtomTypes = false;
    hascurvari = false;
    curvari = TFullVari{};
    curvalue = 0;
    selected.WatchVaries();
    CurMolState.MolLog.Clear();
    CurMolState.FrozenFrame.reset();
    // The same size WatchMolSize gives a molecule without atoms.
    MolSize = 5.0;
    CurMolState.CifMustBeRebuilt = false;
    CurMolState.FLastAppliedPointGroup = false;
    CurMolState.FLastPointGroupName.clear();
    CurMolState.FMoleculeSaved = false;
    CurMolState.OldMolecule = TMoleculeBackup{};
    // Replaced, not merged: notices still pending for the former molecule are dropped.
    Changes = {};
    EnsureChemDataReady();
}

// ---- Building and removing

void TMolecule::AddAtom(double X, double Y, double Z, int Zaryad) { AddAtom(TVect{X, Y, Z}, Zaryad); }

void TMolecule::AddAtom(const TVect& pos, int atomtype) {
    GrowAtomsFor(AtomsCount + 1);
    // The type later indexes tables of kElementsCount entries, as in SetAtomsNames, so a number
    // outside them becomes the dummy atom. The atom gets its name only when SetAtomsNames next
    // runs.
    if (atomtype < 0 || atomtype >= kElementsCount) atomtype = 0;
    auto a = std::make_unique<TAtom>();
    a->pos = pos;
    a->typ = TAtomType(atomtype);
    a->ShowVanSphere = false;
    a->caption.AssignPropsOnly(SchemeLabels.Style);
    atoms[AtomsCount] = std::move(a);
    ++AtomsCount;
    if (CurMolState.BulkAdding == 0 && SchemeLabels.Auto.AutoLabelsOnAtoms) UpdateLabelsOnAtoms_Visibility(SchemeLabels.Auto);
}

namespace {

// The upper limit matters because AddBond narrows the type to one byte: 256 would turn into 0, a
// single bond.
bool BondCanBeAdded(const TMolecule& molecule, int Atom1, int Atom2, int typ) {
    return typ != btNoBond && typ >= 0 && typ <= 255 && Atom1 != Atom2 && Atom1 >= 0 && Atom2 >= 0 && Atom1 < molecule.AtomsCount &&
           Atom2 < molecule.AtomsCount;
}

} // namespace

// An unsuitable bond is ignored without a report. The smaller atom number is stored first,
// whatever order the caller gives. Pass false for checkalreadyexist only when the pair is known to
// be new.
void TMolecule::AddBond(int Atom1, int Atom2, int typ, bool checkalreadyexist) {
    if (!BondCanBeAdded(*this, Atom1, Atom2, typ)) return;
    if (checkalreadyexist && FindBond(Atom1, Atom2) >= 0) return;
    if (Atom1 > Atom2) std::swap(Atom1, Atom2);
    GrowBondsFor(BondsCount + 1);
    TBond& b = bonds.Create(size_t(BondsCount));
    b.Atom1 = Atom1;
    b.Atom2 = Atom2;
    b.Typ = TBondType(typ);
    ++BondsCount;
}

void TMolecule::AddBond(int Atom1, int Atom2, int typ) { AddBond(Atom1, Atom2, typ, true); }

// Adds the bonds whose pair is not yet bonded, looking for repeats in one go instead of calling
// FindBond for each. The result has one flag for each entry of the list, false for entries that
// are unsuitable or repeated.
std::vector<bool> TMolecule::AddBondsOnce(std::span<const TBondInfo> list) {
    std::vector<TBondInfo> all;
    all.reserve(size_t(BondsCount) + list.size());
    // Present bonds go first so that they win over new ones of the same pair.
    for (int i = 0; i < BondsCount; ++i) all.push_back({bonds[i]->Atom1, bonds[i]->Atom2, bonds[i]->Typ});
    std::vector<size_t> from; // index in `list` of each candidate after the present bonds
    for (size_t i = 0; i < list.size(); ++i)
        if (BondCanBeAdded(*this, list[i].atom1, list[i].atom2, list[i].bondtype)) {
            all.push_back(list[i]);
            from.push_back(i);
        }
    const std::vector<bool> first = FirstBondOfEachPair(all);
    std::vector<bool> added(list.size(), false);
    // Taken before the loop because AddBond raises BondsCount. With 3 present bonds and a list of
    // 2 whose first entry is unsuitable, from is {1} and first[3] speaks for list[1].
    const size_t present = size_t(BondsCount);
    for (size_t k = 0; k < from.size(); ++k)
        if (first[present + k]) {
            AddBond(list[from[k]].atom1, list[from[k]].atom2, list[from[k]].bondtype, false);
            added[from[k]] = true;
        }
    return added;
}

void TMolecule::RemoveBond(int bondnum) {
    if (bondnum < 0 || bondnum >= BondsCount) return;
    ++CurMolState.NumberingStamp;
    bonds.Destroy(size_t(bondnum));
    // Later bonds move down one slot, so the order stays but their numbers change; a loop that
    // removes bonds must run from the end.
    for (int i = bondnum; i + 1 < BondsCount; ++i) bonds.MoveSlot(size_t(i), size_t(i) + 1);
    --BondsCount;
}

// Removes the last bond, which needs no shifting; ClearBonds relies on this to empty the table in
// linear time.
void TMolecule::CutBond() {
    if (BondsCount <= 0) return;
    ++CurMolState.NumberingStamp;
    bonds.Destroy(size_t(BondsCount) - 1);
    --BondsCount;
}

void TMolecule::ClearBonds() {
    while (BondsCount > 0) CutBond();
}

// newnum gives the new number of each old atom, -1 for a removed one. The parked list is included,
// or its vectors would point at the wrong atoms once brought back.
void TMolecule::ShownVariesFollowRemovedAtoms(const std::vector<int>& newnum) {
    for (tshownvaries* list : {&ShownVaries, &InstantVaries, &CurMolState.ParkedShownVaries})
        if (list->Count() > 0) list->FollowRemovedAtoms(newnum);
}

void TMolecule::RemoveAtom(int atomnum) {
    if (atomnum < 0 || atomnum >= AtomsCount) return;
    ++CurMolState.NumberingStamp;
    if (ShownVaries.Count() + InstantVaries.Count() + CurMolState.ParkedShownVaries.Count() > 0) {
        std::vector<int> newnum(AtomsCount);
        // Removing atom 1 of 4 gives {0, -1, 1, 2}.
        for (int i = 0; i < AtomsCount; ++i) newnum[i] = i < atomnum ? i : i == atomnum ? -1 : i - 1;
        ShownVariesFollowRemovedAtoms(newnum);
    }
    // Done while the selection still holds the old numbers; the loop near the end then only has to
    // lower the greater ones.
    selected.DeselectAtom(atomnum);
    atoms[atomnum].reset();
    for (int i = BondsCount - 1; i >= 0; --i)
        if (bonds[i]->Atom1 == atomnum || bonds[i]->Atom2 == atomnum) RemoveBond(i);
    for (int i = atomnum; i + 1 < AtomsCount; ++i) atoms[i] = std::move(atoms[i + 1]);
    // Bonds of the removed atom are gone by now, so no bond can hold atomnum itself and lowering
    // the greater numbers is enough.
    for (int i = 0; i < BondsCount; ++i) {
        if (bonds[i]->Atom1 > atomnum) --bonds[i]->Atom1;
        if (bonds[i]->Atom2 > atomnum) --bonds[i]->Atom2;
    }
    for (int i = 1; i <= selected.selnum; ++i)
        if (selected.selatoms[i].atomnum > atomnum) --selected.selatoms[i].atomnum;
    --AtomsCount;
}

int TMolecule::FindAtom(const TAtom* atom) {
    for (int i = 0; i < AtomsCount; ++i)
        if (atoms[i].get() == atom) return i;
    return -1;
}

void TMolecule::RemoveAtoms(const std::vector<const TAtom*>& atomslist) {
    for (const TAtom* a : atomslist) RemoveAtom(FindAtom(a));
}

// Numbers are turned into pointers before anything is removed, since each removal shifts the later
// atoms: removing 1 and then 2 by number would take the atoms first numbered 1 and 3.
void TMolecule::RemoveAtoms(const std::vector<int>& atomnums) {
    std::vector<const TAtom*> list;
    for (int n : atomnums)
        if (n >= 0 && n < AtomsCount) list.push_back(atoms[n].get());
    RemoveAtoms(list);
}

// Removes many atoms in one pass over atoms and bonds, where RemoveAtom would shift the arrays
// each time. Numbers out of range or repeated do no harm. The selection is left with old numbers,
// so the caller must reset it, as RemoveSelectedAtoms does.
void TMolecule::RemoveAtomsNoCheckSel(const std::vector<int>& atomnums) {
    ++CurMolState.NumberingStamp;
    std::vector<char> del(AtomsCount, 0);
    for (int n : atomnums)
        if (n >= 0 && n < AtomsCount) del[n] = 1;
    std::vector<int> newnum(AtomsCount, -1);
    int kept = 0;
    for (int i = 0; i < AtomsCount; ++i) {
        if (del[i]) {
            atoms[i].reset();
            continue;
        }
        // Deleting 1 and 3 of five atoms gives {0, -1, 1, -1, 2}: a bond 2-4 becomes 1-2 and a
        // bond 0-1 is destroyed. The order of the kept atoms holds, so the smaller number of a
        // bond stays first.
        newnum[i] = kept;
        if (kept != i) atoms[kept] = std::move(atoms[i]);
        ++kept;
    }
    AtomsCount = kept;
    ShownVariesFollowRemovedAtoms(newnum);
    int keptb = 0;
    for (int i = 0; i < BondsCount; ++i) {
        TBond& b = *bonds[i];
        if (newnum[b.Atom1] < 0 || newnum[b.Atom2] < 0) {
            bonds.Destroy(size_t(i));
            continue;
        }
        b.Atom1 = newnum[b.Atom1];
        b.Atom2 = newnum[b.Atom2];
        if (keptb != i) bonds.MoveSlot(size_t(keptb), size_t(i));
        ++keptb;
    }
    BondsCount = keptb;
}

void TMolecule::RemoveSelectedAtoms() {
    RemoveAtomsNoCheckSel(selected.GetAsIntArray());
    selected.DeselectAll();
}

void TMolecule::ClearMoleculeExceptShownVectors() {
    // With the bonds gone first, the atom removal has none to renumber.
    ClearBonds();
    RemoveAtomsNoCheckSel(GetAllAtomsArray());
    selected.selnum = 0;
    selected.WatchVaries();
    hascurvari = false;
    ShownVaries.Clear();
    InstantVaries.Clear();
}

void TMolecule::ClearMolecule() {
    ClearMoleculeExceptShownVectors();
    // Raised here and not in the method above, so RestoreMolecule, which also empties the
    // molecule, does not count as a clearing.
    ++CurMolState.ClearedStamp;
}

// ---- Change notification

void TMolecule::AtomsChanged(bool bruttochange, const std::string& modificationname,
                             const std::optional<TShownResultsNode>& shownfrom) {
    const bool log = AtomsCount <= MaxAtomsForUndo;
    if (log) CurMolState.MolLog.RememberCurMolecule(*this);
    AtomsChanged_NoLog(bruttochange);
    // Above MaxAtomsForUndo no step was logged, and a name or node set now would land on an older
    // one.
    if (!log) return;
    CurMolState.MolLog.SetLastModificationName(modificationname);
    if (shownfrom) CurMolState.MolLog.SetLastShownNode(*shownfrom);
    NoteChange({.History = true});
}

// Logs a step without refreshing names, captions or labels, for changes that need none of this.
// Above MaxAtomsForUndo it does nothing.
void TMolecule::RecordStep(const std::string& modificationname, const std::optional<TShownResultsNode>& shownfrom) {
    if (AtomsCount > MaxAtomsForUndo) return;
    CurMolState.MolLog.RememberCurMolecule(*this, modificationname);
    if (shownfrom) CurMolState.MolLog.SetLastShownNode(*shownfrom);
    NoteChange({.History = true});
}

// Pass true for bruttochange when atoms were added, removed or changed in element: only then are
// atoms renamed and the formula announced.
void TMolecule::AtomsChanged_NoLog(bool bruttochange) {
    if (bruttochange) {
        SetAtomsNames();
        NoteChange({.Formula = true});
    }
    if (SchemeLabels.Auto.AutoLabelsOnAtoms) UpdateLabelsOnAtoms_Visibility(SchemeLabels.Auto);
    SetDefaultCapInfo();
    CurMolState.CifMustBeRebuilt = true;
}

void TMolecule::AtomsChanged_NoAutoLabels(bool bruttochange) {
    CurMolState.MolLog.RememberCurMolecule(*this);
    NoteChange({.History = true});
    if (bruttochange) {
        SetAtomsNames();
        NoteChange({.Formula = true});
    }
}

// ---- Names and captions

void TMolecule::SetAtomsNames() {
    // Atoms are numbered within their element in atom order: C, O, C, H become C1, O1, C2, H1.
    // Removing or reordering atoms can therefore rename others.
    std::array<int, kElementsCount> typecount{};
    for (int i = 0; i < AtomsCount; ++i) {
        TAtom& a = *atoms[i];
        ++typecount[a.typ];
        a.Name = AtomTypeName(a.typ) + std::to_string(typecount[a.typ]);
    }
}

void TMolecule::SetDefaultAtomsCapInfo() {
    const TCaptionData& style = CurLabelStyle();
    for (int i = 0; i < AtomsCount; ++i) {
        atoms[i]->caption.AssignPropsOnly(style);
        atoms[i]->StyleChanged();
    }
}

void TMolecule::SetDefaultBondsCapInfo() {
    // One style object is built for the whole loop and handed to each bond, unlike the atoms,
    // which are assigned the style one by one.
    auto style = std::make_shared<TCaptionData>();
    style->AssignPropsOnly(CurLabelStyle());
    for (int i = 0; i < BondsCount; ++i) bonds[i]->caption.SetProps(style);
}

void TMolecule::SetDefaultCapInfo() {
    SetDefaultAtomsCapInfo();
    SetDefaultBondsCapInfo();
}

void TMolecule::ClearCaptions() {
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->caption.ftext.clear();
}

std::vector<int> TMolecule::GetCurBruttoAsAtomsArr() const {
    std::vector<int> res(kElementsCount, 0);
    for (int i = 0; i < AtomsCount; ++i) ++res[atoms[i]->typ];
    return res;
}

std::string TMolecule::GetCurMolName() const { return GetBruttoName(GetCurBruttoAsAtomsArr(), false); }
std::string TMolecule::GetCurMolHillFormula() const { return GetHillFormula(GetCurBruttoAsAtomsArr()); }

TBruttoArrayCompact TMolecule::GetCurBrutto() { return GetCurMolData()->GetBruttoArrayCompact(); }

// ---- Bond perception

void TMolecule::CountBonds(bool slowmode) { CountBonds1(0, AtomsCount - 1, slowmode, true); }

// The range and clearold are ignored: bonds are perceived for the whole molecule, on the data from
// GetCurMolData, and then applied back. Nothing is logged, so a caller that wants an undo step
// must record it.
void TMolecule::CountBonds1(int /*beg*/, int /*last*/, bool slowmode, bool /*clearold*/) {
    auto mol = GetCurMolData();
    mol->CountBonds(true, slowmode, false);
    ApplyMolDataBonds(*mol);
    AtomsChanged_NoLog(false);
}

void TMolecule::CountBondsForAnyNumberOfAtoms(bool showprogress) {
    auto mol = GetCurMolData();
    mol->CountBonds(true, true, showprogress);
    ApplyMolDataBonds(*mol);
    AtomsChanged_NoLog(false);
}

// ---- Backup slot

void TMolecule::SaveMolecule() {
    auto& slot = CurMolState.OldMolecule;
    // Atom and bond numbers taken before this call no longer hold, as the molecule is empty
    // afterwards.
    ++CurMolState.NumberingStamp;
    // Contents are moved, not copied, and there is a single slot: a second save before a restore
    // replaces the first.
    slot.atoms = std::move(atoms);
    slot.bonds = std::move(bonds);
    slot.atomscount = AtomsCount;
    slot.bondscount = BondsCount;
    slot.selected = selected;
    slot.molsize = MolSize;
    // The arrays were moved from, so they are brought back to the usual row of empty slots before
    // use.
    atoms.clear();
    atoms.resize(molecules_detail::kStartLength);
    bonds.clear();
    bonds.resize(molecules_detail::kStartLength);
    AtomsCount = 0;
    BondsCount = 0;
    selected.selnum = 0;
    selected.WatchVaries();
    ShownVaries.Clear();
    InstantVaries.Clear();
    CurMolState.FMoleculeSaved = true;
}

void TMolecule::RestoreMolecule() {
    if (!CurMolState.FMoleculeSaved) return;
    // Drops whatever was built since the save and raises NumberingStamp on the way. Without a save
    // the method has already returned, leaving the current molecule alone.
    ClearMoleculeExceptShownVectors();
    auto& slot = CurMolState.OldMolecule;
    atoms = std::move(slot.atoms);
    bonds = std::move(slot.bonds);
    AtomsCount = slot.atomscount;
    BondsCount = slot.bondscount;
    selected = slot.selected;
    MolSize = slot.molsize;
    slot = TMoleculeBackup{};
    CurMolState.FMoleculeSaved = false;
}

// ---- Centres and measurements

void TMolecule::WatchMolSize() {
    if (AtomsCount == 0) {
        MolSize = 5;
        return;
    }
    double bx = 1e300, lx = -1e300, by = 1e300, ly = -1e300, bz = 1e300, lz = -1e300;
    for (int i = 0; i < AtomsCount; ++i) {
        const TVect& p = atoms[i]->pos;
        bx = std::min(bx, p.x);
        lx = std::max(lx, p.x);
        by = std::min(by, p.y);
        ly = std::max(ly, p.y);
        bz = std::min(bz, p.z);
        lz = std::max(lz, p.z);
    }
    // The longest side of the box around the atom centres plus a margin of 5: a box of 3 by 8 by 2
    // gives 13, a single atom 5.
    MolSize = std::max({lx - bx, ly - by, lz - bz}) + 5;
}

TVect TMolecule::MidOfAll() const {
    if (AtomsCount == 0) return {};
    TVect s;
    for (int i = 0; i < AtomsCount; ++i) s = SumVects(s, atoms[i]->pos);
    return MultVect(s, 1.0 / AtomsCount);
}

TVect TMolecule::MidOfSelected() const {
    TVect s;
    int n = 0;
    // The selection list counts from 1. Numbers outside the molecule are skipped, and the mean is
    // taken over those really added.
    for (int i = 1; i <= selected.selnum; ++i) {
        const int a = selected.selatoms[i].atomnum;
        if (a < 0 || a >= AtomsCount) continue;
        s = SumVects(s, atoms[a]->pos);
        ++n;
    }
    return n ? MultVect(s, 1.0 / n) : TVect{};
}

TVect TMolecule::MidOfVisible() const {
    if (AtomsCount == 0) return MidOfAll();
    TVect s;
    int n = 0;
    for (int i = 0; i < AtomsCount; ++i)
        if (AtomIsVisible(i)) {
            s = SumVects(s, atoms[i]->pos);
            ++n;
        }
    // With atoms present but none visible the result is the origin, not the middle of all atoms.
    return n ? MultVect(s, 1.0 / n) : TVect{};
}

TVect TMolecule::AtomCoord(int atomnum) const {
    // A wrong number gives the origin instead of failing, and the distance and angle methods below
    // inherit this.
    if (atomnum < 0 || atomnum >= AtomsCount) return {};
    return atoms[atomnum]->pos;
}

double TMolecule::AtomsRange(int Atom1, int Atom2) const { return CoordsRange(AtomCoord(Atom1), AtomCoord(Atom2)); }

double TMolecule::AtomsAngle(int atom1, int centatom, int atom2) const {
    return CoordsAngle(AtomCoord(atom1), AtomCoord(centatom), AtomCoord(atom2));
}

double TMolecule::AtomsAngle2(int atom1, int atom2, int atom3, int atom4) const {
    return CoordsAngle2(AtomCoord(atom1), AtomCoord(atom2), AtomCoord(atom3), AtomCoord(atom4));
}

// The diameter from the largest radius, kept at 0.1 or more so that it cannot be zero.
double TMolecule::GetCurMolSize() const { return std::max(0.1, 2 * GetCurMolData()->MaxRad()); }
