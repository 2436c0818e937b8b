// Setting distances, angles and dihedrals of the current molecule (and of molecule records) by
// moving the branches that hang on the end atoms.
#include <algorithm>
#include <cmath>

#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"

namespace molbranch_detail {

// Flood fill of the two branches over the given bonds (pairs of atoms).
void FindBranches(const TVariInfo& vari, int atomscount, const std::vector<std::pair<int, int>>& bondlist,
                  std::vector<int>& branch1, std::vector<int>& branch2, bool& cycled) {
    branch1.clear();
    branch2.clear();
    cycled = false;
    // Atoms outside the molecule leave both branches empty and cycled false, and so does a
    // parameter type the switch does not know.
    if (!VariAtomsInRange(vari, atomscount)) return;
    // inF and inL mark the atoms reached from the first and the last atom. blF and blL mark the
    // atoms each flood may not enter, which is what keeps it on its own side of the parameter.
    std::vector<char> inF(atomscount, 0), inL(atomscount, 0), blF(atomscount, 0), blL(atomscount, 0);
    const int first = vari.num1, last = vari.LastNum();
    inF[first] = 1;
    inL[last] = 1;
    switch (vari.typ) {
    // Each end blocks the other's flood, so the bond between them is never crossed. In a chain
    // 0-1-2-3 the distance 1-2 gives branch1 = {0} and branch2 = {3}.
    case vtRange:
        blL[vari.num1] = 1;
        blF[vari.num2] = 1;
        break;
    // The centre num2 is closed to both floods, so its other neighbours join no branch, unless
    // another path leads to them, and stay where they are when the angle changes.
    case vtAngle:
        blL[vari.num1] = blL[vari.num2] = 1;
        blF[vari.num3] = blF[vari.num2] = 1;
        break;
    // Here num2 stays open to the first flood and num3 to the last one. The other neighbours of
    // num2 thus fall into branch1 and those of num3 into branch2, and each set turns as a whole
    // with its end atom. The axis atoms join the branches too, but turning about their own axis
    // leaves them in place.
    case vtAngle2:
        blL[vari.num1] = blL[vari.num2] = 1;
        blF[vari.num4] = blF[vari.num3] = 1;
        break;
    default: return;
    }
    // Adjacency lists give the same sets as repeated passes over the bond list.
    std::vector<std::vector<int>> adj(atomscount);
    for (const auto& b : bondlist) {
        if (b.first < 0 || b.second < 0 || b.first >= atomscount || b.second >= atomscount) continue;
        adj[b.first].push_back(b.second);
        adj[b.second].push_back(b.first);
    }
    auto flood = [&](std::vector<char>& in, const std::vector<char>& blocked, int seed) {
        std::vector<int> stack{seed};
        while (!stack.empty()) {
            const int a = stack.back();
            stack.pop_back();
            for (int n : adj[a])
                if (!in[n] && !blocked[n]) {
                    // Marking an atom when it is pushed, not when it is popped, puts it on the
                    // stack at most once, so the flood ends on rings too.
                    in[n] = 1;
                    stack.push_back(n);
                }
        }
    };
    flood(inF, blF, first);
    flood(inL, blL, last);
    // The end atoms are left out of the branches. Whoever moves the branches must move the ends as
    // well, as SetVariValue does by appending them.
    inF[first] = 0;
    inL[last] = 0;
    for (int i = 0; i < atomscount; ++i) {
        // An atom reached from both ends closes a ring through the parameter. It goes into neither
        // branch, since it cannot follow both ends. In a triangle 0-1-2 the distance 0-1 reaches
        // atom 2 from both sides: cycled is true and both branches are empty.
        if (inF[i] && inL[i]) cycled = true;
        if (inF[i] && !inL[i]) branch1.push_back(i);
        if (inL[i] && !inF[i]) branch2.push_back(i);
    }
}

// Hidden bonds are left out, so atoms joined only through a hidden bond do not move along. The
// bond type is not looked at here, unlike in GetFullVariFromVariInfo, which can skip H-bonds.
std::vector<std::pair<int, int>> CurrentShownBonds(const TMolecule& molecule) {
    std::vector<std::pair<int, int>> res;
    res.reserve(molecule.BondsCount);
    for (int i = 0; i < molecule.BondsCount; ++i)
        if (!molecule.bonds[i]->FHide) res.emplace_back(molecule.bonds[i]->Atom1, molecule.bonds[i]->Atom2);
    return res;
}

void AddToInstant(TMolecule& molecule, const std::vector<TValuedVari>& arr, int from, int count) {
    for (int i = from; i < from + count && i < int(arr.size()); ++i) molecule.InstantVaries.AddVari(GetVariInfo(arr[i]));
}

std::vector<int> SetOrAll(const TMolecule& molecule) { return molecule.selected.GetSelectedOrAllAsIntArray(); }

} // namespace molbranch_detail

// Takes the working copy of the positions that the setters below change. Call it right before the
// change: ApplyArrayToAtoms writes the whole copy back, so an atom moved in between would return
// to its old place.
void TMolecule::WatchAtomsPosArray() {
    AtomsPosArray.SetCount(AtomsCount);
    for (int i = 0; i < AtomsCount; ++i) AtomsPosArray[i] = atoms[i]->pos;
    AtomsPosArray.TotalMove2 = 0;
}

void TMolecule::ApplyArrayToAtoms() {
    const int n = std::min(AtomsCount, AtomsPosArray.Count());
    for (int i = 0; i < n; ++i) atoms[i]->pos = AtomsPosArray[i];
}

// Both branches are found whether or not the change will be symmetric; the flag plays no part in
// the search.
void TMolecule::GetBranchesWithBonds(TFullVari& vari, bool /*sym*/, bool& cycled) {
    molbranch_detail::FindBranches(vari, AtomsCount, molbranch_detail::CurrentShownBonds(*this), vari.branch1, vari.branch2,
                                   cycled);
}

TValuedVari TMolecule::GetRangeFullVari(int atom1, int atom2, double newvalue, bool symmetric, bool& cycled) {
    TValuedVari res;
    // Only the TVariInfo part is assigned; the branches of the full parameter are filled in by
    // GetBranchesWithBonds below.
    static_cast<TVariInfo&>(res.vari) = RangeVari(atom1, atom2);
    res.value = newvalue;
    GetBranchesWithBonds(res.vari, symmetric, cycled);
    return res;
}

TValuedVari TMolecule::GetAngleFullVari(int atom1, int atom2, int atom3, double newvalue, bool symmetric, bool& cycled) {
    TValuedVari res;
    static_cast<TVariInfo&>(res.vari) = AngleVari(atom1, atom2, atom3);
    res.value = newvalue;
    GetBranchesWithBonds(res.vari, symmetric, cycled);
    return res;
}

// Moves the atoms only: no bonds are recounted and no undo step is recorded, so the caller does
// that when the change is finished. Without a current parameter, or when it names atoms that are
// gone, nothing happens.
void TMolecule::SetCurVariValue(double newvalue, bool symmetric) {
    if (!hascurvari || !VariAtomsInRange(VariInfo(curvari), AtomsCount)) return;
    const TValuedVari v = GetFullCurVari(newvalue, symmetric);
    WatchAtomsPosArray();
    AtomsPosArray.SetVari(v, symmetric);
    ApplyArrayToAtoms();
}

// The parameters go on with the branches they already carry, as none are worked out here. A num
// larger than the list is cut to its length.
void TMolecule::SetVariesValue(const std::vector<TValuedVari>& varies, int num, bool symmetric) {
    if (num <= 0) return;
    // Parameters that name atoms the molecule does not have are left out.
    std::vector<TValuedVari> valid;
    for (int i = 0; i < num && i < int(varies.size()); ++i)
        if (VariAtomsInRange(varies[i], AtomsCount)) valid.push_back(varies[i]);
    WatchAtomsPosArray();
    AtomsPosArray.SetVaries(valid, int(valid.size()), symmetric);
    ApplyArrayToAtoms();
}

// Takes every pair of the selected atoms, or of all atoms without a selection, bonded or not, with
// its present distance as the value. The list grows with the square of the atom count, and each
// pair runs its own branch search: 4 atoms give 6 entries, 100 atoms give 4950.
void TMolecule::GetAllLengthVaries(std::vector<TValuedVari>& arr, int& count) {
    const auto list = molbranch_detail::SetOrAll(*this);
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            bool cycled = false;
            arr.push_back(GetRangeFullVari(list[i], list[j], AtomsRange(list[i], list[j]), true, cycled));
            ++count;
        }
}

// Collects the bonds whose two atoms are both in the set. The target is the present length,
// replaced by the standard one when oldonly is false and a positive standard exists for the two
// elements and the bond type. Entries are appended and count is raised, so several collectors can
// fill one list.
void TMolecule::GetLengthVaries(std::vector<TValuedVari>& arr, int& count, bool addcycled, bool oldonly) {
    for (int b : BondsInGroup(molbranch_detail::SetOrAll(*this), true)) {
        const TBond& bond = *bonds[b];
        double target = AtomsRange(bond.Atom1, bond.Atom2);
        double standard = 0;
        if (!oldonly && StandardBondLength(atoms[bond.Atom1]->typ, atoms[bond.Atom2]->typ, bond.Typ, standard) &&
            standard > 0)
            target = standard;
        bool cycled = false;
        TValuedVari v = GetRangeFullVari(bond.Atom1, bond.Atom2, target, true, cycled);
        // The two sides of a ring bond share atoms and cannot be moved apart freely, so such bonds
        // are taken only on request.
        if (cycled && !addcycled) continue;
        arr.push_back(std::move(v));
        ++count;
    }
}

// Collects the angles at each atom of the set, one for every pair of its neighbours: 4 neighbours
// give 6 angles. With oldonly false, centres with more than four neighbours or more than four
// electron pairs are passed over, as the targets below cover only linear, trigonal and tetrahedral
// shapes.
void TMolecule::GetAngleVaries(std::vector<TValuedVari>& arr, int& count, bool addcycled, bool oldonly) {
    for (int a : molbranch_detail::SetOrAll(*this)) {
        if (a < 0 || a >= AtomsCount) continue;
        const auto nb = FirstBondedAtoms(a, false);
        if (nb.size() <= 1 || (!oldonly && nb.size() > 4)) continue;
        bool transmetal = false;
        // The neighbours are tested for being transition metals, not the centre itself. Beside
        // such a metal the number of neighbours is used in place of the electron pair count.
        for (int n : nb)
            if (AtomIsTransMetal[atoms[n]->typ]) transmetal = true;
        const int p = transmetal ? int(nb.size()) : CountElPairs(a);
        if (!oldonly && p > 4) continue;
        double target = 0;
        // Targets are in radians: 2 gives 180 degrees, 3 gives 120, and the rest the tetrahedral
        // angle, about 1.9106.
        if (p == 2)
            target = M_PI;
        else if (p == 3)
            target = 2 * M_PI / 3;
        else
            target = 109.47122063168214 / 57.29577951308232;
        for (std::size_t i = 0; i < nb.size(); ++i)
            for (std::size_t j = i + 1; j < nb.size(); ++j) {
                bool cycled = false;
                TValuedVari v = GetAngleFullVari(nb[i], a, nb[j], target, true, cycled);
                if (cycled && !addcycled) continue;
                arr.push_back(std::move(v));
                ++count;
            }
    }
}

void TMolecule::SetStandardLengths() {
    std::vector<TValuedVari> arr;
    int count = 0;
    GetLengthVaries(arr, count, false, false);
    WatchAtomsPosArray();
    AtomsPosArray.SetVaries(arr, count, true);
    ApplyArrayToAtoms();
    molbranch_detail::AddToInstant(*this, arr, 0, count);
}

void TMolecule::SetStandardAngles() {
    // The collectors append to a growing list: no fixed 6 x AtomsCount bound to overflow.
    std::vector<TValuedVari> arr;
    int count = 0;
    GetAngleVaries(arr, count, false, false);
    const int anglescount = count;
    // The present bond lengths join the list as targets of their own, so that setting the angles
    // does not stretch the bonds. They come after the angles, which lets the first anglescount
    // entries alone go to InstantVaries.
    GetLengthVaries(arr, count, false, true);
    WatchAtomsPosArray();
    AtomsPosArray.SetVaries(arr, count, true);
    ApplyArrayToAtoms();
    molbranch_detail::AddToInstant(*this, arr, 0, anglescount);
}

void TMolecule::SetLengthsAndAngles() {
    std::vector<TValuedVari> arr;
    int count = 0;
    GetLengthVaries(arr, count, false, false);
    GetAngleVaries(arr, count, false, false);
    WatchAtomsPosArray();
    AtomsPosArray.SetVaries(arr, count, true);
    ApplyArrayToAtoms();
    molbranch_detail::AddToInstant(*this, arr, 0, count);
}

void TMolecule::SetVariesForMovingAtom(int atomnum, int baseatom) {
    // Parked only once: later calls during the same move find the moving atom's parameters in
    // ShownVaries, and parking those would lose the user's own list.
    if (!CurMolState.ShownVariesParked) {
        CurMolState.ParkedShownVaries = ShownVaries;
        CurMolState.ShownVariesParked = true;
    }
    ShownVaries.Clear();
    if (atomnum < 0 || atomnum >= AtomsCount) return;
    const auto nb = FirstBondedAtoms(atomnum, true);
    // With baseatom -1 all neighbours count. One neighbour adds the angles at that neighbour, two
    // add 1 angle at the moving atom, three add 3; with four or more only the distances are shown.
    if (baseatom == -1) {
        for (int n : nb) ShownVaries.AddVari(RangeVari(atomnum, n));
        if (nb.size() == 1) {
            for (int x : FirstBondedAtoms(nb[0], true))
                if (x != atomnum) ShownVaries.AddVari(AngleVari(atomnum, nb[0], x));
        } else if (nb.size() == 2 || nb.size() == 3) {
            for (std::size_t i = 0; i < nb.size(); ++i)
                for (std::size_t j = i + 1; j < nb.size(); ++j) ShownVaries.AddVari(AngleVari(nb[i], atomnum, nb[j]));
        }
    } else if (baseatom >= 0 && baseatom < AtomsCount) {
        ShownVaries.AddVari(RangeVari(atomnum, baseatom));
        // Angles need a real bond to the base atom, and are shown only when it has at most two
        // other neighbours.
        if (BondExist(atomnum, baseatom)) {
            std::vector<int> others;
            for (int x : FirstBondedAtoms(baseatom, true))
                if (x != atomnum) others.push_back(x);
            if (others.size() <= 2)
                for (int x : others) ShownVaries.AddVari(AngleVari(atomnum, baseatom, x));
        }
    }
}

// Ends what SetVariesForMovingAtom began. Parameters added to ShownVaries in between are dropped;
// without a parked list the call does nothing.
void TMolecule::ResetVariesForMovingAtom() {
    if (!CurMolState.ShownVariesParked) return;
    ShownVaries = CurMolState.ParkedShownVaries;
    CurMolState.ParkedShownVaries.Clear();
    CurMolState.ShownVariesParked = false;
}

// Estimates the electron pairs around an atom as its bonds plus the lone pairs left by its valence
// electrons; H-bonds count for neither. GetAngleVaries picks the ideal angle from the result.
int TMolecule::CountElPairs(int atomnum) {
    if (atomnum < 0 || atomnum >= AtomsCount) return 0;
    double s = 0.1;
    int nbonds = 0;
    int other = 0;
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (b.Typ == btHBond || !b.IsWithAtom(atomnum, other)) continue;
        ++nbonds;
        switch (b.Typ) {
        case btSingle: s += 1; break;
        case btAromatic: s += 1.5; break;
        case btDouble: s += 2; break;
        case btTriple: s += 3; break;
        default: break;
        }
    }
    const int si = int(std::lround(s));
    const int v = AtomTypesData()[atoms[atomnum]->typ].MaxElParValence;
    int res = nbonds;
    // An odd electron left over counts as a whole pair. With MaxElParValence 6 and two single
    // bonds, si is 2 and (6 - 2 + 1) / 2 = 2 lone pairs make 4 in all; with 4 and three single
    // bonds the one electron left also makes 4.
    if (v - si >= 1) res += (v - si + 1) / 2;
    return res;
}

// ---- On a molecule record

TFullVari GetFullVariFromVariInfo(const TMolData& mol, const TVariInfo& vari, bool skiphbonds, bool& cycled) {
    std::vector<std::pair<int, int>> list;
    for (int i = 0; i < mol.BondsCount(); ++i) {
        const TBondInfo& b = mol.Bond(i);
        if (skiphbonds && b.bondtype == btHBond) continue;
        list.emplace_back(b.atom1, b.atom2);
    }
    TFullVari res;
    static_cast<TVariInfo&>(res) = vari;
    molbranch_detail::FindBranches(vari, mol.AtomsCount(), list, res.branch1, res.branch2, cycled);
    return res;
}

// Changes the record's coordinates at once, one parameter at a time, skipping H-bonds when it
// looks for the branches. Angles are in radians. Atoms on both sides of a ring stay still while
// the rest moves.
void SetVariValue(TMolData& mol, const TVariInfo& vari, double newval, bool symmetric) {
    if (!VariAtomsInRange(vari, mol.AtomsCount())) return;
    bool cycled = false;
    TFullVari f = GetFullVariFromVariInfo(mol, vari, true, cycled);
    f.branch1.push_back(vari.num1);
    f.branch2.push_back(vari.LastNum());
    // Returns a copy, so the centres and vectors taken below keep their values while the atoms are
    // being moved.
    auto pos = [&](int i) { return mol.Atom(i).Pos; };
    auto rotate = [&](const std::vector<int>& list, const TVect& centre, const TRotMatrix& m) {
        for (int a : list) mol.Atom(a).Pos = SumVects(centre, RotateVect(SubstrVects(mol.Atom(a).Pos, centre), m));
    };
    switch (vari.typ) {
    case vtRange: {
        const TVect d = SubstrVects(pos(vari.num2), pos(vari.num1));
        // The shift is the whole change along the line from num1 to num2. From 1.0 to 1.5 it is
        // 0.5 long: branch2 takes all of it, or in the symmetric case the two branches move 0.25
        // each in opposite directions.
        const TVect shift = MultVect(d, newval / Safe(d.VectRad()) - 1);
        if (!symmetric) {
            mol.AddCoordForAtoms(f.branch2, shift);
        } else {
            mol.AddCoordForAtoms(f.branch1, MultVect(shift, -0.5));
            mol.AddCoordForAtoms(f.branch2, MultVect(shift, 0.5));
        }
        break;
    }
    case vtAngle: {
        const TVect c = pos(vari.num2);
        const TVect a1 = SubstrVects(pos(vari.num1), c), a2 = SubstrVects(pos(vari.num3), c);
        const double alpha = VectsAngle(a1, a2);
        if (!symmetric) {
            rotate(f.branch2, c, MatrixToRotation(a1, a2, newval - alpha));
        } else {
            // Each branch takes half of the change. From 100 to 110 degrees m is built for -5
            // degrees and turns branch1, while branch2 gets the matrix derived from it.
            const TRotMatrix m = MatrixToRotation(a1, a2, -(newval - alpha) / 2);
            rotate(f.branch1, c, m);
            rotate(f.branch2, c, UnderMatrix(m));
        }
        break;
    }
    case vtAngle2: {
        const double target = StandardAngle(newval);
        const TVect a1 = SubstrVects(pos(vari.num1), pos(vari.num2));
        const TVect a2 = SubstrVects(pos(vari.num4), pos(vari.num3));
        const TVect c = SubstrVects(pos(vari.num3), pos(vari.num2));
        const TVect m1 = VectMult(a1, c), m2 = VectMult(a2, c);
        const double phi = VectsAngle(m1, m2);
        // VectsAngle gives no sign, so the triple product supplies it, and turn becomes the signed
        // present dihedral minus the target. With phi 60 and target 90 degrees it is -30, or -150
        // when the product is negative; branch2 is then turned by the opposite, 30 or 150.
        double turn = ScalMult(c, VectMult(m1, m2)) < 0 ? -target - phi : phi - target;
        turn = StandardAngle(turn);
        const TVect p2 = pos(vari.num2), p3 = pos(vari.num3);
        if (!symmetric) {
            rotate(f.branch2, p3, AxisRotationMatrix(c, -turn));
        } else {
            rotate(f.branch1, p2, AxisRotationMatrix(c, turn / 2));
            rotate(f.branch2, p3, AxisRotationMatrix(c, -turn / 2));
        }
        break;
    }
    default: break;
    }
}

// The order matters. The shake comes first, as it would otherwise disturb the values just set, and
// the bonds are recounted before AtomsChanged so that the recorded step holds the new bonds with
// the new positions.
void TMolecule::SetParameterValues(const std::vector<TValuedVari>& varies, bool rebond) {
    AddSomeRandom();
    SetVariesValue(varies, int(varies.size()), true);
    // The new geometry is one undo step.
    if (rebond) CountBonds(false);
    AtomsChanged(false, "Set parameters");
    InstantVaries.AddVaries(varies, int(varies.size()));
}
