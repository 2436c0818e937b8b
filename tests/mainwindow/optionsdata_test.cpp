/*
 * Checks that the program options survive a trip through their binary file, and that the reader
 * and scheme settings copied from them follow. A test fills one object, saves it and loads a
 * second one, so a value can only arrive through the file. Later tests go through the start-up
 * path, where saved options reach the global Options and from there ReaderSettings and
 * SchemesData. Those globals outlive a test, so they are set to known values before the check and,
 * in the last test, put back afterwards.
 */
#include "results/options.h"

#include "main_window_test_helpers.h"
#include "foundation/streams.h"

#include <filesystem>
#include <fstream>

namespace {

TEST(OptionsData, RoundTripRestoresEveryStoredFieldAndReservedBytes) {
    auto dir = qvtest::TempDir("options_roundtrip");
    TOptionsData a;
    a.SetShippedDefaults();
    a.FShowBasInterfaceHelp = true;
    a.ShowSpecialHints[3] = false;
    a.ShowSpecialWarnings[2] = false;
    a.msangstremsadd = 0.021;
    a.HeightRotAngle = 12.5;
    a.VyKoef = -1;
    a.BondOrderThreshold = 0.35;
    a.files.formchk = "/opt/g16/formchk";
    a.MergeStructuresVisualizationType = 4;
    a.DefaultCoordFormat = 7;
    a.CutCoordsCifBigThreshold = 0.45;
    a.FStlAngsTommCoef = 12;
    a.Reserved17 = 9;
    a.ReservedTail32[5] = 77;
    a.ReservedLastD = 3.25;
    std::string f = (dir / "options.bin").string();
    a.SaveToFile(f);
    // The path takes two bytes in the file for each of its characters here: 16 characters add 32
    // bytes, so the file has 246. A field added to or dropped from the format changes the 214 and
    // breaks this line.
    EXPECT_EQ(std::filesystem::file_size(f), 214u + 2 * a.files.formchk.size());

    TOptionsData b;
    // Values that differ from the ones expected at the end, so the last three checks pass only if
    // the load itself sets them.
    b.FMMCalculatorPrefs = {7, 7, false};
    b.LoadFromFile(f);
    EXPECT_TRUE(b.FShowBasInterfaceHelp);
    EXPECT_FALSE(b.ShowSpecialHints[3]);
    EXPECT_FALSE(b.ShowSpecialWarnings[2]);
    EXPECT_DOUBLE_EQ(b.msangstremsadd, 0.021);
    EXPECT_DOUBLE_EQ(b.HeightRotAngle, 12.5);
    EXPECT_EQ(b.VyKoef, -1);
    EXPECT_DOUBLE_EQ(b.BondOrderThreshold, 0.35);
    EXPECT_EQ(b.files.formchk, "/opt/g16/formchk");
    EXPECT_EQ(b.MergeStructuresVisualizationType, 4);
    EXPECT_EQ(b.DefaultCoordFormat, 7);
    EXPECT_DOUBLE_EQ(b.CutCoordsCifBigThreshold, 0.45);
    EXPECT_DOUBLE_EQ(b.FStlAngsTommCoef, 12);
    EXPECT_EQ(b.Reserved17, 9);
    EXPECT_EQ(b.ReservedTail32[5], 77);
    EXPECT_DOUBLE_EQ(b.ReservedLastD, 3.25);
    // Not stored: every load sets them.
    EXPECT_EQ(b.FMMCalculatorPrefs.gfnNum, 2);
    EXPECT_EQ(b.FMMCalculatorPrefs.MMOptConvergence, 1);
    EXPECT_TRUE(b.FMMCalculatorPrefs.CheckElMultPossible);
}

TEST(OptionsData, EmptyFormchkPathGives214Bytes) {
    auto dir = qvtest::TempDir("options_empty");
    TOptionsData a;
    std::string f = (dir / "options.bin").string();
    a.SaveToFile(f);
    EXPECT_EQ(std::filesystem::file_size(f), 214u);
}

TEST(OptionsData, CoordFormatFromFileIsClamped) {
    auto dir = qvtest::TempDir("options_clamp");
    std::string f = (dir / "options.bin").string();
    TOptionsData a;
    a.SaveToFile(f);
    // The format field follows the formchk string (empty) and two more fields: 121 + 4 + 4 + 1.
    {
        std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
        // The offset holds only while the formchk path is empty, since a longer string pushes the
        // later fields back. A change in the fields before this one moves it too.
        s.seekp(130);
        std::int32_t v = 200;
        s.write(reinterpret_cast<const char*>(&v), 4);
    }
    TOptionsData b;
    b.LoadFromFile(f);
    // The stored 200 is past the last format, so the load brings it down to the highest valid
    // index instead of failing.
    EXPECT_EQ(b.DefaultCoordFormat, CoordFormatsCount - 1);
}

TEST(OptionsData, MissingOrShortFileKeepsDefaults) {
    mwtest::UserDirScope scope("options_missing");
    // The data folder is pointed at a place without an options file, so Load finds nothing there
    // or in the fresh user folder. It answers false and leaves the object as it was.
    qv::Paths::SetDataDir(scope.dir() / "nodata");
    TOptionsData o;
    o.SetShippedDefaults();
    EXPECT_FALSE(o.Load());
    EXPECT_DOUBLE_EQ(o.msangstremsadd, 0.015);

    // A cut file is refused as a whole: nothing half-read.
    std::string f = (scope.dir() / "short.bin").string();
    TOptionsData a;
    a.msangstremsadd = 5;
    a.SaveToFile(f);
    // Only 60 of the 214 bytes remain. The saved value is 5 and the object that loads holds 0.015,
    // so the last check would show a field taken over before the error.
    std::filesystem::resize_file(f, 60);
    EXPECT_THROW(o.LoadFromFile(f), std::exception);
    EXPECT_DOUBLE_EQ(o.msangstremsadd, 0.015);
}

TEST(OptionsData, SaveGoesToTheUserFolderAndLoadReadsIt) {
    mwtest::UserDirScope scope("options_user");
    TOptionsData a;
    a.SetShippedDefaults();
    a.HeightMoveRange = 33;
    a.Save();
    EXPECT_TRUE(std::filesystem::exists(scope.dir() / "options.bin"));
    TOptionsData b;
    EXPECT_TRUE(b.Load());
    EXPECT_DOUBLE_EQ(b.HeightMoveRange, 33);
}

TEST(OptionsData, SpecialHintsAreOffWhileBatchOperationsRun) {
    TOptionsData o;
    o.ShowSpecialHints.fill(true);
    o.FDoNotShowSpecHints = true;
    // The flag overrides the stored hints without changing them: once it is cleared, the same
    // hints read true again with no refill.
    for (int i = 0; i < SpecialHintsCount; ++i) EXPECT_FALSE(o.GetCurShowSpecialHints(i));
    o.FDoNotShowSpecHints = false;
    for (int i = 0; i < SpecialHintsCount; ++i) EXPECT_TRUE(o.GetCurShowSpecialHints(i));
    // All the hints are on, so false here means that 8 lies past the end of the list. An index out
    // of range answers false and does not throw.
    EXPECT_FALSE(o.GetCurShowSpecialHints(8));
}

} // namespace

#include "mainwindow/main_window_core.h"
#include "results/reader_settings.h"

TEST(OptionsData, ReadersTakeTheirSettingsFromTheOptionsAtStartUp) {
    mwtest::UserDirScope scope("options_readers");
    TOptionsData saved;
    saved.SetShippedDefaults();
    EXPECT_EQ(saved.ShowGamessBonds, TReaderSettings{}.ShowGamessBonds) << "the same default";
    saved.ShowGamessBonds = true;
    saved.BondOrderThreshold = 0.3;
    saved.Save();
    // The global may hold values from an earlier test, so it is reset. What is read after the
    // start-up then comes from the saved file.
    ReaderSettings = TReaderSettings{};
    TMainWindowCore core;
    core.LoadStartupData();
    EXPECT_TRUE(ReaderSettings.ShowGamessBonds);
    EXPECT_DOUBLE_EQ(ReaderSettings.BondOrderThreshold, 0.3);
    Options.SetShippedDefaults();
    // A second fill has to replace the earlier values, including 0.3, which returns to the mark
    // for a threshold that is not set. A fill that only copied values that are set would leave 0.3
    // behind.
    Options.FillReaderSettings(ReaderSettings);
    EXPECT_FALSE(ReaderSettings.ShowGamessBonds);
    EXPECT_DOUBLE_EQ(ReaderSettings.BondOrderThreshold, BondOrderThresholdNotSet);
}

#include "scene/scheme_list_state.h"

TEST(OptionsData, ShadowRuleForBigMoleculesFollowsTheOptions) {
    mwtest::UserDirScope scope("options_shadows");
    // Both values are tried, so a load that always gives the same answer fails in one of the
    // passes.
    for (const bool hide : {false, true}) {
        TOptionsData saved;
        saved.SetShippedDefaults();
        saved.FHideShadowsIfNumberOfAtomsBigger200 = hide;
        saved.Save();
        // The opposite value is put in first, otherwise the check could pass without the load
        // touching the field.
        SchemesData.FHideShadowsIfNumberOfAtomsBigger200 = !hide;
        TMainWindowCore core;
        core.LoadStartupData();
        EXPECT_EQ(SchemesData.FHideShadowsIfNumberOfAtomsBigger200, hide) << "at start-up";
        Options.FHideShadowsIfNumberOfAtomsBigger200 = !hide;
        // SchemesData keeps its own copy of the rule, so a change in Options reaches it through
        // this call.
        FillSchemeSettings(Options, SchemesData);
        EXPECT_EQ(SchemesData.FHideShadowsIfNumberOfAtomsBigger200, !hide) << "after the options changed";
    }
    Options.SetShippedDefaults();
    SchemesData.FHideShadowsIfNumberOfAtomsBigger200 = false;
}
