// Bond and neighbour queries, clean-up, group moves and orientation of the current molecule.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "molecule/work_molecule.h"
#include "molecule/current_molecule.h"
#include "platform/random.h"

// Bonds are undirected here: a bond stored as 5-2 is found for both (2, 5) and (5, 2). The scan is
// linear and gives the lowest matching index, or -1, which BondExist relies on.
int TMolecule::FindBond(int atom1, int atom2) const {
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if ((b.Atom1 == atom1 && b.Atom2 == atom2) || (b.Atom1 == atom2 && b.Atom2 == atom1)) return i;
    }
    return -1;
}

bool TMolecule::BondExist(int atom1, int atom2) const { return FindBond(atom1, atom2) != -1; }

// Partners come back in bond order, not sorted by atom number. Hidden bonds are skipped here,
// whereas FirstBonds keeps them, so the two results need not match entry for entry.
std::vector<int> TMolecule::FirstBondedAtoms(int atomnum, bool withhbonds) const {
    std::vector<int> res;
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (b.FHide || (!withhbonds && b.Typ == btHBond)) continue;
        if (b.IsWithAtom(atomnum, other)) res.push_back(other);
    }
    return res;
}

// Returns indices into bonds rather than atom numbers, so the result goes stale once bonds are
// added, removed or reordered.
std::vector<int> TMolecule::FirstBonds(int atomnum, bool withhbonds) {
    std::vector<int> res;
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (!withhbonds && b.Typ == btHBond) continue;
        if (b.IsWithAtom(atomnum, other)) res.push_back(i);
    }
    return res;
}

// Takes whichever bond comes first in the list; hydrogen bonds and hidden bonds count too. An atom
// without bonds gives -1.
int TMolecule::FirstBondedAtom(int atomnum) const {
    int other = -1;
    for (int i = 0; i < BondsCount; ++i)
        if (bonds[i]->IsWithAtom(atomnum, other)) return other;
    return -1;
}

// Hydrogen bonds are ignored, so an atom that only accepts a hydrogen bond does not count as
// bonded. Hidden bonds still count.
bool TMolecule::AtomIsBondedToAtomType(int atomnum, int atomtype) const {
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (b.Typ == btHBond) continue;
        if (b.IsWithAtom(atomnum, other) && atoms[other]->typ == atomtype) return true;
    }
    return false;
}

// The result is the whole connected fragment in ascending order and includes atomnum itself, so a
// lone atom gives a list of one. Only an atom number out of range gives an empty list.
std::vector<int> TMolecule::AllBondedAtoms(int atomnum, bool withhbonds) {
    if (atomnum < 0 || atomnum >= AtomsCount) return {};
    std::vector<char> in(AtomsCount, 0);
    in[atomnum] = 1;
    // Flood over an adjacency list: the same set as repeated passes over the bonds.
    std::vector<std::vector<int>> adj(AtomsCount);
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        // A hidden bond cuts the path: atoms reachable only through it are left out of the
        // fragment.
        if (b.FHide || (!withhbonds && b.Typ == btHBond)) continue;
        adj[b.Atom1].push_back(b.Atom2);
        adj[b.Atom2].push_back(b.Atom1);
    }
    std::vector<int> stack{atomnum};
    while (!stack.empty()) {
        const int a = stack.back();
        stack.pop_back();
        for (int n : adj[a])
            if (!in[n]) {
                // Marking on push, not on pop, puts each atom on the stack once, which also ends
                // the walk in rings.
                in[n] = 1;
                stack.push_back(n);
            }
    }
    std::vector<int> res;
    for (int i = 0; i < AtomsCount; ++i)
        if (in[i]) res.push_back(i);
    return res;
}

// With bothatomsonly the result holds the bonds inside the group; without it, also those crossing
// its border. For a chain 0-1-2 and group {0, 1}, the first gives bond 0-1 and the second gives
// 1-2 as well. The flag array makes repeated numbers harmless and drops those out of range.
std::vector<int> TMolecule::BondsInGroup(const std::vector<int>& group, bool bothatomsonly) const {
    std::vector<char> in(AtomsCount, 0);
    for (int a : group)
        if (a >= 0 && a < AtomsCount) in[a] = 1;
    std::vector<int> res;
    for (int i = 0; i < BondsCount; ++i) {
        const bool i1 = in[bonds[i]->Atom1] != 0, i2 = in[bonds[i]->Atom2] != 0;
        if (bothatomsonly ? (i1 && i2) : (i1 || i2)) res.push_back(i);
    }
    return res;
}

// Selected atoms are removed from the starting group, not from the neighbours found later, so a
// selected atom can still appear in the result of the two callers below.
static std::vector<int> molconnGroupWithoutSelected(const TMolecule& molecule, const std::vector<int>& atomsgroup, bool excludeselected) {
    if (!excludeselected) return atomsgroup;
    std::vector<int> res;
    for (int a : atomsgroup)
        if (molecule.selected.FindAtomInSelected(a) < 0) res.push_back(a);
    return res;
}

std::vector<int> TMolecule::AtomsFirstBondedToGroup(const std::vector<int>& atomsgroup, bool withhbonds, bool excludeselected) {
    return GetCurMolData()->GetAtomsFirstBondedToGroup(molconnGroupWithoutSelected(*this, atomsgroup, excludeselected), withhbonds);
}

std::vector<int> TMolecule::AtomsBondedToGroupBySpheres(const std::vector<int>& atomsgroup, double radii, bool excludeselected) {
    return GetCurMolData()->GetAtomsBondedToGroupBySpheres(molconnGroupWithoutSelected(*this, atomsgroup, excludeselected), radii);
}

// Finds a point on the side of the bond where the unsaturated neighbours lie, as the mean position
// of atoms attached to either end that have an aromatic, double or triple bond themselves. In
// benzene, the bond C1-C2 has C6 and C3 as such neighbours, and their mean is the ring centre. A
// default TVect means that no side could be chosen.
TVect TMolecule::GetOrientPos(int midbondnum) const {
    if (midbondnum < 0 || midbondnum >= BondsCount) return {};
    const int a = bonds[midbondnum]->Atom1, b = bonds[midbondnum]->Atom2;
    TVect s;
    int n = 0;
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        if (i == midbondnum) continue;
        int partner = -1;
        if (bonds[i]->IsWithAtom(a, other) || bonds[i]->IsWithAtom(b, other)) partner = other;
        // Skips bonds touching neither end, and any second record joining the same two atoms,
        // which would add an end of the bond itself to the mean.
        if (partner < 0 || partner == a || partner == b) continue;
        bool multiple = false;
        for (int j = 0; j < BondsCount && !multiple; ++j) {
            const TBondType t = bonds[j]->Typ;
            // The multiple bond may be the very one that joins the partner to this bond, so the
            // oxygen of a carbonyl qualifies.
            if ((t == btAromatic || t == btDouble || t == btTriple) && bonds[j]->IsWithAtom(partner, other)) multiple = true;
        }
        if (!multiple) continue;
        s = SumVects(s, atoms[partner]->pos);
        ++n;
    }
    if (n == 0) return {};
    s = MultVect(s, 1.0 / n);
    // A mean lying on the middle of the bond gives no direction. This happens when the neighbours
    // sit symmetrically about it, as around the central bond of flat trans-butadiene.
    if (CoordsRange(s, MidOfVects(atoms[a]->pos, atoms[b]->pos)) < 1e-10) return {};
    return s;
}

namespace {

// Atoms of one element closer than the merge distance, found through cells of that size.
class TMergeGrid {
public:
    explicit TMergeGrid(double cell) : cell_(cell) {}
    void Add(int i, const TVect& p) { cells_[Key(p)].push_back(i); }
    // p must be the position the atom was added with, because the cell is computed from it. With a
    // changed position the number would stay behind in its old cell.
    void Remove(int i, const TVect& p) {
        auto& v = cells_[Key(p)];
        v.erase(std::remove(v.begin(), v.end(), i), v.end());
    }
    // The smallest atom number above (or below) i within the distance of p, of the element, or -1.
    int Partner(int i, const TVect& p, int typ, bool above, const std::vector<TVect>& pos,
                const std::vector<int>& types) const {
        const auto k = Key(p);
        int best = -1;
        // The cell edge equals the merge distance, so two points closer than that differ by at
        // most one in each cell index and these 27 cells are enough. With an edge of 0.2, x = 0.39
        // falls in cell 1 and x = 0.41 in cell 2.
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto it = cells_.find({k[0] + dx, k[1] + dy, k[2] + dz});
                    if (it == cells_.end()) continue;
                    for (int j : it->second) {
                        if (j == i || (above ? j < i : j > i) || types[static_cast<size_t>(j)] != typ) continue;
                        if (best >= 0 && j >= best) continue;
                        // The distance is still tested, since atoms in neighbouring cells can be
                        // further apart than one edge. The comparison is strict: exactly the merge
                        // distance is not a match.
                        if (CoordsRange(p, pos[static_cast<size_t>(j)]) < cell_) best = j;
                    }
                }
        return best;
    }

private:
    using TKey = std::array<long long, 3>;
    // Different cells may share a hash value; the map still compares the full keys, so a collision
    // costs time but never mixes cells.
    struct THash {
        size_t operator()(const TKey& k) const {
            return static_cast<size_t>(k[0] * 73856093LL ^ k[1] * 19349663LL ^ k[2] * 83492791LL);
        }
    };
    // Rounding down keeps the cells equally wide across zero: -0.1 and 0.1 with an edge of 0.2
    // give cells -1 and 0. Truncation would put both into a cell of double width.
    TKey Key(const TVect& p) const {
        return {static_cast<long long>(std::floor(p.x / cell_)), static_cast<long long>(std::floor(p.y / cell_)),
                static_cast<long long>(std::floor(p.z / cell_))};
    }
    double cell_;
    std::unordered_map<TKey, std::vector<int>, THash> cells_;
};

} // namespace

// Merges the lowest pair (i, j) first, as a rescan of all pairs after each merge would: after a
// merge only atom i moved, so the next pair is (k, i) for the smallest k < i near it, or one of i's.
void TMolecule::CleanSuperimposedAtoms() {
    constexpr double mergedist = 0.2;
    const int n = AtomsCount;
    if (n < 2) return;
    std::vector<TVect> pos(static_cast<size_t>(n));
    std::vector<int> types(static_cast<size_t>(n));
    // Merging works on these copies, and atom numbers stay fixed until the end, so the grid, pos
    // and types keep matching indices throughout.
    std::vector<char> alive(static_cast<size_t>(n), 1);
    TMergeGrid grid(mergedist);
    for (int i = 0; i < n; ++i) {
        pos[static_cast<size_t>(i)] = atoms[i]->pos;
        types[static_cast<size_t>(i)] = atoms[i]->typ;
        grid.Add(i, atoms[i]->pos);
    }
    std::vector<int> removed;
    int i = 0;
    while (i < n) {
        const auto si = static_cast<size_t>(i);
        if (!alive[si]) {
            ++i;
            continue;
        }
        const int j = grid.Partner(i, pos[si], types[si], true, pos, types);
        if (j < 0) {
            ++i;
            continue;
        }
        // Both atoms must leave the grid before pos[si] changes, as Remove finds the cell from the
        // old position.
        grid.Remove(j, pos[static_cast<size_t>(j)]);
        alive[static_cast<size_t>(j)] = 0;
        removed.push_back(j);
        grid.Remove(i, pos[si]);
        // The midpoint is not weighted by earlier merges. Atoms at x = 0, 0.1 and 0.16 first give
        // 0.05, and merging that with 0.16 gives 0.105.
        pos[si] = MidOfVects(pos[si], pos[static_cast<size_t>(j)]);
        grid.Add(i, pos[si]);
        const int k = grid.Partner(i, pos[si], types[si], false, pos, types);
        // The moved atom may have come near a lower atom that was already passed. Going back to k
        // lets the lower number survive; otherwise i is tried again from its new place. Every
        // merge removes one atom, so the loop ends.
        if (k >= 0) i = k;
    }
    if (removed.empty()) return;
    // Positions are written back while the numbers still match the atoms; RemoveAtoms comes last
    // because it shifts them.
    for (int a = 0; a < n; ++a) atoms[a]->pos = pos[static_cast<size_t>(a)];
    selected.DeselectAll();
    RemoveAtoms(removed);
}

// The crop works on molecule data that takes effect only through ApplyMolData. An unchanged atom
// count is taken to mean that nothing was cut, and the molecule is then not rebuilt.
static void molconnCutOverlapping(TMolecule& molecule, double mindist, bool showprogress) {
    auto mol = molecule.GetCurMolData();
    const int before = mol->AtomsCount();
    mol->CropOverlappingAtoms(mindist, showprogress);
    if (mol->AtomsCount() != before) molecule.ApplyMolData(*mol);
}

// The change is reported even when no atom was cut.
void TMolecule::CutOverlappingAtoms(double mindist, bool showprogress) {
    molconnCutOverlapping(*this, mindist, showprogress);
    AtomsChanged(true, "Cut overlapping atoms");
}

void TMolecule::CutOverlappingAtoms_NoLog(double mindist, bool showprogress) {
    molconnCutOverlapping(*this, mindist, showprogress);
    AtomsChanged_NoLog(false);
}

// Each coordinate gets its own offset: a random value of 0.75 moves it by 2.5e-8. Repeated calls
// add up, as the offsets are applied to the current positions.
void TMolecule::AddSomeRandom() {
    auto& rnd = qv::GetRandom();
    for (int i = 0; i < AtomsCount; ++i) {
        TVect& p = atoms[i]->pos;
        p.x += (rnd.Next() - 0.5) * 1e-7;
        p.y += (rnd.Next() - 0.5) * 1e-7;
        p.z += (rnd.Next() - 0.5) * 1e-7;
    }
}

// Atoms are turned relative to centpos, which itself stays fixed. Positions change in place, so a
// number listed twice is turned twice; group should hold distinct numbers.
static void molconnRotateGroup(TMolecule& molecule, const TVect& centpos, const std::vector<int>& group, const TRotMatrix& axisturn,
                               const TRotMatrix& view) {
    // View matrix, then the turn, then the inverse view matrix (the screen's axis in model space).
    const TRotMatrix m = MultMatrixes(MultMatrixes(view, axisturn), UnderMatrix(view));
    for (int a : group)
        if (a >= 0 && a < molecule.AtomsCount)
            molecule.atoms[a]->pos = SumVects(centpos, RotateVect(SubstrVects(molecule.atoms[a]->pos, centpos), m));
}

void TMolecule::RotateGroupByx(const TVect& centpos, const std::vector<int>& group, double value, const TRotMatrix& view) {
    molconnRotateGroup(*this, centpos, group, RotateMatrixByx(BlankMatrix(), value), view);
}
void TMolecule::RotateGroupByy(const TVect& centpos, const std::vector<int>& group, double value, const TRotMatrix& view) {
    molconnRotateGroup(*this, centpos, group, RotateMatrixByy(BlankMatrix(), value), view);
}
void TMolecule::RotateGroupByz(const TVect& centpos, const std::vector<int>& group, double value, const TRotMatrix& view) {
    molconnRotateGroup(*this, centpos, group, RotateMatrixByz(BlankMatrix(), value), view);
}

// A number repeated in group is shifted once per occurrence; numbers out of range are ignored.
void TMolecule::MoveGroup(const std::vector<int>& group, const TVect& addvect) {
    for (int a : group)
        if (a >= 0 && a < AtomsCount) atoms[a]->pos = SumVects(atoms[a]->pos, addvect);
}

// Moves the whole molecule rigidly so that atom1 is at the origin, atom2 on the z axis and atom3
// in the xz plane. Internal distances and angles stay as they were. Bad atom numbers leave
// everything unchanged.
void TMolecule::SetZmatOrient(int atom1, int atom2, int atom3) {
    if (AtomsCount < 3) return;
    if (atom1 < 0 || atom2 < 0 || atom3 < 0 || atom1 >= AtomsCount || atom2 >= AtomsCount || atom3 >= AtomsCount) return;
    // Computed once before the loop, because atom1 itself moves during it.
    const TVect shift = MinVect(atoms[atom1]->pos);
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->pos = SumVects(atoms[i]->pos, shift);
    const TRotMatrix m = MatrixToRotateVect(atoms[atom2]->pos, TVect{0, 0, 1});
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->pos = RotateVect(atoms[i]->pos, m);
    // Read only after the previous turn, since the angle must belong to the new position. For x =
    // 0, y = 1 it is a quarter turn, which is then undone about z. A z turn leaves atom1 and atom2
    // in place, so it has to come last.
    const TVect p3 = atoms[atom3]->pos;
    const TRotMatrix mz = RotateMatrixByz(BlankMatrix(), -std::atan2(p3.y, p3.x));
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->pos = RotateVect(atoms[i]->pos, mz);
}

void TMolecule::SetZmatOrient() {
    if (AtomsCount > 2) SetZmatOrient(0, 1, 2);
}

std::unique_ptr<TFragment> TMolecule::GetFragmentFromSelected() {
    return std::make_unique<TFragment>(GetCurMolDataAsAdvData()->GetFragmentFromSelected());
}

// An atomnum of -1 places the fragment freely at freepos, and a valid number attaches it to that
// atom. Any other number adds nothing, though the molecule data are still applied.
void TMolecule::AddFragmentToAtomOrScreen(const TFragment& fragment, int atomnum, const TVect& freepos) {
    auto mol = GetCurMolData();
    if (atomnum == -1)
        mol->AddFreeFragment(fragment, freepos);
    else if (atomnum >= 0 && atomnum < AtomsCount)
        mol->AddConnectedFragment(fragment, atomnum);
    ApplyMolData(*mol);
}

std::string TMolecule::GetCurPointGroupLastSet() {
    std::vector<int> nums;
    return GetCurPointGroupLastSet(nums);
}

std::string TMolecule::GetCurPointGroupLastSet(std::vector<int>& nums) {
    return GetCurPointGroupLastSet(nums, [this](const std::string& name, std::vector<int>& unique) {
        return GetCurMolData()->IsPointGroup(name, true, unique);
    });
}

// nums starts as all atoms and is narrowed to the set filled in by holds only if the last applied
// group still holds. An empty name therefore comes with the full atom list, so callers can use
// nums either way.
std::string TMolecule::GetCurPointGroupLastSet(std::vector<int>& nums, const TPointGroupCheck& holds) {
    nums = GetAllAtomsArray();
    if (!CurMolState.FLastAppliedPointGroup) return {};
    std::vector<int> unique;
    if (!holds(CurMolState.FLastPointGroupName, unique)) return {};
    nums = unique;
    return CurMolState.FLastPointGroupName;
}

// ---- Visibility

bool TMolecule::AtomIsVisible_OrNotDrawn(int atomnum) const {
    // The range test must come first, as AtomIsVisible depends on it before indexing atoms.
    // FSpecHide is left out here, and that is the only difference between the two.
    if (atomnum < 0 || atomnum >= AtomsCount) return false;
    const TAtom& a = *atoms[atomnum];
    if (a.FHide || !SceneParams.ShowAtoms) return false;
    if (!SceneParams.ShowHydrogens && a.typ == 1) return false;
    if (!SceneParams.ShowDummies && a.typ == 0) return false;
    // Hides only hydrogens on carbon: in ethanol the five C-H hydrogens vanish and the O-H one
    // stays.
    if (SceneParams.HideHidrogensWithCarbons && a.typ == 1 && AtomIsBondedToAtomType(atomnum, 6)) return false;
    return true;
}

bool TMolecule::AtomIsVisible(int atomnum) const { return AtomIsVisible_OrNotDrawn(atomnum) && !atoms[atomnum]->FSpecHide; }

void TMolecule::HideSelectedAtoms() {
    for (int a : selected.GetAsIntArray())
        if (a >= 0 && a < AtomsCount) atoms[a]->FHide = true;
}

// Clears the flag on every atom, however it was set, but leaves FSpecHide alone.
void TMolecule::RestoreHiddenAtoms() {
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->FHide = false;
}
