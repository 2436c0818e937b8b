// Bond and neighbour queries, clean-up, group moves and orientation of the current molecule.
#include <algorithm>
#include <cmath>

#include "molecule/AdvMolData_u.h"
#include "molecule/Molecules.h"
#include "platform/Random.h"
#include "render/lighting3d.h"

// Either order of the two ends matches, and the lowest matching index is returned. Hidden bonds
// and hydrogen bonds count too, so BondExist can be true for a pair that FirstBondedAtoms leaves
// out.
int FindBond(int atom1, int atom2) {
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if ((b.Atom1 == atom1 && b.Atom2 == atom2) || (b.Atom1 == atom2 && b.Atom2 == atom1)) return i;
    }
    return -1;
}

bool BondExist(int atom1, int atom2) { return FindBond(atom1, atom2) != -1; }

// Neighbours come in bond order, not atom order, and two bonds between the same pair would list
// the neighbour twice. Hidden bonds are skipped here, unlike in FirstBonds.
std::vector<int> FirstBondedAtoms(int atomnum, bool withhbonds) {
    std::vector<int> res;
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (b.FHide || (!withhbonds && b.Typ == btHBond)) continue;
        if (b.IsWithAtom(atomnum, other)) res.push_back(other);
    }
    return res;
}

// Returns bond indices instead of atoms. Hidden bonds stay in, so the list need not run parallel
// to that of FirstBondedAtoms.
std::vector<int> FirstBonds(int atomnum, bool withhbonds) {
    std::vector<int> res;
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (!withhbonds && b.Typ == btHBond) continue;
        if (b.IsWithAtom(atomnum, other)) res.push_back(i);
    }
    return res;
}

// The far end of the lowest-numbered bond of the atom, whether or not that bond is hidden or a
// hydrogen bond; -1 for an unbonded atom.
int FirstBondedAtom(int atomnum) {
    int other = -1;
    for (int i = 0; i < BondsCount; ++i)
        if (bonds[i]->IsWithAtom(atomnum, other)) return other;
    return -1;
}

bool AtomIsBondedToAtomType(int atomnum, int atomtype) {
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (b.Typ == btHBond) continue;
        if (b.IsWithAtom(atomnum, other) && atoms[other]->typ == atomtype) return true;
    }
    return false;
}

// Collects the connected component of atomnum, the atom itself included, in ascending order. An
// atom without usable bonds gives a list of just itself, and an invalid number an empty one.
std::vector<int> AllBondedAtoms(int atomnum, bool withhbonds) {
    if (atomnum < 0 || atomnum >= AtomsCount) return {};
    std::vector<char> in(AtomsCount, 0);
    in[atomnum] = 1;
    // Flood over an adjacency list: the same set as repeated passes over the bonds.
    std::vector<std::vector<int>> adj(AtomsCount);
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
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
                // Marking an atom when it is pushed, not when it is popped, puts it on the stack
                // at most once, so rings cannot make the flood run forever.
                in[n] = 1;
                stack.push_back(n);
            }
    }
    std::vector<int> res;
    for (int i = 0; i < AtomsCount; ++i)
        if (in[i]) res.push_back(i);
    return res;
}

// With bothatomsonly a bond needs both ends in the group; otherwise one end is enough, which adds
// the bonds leading out of it. The flags make repeated numbers harmless, and numbers out of range
// are ignored.
std::vector<int> BondsInGroup(const std::vector<int>& group, bool bothatomsonly) {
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

// Selected atoms are taken out of the starting group before the neighbour search, so their own
// neighbours do not enter the result through them.
static std::vector<int> molconnGroupWithoutSelected(const std::vector<int>& atomsgroup, bool excludeselected) {
    if (!excludeselected) return atomsgroup;
    std::vector<int> res;
    for (int a : atomsgroup)
        if (selected.FindAtomInSelected(a) < 0) res.push_back(a);
    return res;
}

std::vector<int> AtomsFirstBondedToGroup(const std::vector<int>& atomsgroup, bool withhbonds, bool excludeselected) {
    return GetCurMolData()->GetAtomsFirstBondedToGroup(molconnGroupWithoutSelected(atomsgroup, excludeselected), withhbonds);
}

std::vector<int> AtomsBondedToGroupBySpheres(const std::vector<int>& atomsgroup, double radii, bool excludeselected) {
    return GetCurMolData()->GetAtomsBondedToGroupBySpheres(molconnGroupWithoutSelected(atomsgroup, excludeselected), radii);
}

// Averages the positions of the neighbours of both bond ends that carry an aromatic, double or
// triple bond themselves. In a benzene ring the two carbons next to the bond lie opposite each
// other, so the mean is the ring centre, while hydrogens, having only single bonds, do not count.
// A default TVect means that no side was found.
TVect GetOrientPos(int midbondnum) {
    if (midbondnum < 0 || midbondnum >= BondsCount) return {};
    const int a = bonds[midbondnum]->Atom1, b = bonds[midbondnum]->Atom2;
    TVect s;
    int n = 0;
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        if (i == midbondnum) continue;
        int partner = -1;
        if (bonds[i]->IsWithAtom(a, other) || bonds[i]->IsWithAtom(b, other)) partner = other;
        // Drops bonds that touch neither end, and a second bond between a and b, whose far end is
        // the middle bond itself.
        if (partner < 0 || partner == a || partner == b) continue;
        bool multiple = false;
        for (int j = 0; j < BondsCount && !multiple; ++j) {
            const TBondType t = bonds[j]->Typ;
            // This scan reuses other, which is why the neighbour was saved in partner first. The
            // bond from partner back to a or b counts as well.
            if ((t == btAromatic || t == btDouble || t == btTriple) && bonds[j]->IsWithAtom(partner, other)) multiple = true;
        }
        if (!multiple) continue;
        s = SumVects(s, atoms[partner]->pos);
        ++n;
    }
    if (n == 0) return {};
    s = MultVect(s, 1.0 / n);
    // Neighbours placed symmetrically about the bond favour no side: ends at x = 0 and 2 with
    // partners at (-1, 1, 0) and (3, -1, 0) average to (1, 0, 0), the midpoint itself.
    if (CoordsRange(s, MidOfVects(atoms[a]->pos, atoms[b]->pos)) < 1e-10) return {};
    return s;
}

// Merges one pair of like atoms at a time and then scans again from the start, because removal
// changes the atom array and the moved atom may have come close to another. Atoms of one type at x
// = 0, 0.15 and 0.3 become two: the first pair merges at 0.075, which is 0.225 from the third. A
// merge also discards the user's selection.
void CleanSuperimposedAtoms() {
    bool merged = true;
    while (merged) {
        merged = false;
        for (int i = 0; i < AtomsCount && !merged; ++i)
            for (int j = i + 1; j < AtomsCount && !merged; ++j) {
                if (atoms[i]->typ != atoms[j]->typ) continue;
                if (CoordsRange(atoms[i]->pos, atoms[j]->pos) >= 0.2) continue;
                atoms[i]->pos = MidOfVects(atoms[i]->pos, atoms[j]->pos);
                selected.DeselectAll();
                AddSelected(j, true, false);
                RemoveSelectedAtoms();
                merged = true;
            }
    }
}

// The molecule is written back only when the crop changed the number of atoms; otherwise the
// current one is left untouched.
static void molconnCutOverlapping(double mindist, bool showprogress) {
    auto mol = GetCurMolData();
    const int before = mol->AtomsCount();
    mol->CropOverlappingAtoms(mindist, showprogress);
    if (mol->AtomsCount() != before) ApplyMolData(*mol);
}

void CutOverlappingAtoms(double mindist, bool showprogress) {
    molconnCutOverlapping(mindist, showprogress);
    AtomsChanged(true, "Cut overlapping atoms");
}

void CutOverlappingAtoms_NoLog(double mindist, bool showprogress) {
    molconnCutOverlapping(mindist, showprogress);
    AtomsChanged_NoLog(false);
}

// Shifts each coordinate by a tiny amount in place: a draw of 0.75 moves it by 2.5e-8 angstrom.
// Callers get no change notification from here.
void AddSomeRandom() {
    auto& rnd = qv::GetRandom();
    for (int i = 0; i < AtomsCount; ++i) {
        TVect& p = atoms[i]->pos;
        p.x += (rnd.Next() - 0.5) * 1e-7;
        p.y += (rnd.Next() - 0.5) * 1e-7;
        p.z += (rnd.Next() - 0.5) * 1e-7;
    }
}

// An atom listed twice in the group would be turned twice, so the numbers must be unique; those
// out of range are skipped.
static void molconnRotateGroup(const TVect& centpos, const std::vector<int>& group, const TRotMatrix& axisturn) {
    // Camera matrix, then the turn, then the inverse camera matrix (the screen's axis in model space).
    const TRotMatrix m = MultMatrixes(MultMatrixes(Kamera.rotmatrix, axisturn), UnderMatrix(Kamera.rotmatrix));
    for (int a : group)
        if (a >= 0 && a < AtomsCount)
            atoms[a]->pos = SumVects(centpos, RotateVect(SubstrVects(atoms[a]->pos, centpos), m));
}

void RotateGroupByx(const TVect& centpos, const std::vector<int>& group, double value) {
    molconnRotateGroup(centpos, group, RotateMatrixByx(BlankMatrix(), value));
}
void RotateGroupByy(const TVect& centpos, const std::vector<int>& group, double value) {
    molconnRotateGroup(centpos, group, RotateMatrixByy(BlankMatrix(), value));
}
void RotateGroupByz(const TVect& centpos, const std::vector<int>& group, double value) {
    molconnRotateGroup(centpos, group, RotateMatrixByz(BlankMatrix(), value));
}

// The shift is applied once per entry, so a repeated number moves its atom again.
void MoveGroup(const std::vector<int>& group, const TVect& addvect) {
    for (int a : group)
        if (a >= 0 && a < AtomsCount) atoms[a]->pos = SumVects(atoms[a]->pos, addvect);
}

// Puts atom1 at the origin, atom2 on the positive z axis and atom3 in the xz plane on the side of
// positive x, moving the whole molecule rigidly. Invalid numbers leave it as it was.
void SetZmatOrient(int atom1, int atom2, int atom3) {
    if (AtomsCount < 3) return;
    if (atom1 < 0 || atom2 < 0 || atom3 < 0 || atom1 >= AtomsCount || atom2 >= AtomsCount || atom3 >= AtomsCount) return;
    const TVect shift = MinVect(atoms[atom1]->pos);
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->pos = SumVects(atoms[i]->pos, shift);
    // Needs the shift done first: only with atom1 at the origin is the position of atom2 also the
    // direction between them.
    const TRotMatrix m = MatrixToRotateVect(atoms[atom2]->pos, TVect{0, 0, 1});
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->pos = RotateVect(atoms[i]->pos, m);
    // Read after the first rotation, since the angle must be that of the turned molecule. A turn
    // about z leaves atom2 on its axis; for x = 1 and y = 1 the angle is 45 degrees, undone by the
    // minus sign.
    const TVect p3 = atoms[atom3]->pos;
    const TRotMatrix mz = RotateMatrixByz(BlankMatrix(), -std::atan2(p3.y, p3.x));
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->pos = RotateVect(atoms[i]->pos, mz);
}

void SetZmatOrient() {
    if (AtomsCount > 2) SetZmatOrient(0, 1, 2);
}

std::unique_ptr<TFragment> GetFragmentFromSelected() {
    return std::make_unique<TFragment>(GetCurMolDataAsAdvData()->GetFragmentFromSelected());
}

// The screen point matters only for atomnum -1. Another number out of range adds nothing, yet the
// molecule is still applied again.
void AddFragmentToAtomOrScreen(const TFragment& fragment, int atomnum, int vx, int vy) {
    auto mol = GetCurMolData();
    if (atomnum == -1)
        mol->AddFreeFragment(fragment, PosForAtomAddition(vx, vy));
    else if (atomnum >= 0 && atomnum < AtomsCount)
        mol->AddConnectedFragment(fragment, atomnum);
    ApplyMolData(*mol);
}

std::string GetCurPointGroupLastSet() {
    std::vector<int> nums;
    return GetCurPointGroupLastSet(nums);
}

// A group name comes back only if the group last applied still holds for the present atoms. In
// that case nums receives the unique atoms; otherwise it keeps the full atom list set at the
// start, with an empty name.
std::string GetCurPointGroupLastSet(std::vector<int>& nums) {
    nums = GetAllAtomsArray();
    if (!FLastAppliedPointGroup) return {};
    std::vector<int> unique;
    // A PointGroupHolds callback, when set, replaces the check by the molecule data.
    bool holds = PointGroupHolds ? PointGroupHolds(FLastPointGroupName, unique)
                                 : GetCurMolData()->IsPointGroup(FLastPointGroupName, true, unique);
    if (!holds) return {};
    nums = unique;
    return FLastPointGroupName;
}

// ---- Visibility

bool AtomIsVisible_OrNotDrawn(int atomnum) {
    if (atomnum < 0 || atomnum >= AtomsCount) return false;
    const TAtom& a = *atoms[atomnum];
    if (a.FHide || !SceneParams.ShowAtoms) return false;
    if (!SceneParams.ShowHydrogens && a.typ == 1) return false;
    if (!SceneParams.ShowDummies && a.typ == 0) return false;
    // The element test comes before the bond scan, so the scan over the bonds runs only for
    // hydrogens.
    if (SceneParams.HideHidrogensWithCarbons && a.typ == 1 && AtomIsBondedToAtomType(atomnum, 6)) return false;
    return true;
}

// The first test also rejects numbers out of range, so it must stay ahead of the array access.
bool AtomIsVisible(int atomnum) { return AtomIsVisible_OrNotDrawn(atomnum) && !atoms[atomnum]->FSpecHide; }

void HideSelectedAtoms() {
    for (int a : selected.GetAsIntArray())
        if (a >= 0 && a < AtomsCount) atoms[a]->FHide = true;
}

// Clears FHide on all atoms, however it was set; FSpecHide is left alone, so such atoms remain
// invisible to AtomIsVisible.
void RestoreHiddenAtoms() {
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->FHide = false;
}
