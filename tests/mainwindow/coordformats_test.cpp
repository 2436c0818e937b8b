#include "mainwindow/coordinate_formats.h"

#include "main_window_test_helpers.h"
#include "molecule/current_molecule.h"
#include "installed_molecule.h"
#include "results/result_data.h"

namespace {

TEST(CoordFormats, StandardTextReadsBackUnchangedWithoutUndoStep) {
    mwtest::LoadCurrent(mwtest::kWater);
    int snapshots = CurrentMolecule().CurMolState.MolLog.FCurCoord;
    auto lines = CoordTextInFormat(CurrentMolecule(), 0, {});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(UpdateCoordMol(CurrentMolecule(), lines, true, false), TCoordReadBack::Unchanged);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, snapshots);
}

TEST(CoordFormats, EditedCoordinateRebuildsAndRecordsUndo) {
    mwtest::LoadCurrent(mwtest::kWater);
    auto lines = CoordTextInFormat(CurrentMolecule(), 1, {});
    ASSERT_EQ(lines.size(), 3u);
    // Format 1: symbol, then x, y, z with 12 decimals ending at columns 20, 40 and 60.
    EXPECT_EQ(lines[1].size(), 60u);
    EXPECT_EQ(lines[1].substr(0, 1), "H");
    // A change below 6e-7 is no change.
    auto tiny = lines;
    tiny[1].replace(tiny[1].size() - 12, 12, "587700000300");
    EXPECT_EQ(UpdateCoordMol(CurrentMolecule(), tiny, true, false), TCoordReadBack::Unchanged);
    auto edited = lines;
    edited[1] = "H 0.7591 0.0000 0.5977";
    EXPECT_EQ(UpdateCoordMol(CurrentMolecule(), edited, true, false), TCoordReadBack::Converted);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.z, 0.5977, 1e-9);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Text to coord");
    ASSERT_TRUE(CurrentMolecule().CurMolState.MolLog.GoToPrevCoord());
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.z, 0.5877, 1e-6);
}

TEST(CoordFormats, OtherFormatsAreNotReadBack) {
    mwtest::LoadCurrent(mwtest::kWater);
    EXPECT_FALSE(CoordFormatCanConvertBack(4));
    EXPECT_EQ(UpdateCoordMol(CurrentMolecule(), CoordTextInFormat(CurrentMolecule(), 4, {}), false, false), TCoordReadBack::NotConvertible);
}

TEST(CoordFormats, BohrStandardTextConvertsBack) {
    mwtest::LoadCurrent(mwtest::kWater);
    auto lines = CoordTextInFormat(CurrentMolecule(), 0, {true, true, true});
    // Atom numbers and the bonds section are there.
    EXPECT_EQ(lines[3], "Bonds");
    EXPECT_EQ(UpdateCoordMol(CurrentMolecule(), lines, true, true), TCoordReadBack::Converted); // bonds read count as a change
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.x, 0.7591, 1e-6);
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
}

TEST(CoordFormats, HeadsOfTheProgramFormats) {
    mwtest::LoadCurrent(mwtest::kWater);
    auto g = CoordTextInFormat(CurrentMolecule(), 2, {});
    ASSERT_GE(g.size(), 4u);
    EXPECT_EQ(g[0], " $DATA");
    EXPECT_EQ(g[1], " H2O");
    EXPECT_EQ(g[2], "C1");
    EXPECT_EQ(g[3].substr(0, 6), "OXYGEN");
    EXPECT_EQ(g[3][17], '.'); // nuclear charge point at column 18
    EXPECT_EQ(g.back(), " $END");
    auto x = CoordTextInFormat(CurrentMolecule(), 4, {});
    EXPECT_EQ(x[0], "3");
    EXPECT_EQ(x[1], "symmetry c1");
    EXPECT_EQ(x[2].size(), 54u);
    auto d = CoordTextInFormat(CurrentMolecule(), 8, {});
    EXPECT_EQ(d[0], "Atomtypes=2");
    EXPECT_EQ(d[1], "Charge=8.0 Atoms=1");
    EXPECT_EQ(d[3], "Charge=1.0 Atoms=2");
    auto o = CoordTextInFormat(CurrentMolecule(), 9, {});
    EXPECT_EQ(o.front(), "* xyz 0 1");
    EXPECT_EQ(o.back(), "*");
    auto m = CoordTextInFormat(CurrentMolecule(), 7, {});
    EXPECT_EQ(m[2], "3              ! Number of atoms");
    EXPECT_EQ(m.back(), "}");
    auto t = CoordTextInFormat(CurrentMolecule(), 6, {});
    EXPECT_EQ(t.front(), "$coord");
    EXPECT_EQ(t.back(), "$end");
    EXPECT_EQ(t[2][27], '.');
}

// The ORCA line gives the job's charge and multiplicity where they fit the molecule's electrons;
// else the job's charge (or 0) with the lowest multiplicity the electron count allows.
TEST(CoordFormats, OrcaLineCarriesChargeAndMultiplicity) {
    struct TCase {
        const char* text;
        std::optional<TChargeMultRec> job;
        const char* line;
    };
    const TCase cases[] = {
        {mwtest::kWater, std::nullopt, "* xyz 0 1"},
        {mwtest::kWater, TChargeMultRec{1, 2}, "* xyz 1 2"},
        {mwtest::kWater, TChargeMultRec{-2, 3}, "* xyz -2 3"},
        {mwtest::kWater, TChargeMultRec{1, 1}, "* xyz 1 2"},  // 9 electrons: a doublet
        {"O 0 0 0\nH 0 0 0.97\n", std::nullopt, "* xyz 0 2"}, // OH radical
    };
    for (const TCase& c : cases) {
        mwtest::LoadCurrent(c.text);
        const auto lines = CoordTextInFormat(CurrentMolecule(), 9, {}, c.job);
        EXPECT_EQ(lines.front(), c.line) << c.text << (c.job ? c.job->Charge : 99);
    }
    TResultData results;
    EXPECT_FALSE(JobChargeMult(results, 0).has_value());
}

} // namespace
