/*
 * Answers bond queries, edits atoms and bonds, cuts out subunits and derives mass and formulas for
 * a molecule, then sorts lists of molecules by size and formula. The state shared by these methods
 * is the atom array and the bond array with their counts; a bond names its two atoms by index. An
 * edit that shifts atoms therefore has to renumber the bonds as well, and atom or bond numbers a
 * caller kept from before a deletion may no longer fit. The bond queries keep no neighbour table:
 * they scan the bond list on each call, so their cost grows with the number of bonds.
 */
#include "molecule/mol_data.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "foundation/positions.h"
#include "foundation/simple_helpers.h"
#include "molecule/charge_multiplicity.h"
#include "molecule/isotopes.h"
#include "platform/notifier.h"

// Lists of different lengths are not an error here: the old content is cleared and nothing is put
// in its place.
void TMolData::CreateFromAtomsAndCoords(const std::vector<int>& atoms, const std::vector<TVect>& coords) {
    Clear();
    if (atoms.size() == coords.size()) SetAtomsAndCoords(atoms, coords);
}

// ---- Coordinates

void TMolData::AddCoordForAtoms(const std::vector<int>& addatoms, const TVect& v) {
    // The numbers index the atoms directly, so they must be valid; an atom listed twice is shifted
    // twice.
    for (int a : addatoms) {
        FAtoms[a].Pos.x += v.x;
        FAtoms[a].Pos.y += v.y;
        FAtoms[a].Pos.z += v.z;
    }
}

void TMolData::AddCoordForAllAtoms(const TVect& v) { MoveCoords(v); }

void TMolData::DoTranslationForAtoms(const std::vector<int>& tratoms, const TTranslation& translation) {
    for (int a : tratoms) FAtoms[a].Pos = MoveRotateVect(FAtoms[a].Pos, translation);
}

// ---- Bond queries

int TMolData::BondIsToAtom(int bondnum, int atomnum) const {
    // Gives the atom at the other end of the bond, or -1 when atomnum is not in it. Atom 0 is a
    // valid answer, so callers test for >= 0.
    const TBondInfo& b = FBonds[bondnum];
    if (b.atom1 == atomnum) return b.atom2;
    if (b.atom2 == atomnum) return b.atom1;
    return -1;
}

std::vector<int> TMolData::FirstBondedAtoms(int atomnum, bool withhbonds) const {
    std::vector<int> r;
    r.reserve(10);
    for (int i = 0; i < FBondsCount; ++i) {
        if (!withhbonds && FBonds[i].bondtype == btHBond) continue;
        int o = BondIsToAtom(i, atomnum);
        if (o >= 0) r.push_back(o);
    }
    return r;
}

std::vector<int> TMolData::FirstBondedBonds(int atomnum, bool withhbonds) const {
    std::vector<int> r;
    r.reserve(10);
    for (int i = 0; i < FBondsCount; ++i) {
        if (!withhbonds && FBonds[i].bondtype == btHBond) continue;
        if (BondIsToAtom(i, atomnum) >= 0) r.push_back(i);
    }
    return r;
}

int TMolData::GetFirstBondedAtom(int atomnum, bool withhbonds) const {
    std::vector<int> r = FirstBondedAtoms(atomnum, withhbonds);
    return r.empty() ? -1 : r[0];
}

// Meant for terminal atoms: -1 stands both for no neighbour and for more than one, H-bonds not
// counted.
int TMolData::GetAtomBondedTo(int atomnum) const {
    std::vector<int> r = FirstBondedAtoms(atomnum, false);
    return r.size() == 1 ? r[0] : -1;
}

std::vector<int> TMolData::BondsInGroup(const std::vector<int>& atomnums, bool bothatomsonly, bool withhbonds) const {
    std::vector<char> in(FAtomsCount, 0);
    // Flagging the atoms first makes duplicates harmless, drops numbers out of range and lets each
    // bond be tested in constant time.
    for (int a : atomnums)
        if (a >= 0 && a < FAtomsCount) in[a] = 1;
    std::vector<int> r;
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (!withhbonds && b.bondtype == btHBond) continue;
        bool a1 = in[b.atom1], a2 = in[b.atom2];
        if (bothatomsonly ? (a1 && a2) : (a1 || a2)) r.push_back(i);
    }
    return r;
}

int TMolData::GetRealBondsCount() const {
    int n = 0;
    for (int i = 0; i < FBondsCount; ++i)
        if (FBonds[i].bondtype != btHBond) ++n;
    return n;
}

int TMolData::GetRealNonSingleBondsCount() const {
    int n = 0;
    for (int i = 0; i < FBondsCount; ++i)
        if (FBonds[i].bondtype != btHBond && FBonds[i].bondtype != btSingle) ++n;
    return n;
}

// ---- Editing

void TMolData::SetAtomsAndCoords(const std::vector<int>& atoms, const std::vector<TVect>& coords) {
    // With lists of unequal length the surplus entries of the longer one are ignored.
    int n = int(std::min(atoms.size(), coords.size()));
    SetAtomsCount(n);
    for (int i = 0; i < n; ++i) {
        FAtoms[i].AtomType = TAtomType(atoms[i]);
        FAtoms[i].Pos = coords[i];
    }
}

void TMolData::GetAtomsAndCoords(std::vector<int>& atoms, std::vector<TVect>& coords) const {
    atoms.resize(FAtomsCount);
    coords.resize(FAtomsCount);
    for (int i = 0; i < FAtomsCount; ++i) {
        atoms[i] = FAtoms[i].AtomType;
        coords[i] = FAtoms[i].Pos;
    }
}

// Appends the atoms only; the bonds of moldata are not carried over. Both counts are read before
// the resize, so the loop bound stays right even when a molecule is added to itself.
void TMolData::AddMolData(const TMolData& moldata) {
    int old = FAtomsCount;
    int add = moldata.FAtomsCount;
    SetAtomsCount(old + add);
    for (int i = 0; i < add; ++i) FAtoms[old + i] = moldata.FAtoms[i];
}

// Bonds of the deleted atom go, and higher atom numbers in the others drop by one: deleting atom 2
// removes bond 2-3 and turns bond 1-4 into 1-3. The bonds are compacted in place, which works
// because nb never passes i.
void TMolData::DeleteAtomPr(int atomnum) {
    int nb = 0;
    for (int i = 0; i < FBondsCount; ++i) {
        TBondInfo b = FBonds[i];
        if (b.atom1 == atomnum || b.atom2 == atomnum) continue;
        if (b.atom1 > atomnum) --b.atom1;
        if (b.atom2 > atomnum) --b.atom2;
        FBonds[nb++] = b;
    }
    FBondsCount = nb;
    // Shifting the later atoms down keeps their order and matches the renumbered bonds; the last
    // slot is then surplus and is cut off.
    for (int i = atomnum; i + 1 < FAtomsCount; ++i) FAtoms[i] = FAtoms[i + 1];
    SetAtomsCount(FAtomsCount - 1);
}

// The numbers refer to the list as it is before the call, so all are flagged before anything
// moves. Bonds behind a deleted one get lower numbers.
void TMolData::DeleteBonds(const std::vector<int>& bonds) {
    std::vector<char> del(FBondsCount, 0);
    for (int b : bonds)
        if (b >= 0 && b < FBondsCount) del[b] = 1;
    int nb = 0;
    for (int i = 0; i < FBondsCount; ++i)
        if (!del[i]) FBonds[nb++] = FBonds[i];
    FBondsCount = nb;
}

void TMolData::RemoveDummyAtoms() {
    std::vector<bool> rem(FAtomsCount, false);
    bool any = false;
    // One mask for all dummies avoids the renumbering that removing them singly would cause
    // between steps.
    for (int i = 0; i < FAtomsCount; ++i)
        if (FAtoms[i].AtomType == 0) rem[i] = any = true;
    if (any) RemoveAtoms(rem);
}

void TMolData::ReplaceDummiesWithHidrogens() {
    for (int i = 0; i < FAtomsCount; ++i)
        if (FAtoms[i].AtomType == 0) FAtoms[i].AtomType = atH;
}

TMolData TMolData::GetSubUnitByAtomsArray(const std::vector<int>& selatoms) const {
    TMolData r;
    for (int a : selatoms) r.AddAtom(FAtoms[a].AtomType, FAtoms[a].Pos);
    return r;
}

// Atoms are numbered in the order of selatoms; oldnums leads from new to old numbers, newnums from
// old to new with -1 for atoms left out. For selatoms {5, 2}, newnums[5] is 0 and newnums[2] is 1,
// so a bond 2-5 becomes 1-0.
TMolData TMolData::GetSubUnitByAtomsArrayWithBondsAndNums(const std::vector<int>& selatoms, std::vector<int>& oldnums,
                                                          std::vector<int>& newnums) const {
    TMolData r;
    oldnums.assign(selatoms.size(), -1);
    newnums.assign(FAtomsCount, -1);
    for (size_t k = 0; k < selatoms.size(); ++k) {
        int a = selatoms[k];
        r.AddAtom(FAtoms[a].AtomType, FAtoms[a].Pos);
        oldnums[k] = a;
        newnums[a] = int(k);
    }
    std::vector<TBondInfo> bonds;
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        // A bond is kept only when both ends were selected; its type goes along, H-bonds included.
        if (newnums[b.atom1] >= 0 && newnums[b.atom2] >= 0) bonds.push_back({newnums[b.atom1], newnums[b.atom2], b.bondtype});
    }
    r.AddBondsOnce(bonds);
    return r;
}

// ---- Chemistry values

double TMolData::GetMass() const {
    EnsureIsotopesDataLoaded();
    double m = 0;
    for (int i = 0; i < FAtomsCount; ++i) m += IsotopesData[TableElementOf(FAtoms[i].AtomType)].AverMass();
    return m;
}

int TMolData::GetFullNumberOfElectrons() const { return GetBruttoArrayCompact().GetFullElectronsCount(); }

std::string TMolData::GetBruttoName() const {
    TBruttoArrayBig b = GetBruttoArray();
    return ::GetBruttoName(std::vector<int>(b.farr.begin(), b.farr.end()), false);
}

std::string TMolData::GetHillFormula(bool withx) const {
    TBruttoArrayBig b = GetBruttoArray();
    return ::GetHillFormula(std::vector<int>(b.farr.begin(), b.farr.end()), withx);
}

std::string TMolData::ElMultCombinationError(int charge, int mult) const {
    return ChargeMultiplicityError(GetFullNumberOfElectrons(), charge, mult);
}

bool TMolData::CheckElMultCombinationPossible(int charge, int mult, bool showerrmess) const {
    const std::string error = ElMultCombinationError(charge, mult);
    // The flag governs only the message; the result is the same without it.
    if (!error.empty() && showerrmess) qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
    return error.empty();
}

// ---- List

void TMolDatasList::SortBySizeAndMolFormula(bool keeponlyuniquebruttos) {
    std::vector<std::pair<std::string, int>> keys;
    keys.reserve(Items.size());
    for (size_t i = 0; i < Items.size(); ++i) {
        char buf[32];
        // Zero padding makes text order follow the atom count up to 99999 atoms: "00012" sorts
        // before "00100", while "12" would sort after "100".
        std::snprintf(buf, sizeof buf, "%.5d", Items[i].FAtomsCount);
        keys.emplace_back(std::string(buf) + Items[i].GetBruttoName(), int(i));
    }
    // Stability keeps molecules with equal keys in input order, so the first of them in the input
    // is the one that survives below.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TMolData> out;
    for (size_t k = 0; k < keys.size(); ++k) {
        // Equal keys are adjacent after the sort, so comparing with the previous key is enough.
        // Keys A, A, B leave two molecules with FTag 2 and 1; without the flag all stay, each with
        // FTag 1.
        if (keeponlyuniquebruttos && k > 0 && keys[k].first == keys[k - 1].first) {
            ++out.back().FTag;
            continue;
        }
        out.push_back(std::move(Items[keys[k].second]));
        out.back().FTag = 1;
    }
    Items = std::move(out);
}
