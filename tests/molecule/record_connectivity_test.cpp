// The molecule record, connected pieces, fragments and attaching them.
#include <gtest/gtest.h>

#include <random>

#include "mol_test_helpers.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_fragment.h"
#include "platform/notifier.h"

using namespace moltest;

TEST(MolRecord, StorageAndEditing) {
    TMolData m;
    m.AddAtom(atC, TVect{});
    // Storage grows in jumps: the first atom brings room for 200, and the 201st raises the
    // capacity to 800.
    EXPECT_EQ(m.FAtomsCapacity, 200);
    for (int i = 0; i < 200; ++i) m.AddAtom(atC, TVect{});
    EXPECT_EQ(m.FAtomsCapacity, 800);

    TMolData b = MolFromText("C 0 0 0\nC 1 0 0\nC 2 0 0\nC 3 0 0\nC 4 0 0");
    b.AddBond(btSingle, 0, 1);
    b.AddBond(btSingle, 0, 1);
    EXPECT_EQ(b.FBondsCount, 1);
    // AddBond has just dropped the repeated pair, while AddBondCheck with false stores it
    // unchecked, so the count reaches 2.
    b.AddBondCheck(btSingle, 0, 1, false);
    EXPECT_EQ(b.FBondsCount, 2);
    b.ClearBonds();
    b.AddBond(btDouble, 2, 4);
    b.AddBond(btSingle, 1, 2);
    // True marks an atom to remove. Atoms 1 and 3 go, and 0, 2, 4 are renumbered 0, 1, 2. The
    // double bond 2-4 becomes 1-2, and the single bond 1-2 goes because it loses an end.
    b.RemoveAtoms({false, true, false, true, false});
    ASSERT_EQ(b.FAtomsCount, 3);
    ASSERT_EQ(b.FBondsCount, 1);
    EXPECT_EQ(b.FBonds[0].atom1, 1);
    EXPECT_EQ(b.FBonds[0].atom2, 2);
    EXPECT_EQ(b.FBonds[0].bondtype, btDouble);

    TMolData chain = MolFromText("C 0 0 0\nC 1 0 0\nC 2 0 0");
    chain.AddBond(btSingle, 0, 1);
    chain.AddBond(btSingle, 1, 2);
    // Removing the first atom takes bond 0-1 with it and shifts the numbers in the other bond from
    // 1-2 to 0-1.
    chain.DeleteAtomPr(0);
    ASSERT_EQ(chain.FAtomsCount, 2);
    ASSERT_EQ(chain.FBondsCount, 1);
    EXPECT_EQ(chain.FBonds[0].atom1, 0);
    EXPECT_EQ(chain.FBonds[0].atom2, 1);

    double bx = 0, lx = 0, by = 0, ly = 0, bz = 0, lz = 0;
    MolFromText("C 1 2 3").CountMolInterval(bx, lx, by, ly, bz, lz);
    EXPECT_EQ(bx, lx);
    // The chain has two atoms left, so a list with one mass does not fit and must be refused.
    EXPECT_THROW(chain.MassCenterWithCustomAtMasses({1.0}), EQuorvantaError);
    EXPECT_TRUE(TMolData({6, 8}, {TVect{}}).FAtomsCount == 0) << "arrays of different lengths give an empty record";
}

// Adding a list at once keeps what adding one bond at a time with the check keeps, in the same
// order: the first bond of a pair wins, either way round, against bonds already there too.
TEST(MolRecord, AddingBondsOnceKeepsTheFirstOfEachPair) {
    struct Case {
        const char* what;
        std::vector<TBondInfo> present, added;
    };
    // In the first case 1-0 and the second 0-1 repeat the first bond, so only 0-1 single and 1-2
    // are kept. In the third case both bonds already present stay, 0-1 double is dropped and 0-2
    // is added, which makes three.
    const std::vector<Case> cases = {
        {"repeats either way round", {}, {{0, 1, btSingle}, {1, 0, btDouble}, {0, 1, btTriple}, {1, 2, btSingle}}},
        {"a pair already bonded", {{2, 1, btDouble}}, {{1, 2, btSingle}, {2, 3, btSingle}, {3, 2, btSingle}}},
        {"repeats in the bonds there stay", {{0, 1, btSingle}, {1, 0, btSingle}}, {{0, 1, btDouble}, {0, 2, btSingle}}},
        {"an atom with itself", {}, {{3, 3, btSingle}, {3, 3, btDouble}, {3, 4, btSingle}}},
        {"negative atom numbers", {}, {{-1, 2, btSingle}, {2, -1, btDouble}, {-1, -2, btSingle}, {-2, -1, btSingle}}},
        {"atom numbers far beyond the list",
         {{5, 2000000000, btSingle}},
         {{2000000000, 5, btDouble}, {2000000000, 2147483647, btSingle}, {2147483647, 2000000000, btSingle}, {1, 5, btSingle}}},
    };
    for (const Case& c : cases) {
        TMolData slow, fast;
        for (const TBondInfo& b : c.present) {
            // The bonds present at the start go in unchecked, so that a case can begin with
            // repeats that AddBond would drop.
            slow.AddBondCheck(b.bondtype, b.atom1, b.atom2, false);
            fast.AddBondCheck(b.bondtype, b.atom1, b.atom2, false);
        }
        for (const TBondInfo& b : c.added) slow.AddBond(b.bondtype, b.atom1, b.atom2);
        fast.AddBondsOnce(c.added);
        EXPECT_TRUE(fast.BondsEqual(slow)) << c.what;
    }
    // Many repeats among few atoms, with some numbers out of the usual range.
    std::mt19937 gen(816);
    std::uniform_int_distribution<int> atom(-3, 60), far(0, 9);
    std::vector<TBondInfo> list;
    for (int i = 0; i < 3000; ++i) {
        // The first atom is one of 64 numbers from -3 to 60; about one second atom in ten is moved
        // up by 100000. The roughly 2700 pairs left near zero share 2080 possible unordered pairs,
        // counting an atom with itself, so many must repeat.
        const int a1 = atom(gen), a2 = far(gen) == 0 ? 100000 + atom(gen) : atom(gen);
        list.push_back({a1, a2, TBondType(i % 5)});
    }
    TMolData slow, fast;
    for (const TBondInfo& b : list) slow.AddBond(b.bondtype, b.atom1, b.atom2);
    fast.AddBondsOnce(list);
    EXPECT_TRUE(fast.BondsEqual(slow));
    // Without this the comparison could pass on a list that had no repeats to drop.
    EXPECT_LT(fast.FBondsCount, 3000);
}

TEST(MolRecord, NamesAndElectronCounts) {
    TMolData f = MolFromText("X 1 0 0\nC 0 0 0\nH 0 1 0\nH 0 -1 0\nH 0 0 1");
    EXPECT_EQ(f.GetName(true), "CH3");
    EXPECT_EQ(MolFromText("O 0 0 0\nH 1 0 0\nH 0 1 0").GetName(false), "H2O");
    TMolData w = MolFromText("O 0 0 0\nH 1 0 0\nH 0 1 0");
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    // Water has 10 electrons. An even number allows only odd multiplicities, up to 11 when all are
    // unpaired, so 1 is accepted without a message and 2 is refused with one. Charge 1 leaves 9
    // electrons, and then 2 is possible.
    EXPECT_TRUE(w.CheckElMultCombinationPossible(0, 1, true));
    EXPECT_FALSE(w.CheckElMultCombinationPossible(0, 2, true));
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text,
              "Charge 0 leaves 10 electrons: the multiplicity can be 1, 3, 5, 7, 9 or 11, not 2.");
    EXPECT_TRUE(w.CheckElMultCombinationPossible(1, 2, false));
}

TEST(MolRecord, SortBySizeAndFormula) {
    TMolDatasList list;
    list.Add(MolFromText("O 0 0 0\nH 1 0 0\nH 0 1 0"));
    list.Add(MolFromText("O 5 0 0\nH 6 0 0\nH 5 1 0"));
    list.Add(MolFromText("C 0 0 0\nH 1 0 0\nH -1 0 0\nH 0 1 0\nH 0 -1 0"));
    list.SortBySizeAndMolFormula(true);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items[0].GetName(false), "H2O");
    // The two water molecules are merged into one entry whose tag counts them. It comes before
    // methane, having 3 atoms against 5.
    EXPECT_EQ(list.Items[0].FTag, 2);
    EXPECT_EQ(list.Items[1].FTag, 1);
}

TEST(Connectivity, PiecesOfAWaterDimer) {
    UseShippedBondTable();
    TMolData w = MolFromText(kWaterDimer);
    w.CountBonds(false, true, false);
    EXPECT_TRUE(w.HasMoreThanOneMolecule(false));
    // With true the hydrogen bond counts as a link, so the dimer is one piece; with false it is
    // two molecules.
    EXPECT_FALSE(w.HasMoreThanOneMolecule(true));
    EXPECT_EQ(w.GetAllNonBondedFragsAsAtNumbers(false).size(), 2u);
    std::vector<TMolData> pieces = w.GetAllNonBondedFragments(false, true);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].FBondsCount, 2);
    // The result holds a group number for each atom, so three carbons too far apart to bond get
    // three different numbers.
    EXPECT_EQ(MolFromText("C 0 0 0\nC 5 0 0\nC 10 0 0").GetNonBondedAtomsGroups(false), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w.GetAllBondedFragments(), (std::vector<std::string>{"H4O2"}));
    EXPECT_TRUE(w.HasAtomsApart(1.0));
    EXPECT_FALSE(w.HasAtomsApart(0.9));
    std::vector<int> near = w.GetAtomsBondedToGroupBySpheres({0}, 1.0);
    // The starting atom is not part of the result, and sets are compared so that the order found
    // does not matter.
    EXPECT_EQ(std::set<int>(near.begin(), near.end()), (std::set<int>{1, 2}));
}

TEST(Connectivity, BondClassesAndSideGroups) {
    UseShippedBondTable();
    TMolData b = Benzene();
    b.CountBonds(false, true, false);
    std::vector<int> cls = b.GetBondsConnectionRemValInfo(true);
    for (int i = 0; i < b.FBondsCount; ++i) {
        bool ring = b.FAtoms[b.FBonds[i].atom1].AtomType == atC && b.FAtoms[b.FBonds[i].atom2].AtomType == atC;
        EXPECT_EQ(cls[i], ring ? 2 : 0);
    }
    // Propane: the central carbon's side groups are its two hydrogens and the second methyl group.
    TMolData p = MolFromText(R"(
C 0 0.59 0
C 1.27 -0.26 0
C -1.27 -0.26 0
H 0 1.24 0.88
H 0 1.24 -0.88
H 2.16 0.37 0
H 1.3 -0.9 0.89
H 1.3 -0.9 -0.89
H -2.16 0.37 0
H -1.3 -0.9 0.89
H -1.3 -0.9 -0.89
)");
    p.CountBonds(false, false, false);
    ASSERT_EQ(p.FBondsCount, 10);
    int base = -1;
    std::vector<int> side;
    ASSERT_TRUE(p.GetRadicalFragmentByAtom(0, base, side));
    // Two hydrogens and the four atoms of one methyl group make six. The central carbon and the
    // other methyl group account for the remaining five of the eleven atoms, and the base atom
    // must not be among the six.
    EXPECT_EQ(side.size(), 6u);
    EXPECT_EQ(std::count(side.begin(), side.end(), base), 0);
    TMolData lone = MolFromText("C 0 0 0");
    EXPECT_FALSE(lone.GetRadicalFragmentByAtom(0, base, side));
}

TEST(Fragments, AttachAMethylToMethane) {
    UseShippedBondTable();
    TMolData m = MolFromText("C 0 0 0\nH 0.63 0.63 0.63\nH -0.63 -0.63 0.63\nH -0.63 0.63 -0.63\nH 0.63 -0.63 -0.63");
    m.CountBonds(false, false, false);
    TFragment methyl;
    // An atom of type 0 bonded to the carbon marks the open end of the fragment. It has to be
    // bonded: the fragment at the end of this test has an unbonded one and is no radical.
    methyl.AddAtom(0, TVect{0, 0, -1});
    methyl.AddAtom(atC, TVect{0, 0, 0});
    methyl.AddAtom(atH, TVect{1.03, 0, 0.36});
    methyl.AddAtom(atH, TVect{-0.51, 0.89, 0.36});
    methyl.AddAtom(atH, TVect{-0.51, -0.89, 0.36});
    // The first bond joins the dummy atom 0 to carbon 1; the other three join carbon 1 to
    // hydrogens 2, 3 and 4.
    for (int k = 1; k <= 4; ++k) methyl.AddBond(btSingle, k == 1 ? 0 : 1, k);
    EXPECT_TRUE(methyl.IsRadical());
    EXPECT_EQ(methyl.GetFragmentName(), "-CH3");
    m.AddFragmentToAtom(methyl, 1);
    EXPECT_EQ(m.GetName(false), "C2H6");
    // Methane's five atoms lose hydrogen 1 and gain CH3 without its dummy, which makes eight. The
    // new atoms stand at the end, so the new carbon is number 4, while the old carbon keeps number
    // 0.
    int newc = m.FAtomsCount - 4;
    EXPECT_EQ(m.FAtoms[newc].AtomType, atC);
    EXPECT_TRUE(m.BondExists(0, newc));
    const TVect& c = m.FAtoms[newc].Pos;
    // The old carbon sits at the origin, so the length of the new carbon's position is the C-C
    // bond length.
    double d = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    EXPECT_NEAR(d, FindBondLength(atC, atC, btSingle), 1e-9);
    EXPECT_NEAR(c.x, c.y, 1e-9) << "on the line of the removed C-H bond";

    TMolData free;
    free.AddFreeFragment(methyl, TVect{5, 5, 5});
    TVect cc = free.CoordCenter();
    // The hydrogens' x values add up to 0.01, not 0, so the centre reaches 5 only if the
    // fragment's own centre is taken off first.
    EXPECT_NEAR(cc.x, 5, 1e-12);
    TFragment nobond;
    nobond.AddAtom(0, TVect{});
    nobond.AddAtom(atC, TVect{});
    EXPECT_FALSE(nobond.IsRadical());
    EXPECT_EQ(nobond.GetFragmentName(), "C");
}
