/*
 * Stores a molecule's atoms and bonds in two growable arrays and offers editing, comparison,
 * formula and geometry operations over them. Each array has a live count and a capacity: entries
 * below the count are the molecule, and those above it are spare room holding stale data, so loops
 * run to the count and not to the vector's size. Additions grow the capacity first and then raise
 * the count. Bonds refer to atoms by index, which is why removing atoms also renumbers the bonds.
 * The duplicate search used for adding bonds in bulk is a free function that works on a plain
 * list.
 */
#include "molecule/atom_records.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/simple_helpers.h"
#include "molecule/isotopes.h"
#include "platform/random.h"

// Lowering the count keeps the storage, and raising it again within the capacity brings back the
// old records without resetting them.
void TMolDataSource::SetAtomsCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > FAtomsCapacity) SetAtomsCapacity(newcount);
    FAtomsCount = newcount;
}

// Shrinking below the live count drops the atoms at the end, so the count is cut to match and
// never exceeds the vector's length.
void TMolDataSource::SetAtomsCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    FAtoms.resize(newcapacity);
    FAtomsCapacity = newcapacity;
    if (FAtomsCount > newcapacity) FAtomsCount = newcapacity;
}

// Only the counts go to zero; the capacity stays, so refilling the molecule needs no new
// allocation.
void TMolDataSource::Clear() {
    FAtomsCount = 0;
    FBondsCount = 0;
}

void TMolDataSource::SetBondsCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > FBondsCapacity) SetBondsCapacity(newcount);
    FBondsCount = newcount;
}

void TMolDataSource::SetBondsCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    FBonds.resize(newcapacity);
    FBondsCapacity = newcapacity;
    if (FBondsCount > newcapacity) FBondsCount = newcapacity;
}

// Starting from nothing the capacity runs 0, 200, 800, 2600, which keeps the number of
// reallocations small when atoms are added one at a time.
void TMolDataSource::GrowAtoms() { SetAtomsCapacity(FAtomsCapacity * 3 + 200); }
void TMolDataSource::GrowBonds() { SetBondsCapacity(FBondsCapacity * 3 + 200); }

void TMolDataSource::AddAtom(int atomtype, const TVect& pos) {
    int n = FAtomsCount + 1;
    while (FAtomsCapacity < n) GrowAtoms();
    // The capacity already suffices here, so this only raises the count. Without the growth loop
    // above, it would resize to exactly n on every call.
    SetAtomsCount(n);
    FAtoms[n - 1].AtomType = TAtomType(atomtype);
    FAtoms[n - 1].Pos = pos;
}

// With the check on, each call scans all live bonds, so adding a long list this way takes
// quadratic time; AddBondsOnce is meant for that case. The atom numbers are stored as given,
// without a range check.
void TMolDataSource::AddBondCheck(TBondType bondtype, int atom1, int atom2, bool checkalreadyexist) {
    if (checkalreadyexist && BondExists(atom1, atom2)) return;
    while (FBondsCapacity < FBondsCount + 1) GrowBonds();
    FBonds[FBondsCount] = TBondInfo{atom1, atom2, bondtype};
    ++FBondsCount;
}

// The bond type plays no part: a single bond 2-5 also counts as present when 5-2 is asked for as a
// double bond.
bool TMolDataSource::BondExists(int atom1, int atom2) const {
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if ((b.atom1 == atom1 && b.atom2 == atom2) || (b.atom1 == atom2 && b.atom2 == atom1)) return true;
    }
    return false;
}

void TMolDataSource::AddBondsOnce(std::span<const TBondInfo> bonds) {
    // The bonds there come first in the search (a copy only when there are any).
    std::vector<TBondInfo> all;
    if (FBondsCount > 0) {
        all.assign(FBonds.begin(), FBonds.begin() + FBondsCount);
        all.insert(all.end(), bonds.begin(), bonds.end());
    }
    // Offset of the new bonds within the searched list. With 3 bonds already stored, first[3]
    // belongs to bonds[0]; with none stored the list is searched directly and the offset is 0.
    const size_t present = all.empty() ? 0 : static_cast<size_t>(FBondsCount);
    const std::vector<bool> first = FirstBondOfEachPair(all.empty() ? bonds : std::span<const TBondInfo>(all));
    // Makes room for the case that every bond is new, so the loop can write without checking. The
    // maximum keeps a larger existing capacity from being cut.
    SetBondsCapacity(std::max(FBondsCapacity, FBondsCount + static_cast<int>(bonds.size())));
    for (size_t i = 0; i < bonds.size(); ++i)
        if (first[present + i]) FBonds[static_cast<size_t>(FBondsCount++)] = bonds[i];
}

namespace {

// Puts the lower atom first, so 5-2 and 2-5 both become (2, 5) and compare equal.
std::pair<int, int> AtomPairOfBond(const TBondInfo& b) { return std::minmax(b.atom1, b.atom2); }

// The bonds at `which` with atom numbers beyond the buckets, sorted by pair (stable).
void MarkRepeatsBySorting(std::span<const TBondInfo> bonds, std::vector<size_t> which, std::vector<bool>& first) {
    // The indices arrive in ascending order and the sort is stable, so within a run of equal pairs
    // the earliest bond comes first and keeps its true mark.
    std::stable_sort(which.begin(), which.end(), [&](size_t x, size_t y) { return AtomPairOfBond(bonds[x]) < AtomPairOfBond(bonds[y]); });
    for (size_t k = 1; k < which.size(); ++k)
        if (AtomPairOfBond(bonds[which[k]]) == AtomPairOfBond(bonds[which[k - 1]])) first[which[k]] = false;
}

} // namespace

std::vector<bool> FirstBondOfEachPair(std::span<const TBondInfo> bonds) {
    const size_t n = bonds.size();
    std::vector<bool> first(n, true);
    // Bonds bucketed by their lower atom (in list order); each bucket marks the upper atoms it
    // meets. Atom numbers that would make the buckets outgrow the list are sorted instead.
    const long long limit = 4 * static_cast<long long>(n) + 1024;
    // Highest atom number among the bonds below the limit. For 10 bonds the limit is 1064, so a
    // bond 3-5000 is ignored here and cannot inflate the arrays. Starting at -1 gives zero buckets
    // when no bond qualifies.
    int maxatom = -1;
    for (const TBondInfo& b : bonds)
        if (std::max(b.atom1, b.atom2) < limit) maxatom = std::max({maxatom, b.atom1, b.atom2});
    const size_t atoms = static_cast<size_t>(maxatom + 1);
    // Negative atom numbers fail this test too and go to the sorting path, since they cannot index
    // a bucket.
    auto bucketed = [&](const TBondInfo& b) { return AtomPairOfBond(b).first >= 0 && AtomPairOfBond(b).second <= maxatom; };
    // Counts are stored one place to the right, so that the running sum turns them into bucket
    // starts. Bonds 0-1, 0-2, 1-2 give 0,2,1,0 and then 0,2,3,3: bucket 0 is places 0 to 1, bucket
    // 1 is place 2, and bucket 2 is empty.
    std::vector<unsigned> start(atoms + 1, 0);
    std::vector<size_t> others;
    for (size_t i = 0; i < n; ++i)
        if (bucketed(bonds[i])) ++start[static_cast<size_t>(AtomPairOfBond(bonds[i]).first) + 1];
        else others.push_back(i);
    for (size_t a = 0; a < atoms; ++a) start[a + 1] += start[a];
    std::vector<unsigned> order(start[atoms]);
    // A separate write position for each bucket, because start must stay intact to delimit the
    // buckets in the marking loop.
    std::vector<unsigned> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i)
        if (bucketed(bonds[i])) order[fill[static_cast<size_t>(AtomPairOfBond(bonds[i]).first)]++] = static_cast<unsigned>(i);
    // Holds, for each upper atom, the last lower atom it was met with. Comparing against the
    // current bucket number avoids clearing the array between buckets, and -1 matches no bucket.
    std::vector<int> seenby(atoms, -1);
    for (size_t a = 0; a < atoms; ++a)
        for (unsigned k = start[a]; k < start[a + 1]; ++k) {
            int& seen = seenby[static_cast<size_t>(AtomPairOfBond(bonds[order[k]]).second)];
            if (seen == static_cast<int>(a)) first[order[k]] = false;
            else seen = static_cast<int>(a);
        }
    MarkRepeatsBySorting(bonds, std::move(others), first);
    return first;
}

// Copies the live atoms and bonds only; FTag and any larger capacity of this object stay as they
// were.
void TMolDataSource::Assign(const TMolDataSource& othermol) {
    if (&othermol == this) return;
    // The counts are set first because that enlarges the storage the copies below write into.
    SetAtomsCount(othermol.FAtomsCount);
    SetBondsCount(othermol.FBondsCount);
    std::copy_n(othermol.FAtoms.begin(), othermol.FAtomsCount, FAtoms.begin());
    std::copy_n(othermol.FBonds.begin(), othermol.FBondsCount, FBonds.begin());
}

// Atoms beyond the end of the list are kept. Removing atom 1 of four gives the new numbers 0, -1,
// 1, 2, so bond 2-3 becomes 1-2 and bond 0-1 disappears.
void TMolDataSource::RemoveAtoms(const std::vector<bool>& atomstoberemovedlist) {
    std::vector<int> newnum(FAtomsCount, -1);
    int kept = 0;
    for (int i = 0; i < FAtomsCount; ++i) {
        bool removed = i < int(atomstoberemovedlist.size()) && atomstoberemovedlist[i];
        if (!removed) newnum[i] = kept++;
    }
    int nb = 0;
    // Every live bond must name existing atoms, since its ends index newnum. Compacting in place
    // works because nb never passes i.
    for (int i = 0; i < FBondsCount; ++i) {
        TBondInfo b = FBonds[i];
        if (newnum[b.atom1] < 0 || newnum[b.atom2] < 0) continue;
        b.atom1 = newnum[b.atom1];
        b.atom2 = newnum[b.atom2];
        FBonds[nb++] = b;
    }
    FBondsCount = nb;
    // A new number is never above the old one, so going upward overwrites only records that were
    // already moved or dropped.
    for (int i = 0; i < FAtomsCount; ++i)
        if (newnum[i] >= 0) FAtoms[newnum[i]] = FAtoms[i];
    SetAtomsCount(kept);
}

// Compares the types position by position; coordinates are ignored, and the same atoms in another
// order count as different.
bool TMolDataSource::AtomsEqual(const TMolDataSource& o) const {
    if (FAtomsCount != o.FAtomsCount) return false;
    for (int i = 0; i < FAtomsCount; ++i)
        if (FAtoms[i].AtomType != o.FAtoms[i].AtomType) return false;
    return true;
}

// Order and direction matter: 1-2 against 2-1 is a difference.
bool TMolDataSource::BondsEqual(const TMolDataSource& o) const {
    if (FBondsCount != o.FBondsCount) return false;
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo &a = FBonds[i], &b = o.FBonds[i];
        if (a.atom1 != b.atom1 || a.atom2 != b.atom2 || a.bondtype != b.bondtype) return false;
    }
    return true;
}

// Same strict order and direction as BondsEqual, but a change of bond type alone is accepted.
bool TMolDataSource::BondsAlmostEqual(const TMolDataSource& o) const {
    if (FBondsCount != o.FBondsCount) return false;
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo &a = FBonds[i], &b = o.FBonds[i];
        if (a.atom1 != b.atom1 || a.atom2 != b.atom2) return false;
    }
    return true;
}

bool TMolDataSource::BruttosEqual(const TMolDataSource& o) const { return GetBruttoArray().IsEqual(o.GetBruttoArray()); }

TBruttoArrayBig TMolDataSource::GetBruttoArray() const {
    TBruttoArrayBig r;
    for (int i = 0; i < FAtomsCount; ++i) ++r.farr[TableElementOf(FAtoms[i].AtomType)];
    return r;
}

TBruttoArrayCompact TMolDataSource::GetBruttoArrayCompact() const { return GetBruttoArray().GetAsCompactArray(); }

// Gives each element present once, in ascending index order, whatever the order of the atoms.
std::vector<int> TMolDataSource::GetAtomTypesArray() const {
    std::vector<int> r;
    TBruttoArrayBig b = GetBruttoArray();
    for (int i = 0; i < kElementsCount; ++i)
        if (b.farr[i] > 0) r.push_back(i);
    return r;
}

// Without dummies all of element 0 is dropped. With them, a dummy in first place is still left
// out: dummies at atoms 0 and 7 are counted as one.
std::string TMolDataSource::GetName(bool withdummy) const {
    TBruttoArrayBig b = GetBruttoArray();
    if (!withdummy)
        b.farr[0] = 0;
    else if (FAtomsCount > 0 && FAtoms[0].AtomType == 0)
        --b.farr[0];
    return b.GetAsCompactArray().GetAsStr();
}

// Plain average over all atoms, dummies included; an empty molecule avoids the division by zero
// and returns the default vector.
TVect TMolDataSource::CoordCenter() const {
    TVect s;
    if (FAtomsCount == 0) return s;
    for (int i = 0; i < FAtomsCount; ++i) {
        s.x += FAtoms[i].Pos.x;
        s.y += FAtoms[i].Pos.y;
        s.z += FAtoms[i].Pos.z;
    }
    return TVect{s.x / FAtomsCount, s.y / FAtomsCount, s.z / FAtomsCount};
}

TVect TMolDataSource::MassCenter() const {
    EnsureIsotopesDataLoaded();
    TVect s;
    double m = 0;
    for (int i = 0; i < FAtomsCount; ++i) {
        const int t = TableElementOf(FAtoms[i].AtomType);
        if (t == atDummy) continue;
        double am = IsotopesData[t].MainIsotopeMass();
        s.x += FAtoms[i].Pos.x * am;
        s.y += FAtoms[i].Pos.y * am;
        s.z += FAtoms[i].Pos.z * am;
        m += am;
    }
    // Guards the division when no atom contributed mass, as in a molecule made only of dummies.
    if (m < 1e-10) return s;
    return TVect{s.x / m, s.y / m, s.z / m};
}

// The masses are matched to atoms by index, so the list needs an entry for every atom, including
// those of type 0 that the loop skips.
TVect TMolDataSource::MassCenterWithCustomAtMasses(const std::vector<double>& atommasses) const {
    if (int(atommasses.size()) != FAtomsCount) throw EQuorvantaError("Error");
    TVect s;
    double m = 0;
    for (int i = 0; i < FAtomsCount; ++i) {
        if (FAtoms[i].AtomType == 0) continue;
        s.x += FAtoms[i].Pos.x * atommasses[i];
        s.y += FAtoms[i].Pos.y * atommasses[i];
        s.z += FAtoms[i].Pos.z * atommasses[i];
        m += atommasses[i];
    }
    if (m < 1e-10) return s;
    return TVect{s.x / m, s.y / m, s.z / m};
}

// Radius of a sphere around CoordCenter that encloses every atom with its own radius added. It is
// not the smallest possible sphere, because the centre is the average position.
double TMolDataSource::MaxRad() const {
    if (FAtomsCount == 0) return 0;
    TVect c = CoordCenter();
    double r = 0;
    for (int i = 0; i < FAtomsCount; ++i) {
        const TVect& p = FAtoms[i].Pos;
        double d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z));
        r = std::max(r, d + VanRadii[TableElementOf(FAtoms[i].AtomType)]);
    }
    return r;
}

// Spans the atom centres without their radii. An empty molecule leaves all six arguments
// untouched, so the caller must give them values beforehand.
void TMolDataSource::CountMolInterval(double& begx, double& lastx, double& begy, double& lasty, double& begz,
                                      double& lastz) const {
    if (FAtomsCount == 0) return;
    begx = lastx = FAtoms[0].Pos.x;
    begy = lasty = FAtoms[0].Pos.y;
    begz = lastz = FAtoms[0].Pos.z;
    for (int i = 1; i < FAtomsCount; ++i) {
        const TVect& p = FAtoms[i].Pos;
        begx = std::min(begx, p.x);
        lastx = std::max(lastx, p.x);
        begy = std::min(begy, p.y);
        lasty = std::max(lasty, p.y);
        begz = std::min(begz, p.z);
        lastz = std::max(lastz, p.z);
    }
}

void TMolDataSource::MoveCoords(const TVect& addvect) {
    for (int i = 0; i < FAtomsCount; ++i) {
        FAtoms[i].Pos.x += addvect.x;
        FAtoms[i].Pos.y += addvect.y;
        FAtoms[i].Pos.z += addvect.z;
    }
}

void TMolDataSource::RotateCoords(const TRotMatrix& rotmatrix) {
    for (int i = 0; i < FAtomsCount; ++i) FAtoms[i].Pos = RotateVect(FAtoms[i].Pos, rotmatrix);
}

// The shift comes first and is therefore rotated as well; swapping the two calls would give other
// positions.
void TMolDataSource::MoveRotateCoords(const TTranslation& translation) {
    MoveCoords(translation.pos);
    RotateCoords(translation.rotmatrix);
}

// Every coordinate gets its own draw, shifted by 0.5 so that moves go both ways: with displval
// 0.2, a draw of 0.75 moves it by 0.05.
void TMolDataSource::AddSomeRandom(double displval) {
    auto& rnd = qv::GetRandom();
    for (int i = 0; i < FAtomsCount; ++i) {
        FAtoms[i].Pos.x += displval * (rnd.Next() - 0.5);
        FAtoms[i].Pos.y += displval * (rnd.Next() - 0.5);
        FAtoms[i].Pos.z += displval * (rnd.Next() - 0.5);
    }
}
