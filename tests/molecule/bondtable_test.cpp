// The element-pair bond table, its file bonds5.bin and the shipped table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "test_data.h"
#include "foundation/simple_helpers.h"
#include "molecule/bond_table_source.h"
#include "molecule/builtin_data.h"
#include "molecule/bond_table.h"
#include "platform/notifier.h"
#include "platform/paths.h"

namespace {

// With no kinds added, Finish gives a pair of real elements one single bond of default length, so
// this table is the baseline the tests below compare with.
TPossibleBondsDataList DefaultTable() {
    TPossibleBondsDataList t;
    t.Finish();
    return t;
}

// Reads in binary mode, so the bytes compare exactly with WriteToBytes.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(BondTable, DefaultsFromCovalentRadii) {
    TPossibleBondsDataList t = DefaultTable();
    const TPossibleBondData& cc = t.Bonds(6, 6);
    // The pair gets one kind whose longest length equals its standard one: maxvalue2 is a square,
    // 1.5 * 1.5 = 2.25.
    ASSERT_EQ(cc.typescount, 1);
    EXPECT_NEAR(cc.types[0].standardvalue, 1.5, 1e-12);
    EXPECT_NEAR(cc.maxvalue2, 2.25, 1e-12);
    EXPECT_NEAR(t.Bonds(11, 11).types[0].standardvalue, 1.64, 1e-12);
    // Element 0 gets no default kind, so even a very short distance gives no bond.
    EXPECT_EQ(t.Bonds(0, 6).typescount, 0);
    EXPECT_EQ(t.PossibleBond(0, 6, 0.3), btNoBond);
    EXPECT_EQ(t.FindBondLength(6, 6, btNoBond), 1.5);
    // The table holds no double bond for C-C here, yet a length is still returned, 0.1 shorter
    // than the single bond.
    EXPECT_EQ(t.FindBondLength(6, 6, btDouble), 1.4);
    TPossibleBondsDataList again = t;
    // Finish has to be repeatable, because a table written after Finish is finished once more when
    // it is read back.
    again.Finish();
    EXPECT_TRUE(again.PairsEqual(t)) << "finishing twice changes nothing";
}

TEST(BondTable, TableNeverFilledReadsLikeAnEmptiedOne) {
    const TPossibleBondsDataList fresh;
    TPossibleBondsDataList emptied = DefaultTable();
    emptied.ResetAll();
    // Equality is asked from both sides, since the answer must not depend on which of the two
    // tables was never filled.
    EXPECT_TRUE(fresh.PairsEqual(emptied));
    EXPECT_TRUE(emptied.PairsEqual(fresh));
    EXPECT_FALSE(fresh.PairsEqual(DefaultTable()));
    EXPECT_FALSE(DefaultTable().PairsEqual(fresh));
    EXPECT_EQ(fresh.WriteToBytes(), emptied.WriteToBytes());
    EXPECT_EQ(fresh.Bonds(6, 6).typescount, 0);
    EXPECT_EQ(fresh.PossibleBond(6, 6, 1.0), btNoBond);
    EXPECT_EQ(fresh.LongestBondLength({1, 6, 8}), 0);
    double len = 0;
    EXPECT_FALSE(fresh.StandardBondLength(6, 6, btSingle, len));

    // A copy of a table never filled is filled apart from it.
    TPossibleBondsDataList copy = fresh;
    // Filling the copy must leave its source without kinds, which the two counts below check.
    copy.AddPossibleBondWithoutExpand(6, 8, btDouble, 1.2);
    EXPECT_EQ(copy.Bonds(6, 8).typescount, 1);
    EXPECT_EQ(fresh.Bonds(6, 8).typescount, 0);
    // Assigning a never filled table over a filled one must also drop the C-O kind added above.
    copy = fresh;
    EXPECT_TRUE(copy.PairsEqual(emptied));
}

TEST(BondTable, KindsAreSortedAndFirstMatchingKindWins) {
    TPossibleBondsDataList t;
    // The longer kind is added first on purpose. Only the sorting in Finish puts the double bond
    // in front, and without it 1.40 would already match the single bond, whose limit is 1.7.
    t.AddPossibleBondWithoutExpand(6, 6, btSingle, 1.7);
    t.AddPossibleBondWithoutExpand(6, 6, btDouble, 1.45);
    t.Finish();
    // PossibleBond takes the squared distance. 1.96 is under 1.45 * 1.45 = 2.1025, so double wins;
    // 2.56 is over that but under 1.7 * 1.7 = 2.89, so single; 3.24 is over both.
    EXPECT_EQ(t.PossibleBond(6, 6, 1.40 * 1.40), btDouble);
    EXPECT_EQ(t.PossibleBond(6, 6, 1.60 * 1.60), btSingle);
    EXPECT_EQ(t.PossibleBond(6, 6, 1.80 * 1.80), btNoBond);

    // This table is not finished, so its kinds stay in the order added and the negative length is
    // met before the usable 1.3.
    TPossibleBondsDataList s;
    s.AddPossibleBondWithoutExpand(6, 8, btDouble, -1);
    s.AddPossibleBondWithoutExpand(6, 8, btDouble, 1.3);
    double len = 0;
    EXPECT_FALSE(s.StandardBondLength(6, 8, btDouble, len)) << "a negative length ends the scan";

    s.SaveOptionCalculateBonds();
    EXPECT_FALSE(s.CalculateBonds);
    // The flag reads false after a save, so it is set by hand here to give the second save a true
    // value for the restore to bring back.
    s.CalculateBonds = true;
    s.SaveOptionCalculateBonds();
    s.RestoreOptionCalculateBonds();
    EXPECT_TRUE(s.CalculateBonds);
}

TEST(BondTable, FileLayoutAndRoundTrip) {
    TPossibleBondsDataList t = DefaultTable();
    std::string bytes = t.WriteToBytes();
    EXPECT_EQ(bytes.size(), 11423u);
    EXPECT_EQ(kDefaultBondsFileSize, 11423);
    // The number is stored low byte first: 816 = 3 * 256 + 48, so the file starts with the bytes
    // 48 and 3.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8), 816);
    TPossibleBondsDataList back;
    back.ReadFromBytes(bytes);
    // Pairs holding just their default take no kind records in the file, so Finish has to fill
    // them in again before the tables can be equal.
    back.Finish();
    EXPECT_TRUE(back.PairsEqual(t));

    TPossibleBondsDataList opts = DefaultTable();
    opts.CountHBonds = true;
    opts.AngleCutoffMinHBonds = 2.0;
    // H-O already has its default single bond from DefaultTable, so this makes two kinds. Both are
    // then written, at 24 bytes each: 11423 + 48 = 11471 bytes.
    opts.AddPossibleBondWithoutExpand(1, 8, btHBond, 2.6);
    opts.Finish();
    TPossibleBondsDataList back2;
    back2.ReadFromBytes(opts.WriteToBytes());
    back2.Finish();
    EXPECT_TRUE(back2.PairsEqual(opts));
    // PairsEqual covers the kinds of the pairs; the changed hydrogen bond options need this
    // separate comparison.
    EXPECT_TRUE(back2.OptionsEqual(opts));
    EXPECT_EQ(opts.WriteToBytes().size(), 11423u + 2 * 24u) << "H-O holds its default and the new kind";
}

TEST(BondTable, BrokenFilesAreErrorsNotOverflows) {
    TPossibleBondsDataList t = DefaultTable();
    std::string bytes = t.WriteToBytes();
    std::string six = bytes;
    six[4] = 6; // pair X-X claims six kinds
    // The target starts out equal to t, so any pair overwritten before the error is thrown would
    // show in the comparison.
    TPossibleBondsDataList r = DefaultTable();
    EXPECT_THROW(r.ReadFromBytes(six), EQuorvantaError);
    EXPECT_TRUE(r.PairsEqual(t)) << "a failed read leaves the table unchanged";
    // The file is cut at three depths: in the middle, 60 bytes before its end and, below, after
    // its first three bytes.
    EXPECT_THROW(r.ReadFromBytes(bytes.substr(0, 5000)), EQuorvantaError);
    EXPECT_THROW(r.ReadFromBytes(bytes.substr(0, bytes.size() - 60)), EQuorvantaError);
    try {
        r.ReadFromBytes(bytes.substr(0, 3));
        FAIL() << "a cut file is refused";
    } catch (const EQuorvantaError& e) {
        EXPECT_NE(std::string(e.what()).find("end of the bond table file"), std::string::npos) << e.what();
    }
}

TEST(BondTable, ShippedFileEqualsItsSource) {
    std::filesystem::path shipped = qvtest::BuiltDataDir() / "bonds5.bin";
    // Without built data the test is skipped, except in CI, where the missing file counts as a
    // failure.
    if (!std::filesystem::exists(shipped)) QV_SKIP_UNLESS_CI("shipped data not built: " + shipped.string());
    TPossibleBondsDataList fromfile;
    fromfile.ReadFromBytes(ReadBytes(shipped));
    fromfile.Finish();
    TPossibleBondsDataList fromsource;
    std::string err;
    ASSERT_TRUE(ReadBondsSourceText(BuiltinBondsSourceText(), fromsource, err)) << err;
    // Both tables must be finished before the comparison, since the defaults are filled in by
    // Finish.
    fromsource.Finish();
    EXPECT_TRUE(fromfile.PairsEqual(fromsource));
    EXPECT_TRUE(fromfile.OptionsEqual(fromsource));
    EXPECT_TRUE(fromfile.CalculateBonds && fromfile.CountHBonds && fromfile.UseAngleCutoffForHBondsCounting);
    EXPECT_TRUE(fromfile.DoNotComputeHBondsForBigMols && fromfile.DoNotIdentifyHBondsForProtonsAttachedToC);
    // Every authored kind stays below 3.2 A.
    for (int i = 1; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j) {
            // The loop takes each pair once, with i <= j, and leaves out element 0.
            const TPossibleBondData& p = fromsource.Bonds(i, j);
            // A pair counts as authored unless it holds exactly one single bond whose length is
            // the one from the radii. The limit of 3.2 is not asked of those defaults.
            bool authored = !(p.typescount == 1 && p.types[0].typ == btSingle &&
                              std::abs(p.types[0].standardvalue - StandBondLenFromMoldenRad(i, j)) < 1e-10);
            if (authored) { EXPECT_LT(p.maxvalue, 3.2) << AtomTypeName(i) << "-" << AtomTypeName(j); }
        }
    EXPECT_NEAR(std::sqrt(fromsource.Bonds(1, 6).types[0].maxvalue2), 1.25, 1e-12) << "C-H is found";
}

TEST(BondTable, SourceTextErrorsNameTheLine) {
    TPossibleBondsDataList t;
    std::string err;
    // The longest length is missing: a kind needs both its standard and its longest length, in
    // that order.
    EXPECT_FALSE(ReadBondsSourceText("C C Single 1.5\n", t, err));
    EXPECT_NE(err.find("line 1"), std::string::npos);
    EXPECT_FALSE(ReadBondsSourceText("\nC Qq Single 1.5 1.7\n", t, err));
    EXPECT_NE(err.find("line 2"), std::string::npos);
    EXPECT_FALSE(ReadBondsSourceText("C C Single 1.5 3.3\n", t, err)) << "kinds stay below 3.2 A";
    EXPECT_FALSE(ReadBondsSourceText("C C Single 1.5 1.3\nC C Double 1.3 1.4\n", t, err)) << "unreachable kind";
    EXPECT_TRUE(ReadBondsSourceText("option CountHBonds true\nC C Double 1.3 1.4\nC C Single 1.5 1.7\n", t, err));
    EXPECT_TRUE(t.CountHBonds);
}

TEST(BondTable, MissingFileFallsBackToBuiltInTableAndSaysSo) {
    std::filesystem::path empty = qvtest::TempDir("molecule_nobonds");
    // Both directories point to places without a bonds5.bin, so the load cannot find a file in
    // either.
    qv::Paths::SetDataDir(empty);
    qv::Paths::SetUserDataDir(empty / "user");
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    {
        qv::ScopedNotifier scope(notes);
        EXPECT_FALSE(LoadAndPrepareBondsData());
    }
    // The paths are global. They are reset before the first ASSERT, which would leave the function
    // on failure and let later tests run with the empty directory.
    qv::Paths::SetDataDir({});
    qv::Paths::SetUserDataDir({});
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_NE(notes.messages[0].text.find("bonds5.bin"), std::string::npos);
    // The load returned false but still filled the global table, so bonds can be found without the
    // file.
    EXPECT_TRUE(PossibleBondsData.CalculateBonds);
    EXPECT_EQ(PossibleBondsData.PossibleBond(1, 6, 1.09 * 1.09), btSingle);
}

#include <csignal>
#include <sys/resource.h>

namespace {

// In a child process with a file-size limit below the table's size: the save must fail
// with a message and leave the old file.
int FailedBondTableSave(const std::string& file) {
    // By default this signal ends the process. Ignored, it lets the write past the limit return an
    // error, which the save can turn into its exception.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit is lowered as well, and an unprivileged process cannot raise it again, so
    // this must not run in the test process itself.
    rlimit lim{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    try {
        SaveBondsData(file);
        return 2;
    } catch (const EQuorvantaError& e) {
        if (std::string(e.what()).find("The old file is kept.") == std::string::npos) return 3;
    }
    // The exit code tells what went wrong: 2 if the save succeeded, 3 if the message lacks the
    // sentence about the old file, 4 if the old contents changed.
    return ReadBytes(file) == "old table" ? 0 : 4;
}

} // namespace

TEST(BondTableDeathTest, FailedSaveKeepsTheOldFile) {
    PossibleBondsData = DefaultTable();
    // A table of 512 bytes or less would fit under the limit, and the save in the child would then
    // not fail.
    ASSERT_GT(PossibleBondsData.WriteToBytes().size(), 512u);
    const auto file = (qvtest::TempDir("bonds_fullsave") / "bonds5.bin").string();
    { std::ofstream(file, std::ios::binary) << "old table"; }
    // The statement runs in a child process, so the limit and the ignored signal end with it.
    // _Exit leaves without running exit handlers or static destructors.
    EXPECT_EXIT(std::_Exit(FailedBondTableSave(file)), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(file), "old table");
    // The same save without the limit replaces the old file, which shows that the limit caused the
    // failure.
    SaveBondsData(file);
    EXPECT_EQ(ReadBytes(file), PossibleBondsData.WriteToBytes());
}
