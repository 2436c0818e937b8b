// Aromatic rings, the bond statistics report and the van der Waals radii tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mol_test_helpers.h"
#include "test_data.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_data_aromatic_rings.h"
#include "molecule/van_der_waals_radii.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/paths.h"

using namespace moltest;

namespace {
// A flat hexagonal sheet (graphene-like) of n x n rings with aromatic C-C bonds.
TMolData AromaticSheet(int n) {
    TMolData m;
    const double a = 1.42;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Each step of i or j places two atoms one bond apart in y. A row is shifted by half a
            // ring width from the one below, so the upper atom of a pair lies exactly a from two
            // lower atoms of the next row.
            double x0 = i * a * std::sqrt(3.0) + j * a * std::sqrt(3.0) / 2, y0 = j * 1.5 * a;
            m.AddAtom(atC, TVect{x0, y0, 0});
            m.AddAtom(atC, TVect{x0, y0 + a, 0});
        }
    UseShippedBondTable();
    m.CountBonds(true, false, false);
    return m;
}
} // namespace

TEST(AromaticRings, BenzeneNaphthaleneAndChains) {
    UseShippedBondTable();
    TMolData b = Benzene();
    b.CountBonds(false, true, false);
    std::vector<TArCycleData> d = GetArCyclesData(b);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NEAR(d[0].CentPos.x, 0, 1e-9);
    EXPECT_NEAR(d[0].PlaneNormalOrient.z, 0, 1e-9) << "lies in the ring plane";
    // The distance from the centre to the middle of a bond is 1.39 * cos 30 degrees, about 1.204,
    // and the radius is 0.7 of that, about 0.843.
    EXPECT_NEAR(d[0].CycleRad, 0.7 * 1.39 * std::cos(3.14159265358979 / 6), 1e-6);

    TMolData n;
    // The atoms stand on a straight line on purpose: the rings must be found from the bonds alone.
    // Bond 3-4 is shared by both rings, and the outer ring of ten atoms must not be reported as a
    // third.
    for (int k = 0; k < 10; ++k) n.AddAtom(atC, TVect{double(k), 0, 0});
    int ring[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {4, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 3}};
    for (auto& r : ring) n.AddBond(btAromatic, r[0], r[1]);
    TMolData copy = n;
    std::vector<std::vector<int>> rings = copy.GetArCycledGroups();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].size(), 6u);
    EXPECT_EQ(rings[1].size(), 6u);

    TMolData open;
    for (int k = 0; k < 4; ++k) open.AddAtom(atC, TVect{double(k), 0, 0});
    for (int k = 0; k < 3; ++k) open.AddBond(btAromatic, k, k + 1);
    EXPECT_TRUE(open.GetArCycledGroups().empty());
    EXPECT_TRUE(GetArCyclesData(MolFromText(kEthanol)).empty());
}

TEST(AromaticRings, LargeSheetsAreBoundedAndStoppable) {
    TMolData sheet = AromaticSheet(40);
    ASSERT_GT(CountType(sheet, btAromatic), 4000);
    TMolData copy = sheet;
    std::vector<std::vector<int>> rings = copy.GetArCycledGroups();
    // A hexagon takes two neighbouring pairs from one row, one atom from the row above and one
    // from the row below. That gives 39 neighbouring pairs in each of the 38 inner rows, 1482
    // rings.
    EXPECT_EQ(rings.size(), 39u * 38u) << "every six-membered ring of the sheet";
    for (const auto& r : rings) EXPECT_EQ(r.size(), 6u);

    // Closing the program ends the search at its next look, 4096 steps in.
    FProgramStopped = true;
    TMolData copy2 = sheet;
    const std::vector<std::vector<int>> part = copy2.GetArCycledGroups();
    // The flag is global. Left set, it would also stop the next search, which has to end by its
    // step bound alone, and searches in later tests.
    FProgramStopped = false;
    EXPECT_LT(part.size(), rings.size());
    // A bound on the steps ends it too.
    TMolData copy3 = sheet;
    EXPECT_LT(copy3.GetArCycledGroups(TRingSearchLimits{8, 4096}).size(), rings.size());
}

TEST(Statistics, WaterMonomerAndDimer) {
    UseShippedBondTable();
    TMolData w = MolFromText("O 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0");
    w.CountBonds(false, true, false);
    std::vector<std::string> rep;
    std::vector<int> counts;
    w.CalcStatisticsOnAtBondTypes(&rep, true, counts);
    EXPECT_EQ(rep, (std::vector<std::string>{
                       "Number of atoms: 3", "Number of H atoms: 2", "Number of H atoms having 1 bonds (H1): 2",
                       "Number of H atoms having at least one Single bond (H*): 2",
                       "Number of H atoms having one bond with O atom (H(O)): 2", "Number of O atoms: 1",
                       "Number of O atoms having 2 bonds (O2): 1",
                       "Number of O atoms having at least one Single bond (O*): 1", "Number of H-bonds: 0",
                       "Numbers of monomers, dimers (connected via intermolecular H-bonds), trimers, etc.:",
                       "Monomers: 1"}));

    TMolData d = MolFromText(kWaterDimer);
    d.AddAtom(0, TVect{9, 9, 9});
    d.CountBonds(false, true, false);
    rep.clear();
    d.CalcStatisticsOnAtBondTypes(&rep, true, counts);
    // The report changes the record itself: the type 0 atom added above as the seventh is gone
    // afterwards.
    EXPECT_EQ(d.FAtomsCount, 6) << "dummy atoms are removed";
    EXPECT_NE(std::find(rep.begin(), rep.end(), "Number of H-bonds: 1 (all intermolecular)"), rep.end());
    EXPECT_NE(std::find(rep.begin(), rep.end(), "Number of H-bonds with O atoms: 1 (all intermolecular)"), rep.end());
    EXPECT_NE(std::find(rep.begin(), rep.end(), "Dimers: 1"), rep.end());
    EXPECT_EQ(std::find(rep.begin(), rep.end(), "Monomers: 1"), rep.end());
    // The index is the number of molecules in a cluster, so entry 2 counts the dimers, and the
    // size is the largest cluster plus one.
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[2], 1);

    TMolData oo = MolFromText("O 0 0 0\nO 5 0 0");
    oo.AddBond(btHBond, 0, 1);
    rep.clear();
    // The report pointer may be null when only the counts are wanted. The next call passes false
    // instead and must leave the counts empty.
    oo.CalcStatisticsOnAtBondTypes(nullptr, true, counts);
    oo.CalcStatisticsOnAtBondTypes(&rep, false, counts);
    EXPECT_NE(std::find(rep.begin(), rep.end(), "Number of incorrect H-bonds with 0 or 2 hydrogen atoms: 1"), rep.end());
    EXPECT_TRUE(counts.empty());
}

TEST(VanDerWaalsRadii, TablesListsAndUnits) {
    std::filesystem::path dir = qvtest::TempDir("molecule_vdw");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // table is read from it.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("a.txt", "Set A\nangstrom\nC 1.70\nO 1.52\n");
    write("b.txt", "Set B\n BOHR \n// a comment\nC [2.0]\n");
    // The asterisk marks the table that becomes current, here number 1. Without one, as in the
    // later rewrite of this file, the first table is taken.
    write("tables.txt", "a.txt\nb.txt  *\n");
    TVanRadiiAllData t;
    t.ReadTables((dir / "tables.txt").string());
    ASSERT_EQ(t.TablesCount, 2);
    EXPECT_EQ(t.CurTableNum, 1);
    // Lengths are kept in angstroms: 2.0 bohr becomes about 1.058. The file also checks that the
    // unit is read despite capitals and spaces, that a comment line is passed over, and that a
    // radius may stand in brackets.
    EXPECT_NEAR(t.CurTable->Atoms[6].Rad, 2.0 * 0.529177249, 1e-12);
    EXPECT_FALSE(t.CurTable->Atoms[8].HasRad);
    write("tables.txt", "a.txt\nb.txt\n");
    t.ReadTables((dir / "tables.txt").string());
    EXPECT_EQ(t.CurTableNum, 0);
    t.SetCurTableNum(1);
    // The list on disk has no asterisk at this point, so reading table 1 back as current shows
    // that the choice was saved.
    t.SaveMainFileWithDef();
    t.ReadTables((dir / "tables.txt").string());
    EXPECT_EQ(t.CurTableNum, 1);
    t.SetCurTableNum(0);
    const TPossibleBondData& co = ShortContactsData.Bonds(6, 8);
    // Choosing a table also rebuilds the contact distances. For C and O in set A the standard
    // value is 1.70 + 1.52 = 3.22, and the upper limit is kept squared with 0.001 added.
    EXPECT_NEAR(co.types[0].standardvalue, 3.22, 1e-12);
    EXPECT_NEAR(co.maxvalue2, 3.22 * 3.22 + 0.001, 1e-12);

    write("bad.txt", "Bad\nangstrom\nC 1.7 extra\n");
    TVanRadiiTable bad;
    EXPECT_THROW(bad.LoadFromFile((dir / "bad.txt").string()), EQuorvantaError);
    write("bad2.txt", "Bad\nangstrom\nQq 1.7\n");
    EXPECT_THROW(bad.LoadFromFile((dir / "bad2.txt").string()), EQuorvantaError);
}

TEST(VanDerWaalsRadii, ShippedTablesAndFallback) {
    std::filesystem::path shipped = qvtest::BuiltDataDir() / "VanDerWaalsRadiiTables" / "tables.txt";
    if (!std::filesystem::exists(shipped)) QV_SKIP_UNLESS_CI("shipped data not built: " + shipped.string());
    TVanRadiiAllData t;
    t.ReadTables(shipped.string());
    EXPECT_GE(t.TablesCount, 4);
    EXPECT_NEAR(t.CurTable->Atoms[6].Rad, VanRadii[6], 1e-12) << "the built-in set is current";
    for (int i = 1; i < t.TablesCount; ++i) EXPECT_NE(t.Tables[i]->Name.find("("), std::string::npos) << "names its source";

    // Both directories are fresh temporary ones, so the reader finds no list of tables. It then
    // falls back to a single table with the built-in radii and reports this once.
    qv::Paths::SetDataDir(qvtest::TempDir("molecule_novdw"));
    qv::Paths::SetUserDataDir(qvtest::TempDir("molecule_novdw_user"));
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    {
        qv::ScopedNotifier scope(notes);
        t.ReadTables();
    }
    // The paths are static and outlast the test, so they are cleared before other tests can meet
    // the temporary directories.
    qv::Paths::SetDataDir({});
    qv::Paths::SetUserDataDir({});
    EXPECT_EQ(t.TablesCount, 1);
    EXPECT_EQ(notes.messages.size(), 1u);
    EXPECT_NEAR(t.CurTable->Atoms[1].Rad, VanRadii[1], 1e-12);
}
