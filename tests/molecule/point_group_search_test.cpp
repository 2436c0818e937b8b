/*
 * Checks point group numbers, names and GAMESS labels, then the search for groups that a molecule
 * fits exactly or nearly, then the superposition of structures on one another. Small molecules are
 * built from coordinates and usually turned out of their standard frame, so that nothing passes
 * merely because an axis lies along z. A search test brings its molecule to principal axes, hands
 * the resulting moments to the search and reads the candidates, which can then be applied to a
 * copy of that molecule. The clock, the random generator and the matching distances are global, so
 * the search fixture sets them before a test runs. The comparer takes two structures, then needs
 * its weights set, and then yields a translation that moves the second structure onto the first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <cmath>
#include <numbers>

#include "foundation/text_basic.h"
#include "molecule/superposition_rmsd.h"
#include "molecule/mol_data_principal_axes.h"
#include "molecule/point_group_search.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Carbons get the even indices and hydrogens the odd ones, each pair on one ray from the centre,
// with a C-H length of 2.47 - 1.39 = 1.08. With shake 0 the random generator is not touched and
// the ring is exact up to rounding; a positive shake depends on the generator's seed.
TMolData ShakenBenzene(double shake = 0) {
    TMolData m;
    for (int k = 0; k < 6; ++k) {
        double a = kPi / 3 * k;
        m.AddAtom(6, TVect{1.39 * std::cos(a), 1.39 * std::sin(a), 0});
        m.AddAtom(1, TVect{2.47 * std::cos(a), 2.47 * std::sin(a), 0});
    }
    if (shake > 0) m.AddRandomCoords(shake);
    return m;
}

// Lies in the plane x = 0 with its twofold axis along z. The hydrogens, atoms 1 and 2, mirror each
// other in y, so swapping them is the permutation {0, 2, 1}.
TMolData SearchWater() {
    TMolData m;
    m.AddAtom(8, TVect{0, 0, 0.1173});
    m.AddAtom(1, TVect{0, 0.7572, -0.4692});
    m.AddAtom(1, TVect{0, -0.7572, -0.4692});
    return m;
}

// The hydrogens sit on alternate corners of a cube, 0.629 * sqrt(3) = 1.089 from the carbon. A
// distortion moves the first one along x and the last one twice as far along z. With 0.05 their
// C-H lengths become about 1.119 and 1.035 while the other two keep 1.089, and no rotation or
// mirror plane is left.
TMolData SearchMethane(double distort = 0) {
    TMolData m;
    const double d = 0.629;
    m.AddAtom(6, TVect{0, 0, 0});
    m.AddAtom(1, TVect{d + distort, d, d});
    m.AddAtom(1, TVect{-d, -d, d});
    m.AddAtom(1, TVect{-d, d, -d});
    m.AddAtom(1, TVect{d, -d, -d + 2 * distort});
    return m;
}

// Takes pairs of element number and position along the line. The slant stretches distances by
// sqrt(1 + 0.09 + 0.04), about 1.063, so a given 1.16 becomes 1.233; the symmetry depends on the
// order and the ratios, which stay as given.
TMolData Linear(std::initializer_list<std::pair<int, double>> atoms) {
    TMolData m;
    for (auto [el, z] : atoms) m.AddAtom(el, TVect{0.3 * z, -0.2 * z, z}); // along a slanted line
    return m;
}

// Turns a molecule about an arbitrary axis and shifts it, so nothing sits in a standard frame.
TMolData Turned(TMolData m) {
    m.RotateCoords(AxisRotationMatrix(TVect{0.3, -0.5, 0.8}, 0.7));
    m.MoveCoords(TVect{1.5, -2, 0.25});
    return m;
}

// Changes the molecule in place and returns its three moments in the form the search takes.
// Candidates found with these moments belong to the new frame, so the call must come before the
// search and the molecule must not be turned between the two.
std::array<double, 3> ToPrincipalAxes(TMoldataWithA& mol) {
    TVect m = mol.SetPrincipalAxes();
    return {m.x, m.y, m.z};
}

// Gives the search tests a repeatable start: a fake clock, a fixed seed and known matching
// distances. Seed and distances are not restored afterwards, because the next SetUp writes them
// again.
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::SetClock(&clock);
        qv::GetRandom().Seed(29);
        SetMaxPossibleDistances(0.5, 1.0);
    }
    // The global clock points at a member of this fixture, so it has to be reset before the
    // fixture is destroyed.
    void TearDown() override { qv::SetClock(nullptr); }
    qv::FakeClock clock;
};

// Group numbers start at -1 for C1, and 99 to 101 stand for the linear groups and the single atom.
// Number 17 is the place S2 would have among the S groups, and it carries the name Ci a second
// time.
TEST(PointGroupTables, NamesSigmasAndGamessLabels) {
    struct Case {
        int num;
        const char* name;
        int sigma;
    };
    for (const Case& c : {Case{-1, "C1", 1}, Case{0, "Ci", 1}, Case{1, "Cs", 1}, Case{2, "C2", 2}, Case{16, "C16", 16},
                          Case{17, "Ci", 1}, Case{18, "S4", 2}, Case{24, "S16", 8}, Case{25, "C2v", 2},
                          Case{40, "C2h", 2}, Case{55, "D2", 4}, Case{70, "D2d", 4}, Case{76, "D8d", 16},
                          Case{81, "D6h", 12}, Case{91, "D16h", 32}, Case{92, "T", 12}, Case{93, "Td", 12},
                          Case{96, "Oh", 24}, Case{98, "Ih", 60}}) {
        EXPECT_EQ(GetAnyPointGroupName(c.num), c.name) << c.num;
        // The table begins with C1 at index 0, hence the shift by one: C2v, number 25, is read
        // from index 26. The value counts the rotations of the group without its reflections, so
        // D6h has 12 and not 24.
        EXPECT_EQ(AllPointGroupSigmas[c.num + 1], c.sigma) << c.num;
    }
    EXPECT_EQ(GetAnyPointGroupName(99), "Cinfv");
    EXPECT_EQ(GetAnyPointGroupName(100), "Dinfh");
    EXPECT_EQ(GetAnyPointGroupName(101), "Spher");
    EXPECT_EQ(PointGroupNumOfName("Ci"), 0); // the first match, not S2's place
    // This lookup is case sensitive and answers -1 for an unknown name, the same number that C1
    // has. The GAMESS conversion below accepts any of the tried spellings, including a leading
    // blank.
    EXPECT_EQ(PointGroupNumOfName("ci"), -1);
    // The order of the axis stands in the eleventh column whatever the length of the group word,
    // so the number of blanks is part of the expected text.
    EXPECT_EQ(GetGAMESSGroupName(" c2v"), "Cnv       2");
    EXPECT_EQ(GetGAMESSGroupName("S4"), "S2n       2");
    EXPECT_EQ(GetGAMESSGroupName("d3h"), "Dnh       3");
    EXPECT_EQ(GetGAMESSGroupName("C3"), "Cn        3");
    EXPECT_EQ(GetGAMESSGroupName("cs"), "Cs");
    EXPECT_EQ(GetGAMESSGroupName("TD"), "Td");
    // Groups GAMESS has no name for become the largest subgroup it takes in the same axes.
    EXPECT_EQ(GetGAMESSGroupName("Dinfh"), "Dnh       4");
    EXPECT_EQ(GetGAMESSGroupName("Cinfv"), "Cnv       4");
    EXPECT_EQ(GetGAMESSGroupName("Ih"), "Dnh       2");
    EXPECT_EQ(GetGAMESSGroupName("I"), "Dn        2");
    EXPECT_EQ(GetGAMESSGroupName("C1"), "C1");
    EXPECT_TRUE(GAMESSGroupIsSmaller("Ih"));
    // An infinite axis is written as a fourfold one, yet this does not count as a smaller group,
    // unlike the replacement of Ih by D2h.
    EXPECT_FALSE(GAMESSGroupIsSmaller("Dinfh"));
    EXPECT_FALSE(GAMESSGroupIsSmaller("D6h"));
    // Every group of the table, and the linear ones, get a name of GAMESS's $DATA grammar:
    // C1 CS CI CN S2N CNH CNV DN DNH DND T TH TD O OH, with the order of the axis for the n forms.
    std::vector<std::string> names(AllPointGroups.begin(), AllPointGroups.end());
    // C1 and the two linear groups are added by hand so that the grammar check covers them along
    // with the table's names.
    names.insert(names.end(), {"C1", "Cinfv", "Dinfh"});
    const std::set<std::string> plain = {"C1", "CS", "CI", "T", "TH", "TD", "O", "OH"};
    const std::set<std::string> withorder = {"CN", "S2N", "CNH", "CNV", "DN", "DNH", "DND"};
    for (const std::string& n : names) {
        const std::string g = GetGAMESSGroupName(n);
        std::vector<std::string> w = SeekStrings(g);
        ASSERT_FALSE(w.empty()) << n;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // may hold.
        for (char& c : w[0]) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (w.size() == 1) {
            EXPECT_TRUE(plain.count(w[0])) << n << " -> " << g;
            continue;
        }
        ASSERT_EQ(w.size(), 2u) << n << " -> " << g;
        EXPECT_TRUE(withorder.count(w[0])) << n << " -> " << g;
        const int order = std::stoi(w[1]);
        EXPECT_GE(order, 2) << n << " -> " << g;
        // S2n names the half order: S4 is "S2N 2".
        if (w[0] == "S2N") {
            // For S4 the label says 2 and the name says 4, so 2 * 2 must equal 4.
            EXPECT_EQ(2 * order, std::stoi(n.substr(1))) << n;
        } else if (n.find("inf") == std::string::npos && n[0] != 'I') {
            EXPECT_EQ(order, std::stoi(n.substr(1))) << n;
        }
    }
    // Every table name builds its group.
    for (const std::string& n : AllPointGroups) EXPECT_NO_THROW(GetPointGroupFromName(n)) << n;
}

// The expected values are group numbers: 101 for a sphere, 100 and 99 for a linear molecule with
// and without a centre, 25 for C2v, 93 for Td, 81 for D6h and -1 for no symmetry. Turned molecules
// must give the same number as unturned ones.
TEST_F(SearchTest, QuickIdentificationOfBuiltMolecules) {
    struct Case {
        const char* what;
        TMolData mol;
        int group;
    };
    TMolData atom;
    atom.AddAtom(18, TVect{1, 2, 3});
    std::vector<Case> cases = {
        {"one atom", atom, 101},
        {"CO2", Linear({{8, -1.16}, {6, 0}, {8, 1.16}}), 100},
        {"HCN", Linear({{1, -1.07}, {6, 0}, {7, 1.16}}), 99},
        {"water", Turned(SearchWater()), 25},
        {"methane", Turned(SearchMethane()), 93},
        {"distorted methane", Turned(SearchMethane(0.05)), -1},
        {"benzene", ShakenBenzene(), 81},
        {"turned benzene", Turned(ShakenBenzene()), 81},
    };
    for (const Case& c : cases) EXPECT_EQ(QuickPointGroupNum(c.mol), c.group) << c.what;
}

// An exact benzene can be laid onto D6h in several ways that differ in their atom permutations.
// Each listed candidate must need practically no displacement, and no two may share a permutation
// table.
TEST_F(SearchTest, BenzeneFitsD6hWithoutDisplacementAndDistancesComeBack) {
    TMoldataWithA mol;
    mol.Assign(Turned(ShakenBenzene()));
    std::array<double, 3> moments = ToPrincipalAxes(mol);
    TPointGroupApplInformation info(&mol);
    ASSERT_TRUE(info.GetGroupsListFromNameAndTest("D6h", moments, true, false, smstan, {}));
    ASSERT_GE(info.FCount(), 1);
    for (int i = 0; i < info.FCount(); ++i) {
        EXPECT_LT(std::fabs(info.Item(i).DisplVal), 1e-6) << i;
        for (int j = i + 1; j < info.FCount(); ++j) EXPECT_FALSE(info.Item(i).Nums.Equal(info.Item(j).Nums));
    }
    // The search's own matching distances do not outlive it.
    EXPECT_EQ(MatchingDistances.MaxPossibleDist, 0.5);
    // Both limits must be back at the values from SetUp. Exact comparison works because 0.5 and
    // 1.0 have exact binary forms.
    EXPECT_EQ(MatchingDistances.BaseMaxPossibleDist, 1.0);
}

// Follows a candidate from search to use: the shaken ring is first shown not to be D6h, then the
// first candidate is applied and the result must pass both the test by name and the quick
// identification.
TEST_F(SearchTest, ChosenCandidateSymmetrisesAShakenBenzene) {
    TMoldataWithA mol;
    mol.Assign(Turned(ShakenBenzene(0.06)));
    EXPECT_FALSE(mol.IsPointGroup("D6h"));
    std::array<double, 3> moments = ToPrincipalAxes(mol);
    TPointGroupApplInformation info(&mol);
    ASSERT_TRUE(info.GetGroupsListFromNameAndTest("D6h", moments, true, false, smstan, {}));
    ASSERT_GE(info.FCount(), 1);
    // This is a reference into the result list, so the list must not be searched again or changed
    // while it is in use.
    TPointGroupSupplDescr& d = info.Item(0);
    EXPECT_GT(d.DisplVal, 1e-4);
    EXPECT_FALSE(d.BadBonds);
    // The copy is taken after the move to principal axes, since the group's operations and the
    // permutations in Nums were found in that frame. Working on a copy leaves mol as the search
    // saw it.
    TMolData symm(mol);
    symm.ApplyPointGroup(d.group, d.Nums);
    EXPECT_TRUE(symm.IsPointGroup("D6h"));
    EXPECT_EQ(QuickPointGroupNum(symm), 81);
}

TEST_F(SearchTest, AutoListsWaterGroupsAndCancelLeavesNothing) {
    TMoldataWithA mol;
    mol.Assign(Turned(SearchWater()));
    std::array<double, 3> moments = ToPrincipalAxes(mol);
    TPointGroupApplInformation info(&mol);
    ASSERT_TRUE(info.GetGroupsListFromNameAndTest("auto", moments, true, false, smstan, {}));
    bool c2v = false;
    for (int i = 0; i < info.FCount(); ++i) {
        if (info.Item(i).group.FName == "C2v" && info.Item(i).DisplVal < 1e-4) c2v = true;
        // A many-fold axis through the hydrogens turns the oxygen far off in its half turn.
        EXPECT_LE(PointGroupNumOfName(info.Item(i).group.FName), 25) << info.Item(i).group.FName;
    }
    EXPECT_TRUE(c2v);

    int calls = 0;
    // Returning true asks the search to stop, here from the third progress call onward.
    auto stopAtThird = [&](double) { return ++calls >= 3; };
    // The list still holds the results of the completed search, so the zero count below shows that
    // a cancelled search drops earlier candidates too. The name is also accepted with a capital
    // letter.
    EXPECT_FALSE(info.GetGroupsListFromNameAndTest("Auto", moments, true, false, smstan, stopAtThird));
    EXPECT_EQ(info.FCount(), 0);
    EXPECT_EQ(MatchingDistances.MaxPossibleDist, 0.5);
    // Without this reset the counter would already be at 3 and the next search would be stopped at
    // its first progress call instead of its third.
    calls = 0;
    EXPECT_FALSE(info.GetGroupsListFromNameAndTest("C2v", moments, true, false, smstan, stopAtThird));
    EXPECT_EQ(info.FCount(), 0);
}

// Cs has no rotation axis to start from, so its mirror plane must be found in another way. The
// added fluorine lies in the plane x = 0 like the water atoms but breaks the exchange of the
// hydrogens.
TEST_F(SearchTest, GroupWithoutAxisStillFindsThePlane) {
    TMoldataWithA mol;
    TMolData m = SearchWater();
    m.AddAtom(9, TVect{0, 1.5, 0.9}); // only the molecular plane stays
    mol.Assign(Turned(m));
    std::array<double, 3> moments = ToPrincipalAxes(mol);
    TPointGroupApplInformation info(&mol);
    ASSERT_TRUE(info.GetGroupsListFromNameAndTest_NoAuto("Cs", moments, false, smstan, false, false, {}, 0, 1));
    ASSERT_GE(info.FCount(), 1);
    EXPECT_LT(info.Item(0).DisplVal, 1e-6);
}

// Candidates are made by hand, so no search or principal axes are needed. a and b have the same
// permutation and displacements 0.3 and 0.1, so b survives; c has the same group but another
// permutation and stays despite its larger 0.5.
TEST_F(SearchTest, DuplicatesByPermutationKeepTheSmallerDisplacement) {
    TMoldataWithA mol;
    mol.Assign(SearchWater());
    TPointGroupApplInformation info(&mol);
    TPointGroupSupplDescr a;
    a.group = GetPointGroupFromName("C2");
    // One row for three atoms: row 0 tells which atom each one is carried to, here swapping the
    // hydrogens and keeping the oxygen.
    a.Nums.SetCount(1, 3);
    a.Nums.farr[0] = {0, 2, 1};
    a.DisplVal = 0.3;
    // The copies are made after group, permutation and displacement are set, so b and c need only
    // their differences written below.
    TPointGroupSupplDescr b = a, c = a;
    b.DisplVal = 0.1;
    c.Nums.farr[0] = {0, 1, 2};
    c.DisplVal = 0.5;
    info.AddItem(a);
    info.AddItem(b);
    info.AddItem(c);
    ASSERT_TRUE(info.FindAndDeleteEqualGroups(true, true, {}, 0, 1));
    ASSERT_EQ(info.FCount(), 2);
    EXPECT_EQ(info.Item(0).DisplVal, 0.1);
    EXPECT_EQ(info.Item(1).DisplVal, 0.5);
}

// ---- Structure comparer

TEST(Comparer, IdenticalTurnedAndUnweightedStructures) {
    qv::FakeClock clock;
    // Declared after the clock and therefore destroyed before it, so the global clock never refers
    // to a dead object.
    qv::ScopedClock scoped(clock);
    TMolData a = Turned(SearchMethane(0.05));
    TComparer c;
    // The comparer holds two structures at most: weights cannot be set with one, and a third is
    // refused.
    ASSERT_TRUE(c.AddStructure(a));
    ASSERT_FALSE(c.InitWeights());
    ASSERT_TRUE(c.AddStructure(a));
    EXPECT_FALSE(c.AddStructure(a));
    ASSERT_TRUE(c.InitWeights());
    std::vector<double> displ2;
    // Starts at 1 so that the zero expected below must have been written by the comparison.
    double rmsd = 1;
    ASSERT_TRUE(c.CompareStructures(displ2, rmsd));
    EXPECT_EQ(rmsd, 0);
    TTranslation t;
    c.CompareStructures(0, 1, rmsd, t);
    EXPECT_TRUE(MatrixIsBlank(t.rotmatrix));

    // A copy turned by 90 degrees about z.
    TMolData b = a;
    b.RotateCoords(ZAxisRotationMatrix(kPi / 2));
    c.Clear();
    c.AddStructure(a);
    c.AddStructure(b);
    c.InitWeights();
    ASSERT_TRUE(c.CompareStructures(0, 1, displ2, rmsd, t));
    EXPECT_LT(rmsd, 1e-6);
    ASSERT_EQ(displ2.size(), 5u);
    for (double d : displ2) EXPECT_LT(d, 1e-12);
    // b moved and turned by the translation lies on a centred.
    TMolData placed = b;
    placed.MoveRotateCoords(t);
    // The translation brings b to the unweighted centre of a at the origin, so that same centre,
    // and not the mass weighted one, is subtracted from a's atoms.
    TVect ca = a.GetMassCenterWithEqualWeights();
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(CoordsDist(placed.FAtoms[i].Pos, SubstrVects(a.FAtoms[i].Pos, ca)), 1e-6) << i;

    // All weights zero: nothing to minimise, the rotation stays the identity.
    std::fill(c.FWeights.begin(), c.FWeights.end(), 0.0);
    // t still holds the quarter turn of the previous comparison, so the identity expected below
    // has to be written anew.
    ASSERT_TRUE(c.CompareStructures(0, 1, displ2, rmsd, t));
    // A mean divided by a zero sum of weights would be NaN, which compares unequal to 0 and would
    // fail here.
    EXPECT_EQ(rmsd, 0);
    EXPECT_TRUE(MatrixIsBlank(t.rotmatrix));

    // Different atom counts do not compare.
    TMolData w = SearchWater();
    // Methane has five atoms and water three. The mismatch shows when the weights are set and
    // again when the structures are compared.
    c.Clear();
    c.AddStructure(a);
    c.AddStructure(w);
    EXPECT_FALSE(c.InitWeights());
    EXPECT_FALSE(c.CompareStructures(displ2, rmsd));
}

// The turn of 3.0 radians is about 172 degrees, where a descent from the unturned position could
// settle in a wrong orientation. The chlorine, far to one side, makes a wrong orientation cost a
// large distance.
TEST(Comparer, AStructureTurnedUpsideDownIsNotLeftInALocalMinimum) {
    TMolData a = Turned(SearchMethane(0.08));
    a.AddAtom(17, TVect{3, 0.5, -1});
    TMolData b = a;
    b.RotateCoords(AxisRotationMatrix(TVect{1, 1, 0}, 3.0));
    TTranslation t;
    ASSERT_TRUE(SuperposeStructures(a, b, t));
    b.MoveRotateCoords(t);
    TVect ca = a.GetMassCenterWithEqualWeights();
    for (int i = 0; i < a.FAtomsCount; ++i)
        EXPECT_LT(CoordsDist(b.FAtoms[i].Pos, SubstrVects(a.FAtoms[i].Pos, ca)), 1e-6) << i;
}

// Two planar structures of divinylbenzene, one atom of the first a little out of its plane (a
// Molpro optimisation's start and a step built from its Z-matrix): the descent after the exact
// rotation crawls along a flat valley, and ends by its own count of sweeps, not by the clock.
TEST(Comparer, ACrawlingDescentEndsWithoutTheClock) {
    // Moves a millisecond every thousand reads.
    class TCountingClock final : public qv::Clock {
    public:
        // The counter is mutable because the interface's method is const. Time depends on the
        // number of reads alone, so the result is the same on a fast and a slow machine.
        std::int64_t Milliseconds() const override { return ++reads / 1000; }
        mutable std::int64_t reads = 0;
    } clock;
    qv::ScopedClock scoped(clock);
    struct TAtomRow {
        int type;
        TVect pos;
    };
    // Atoms are paired by row, ten carbons and then ten hydrogens in both tables. This structure
    // lies in the plane z = 0 except for its fifth atom, which is 0.0032 above it.
    const TAtomRow start[] = {
        {6, {1.402905551398823, 0.2770487568907848, 0}},
        {6, {0.4528074716501486, 1.3279210796519116, 0}},
        {6, {-0.9275595163498456, 1.0606197920298606, 0}},
        {6, {-1.402905551398823, -0.2770487568907848, 0}},
        {6, {-0.4528074716501486, -1.3279210796519116, 0.003175063494}},
        {6, {0.9275595163498456, -1.0606197920298606, 0}},
        {6, {2.82060170798005, 0.5814130252959226, 0}},
        {6, {-2.82060170798005, -0.5814130252959226, 0}},
        {6, {3.7208085068923427, -0.4142761880460342, 0}},
        {6, {-3.7208085068923427, 0.4142761880460342, 0}},
        {1, {1.6390881417306802, -1.8955665062815512, 0}},
        {1, {-1.6390881417306802, 1.8955665062815512, 0}},
        {1, {0.7901985372614433, 2.373556248952794, 0}},
        {1, {-0.7901985372614433, -2.373556248952794, 0}},
        {1, {3.158385831105762, 1.6282663510988127, 0}},
        {1, {-3.158385831105762, -1.6282663510988127, 0}},
        {1, {-4.732863151088778, -0.007952371979231196, 0}},
        {1, {4.732863151088778, 0.007952371979231196, 0}},
        {1, {-3.495145025743583, 1.4866906614925168, 0}},
        {1, {3.495145025743583, -1.4866906614925168, 0}}};
    // This one lies in the plane y = 0 up to rounding, so the superposition has to turn one plane
    // into the other. The geometries differ slightly: the first ring carbon is 1.410 from the
    // centre here and 1.430 above.
    const TAtomRow step[] = {
        {6, {0, 0, 1.40983414}},
        {6, {1.1998267203933386, 0, 0.6927202800000001}},
        {6, {1.2034574799371809, 1.4738103507150083e-16, -0.6948164999999996}},
        {6, {4.440892098500626e-16, 2.9904703591860485e-16, -1.4098341399999998}},
        {6, {-1.1998267203933382, 2.938727905322338e-16, -0.6927202800000004}},
        {6, {-1.2034574799371813, 1.4738103507150095e-16, 0.6948164999999991}},
        {6, {0.008900126132575181, -3.1052032042350743e-16, 2.872667345309649}},
        {6, {-0.008900126132574404, 2.9990560178032454e-16, -2.872667345309649}},
        {6, {-1.1124169300869484, -1.8750007764245536e-16, 3.613071751251339}},
        {6, {1.1124169300869493, 4.426550261054355e-16, -3.6130717512513386}},
        {1, {-2.152644430789577, 1.473283848874166e-16, 1.23544965836389}},
        {1, {2.1526444307895765, 1.4576293697091115e-16, -1.2354496583638908}},
        {1, {2.1489676876293484, 1.1704676632650133e-16, 1.2388953531721603}},
        {1, {-2.148967687629348, 6.43007753328287e-16, -1.238895353172161}},
        {1, {0.9871567334805562, -5.386191494286295e-16, 3.366442269603118}},
        {1, {-0.9871567334805553, 2.963457467103317e-16, -3.366442269603118}},
        {1, {0.996210408903051, 3.102415872255925e-16, -4.702739193979211}},
        {1, {-0.9962104089030499, -5.652795725834638e-16, 4.702739193979211}},
        {1, {2.1129808869980344, 5.685531311105832e-16, -3.1831758116370468}},
        {1, {-2.1129808869980335, 1.521191698366885e-16, 3.1831758116370477}}};
    TMolData a, b;
    for (const TAtomRow& r : start) a.AddAtom(r.type, r.pos);
    for (const TAtomRow& r : step) b.AddAtom(r.type, r.pos);
    TTranslation t;
    ASSERT_TRUE(SuperposeStructures(a, b, t));
    // 20000 reads are 20 milliseconds of this clock. A loop that waited for a limit of one second
    // would need a million reads and fail here.
    EXPECT_LT(clock.reads, 20000);
    b.MoveRotateCoords(t);
    const TVect ca = a.GetMassCenterWithEqualWeights();
    for (int i = 0; i < a.FAtomsCount; ++i)
        EXPECT_LT(CoordsDist(b.FAtoms[i].Pos, SubstrVects(a.FAtoms[i].Pos, ca)), 0.2) << i;
}

// Compatibility of the structures is decided first, then the fit uses the selected atoms alone.
// Atom 2 is displaced by 0.5 after the turn, so including it would pull the other two off their
// partners.
TEST(Comparer, MultyComparerSuperposesBySelectedAtoms) {
    TMultyComparer mc;
    TMolData a = SearchWater();
    TMolData b = a;
    b.AddAtom(1, TVect{5, 5, 5}); // different count
    mc.AddStructure(a);
    mc.AddStructure(b);
    EXPECT_FALSE(mc.AllStructuresAreEqual());
    mc.Clear();
    TMolData c = a;
    c.RotateCoords(AxisRotationMatrix(TVect{0, 1, 1}, 1.1));
    c.MoveCoords(TVect{4, 0, 0});
    c.FAtoms[2].Pos = SumVects(c.FAtoms[2].Pos, TVect{0.5, 0, 0}); // not among the selected
    mc.AddStructure(a);
    mc.AddStructure(c);
    // The structures count as equal although atom 2 has moved, so this check does not compare
    // positions.
    ASSERT_TRUE(mc.AllStructuresAreEqual());
    mc.SetSelectedAtoms({0, 1});
    mc.MergeStructures();
    // Two atoms fix only the line through them: both lie on their partners.
    for (int i : {0, 1}) EXPECT_LT(CoordsDist(mc.FStructures[1].FAtoms[i].Pos, a.FAtoms[i].Pos), 1e-6) << i;
}

} // namespace
