// Bond perception with the shipped table and with hand-made tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "mol_test_helpers.h"
#include "test_data.h"
#include "molecule/spatial_index.h"

using namespace moltest;

namespace {

// Saves and restores the global table around a test that changes it.
class BondTableGuard {
public:
    BondTableGuard() : saved_(PossibleBondsData) {}
    ~BondTableGuard() { PossibleBondsData = saved_; }

private:
    TPossibleBondsDataList saved_;
};

// Every option off, every pair empty, then one Single kind for C-C up to maxdist.
void UseOnlyCarbonTable(double maxdist) {
    PossibleBondsData.ResetAll();
    PossibleBondsData.CalculateBonds = true;
    PossibleBondsData.AddPossibleBondWithoutExpand(6, 6, btSingle, maxdist);
    FinishPossibleBondsData();
}

} // namespace

TEST(BondPerception, RealMoleculesGetTheBondsAChemistExpects) {
    UseShippedBondTable();
    TMolData w = MolFromText(kWaterDimer);
    w.CountBonds(false, true, false);
    EXPECT_EQ(BondPairs(w), (std::set<std::pair<int, int>>{{0, 1}, {0, 2}, {3, 4}, {3, 5}}));
    EXPECT_EQ(BondPairs(w, btHBond), (std::set<std::pair<int, int>>{{2, 3}}));

    TMolData e = MolFromText(kEthanol);
    e.CountBonds(false, true, false);
    EXPECT_EQ(BondPairs(e), (std::set<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 7}, {1, 8}}));
    EXPECT_EQ(CountType(e, btHBond), 0) << "the C-H...O contact inside ethanol is no hydrogen bond";

    TMolData b = Benzene();
    b.CountBonds(false, true, false);
    EXPECT_EQ(CountType(b, btAromatic), 6);
    EXPECT_EQ(CountType(b, btSingle), 6);

    TMolData a = MolFromText(kAcetylene);
    a.CountBonds(false, true, false);
    EXPECT_EQ(BondPairs(a, btTriple), (std::set<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(CountType(a, btSingle), 2);

    TMolData f = Ferrocene();
    f.CountBonds(false, true, false);
    std::set<std::pair<int, int>> fec;
    for (int k = 1; k <= 10; ++k) fec.insert({0, k});
    std::set<std::pair<int, int>> all = BondPairs(f);
    for (auto p : fec) EXPECT_TRUE(all.count(p)) << "Fe-C bond to atom " << p.second;
    EXPECT_EQ(all.size(), 10u + 10u + 10u) << "Fe-C, ring C-C and C-H bonds only";
}

TEST(BondPerception, BondsListedInDiscoveryOrderWithSmallerAtomFirst) {
    UseShippedBondTable();
    TMolData w = MolFromText(kWaterDimer);
    w.CountBonds(false, true, false);
    for (int i = 0; i < w.FBondsCount; ++i) EXPECT_LT(w.FBonds[i].atom1, w.FBonds[i].atom2);
    EXPECT_EQ(w.FBonds[w.FBondsCount - 1].bondtype, btHBond) << "hydrogen bonds come last";
    EXPECT_EQ(w.FTag, 0);
}

TEST(BondPerception, HandMadeTableEdgeCases) {
    BondTableGuard guard;
    UseOnlyCarbonTable(1.6);
    TMolData m = MolFromText("C 0 0 0\nC 1.0 0 0");
    m.CountBonds(false, true, false);
    EXPECT_EQ(m.FBondsCount, 1);
    TMolData close = MolFromText("C 0 0 0\nC 0.4 0 0");
    close.CountBonds(false, true, false);
    EXPECT_EQ(close.FBondsCount, 0) << "atoms closer than 0.5 A are never bonded";

    PossibleBondsData.CalculateBonds = false;
    m.CountBonds(false, true, false);
    EXPECT_EQ(m.FBondsCount, 0);
}

TEST(BondPerception, AllDefaultTableFindsNothingAndMissesCH) {
    BondTableGuard guard;
    PossibleBondsData.ResetAll();
    FinishPossibleBondsData();
    TMolData e = MolFromText(kEthanol);
    e.CountBonds(false, true, false);
    EXPECT_EQ(e.FBondsCount, 0) << "every option off";
    PossibleBondsData.CalculateBonds = true;
    e.CountBonds(false, true, false);
    EXPECT_EQ(BondPairs(e), (std::set<std::pair<int, int>>{{1, 2}, {2, 3}})) << "only C-O and O-H fall under the radii defaults";
}

TEST(BondPerception, AtomCountLimits) {
    BondTableGuard guard;
    UseOnlyCarbonTable(1.6);
    TMolData chain;
    for (int i = 0; i < 5001; ++i) chain.AddAtom(atC, TVect{1.5 * i, 0, 0});
    chain.CountBonds(false, false, false);
    EXPECT_EQ(chain.FBondsCount, 0);
    chain.CountBonds(true, false, false);
    EXPECT_EQ(chain.FBondsCount, 5000);
}

TEST(BondPerception, HydrogenBondOptions) {
    BondTableGuard guard;
    UseShippedBondTable();
    TMolData w = MolFromText(kWaterDimer);
    PossibleBondsData.CountHBonds = false;
    w.CountBonds(false, true, false);
    EXPECT_EQ(CountType(w, btHBond), 0);
    PossibleBondsData.CountHBonds = true;
    w.CountBonds(false, false, false);
    EXPECT_EQ(CountType(w, btHBond), 0) << "hydrogen bonds only in the thorough mode";

    // C-H...O: an acetylene hydrogen pointing at a water oxygen 2.2 A away.
    TMolData ch = MolFromText(std::string(kAcetylene) + "O 0 0 3.86\nH 0.76 0 4.45\nH -0.76 0 4.45\n");
    PossibleBondsData.DoNotIdentifyHBondsForProtonsAttachedToC = true;
    ch.CountBonds(false, true, false);
    EXPECT_EQ(CountType(ch, btHBond), 0);
    PossibleBondsData.DoNotIdentifyHBondsForProtonsAttachedToC = false;
    ch.CountBonds(false, true, false);
    EXPECT_EQ(CountType(ch, btHBond), 1);

    // A bent contact: O-H...O at about 90 degrees loses its hydrogen bond to the angle filter.
    TMolData bent = MolFromText("O 0 0 0\nH 0.96 0 0\nH -0.3 0.9 0\nO 0.96 2.0 0\nH 0.96 2.96 0\nH 1.9 2.2 0\n");
    PossibleBondsData.UseAngleCutoffForHBondsCounting = true;
    bent.CountBonds(false, true, false);
    EXPECT_EQ(CountType(bent, btHBond), 0);
    PossibleBondsData.UseAngleCutoffForHBondsCounting = false;
    bent.CountBonds(false, true, false);
    EXPECT_GE(CountType(bent, btHBond), 1);

    PossibleBondsData.DoNotIdentifyIntramHBonds = true;
    TMolData w2 = MolFromText(kWaterDimer);
    w2.CountBonds(false, true, false);
    EXPECT_EQ(CountType(w2, btHBond), 1) << "the dimer's hydrogen bond joins two molecules";
    w2.AddBond(btHBond, 1, 2);
    w2.RemoveIntramolecularHBonds();
    EXPECT_EQ(CountType(w2, btHBond), 1);
}

TEST(BondPerception, ValenceAdjustmentGivesAromaticOrAlternatingBenzene) {
    BondTableGuard guard;
    UseShippedBondTable();
    TMolData b = Benzene();
    b.CountBonds(false, true, false);
    b.AdjustBondsByAtomValences(false);
    EXPECT_EQ(CountType(b, btAromatic), 6);
    b.AdjustBondsByAtomValences(true);
    EXPECT_EQ(CountType(b, btDouble), 3);
    EXPECT_EQ(CountType(b, btSingle), 9);
}

TEST(BondPerception, CropOverlappingAtoms) {
    TMolData m = MolFromText("C 0 0 0\nC 0.01 0 0\nO 5 0 0\nC 5 0 0");
    m.CropOverlappingAtoms(0.1, false);
    ASSERT_EQ(m.FAtomsCount, 3);
    EXPECT_DOUBLE_EQ(m.FAtoms[0].Pos.x, 0.01) << "the later of two coinciding atoms survives";
    EXPECT_EQ(m.FAtoms[1].AtomType, atO);
}

TEST(SectionsOptimizer, GridShapeAndNeighbourQueries) {
    TMolData one = MolFromText("C 1 2 3");
    TMolSectionsOptimizer g1(one, 3.2);
    EXPECT_NEAR(g1.fmollastx - g1.fmolbegx, 0.1, 1e-12);
    EXPECT_EQ(g1.fxcount, 2);

    TMolData far = MolFromText("C 0 0 0\nC 10000 10000 10000\nC 5000 0 7000");
    TMolSectionsOptimizer g2(far, 3.2);
    EXPECT_LE(std::int64_t(g2.fxcount - 1) * (g2.fycount - 1) * (g2.fzcount - 1), 500000);

    TMolData line;
    for (int i = 0; i < 20; ++i) line.AddAtom(atC, TVect{double(i), 0, 0});
    TMolSectionsOptimizer g3(line, 1.0);
    std::vector<int> near = g3.GetSecAtomsAndAllNear(TVect{10, 0, 0}, 3.5);
    std::set<int> uniq(near.begin(), near.end());
    EXPECT_EQ(uniq.size(), near.size()) << "no atom twice";
    for (int i = 6; i <= 14; ++i) EXPECT_TRUE(uniq.count(i)) << i;
}

// An atom type that is no element of the table (a reader that forgot to map an atomic number
// of -1 or 200) gets no bonds and is never used as a table index, in the perception and in
// every filter, also when a bond to it came from elsewhere.
TEST(BondPerception, AtomsOfNoTableElementGetNoBonds) {
    BondTableGuard guard;
    UseShippedBondTable();
    PossibleBondsData.CountHBonds = true;
    PossibleBondsData.DoNotIdentifyIntramHBonds = true;
    PossibleBondsData.DoNotIdentifyHBondsForProtonsAttachedToC = true;
    PossibleBondsData.UseAngleCutoffForBondsCounting = true;
    PossibleBondsData.UseAngleCutoffForHBondsCounting = true;
    PossibleBondsData.AdjustBondsByValences = true;
    for (const int bad : {-1, 200}) {
        SCOPED_TRACE(bad);
        TMolData m = MolFromText(kWaterDimer);
        const int first = m.FAtomsCount;
        m.AddAtom(bad, TVect{-1.2, -0.9, 0}); // 0.86 A from the first oxygen
        m.AddAtom(bad, TVect{1.35, 1.0, 0});  // 0.89 A from the second
        ASSERT_FALSE(IsTableElement(m.FAtoms[first].AtomType));
        m.CountBonds(false, true, false);
        EXPECT_EQ(BondPairs(m, btSingle).size(), 4u) << "the two waters keep their O-H bonds";
        for (int i = 0; i < m.FBondsCount; ++i) {
            EXPECT_LT(m.FBonds[i].atom1, first);
            EXPECT_LT(m.FBonds[i].atom2, first);
        }
        m.AddBond(btSingle, 0, first);
        m.AddBond(btHBond, 1, first + 1);
        m.RemoveHBondsWithHAttachedToC();
        m.RemoveBadBondsByAngleCutoff1(true, true);
        m.RemoveBadBondsByAngleCutoff();
        m.AdjustBondsByAtomValences(false);
        m.AdjustBondsByAtomValences(true);
    }
}

// The grid stays within its 500,000 intervals, without integer overflow, for any extent.
TEST(SectionsOptimizer, AnyExtentKeepsTheGridBounded) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<TVect>> cases = {
        {{0, 0, 0}, {1e300, 1e300, 1e300}},
        {{-1e300, -1e300, -1e300}, {1e300, 1e300, 1e300}},
        {{0, 0, 0}, {nan, 0, 0}, {1, 1, 1}},
        {{nan, nan, nan}, {0, 0, 0}},
        {{0, 0, 0}, {inf, -inf, inf}},
        {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}, {1e12, 3e11, 0}}, // one atom far from the others
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        TMolData m;
        for (const TVect& p : cases[c]) m.AddAtom(atC, p);
        TMolSectionsOptimizer g(m, 3.2);
        ASSERT_GE(g.fxcount, 2);
        ASSERT_GE(g.fycount, 2);
        ASSERT_GE(g.fzcount, 2);
        EXPECT_LE(std::int64_t(g.fxcount - 1) * (g.fycount - 1) * (g.fzcount - 1), 500000);
        std::vector<int> near = g.GetSecAtomsAndAllNear(m.FAtoms[0].Pos, 3.2);
        EXPECT_NE(std::find(near.begin(), near.end(), 0), near.end()) << "an atom is near itself";
        m.CountBonds(false, false, false);
    }
}

// A few atoms with one far outlier (an unreadable column read as 2e7 A) get a grid of a few
// cells per atom, not one stretched over the whole limit, and the same bonds as without it.
TEST(SectionsOptimizer, FarOutlierAmongFewAtomsKeepsTheGridSmall) {
    UseShippedBondTable();
    TMolData near = MolFromText("C 0 1.39 0\nC 1.2 0.69 0\nC 1.2 -0.69 0\nC 0 -1.39 0\nC -1.2 -0.69 0\nC -1.2 0.69 0");
    TMolData far = near;
    far.AddAtom(atC, TVect{20304988, -0.69, 0});
    TMolSectionsOptimizer g(far, 3.2);
    EXPECT_LE(std::int64_t(g.fxcount - 1) * (g.fycount - 1) * (g.fzcount - 1), 32768);
    near.CountBonds(false, false, false);
    far.CountBonds(false, false, false);
    EXPECT_EQ(BondPairs(far, btSingle), BondPairs(near, btSingle));
    EXPECT_EQ(near.FBondsCount, 6);
}

// The grid search must find exactly the pairs an all-pairs search finds, also for bonds longer
// than the 3.2 A cells (metal pairs from the radii defaults reach 3.68 A).
TEST(BondPerception, EqualsAllPairsReference) {
    UseShippedBondTable();
    std::mt19937 gen(816);
    std::uniform_real_distribution<double> pos(0, 28);
    const int els[] = {1, 6, 7, 8, 16, 26, 63};
    TMolData m;
    for (int i = 0; i < 2000; ++i) m.AddAtom(els[gen() % 7], TVect{pos(gen), pos(gen), pos(gen)});
    m.CountBonds(true, false, false);
    std::set<std::tuple<int, int, int>> grid, ref;
    for (int i = 0; i < m.FBondsCount; ++i) grid.insert({m.FBonds[i].atom1, m.FBonds[i].atom2, m.FBonds[i].bondtype});
    for (int i = 0; i < m.FAtomsCount; ++i)
        for (int j = i + 1; j < m.FAtomsCount; ++j) {
            const TVect &a = m.FAtoms[i].Pos, &b = m.FAtoms[j].Pos;
            double r2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
            if (r2 < 0.25) continue;
            TBondType t = PossibleBond(m.FAtoms[i].AtomType, m.FAtoms[j].AtomType, r2);
            if (t != btNoBond && t != btHBond) ref.insert({i, j, t});
        }
    EXPECT_GT(ref.size(), 100u);
    EXPECT_EQ(grid, ref);
}

// The later atoms of a box: every atom numbered above the given one that lies within reach along
// each axis, once, in the order of the neighbour query (cells in z, y, x order, atoms ascending).
TEST(SectionsOptimizer, LaterAtomsInABoxKeepTheQueryOrder) {
    std::mt19937 gen(816);
    std::uniform_real_distribution<double> pos(0, 9);
    TMolData m;
    for (int i = 0; i < 600; ++i) m.AddAtom(atC, TVect{pos(gen), pos(gen), pos(gen)});
    const TMolSectionsOptimizer g(m, 1.5);
    const double reach = 1.4;
    for (const int after : {-1, 0, 17, 299, 598, 599}) {
        SCOPED_TRACE(after);
        const TVect c = m.FAtoms[std::max(after, 0)].Pos;
        std::vector<int> later;
        g.ForLaterAtomsInBox(c, reach, after, [&](int j) { later.push_back(j); });
        std::vector<int> expected;
        for (int j : g.GetSecAtomsAndAllNear(c, reach))
            if (j > after) expected.push_back(j);
        // Of the query's atoms, those of cells the box cannot reach are left out: a subsequence.
        auto it = expected.begin();
        for (int j : later) {
            it = std::find(it, expected.end(), j);
            ASSERT_NE(it, expected.end()) << j << " out of order or not in the query";
            ++it;
        }
        for (int j = after + 1; j < m.FAtomsCount; ++j) {
            const TVect& p = m.FAtoms[j].Pos;
            if (std::fabs(p.x - c.x) <= reach && std::fabs(p.y - c.y) <= reach && std::fabs(p.z - c.z) <= reach) {
                EXPECT_EQ(std::count(later.begin(), later.end(), j), 1) << j;
            }
        }
    }
}

TEST(BondPerception, StopLeavesValidBondsAndClosesProgress) {
    UseShippedBondTable();
    TMolData chain;
    for (int i = 0; i < 1000; ++i) chain.AddAtom(atC, TVect{1.5 * i, 0, 0});
    int calls = 0;
    chain.CountBonds(false, true, true, [&](double) { return ++calls == 3; });
    EXPECT_EQ(calls, 3);
    EXPECT_GT(chain.FBondsCount, 0);
    EXPECT_LT(chain.FBondsCount, 999);
    for (int i = 0; i < chain.FBondsCount; ++i) EXPECT_LT(chain.FBonds[i].atom2, chain.FAtomsCount);
}

// Real structures whose files list their bonds: perception must find exactly those connections.
TEST(BondPerception, RealFilesBondsMatchTheirConnectionTables) {
    UseShippedBondTable();
    struct Case {
        const char* file;
        bool mol2;
        int aromatic; // bonds of the aromatic rings (a lower bound)
    };
    const Case cases[] = {{"mol2/iodata__caffeine.mol2", true, 5}, {"sdf/chemfiles__kinases.sdf", false, 12}};
    for (const Case& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        TMolData m;
        std::set<std::pair<int, int>> filebonds;
        std::string path = qvtest::TestDataFile(c.file).string();
        ASSERT_TRUE(c.mol2 ? ReadMol2(path, m, filebonds) : ReadSdf(path, m, filebonds)) << c.file;
        m.CountBonds(false, true, false);
        EXPECT_EQ(BondPairs(m), filebonds) << c.file;
        EXPECT_GE(CountType(m, btAromatic), c.aromatic) << c.file;
    }
}
