/*
 * Edits a working molecule through an ordered selection and checks atoms as spheres. In
 * TAdvMolData the entries of FAtomsAddData and the indices in fselected must follow the atom
 * numbering, so DeleteAtom updates both, and the group operations go through it. Selection order
 * matters: the first atom anchors an extracted fragment, the last one receives an added fragment.
 * TMolDataWithRads keeps FAtomRads parallel to the atoms in the same way; its radii must be set
 * before overlaps are tested.
 */
#include "molecule/work_molecule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "molecule/van_der_waals_radii.h"
#include "molecule/bond_table.h"
#include "platform/notifier.h"
#include "platform/random.h"

void TAdvMolData::SetAtomsCount(int newcount) {
    TMoldataWithA::SetAtomsCount(newcount);
    // The size is taken from FAtomsCount after the base call, not from newcount, so the records
    // match what the base class settled on.
    FAtomsAddData.resize(FAtomsCount);
}

void TAdvMolData::SetAtomsCapacity(int newcapacity) {
    TMoldataWithA::SetAtomsCapacity(newcapacity);
    // reserve takes an unsigned size, so a negative capacity would turn into a huge request.
    FAtomsAddData.reserve(std::max(0, newcapacity));
    if (int(FAtomsAddData.size()) > FAtomsCount) FAtomsAddData.resize(FAtomsCount);
}

void TAdvMolData::Clear() {
    TMoldataWithA::Clear();
    FAtomsAddData.clear();
    fselected.clear();
}

void TAdvMolData::Assign(const TAdvMolData& othermoldata) {
    TMolDataSource::Assign(othermoldata);
    FAtomsAddData = othermoldata.FAtomsAddData;
    FAtomsAddData.resize(FAtomsCount);
}

void TAdvMolData::AssignMolData(const TMolData& othermoldata) {
    TMolDataSource::Assign(othermoldata);
    // A plain molecule has no records, so each atom starts with a blank one (OldNum -1, no
    // caption).
    FAtomsAddData.assign(FAtomsCount, TAtomsAddDataRec{});
}

void TAdvMolData::DeleteAtom(int atomnum) {
    if (atomnum < 0 || atomnum >= FAtomsCount) return;
    // The record is cut out of a copy that is put back after DeleteAtomPr, so nothing that call
    // does to FAtomsAddData can shift a caption to another atom.
    std::vector<TAtomsAddDataRec> keep = FAtomsAddData;
    keep.erase(keep.begin() + atomnum);
    DeleteAtomPr(atomnum);
    FAtomsAddData = std::move(keep);
    FAtomsAddData.resize(FAtomsCount);
    auto it = std::find(fselected.begin(), fselected.end(), atomnum);
    if (it != fselected.end()) fselected.erase(it);
    // Selected atoms behind the deleted one move down: deleting atom 2 turns the selection {5, 2,
    // 7} into {4, 6}.
    for (int& s : fselected)
        if (s > atomnum) --s;
}

void TAdvMolData::DeleteSelectedAtoms() {
    // Works on a copy because DeleteAtom edits fselected. The numbers still waiting are lowered in
    // step: {2, 5, 3} deletes 3, then 4 (the former 5), then 2.
    std::vector<int> sel = fselected;
    while (!sel.empty()) {
        const int a = sel.back();
        sel.pop_back();
        DeleteAtom(a);
        for (int& s : sel)
            if (s > a) --s;
    }
}

// Atoms come out in selection order, without bonds or per-atom records; indices out of range are
// skipped.
TAdvMolData TAdvMolData::ExtractGeomOfSelectedAtoms() const {
    TAdvMolData res;
    for (int s : fselected)
        if (s >= 0 && s < FAtomsCount) res.AddAtom(FAtoms[s].AtomType, FAtoms[s].Pos);
    return res;
}

TVect TAdvMolData::GetMassCenterOfSelectedWithEqualWeights() const {
    TVect c;
    int n = 0;
    for (int s : fselected)
        if (s >= 0 && s < FAtomsCount) {
            c = SumVects(c, FAtoms[s].Pos);
            ++n;
        }
    // With nothing valid selected the result is the zero vector rather than a division by zero.
    return n ? MultVect(c, 1.0 / n) : TVect{};
}

int TAdvMolData::FindAtomByCaption(const std::string& caption) const {
    for (int i = 0; i < FAtomsCount && i < int(FAtomsAddData.size()); ++i)
        if (FAtomsAddData[i].caption == caption) return i;
    return -1;
}

// Builds a fragment from the selected atoms plus the outer ends of the bonds that leave the
// selection. Those outer atoms get type 0 and serve as placeholders for the place of attachment.
TFragment TAdvMolData::GetFragmentFromSelected() const {
    TFragment res;
    if (fselected.empty()) return res;
    std::vector<int> list = fselected;
    const std::vector<int> bondlist = BondsInGroup(fselected, false, false);
    for (int b : bondlist) {
        for (int a : {FBonds[b].atom1, FBonds[b].atom2})
            if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
    }
    const int first = fselected[0];
    const TVect c = FAtoms[first].Pos;
    std::vector<int> outside;
    for (int n : FirstBondedAtoms(first, false))
        if (std::find(fselected.begin(), fselected.end(), n) == fselected.end()) outside.push_back(n);
    TVect orient;
    if (!outside.empty()) {
        // The axis runs from the first outside neighbour to the first selected atom. That
        // neighbour is moved to the front of the list and so becomes atom 0 of the fragment, the
        // layout AddAtomToSelected also builds.
        orient = SubstrVects(c, FAtoms[outside[0]].Pos);
        auto it = std::find(list.begin(), list.end(), outside[0]);
        list.erase(it);
        list.insert(list.begin(), outside[0]);
    } else {
        auto& rnd = qv::GetRandom();
        // With no outside neighbour the axis is the sum of the vectors to the other selected
        // atoms. The tiny random start keeps it from being exactly zero when a single atom is
        // selected, which could not be normalized.
        orient = TVect{(rnd.Next() - 0.5) * 1e-10, (rnd.Next() - 0.5) * 1e-10, (rnd.Next() - 0.5) * 1e-10};
        for (std::size_t i = 1; i < fselected.size(); ++i) orient = SumVects(orient, SubstrVects(FAtoms[fselected[i]].Pos, c));
    }
    orient = NormalizedVect(orient);
    std::vector<int> newnum(FAtomsCount, -1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int a = list[i];
        const bool sel = std::find(fselected.begin(), fselected.end(), a) != fselected.end();
        res.AddAtom(sel ? FAtoms[a].AtomType : 0, FAtoms[a].Pos);
        // Maps molecule numbers to fragment numbers for the bonds added below.
        newnum[a] = int(i);
    }
    // The first selected atom goes to the origin before the rotation, which then turns the group
    // about that atom.
    res.MoveCoords(MinVect(c));
    res.RotateCoords(UnderMatrixToVect(orient));
    for (int b : bondlist) res.AddBondCheck(FBonds[b].bondtype, newnum[FBonds[b].atom1], newnum[FBonds[b].atom2], false);
    return res;
}

void TAdvMolData::AddFragmentToSelected(const TFragment& fragment) {
    if (fselected.empty()) return;
    AddConnectedFragment(fragment, fselected.back());
}

void TAdvMolData::AddAtomToSelected(int atomtype) {
    TFragment f;
    // Atom 0 is a type 0 placeholder for the attachment side, and atom 1 at the origin is the new
    // atom, joined to it by a single bond.
    f.AddAtom(0, TVect{1, 0, 0});
    f.AddAtom(atomtype, TVect{0, 0, 0});
    f.AddBond(btSingle, 0, 1);
    AddFragmentToSelected(f);
}

// Joins two groups by replacing the two selected atoms p and q with a single bond between their
// first neighbours NP and NQ. The group of q is moved; that of p stays where it is.
void TAdvMolData::UniteTwoGroups() {
    if (fselected.size() != 2) return;
    const int p = fselected[0], q = fselected[1];
    const auto np = FirstBondedAtoms(p, false), nq = FirstBondedAtoms(q, false);
    if (np.empty() || nq.empty()) return;
    const int NP = np[0], NQ = nq[0];
    const TVect vP = SubstrVects(FAtoms[p].Pos, FAtoms[NP].Pos);
    const TVect vQ = SubstrVects(FAtoms[q].Pos, FAtoms[NQ].Pos);
    const double bondlen = StandardBondLength(FAtoms[NP].AtomType, FAtoms[NQ].AtomType, btSingle);
    const TVect d = SetVectRad(vP, bondlen);
    // Turns the direction from q to NQ onto the direction from NP to p, so that the side of NQ
    // that held q faces NP.
    const TRotMatrix R = MatrixToRotateVect(MinVect(vQ), vP);
    // Copies are needed because the loop overwrites the positions, that of NQ among them. NQ
    // itself has a zero offset and lands at pNP + d, one standard bond length from NP.
    const TVect pNQ = FAtoms[NQ].Pos, pNP = FAtoms[NP].Pos;
    for (int a : AllBondedAtoms(q, false))
        FAtoms[a].Pos = SumVects(SumVects(RotateVect(SubstrVects(FAtoms[a].Pos, pNQ), R), pNP), d);
    // The bond is added before the deletions, while NP and NQ are still valid numbers.
    AddBondCheck(btSingle, NP, NQ, true);
    // DeleteAtom also removes p from the selection and renumbers q, so the next call finds q at
    // index 0: {3, 8} becomes {7}.
    DeleteAtom(fselected[0]);
    if (!fselected.empty()) DeleteAtom(fselected[0]);
}

void TMolDataWithRads::AssignMolData(const TMolData& othermoldata) {
    TMolDataSource::Assign(othermoldata);
    // Resizing keeps the radii already stored and gives added atoms 0, so the radii have to be set
    // anew for the new molecule.
    UpdateRadsCount();
}

void TMolDataWithRads::SetStandRadiiAsVanRadii1(bool showerronzero) {
    UpdateRadsCount();
    bool missing = false;
    const TVanRadiiTable* table = VanRadiiTables.CurTable;
    for (int i = 0; i < FAtomsCount; ++i) {
        const int t = FAtoms[i].AtomType;
        double r = 0;
        bool has = false;
        // With a current table an unlisted element gets 0, with no fallback to VanRadii. Without
        // one, CurVanRadius reads the tables on demand and does fall back.
        if (table) {
            has = table->Atoms[t].HasRad;
            r = has ? table->Atoms[t].Rad : 0;
        } else {
            r = CurVanRadius(t);
            has = r > 0;
        }
        FAtomRads[i] = r;
        if (!has || r == 0) missing = true;
    }
    if (showerronzero && missing)
        qv::GetNotifier().ShowMessage(
            "For some atoms the data on Van-Der-Waals radii is not available. Their radii are set to zero");
}

double TMolDataWithRads::GetMaxRad() const {
    double m = 0;
    for (int i = 0; i < FAtomsCount && i < int(FAtomRads.size()); ++i) m = std::max(m, FAtomRads[i]);
    return m;
}

void TMolDataWithRads::RemoveAtom(int atomnum) {
    if (atomnum < 0 || atomnum >= FAtomsCount) return;
    for (int i = atomnum; i + 1 < FAtomsCount; ++i) FAtoms[i] = FAtoms[i + 1];
    // The entry of the removed atom is erased first; resizing alone would drop the last radius
    // instead.
    if (atomnum < int(FAtomRads.size())) FAtomRads.erase(FAtomRads.begin() + atomnum);
    TMolDataSource::SetAtomsCount(FAtomsCount - 1);
    UpdateRadsCount();
}

std::vector<bool> TMolDataWithRads::CheckAtomsIntersect(bool fastmode) const {
    const int n = FAtomsCount;
    // Only the outer loop is limited in fast mode; the first 500 atoms are still compared with all
    // atoms.
    const int examined = (fastmode && n > 500) ? 500 : n;
    std::vector<bool> marks(n, false);
    auto rad = [&](int i) { return i < int(FAtomRads.size()) ? FAtomRads[i] : 0.0; };
    // Cells of the largest diameter: only neighbouring cells can hold overlapping spheres.
    const double cell = std::max(2 * GetMaxRad(), 1e-6);
    auto key = [&](const TVect& p, int dx, int dy, int dz) {
        // floor, not a cast: truncation would put -0.5 and 0.5 into the same cell and make cell 0
        // twice as wide.
        return std::array<long long, 3>{(long long)std::floor(p.x / cell) + dx, (long long)std::floor(p.y / cell) + dy,
                                        (long long)std::floor(p.z / cell) + dz};
    };
    std::map<std::array<long long, 3>, std::vector<int>> grid;
    for (int j = 0; j < n; ++j) grid[key(FAtoms[j].Pos, 0, 0, 0)].push_back(j);
    for (int i = 0; i < examined; ++i) {
        const TVect& pi = FAtoms[i].Pos;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto it = grid.find(key(pi, dx, dy, dz));
                    if (it == grid.end()) continue;
                    for (int j : it->second) {
                        if (j == i) continue;
                        const double r = rad(i) + rad(j);
                        const TVect& pj = FAtoms[j].Pos;
                        // A cheap test per axis before the squared distance is computed.
                        if (std::fabs(pi.x - pj.x) > r || std::fabs(pi.y - pj.y) > r || std::fabs(pi.z - pj.z) > r) continue;
                        // Touching spheres count as overlapping.
                        if (CoordsRange2(pi, pj) <= r * r) {
                            marks[i] = true;
                            if (j < examined) marks[j] = true;
                        }
                    }
                }
    }
    if (!(fastmode && n > 500)) return marks;
    int marked = 0;
    for (int i = 0; i < examined; ++i) marked += marks[i] ? 1 : 0;
    // Each entry carries the same verdict: 150 marked atoms of 500 give exactly 0.3 and so false,
    // 151 give true.
    return std::vector<bool>(n, double(marked) / examined > 0.3);
}
