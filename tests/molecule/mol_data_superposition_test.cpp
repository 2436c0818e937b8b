/*
 * Checks how atoms are paired with moved positions, and what rests on such pairing: superposing
 * one molecule on another, taking over another molecule's numbering, removing overlapping atoms
 * and finding an atom by its place. Two plain reference versions, a full-table correspondence
 * search and a pairwise overlap rule, are run against the real methods on random clouds with fixed
 * seeds. The matching distances are global state, so the correspondence tests share a fixture that
 * sets them before and after each test. Clocks and notifiers are replaced per scope, which makes
 * time limits and messages checkable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "mol_test_helpers.h"
#include "molecule/mol_data.h"
#include "molecule/spatial_index.h"
#include "platform/clock.h"
#include "platform/notifier.h"

namespace {

// The correspondence search written out with the full n x n table, as a reference for the
// sparse search.
struct NaiveRec {
    double dist2;
    bool possible;
};

// Pairs each atom with one position of the same ident, in four stages: mark the pairs within the
// distance limit, give atoms and positions without any candidate their nearest one, thin the
// candidates until each has one partner, then check the cycles. On success res[a] is the position
// of atom a. On failure ave and mx stay as they were, though res may be partly filled.
bool NaiveCompNums(const TMolData& mol, const std::vector<TVect>& coords, const std::vector<int>& idents,
                   int transorder, std::vector<int>& res, double& ave, double& mx) {
    int n = mol.FAtomsCount;
    if (n == 0) return false;
    std::vector<std::vector<NaiveRec>> t(n, std::vector<NaiveRec>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Only equal idents can pair. The others get a squared distance of 100, which is above
            // the squared fallback limits used here (4 and 16), so the fallback cannot choose them
            // either.
            if (idents[i] == idents[j]) {
                t[i][j].dist2 = CoordsDist2(mol.FAtoms[i].Pos, coords[j]);
                t[i][j].possible = t[i][j].dist2 < MatchingDistances.MaxPossibleDist2;
            } else {
                t[i][j] = {100.0, false};
            }
        }
    // Fallback for atoms with no candidate: the nearest position is accepted up to the larger base
    // distance.
    for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int j = 0; j < n; ++j) any = any || t[i][j].possible;
        if (any) continue;
        double m = 1e10 - 1;
        int mj = 0;
        // The search starts at j = i, so earlier positions are never considered. The sparse search
        // has the same rule, and starting at 0 here would make the two disagree.
        for (int j = i; j < n; ++j)
            if (t[i][j].dist2 < m) { m = t[i][j].dist2; mj = j; }
        if (m <= MatchingDistances.BaseMaxPossibleDist2) t[i][mj].possible = true;
    }
    // Fallback for positions that still have no atom. It runs second, so it sees the pairs added
    // above, and unlike the first it looks at all atoms.
    for (int j = 0; j < n; ++j) {
        bool any = false;
        for (int i = 0; i < n; ++i) any = any || t[i][j].possible;
        if (any) continue;
        double m = 1e10 - 1;
        int mi = 0;
        for (int i = 0; i < n; ++i)
            if (t[i][j].dist2 < m) { m = t[i][j].dist2; mi = i; }
        if (m <= MatchingDistances.BaseMaxPossibleDist2) t[mi][j].possible = true;
    }
    // av lists the positions open to each atom and pv the atoms open to each position. The two
    // mirror each other, so every removal has to be made in both.
    std::vector<std::vector<int>> av(n), pv(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (t[i][j].possible) { av[i].push_back(j); pv[j].push_back(i); }
    for (int i = 0; i < n; ++i)
        if (av[i].empty() || pv[i].empty()) return false;
    std::vector<char> aset(n, 0), pset(n, 0);
    res.assign(n, -1);
    // The value must be present, since erasing the end iterator is undefined. The mirrored lists
    // guarantee it.
    auto drop = [](std::vector<int>& v, int x) { v.erase(std::find(v.begin(), v.end(), x)); };
    // Fixes a pair and takes both partners out of all other lists. The loops need the old lists,
    // so av[a] and pv[p] are replaced only afterwards. The arguments are passed by value, so p
    // survives the replacement of av[a], from which it may have been read.
    auto connect = [&](int a, int p) {
        for (int q : av[a]) if (q != p) drop(pv[q], a);
        for (int b : pv[p]) if (b != a) drop(av[b], p);
        av[a] = {p};
        pv[p] = {a};
        aset[a] = pset[p] = 1;
        res[a] = p;
    };
    // Each pass either fixes one forced pair or removes one candidate, so the loop ends. After a
    // forced pair the scan starts again, because fixing it may have forced another or left an atom
    // with nothing.
    for (;;) {
        bool acted = false;
        for (int a = 0; a < n && !acted; ++a) {
            if (aset[a]) continue;
            if (av[a].empty()) return false;
            if (av[a].size() == 1) { connect(a, av[a][0]); acted = true; }
        }
        for (int p = 0; p < n && !acted; ++p) {
            if (pset[p]) continue;
            if (pv[p].empty()) return false;
            if (pv[p].size() == 1) { connect(pv[p][0], p); acted = true; }
        }
        if (acted) continue;
        // Nothing is forced now, so the longest remaining candidate pair is given up. Ties keep
        // the first one found.
        double best = 0;
        int ba = -1, bp = -1;
        for (int a = 0; a < n; ++a) {
            if (av[a].size() <= 1) continue;
            double m = 0;
            int mp = -1;
            for (int p : av[a]) if (t[a][p].dist2 > m) { m = t[a][p].dist2; mp = p; }
            if (m > best) { best = m; ba = a; bp = mp; }
        }
        // No removable candidate is left. Atoms that are still not fixed make the search fail
        // below.
        if (ba < 0) break;
        drop(av[ba], bp);
        drop(pv[bp], ba);
    }
    for (int a = 0; a < n; ++a) if (!aset[a]) return false;
    // Repeating an operation of order n must bring each atom back to itself, so n steps along res
    // have to end at the start. A cycle of three passes for order 3 and fails for order 2. An
    // order of 0 skips the check.
    if (transorder > 0) {
        std::vector<char> vis(n, 0);
        for (int s = 0; s < n; ++s) {
            if (vis[s]) continue;
            int c = s;
            for (int k = 0; k < transorder; ++k) { vis[c] = 1; c = res[c]; }
            if (c != s) return false;
        }
    }
    double sum = 0, m = 0;
    for (int a = 0; a < n; ++a) { sum += t[a][res[a]].dist2; m = std::max(m, t[a][res[a]].dist2); }
    // ave is the root of the mean square displacement, not a plain mean, and mx is the largest
    // single displacement.
    ave = std::sqrt(sum / n);
    mx = std::sqrt(m);
    return true;
}

TMolData Water() { return moltest::MolFromText("O 0 0 0.1173\nH 0 0.7572 -0.4692\nH 0 -0.7572 -0.4692\n"); }

TMolData Ethanol() {
    return moltest::MolFromText(
        "C -0.0010 -0.0010 0.0\nC 1.5140 0.0 0.0\nO 2.0070 1.3370 0.0\nH -0.3860 1.0140 0.0\n"
        "H -0.3900 -0.5140 0.8870\nH -0.3900 -0.5140 -0.8870\nH 1.8640 -0.5350 0.8860\n"
        "H 1.8640 -0.5350 -0.8860\nH 2.9710 1.3070 0.0\n");
}

class Tolerances : public ::testing::Test {
protected:
    // The first distance limits ordinary candidates and the second the fallback. Both are global
    // and one test changes them, so they are also set back afterwards.
    void SetUp() override { SetMaxPossibleDistances(1.0, 2.0); }
    void TearDown() override { SetMaxPossibleDistances(1.0, 2.0); }
};

using Correspondence = Tolerances;

TEST_F(Correspondence, IdentityPairsEveryAtomWithItself) {
    TMolData m = Ethanol();
    double ave = -1, mx = -1;
    std::vector<int> r = m.FindCompNumsForRotation(BlankMatrix(), m.DetermineIdents(), ave, mx);
    std::vector<int> expect(m.FAtomsCount);
    std::iota(expect.begin(), expect.end(), 0);
    EXPECT_EQ(r, expect);
    EXPECT_EQ(ave, 0);
    EXPECT_EQ(mx, 0);
}

// Both carbons are within 1.0 of both positions, so each has two candidates. Giving up the longer
// pairs of 0.5 first leaves each atom on its own place.
TEST_F(Correspondence, CloseAtomsOfOneElementKeepTheirOwnPositions) {
    TMolData m = moltest::MolFromText("C 0 0 0\nC 0.5 0 0\n");
    double ave, mx;
    std::vector<int> r = m.FindCompNumsForRotation(BlankMatrix(), m.DetermineIdents(), ave, mx);
    EXPECT_EQ(r, (std::vector<int>{0, 1}));
}

TEST_F(Correspondence, FallbackLooksOnlyAtLaterPositionsAndWithinTheBaseDistance) {
    // Two atoms of one element whose positions are moved 1.5 A: each pairs only by fallback.
    TMolData m = moltest::MolFromText("N 0 0 0\nN 10 0 0\n");
    std::vector<int> idents = m.DetermineIdents();
    double ave = 0, mx = 0;
    std::vector<int> res;
    // A shift of 1.5 lies between the limits of 1.0 and 2.0, so it is reached only by the
    // fallback. The shift of 2.5 further down is beyond both.
    std::vector<TVect> near{{1.5, 0, 0}, {11.5, 0, 0}};
    ASSERT_TRUE(m.FindCompNumsForCoords(near, idents, 1, res, ave, mx));
    EXPECT_EQ(res, (std::vector<int>{0, 1}));
    EXPECT_NEAR(mx, 1.5, 1e-12);
    std::vector<TVect> far{{2.5, 0, 0}, {12.5, 0, 0}};
    ave = mx = 7;
    EXPECT_FALSE(m.FindCompNumsForCoords(far, idents, 1, res, ave, mx));
    EXPECT_TRUE(res.empty());
    EXPECT_EQ(ave, 7); // left unchanged on failure
}

TEST_F(Correspondence, CycleCheckFollowsTheTransformationOrder) {
    // Three atoms on a C3 axis about z: the correspondence cycles all three.
    TMolData m;
    for (int k = 0; k < 3; ++k) m.AddAtom(6, TVect{std::cos(2 * M_PI * k / 3), std::sin(2 * M_PI * k / 3), 0});
    // A turn by 120 degrees puts each atom on the place of another. The atoms are about 1.73
    // apart, more than the limit of 1.0, so there is just one possible pairing.
    TRotMatrix c3 = ZAxisRotationMatrix(2 * M_PI / 3);
    std::vector<TVect> coords;
    for (int i = 0; i < 3; ++i) coords.push_back(RotateVect(m.FAtoms[i].Pos, c3));
    std::vector<int> res;
    double ave, mx;
    EXPECT_TRUE(m.FindCompNumsForCoords(coords, m.DetermineIdents(), 3, res, ave, mx));
    EXPECT_FALSE(m.FindCompNumsForCoords(coords, m.DetermineIdents(), 2, res, ave, mx));
}

TEST_F(Correspondence, WrongPositionCountIsReportedAndFails) {
    qv::HeadlessNotifier rec;
    rec.quiet = true;
    qv::ScopedNotifier scope(rec);
    TMolData m = Water();
    // Starts filled, to show that a refused call empties it.
    std::vector<int> res{5};
    double ave = 0, mx = 0;
    EXPECT_FALSE(m.FindCompNumsForCoords({TVect{}}, m.DetermineIdents(), 1, res, ave, mx));
    EXPECT_TRUE(res.empty());
    ASSERT_EQ(rec.assertions.size(), 1u);
    EXPECT_NE(rec.assertions[0].find("coords.Count<>FAtomsCount"), std::string::npos);
}

TEST_F(Correspondence, EmptyMoleculeFailsWithZeroDisplacements) {
    TMolData m;
    std::vector<int> res;
    double ave = 3, mx = 3;
    EXPECT_FALSE(m.FindCompNumsForCoords({}, {}, 1, res, ave, mx));
    EXPECT_EQ(ave, 0);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(m.GetMaxDisplForRotation(BlankMatrix(), {}), 0);
    // With no atoms there is no weight to divide by, and the centre is the zero vector.
    EXPECT_TRUE(m.GetMassCenterWithEqualWeights().IsNil());
}

// The sparse search gives what the full table gives: random clouds of a few elements under
// random small motions, with both tolerance settings of the point-group search.
TEST_F(Correspondence, SparseSearchMatchesTheFullTableOnRandomInputs) {
    std::mt19937 gen(816);
    std::uniform_real_distribution<double> u(0, 1);
    int agree = 0, succeeded = 0;
    for (int trial = 0; trial < 300; ++trial) {
        // Alternates the two settings, so that candidate lists of different lengths are covered.
        if (trial % 2) SetMaxPossibleDistances(2.0, 4.0); else SetMaxPossibleDistances(1.0, 2.0);
        int n = 1 + int(u(gen) * 40);
        double box = 1 + u(gen) * 8;
        TMolData m;
        for (int i = 0; i < n; ++i) m.AddAtom(1 + int(u(gen) * 3), TVect{u(gen) * box, u(gen) * box, u(gen) * box});
        double noise = u(gen) * 1.5;
        TRotMatrix r = AxisRotationMatrix(TVect{u(gen) - 0.5, u(gen) - 0.5, u(gen) - 0.5}, u(gen) * 0.3);
        std::vector<TVect> coords(n);
        std::vector<int> idents(n);
        for (int i = 0; i < n; ++i) idents[i] = m.FAtoms[i].AtomType;
        for (int i = 0; i < n; ++i)
            coords[i] = SumVects(RotateVect(m.FAtoms[i].Pos, r),
                                 TVect{(u(gen) - 0.5) * noise, (u(gen) - 0.5) * noise, (u(gen) - 0.5) * noise});
        int transorder = int(u(gen) * 3);
        std::vector<int> r1, r2;
        double a1 = -1, m1 = -1, a2 = -1, m2 = -1;
        bool ok1 = m.FindCompNumsForCoords(coords, idents, transorder, r1, a1, m1);
        bool ok2 = NaiveCompNums(m, coords, idents, transorder, r2, a2, m2);
        ASSERT_EQ(ok1, ok2) << "trial " << trial;
        if (ok1) {
            ++succeeded;
            ASSERT_EQ(r1, r2) << "trial " << trial;
            EXPECT_DOUBLE_EQ(a1, a2);
            EXPECT_DOUBLE_EQ(m1, m2);
        }
        ++agree;
    }
    EXPECT_EQ(agree, 300);
    // Agreement on failures alone would prove little, so a minimum number of trials has to find a
    // pairing.
    EXPECT_GT(succeeded, 30);
}

TEST_F(Correspondence, LargeStructureNeedsNoQuadraticTable) {
    // 20,000 atoms on a lattice: the full table would take gigabytes.
    TMolData m;
    // Fills layers of 30 by 30 atoms. The spacing of 1.5 exceeds the limit of 1.0, so each atom
    // has only its own position as a candidate. A full table would need 4e8 records of 16 bytes,
    // about 6.4 GB.
    for (int i = 0; i < 20000; ++i) m.AddAtom(6, TVect{1.5 * (i % 30), 1.5 * ((i / 30) % 30), 1.5 * (i / 900)});
    double ave, mx;
    std::vector<int> r = m.FindCompNumsForRotation(BlankMatrix(), m.DetermineIdents(), ave, mx);
    ASSERT_EQ(int(r.size()), 20000);
    EXPECT_EQ(r[12345], 12345);
}

TEST_F(Correspondence, OtherMoleculeGreedyPairing) {
    TMolData a = Water(), b = Water();
    b.MoveCoords(TVect{0.01, 0, 0});
    std::swap(b.FAtoms[1], b.FAtoms[2]);
    std::vector<int> nums;
    double ave = 0;
    ASSERT_TRUE(a.FindCompNumsForOtherMol(b, nums, ave));
    // nums[i] is the atom of b that belongs to atom i of a, so the exchanged hydrogens appear as
    // 2, 1. Every atom is shifted by 0.01, which is therefore the average too.
    EXPECT_EQ(nums, (std::vector<int>{0, 2, 1}));
    EXPECT_NEAR(ave, 0.01, 1e-12);
    TMolData empty;
    EXPECT_FALSE(empty.FindCompNumsForOtherMol(empty, nums, ave));
}

TEST(WeightedHelpers, GuardedWeightSums) {
    std::vector<TVect> c1{{0, 0, 0}, {1, 0, 0}}, c2{{0, 0, 1}, {1, 0, 3}};
    double r = -1;
    EXPECT_FALSE(GetRmsDisplByStructuresWithWeights(c1, c2, {1, 1}, 0, r));
    ASSERT_TRUE(GetRmsDisplByStructuresWithWeights(c1, c2, {1, 3}, 2, r));
    // The squared displacements are 1 and 9 with weights 1 and 3, which gives 28 / 4 = 7. No root
    // is taken.
    EXPECT_DOUBLE_EQ(r, (1 + 3 * 9) / 4.0);
    // Weights that sum to zero give 0 instead of a division by zero.
    ASSERT_TRUE(GetRmsDisplByStructuresWithWeights(c1, c2, {0, 0}, 2, r));
    EXPECT_EQ(r, 0);
    TVect move;
    ASSERT_TRUE(TranslateCoordsToCenterWithWeights(c2, {1, 3}, 2, move));
    // The move is the negative of the weighted centre, here x = 3 / 4 and z = (1 + 3 * 3) / 4 =
    // 2.5. The coordinates are changed in place, so the first z goes from 1 to -1.5.
    EXPECT_DOUBLE_EQ(move.x, -0.75);
    EXPECT_DOUBLE_EQ(move.z, -2.5);
    EXPECT_DOUBLE_EQ(c2[0].z, -1.5);
}

TEST(Superposition, RotatedShiftedCopyIsReachedExactly) {
    qv::FakeClock clock;
    qv::ScopedClock scope(clock);
    TMolData mol = Ethanol();
    TMolData copy = mol;
    copy.RotateCoords(EulerMatrix(0.7, 1.9, -2.4));
    copy.MoveCoords(TVect{3, -4, 5});
    TTranslation t;
    double rmsd = -1;
    ASSERT_TRUE(mol.MergeWithOtherMolData(copy, t, rmsd));
    EXPECT_LT(rmsd, 1e-12);
    EXPECT_LT(mol.GetRMSD2ToMolData(copy), 1e-12);
    // Another element at one place refuses, changing nothing.
    TMolData swapped = copy;
    // The formula stays the same, but a carbon and a hydrogen have changed places. Atoms are
    // compared number by number, so this is refused.
    std::swap(swapped.FAtoms[0].AtomType, swapped.FAtoms[3].AtomType);
    TMolData before = mol;
    EXPECT_FALSE(mol.MergeWithOtherMolData(swapped, t, rmsd));
    EXPECT_EQ(mol.GetRMSD2ToMolData(before), 0);
}

TEST(Superposition, RefinementEndsOnTheClock) {
    // A clock that jumps a second on every read ends the refinement after its first pass.
    class JumpingClock final : public qv::Clock {
    public:
        std::int64_t Milliseconds() const override { return now += 1000; }
        // Mutable, because reading the clock is a const call and still has to advance it.
        mutable std::int64_t now = 0;
    } clock;
    qv::ScopedClock scope(clock);
    TMolData mol = Ethanol(), copy = Ethanol();
    copy.RotateCoords(EulerMatrix(0.33, 0.21, 0.12));
    TTranslation t;
    double rmsd = 0;
    ASSERT_TRUE(mol.MergeWithOtherMolData(copy, t, rmsd));
    EXPECT_GT(rmsd, 1e-6); // one pass cannot reach the copy
    // Two reads of 1000 each: one when the refinement starts and one after the first pass.
    EXPECT_EQ(clock.now, 2000);
}

TEST(Renumbering, PermutedCopyGetsTheOtherNumbering) {
    // The last hydrogen lies slightly out of the plane, so the squared C-H distances are 1.06 and
    // 1.07. This makes the two hydrogens distinguishable, and only one numbering fits exactly.
    TMolData ref = moltest::MolFromText("C 0 0 0\nO 1.2 0 0\nH -0.5 0.9 0\nH -0.5 -0.9 0.1\n");
    ref.AddBond(btDouble, 0, 1);
    ref.AddBond(btSingle, 0, 2);
    ref.AddBond(btSingle, 0, 3);
    // The same molecule, turned, moved and numbered H, O, H, C.
    TMolData perm;
    // order[i] is the atom of ref that becomes atom i of perm. It only exchanges 0 and 3, so it is
    // its own inverse and also serves to look up the old atoms after renumbering.
    const int order[4] = {3, 1, 2, 0};
    TRotMatrix r = EulerMatrix(0.4, 1.1, 2.0);
    for (int k : order) perm.AddAtom(ref.FAtoms[k].AtomType, SumVects(RotateVect(ref.FAtoms[k].Pos, r), TVect{2, 2, 2}));
    perm.AddBond(btDouble, 3, 1);
    perm.AddBond(btSingle, 3, 2);
    perm.AddBond(btSingle, 3, 0);
    TMolData permbefore = perm, refbefore = ref;
    int calls = 0;
    ASSERT_TRUE(perm.UpdateAtomicSequenceFromAnotherMol(ref, [&](double) { ++calls; return false; }));
    // The callback returns false, so the search runs to its end and the number of reports is
    // fixed. Changing the steps of the search changes this count.
    EXPECT_EQ(calls, 5120);
    ASSERT_EQ(perm.FAtomsCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(perm.FAtoms[i].AtomType, ref.FAtoms[i].AtomType);
        EXPECT_NEAR(CoordsDist(perm.FAtoms[i].Pos, permbefore.FAtoms[order[i]].Pos), 0, 1e-12);
    }
    // The bonds follow their atoms: the old bond 3-1 is now 0-1.
    EXPECT_TRUE(perm.BondExists(0, 1));
    EXPECT_TRUE(perm.BondExists(0, 3));
    EXPECT_EQ(ref.GetRMSD2ToMolData(refbefore), 0);
}

TEST(Renumbering, DifferentFormulasAndStopsChangeNothing) {
    TMolData a = moltest::MolFromText("C 0 0 0\nC 1.5 0 0\nO 2 1 0\n");
    TMolData b = moltest::MolFromText("C 0 0 0\nC 1.5 0 0\nS 2 1 0\n");
    int calls = 0;
    auto count = [&](double) { ++calls; return false; };
    EXPECT_FALSE(a.UpdateAtomicSequenceFromAnotherMol(b, count));
    // Different elements are noticed before the search starts, so there is no progress report.
    EXPECT_EQ(calls, 0);
    TMolData c = a, before = a;
    c.MoveCoords(TVect{5, 0, 0});
    TMolData cbefore = c;
    // Stopping at the first report must leave both molecules as they were, with no half-finished
    // move or renumbering.
    EXPECT_FALSE(a.UpdateAtomicSequenceFromAnotherMol(c, [](double) { return true; }));
    EXPECT_EQ(a.GetRMSD2ToMolData(before), 0);
    EXPECT_EQ(c.GetRMSD2ToMolData(cbefore), 0);
}

TEST(OverlappingAtoms, CutKeepsFirstOfEachElementAndDropsBonds) {
    TMolData m = moltest::MolFromText("C 0 0 0\nH 0 0 0\nC 0.05 0 0\nO 1 0 0\n");
    m.AddBond(btSingle, 0, 3);
    // The second carbon is 0.05 from the first and goes, while the hydrogen at the same place
    // stays as another element. The bond is dropped even though both of its atoms remain.
    m.CutOverlappingAtoms(0.1);
    ASSERT_EQ(m.FAtomsCount, 3);
    EXPECT_EQ(m.FAtoms[0].AtomType, 6);
    EXPECT_EQ(m.FAtoms[1].AtomType, 1);
    EXPECT_EQ(m.FAtoms[2].AtomType, 8);
    EXPECT_EQ(m.FBondsCount, 0);
}

TEST(OverlappingAtoms, GridCutMatchesThePlainRuleOnRandomClouds) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(0, 4);
    for (int trial = 0; trial < 20; ++trial) {
        TMolData m;
        for (int i = 0; i < 300; ++i) m.AddAtom(1 + i % 2, TVect{u(gen), u(gen), u(gen)});
        std::vector<TAtomInfo> expect;
        // Each atom is compared only with atoms already kept. Of three equal atoms at 0, 0.25 and
        // 0.5 with a limit of 0.3, the second goes and the third stays, since its only close
        // neighbour was removed.
        for (int i = 0; i < m.FAtomsCount; ++i) {
            bool dup = false;
            for (const TAtomInfo& k : expect)
                dup = dup || (k.AtomType == m.FAtoms[i].AtomType && CoordsDist2(k.Pos, m.FAtoms[i].Pos) <= 0.09);
            if (!dup) expect.push_back(m.FAtoms[i]);
        }
        m.CutOverlappingAtoms(0.3);
        ASSERT_EQ(m.FAtomsCount, int(expect.size()));
        // The kept atoms must be the same ones in the same order, with their positions untouched.
        for (int i = 0; i < m.FAtomsCount; ++i) EXPECT_EQ(CoordsDist2(m.FAtoms[i].Pos, expect[i].Pos), 0);
    }
}

TEST(FindAtomByCoord, FirstMatchOfTheElementWithOrWithoutTheGrid) {
    TMolData m = moltest::MolFromText("H 0 0 0\nC 1 1 1\nC 1.05 1 1\nC 5 5 5\n");
    // Both carbons near x = 1 are within 0.1, and the lower number is returned.
    EXPECT_EQ(m.FindAtomByCoord(6, TVect{1.02, 1, 1}, 0.1), 1);
    EXPECT_EQ(m.FindAtomByCoord(8, TVect{1, 1, 1}, 0.1), -1);
    EXPECT_EQ(m.FindAtomByCoord(6, TVect{0.95, 1.06, 1}, 0.1), 1);
    // The offsets of 0.08 in x and y are each below 0.1, but the distance is about 0.113.
    EXPECT_EQ(m.FindAtomByCoord(6, TVect{0.92, 1.08, 1}, 0.1), -1); // within the box, not the sphere
    TMolSectionsOptimizer opt(m, 1.0);
    EXPECT_EQ(m.FindAtomByCoord(6, TVect{5, 5, 5.05}, 0.1, opt), 3);
    // The atom at this place is a carbon, so a search for hydrogen finds nothing there.
    EXPECT_EQ(m.FindAtomByCoord(1, TVect{5, 5, 5}, 0.1, opt), -1);
}

} // namespace
