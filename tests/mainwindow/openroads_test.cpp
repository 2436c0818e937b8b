/*
 * Drives the opening of files from the call on the main window core down to the readers, and
 * checks what the user is told and what stays shown when an opening fails, is stopped or is
 * cancelled. Small files are written into a folder of the test, questions are answered by
 * handlers, and messages and status lines are recorded for comparison. Event pumps press Stop from
 * inside the reading, and a running clock makes progress reports fall due. In several tests the
 * registered reader of a file kind is replaced, to see whether it is called and with which
 * arguments. Pumps and clocks are global, so a test installs them just around its opening.
 */
#include "mainwindow/main_window_core.h"

#include "core_notes.h"
#include "main_window_test_helpers.h"
#include "foundation/progress_windows.h"
#include "molecule/current_molecule.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "readers/msi_hin_reader.h"
#include "readers/nbo31_reader.h"
#include "readers/neb_crd_reader.h"
#include "registered_file_kinds.h"
#include "results/load_messages.h"
#include "results/parser_list.h"
#include "results/result_data.h"

#include <fstream>

namespace {

// Shared by the tests of opening: a fresh core with an empty molecule, recorded messages and
// status lines, and a folder for files. The members depend on their order, since the folders are
// redirected and the file kinds kept before the core is built, and both are given back after it is
// destroyed.
class OpenRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        mwtest::LoadCurrent("");
        core.LoadStartupData();
        // Set again after LoadStartupData, so that the bonds a test counts are perceived with the
        // shipped table whatever start-up has put in its place.
        mwtest::UseShippedBondTable();
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
        mwtest::RecordNotes(core, &messages, &status);
    }
    void TearDown() override { qv::GetHeadlessNotifier().quiet = false; }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto p = scope.dir() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    mwtest::UserDirScope scope{"openroads_user"};
    // Stand-in readers go back to the readers' own at the end of each case.
    qvtest::TFileKindsKept kinds;
    TMainWindowCore core;
    const TMoleculeInstall installed{core.Doc.Molecule};
    std::vector<std::string> messages, status;
};

// Counts the times the loop lets events run, and presses Stop of the progress window when asked to.
class CountingPump : public qv::EventPump {
public:
    explicit CountingPump(bool pressstop) : stop(pressstop) {}
    // When asked to stop, it presses at every call, so the first chance the reading gives is
    // enough.
    void ProcessMessages() override {
        ++pumps;
        if (stop) ProgressShowForm().SpeedButton1Click();
    }
    bool Terminating() const override { return false; }
    bool stop;
    int pumps = 0;
};

// A clock that moves on by 200 ms at every reading, so that every progress report is due.
class RunningClock : public qv::Clock {
public:
    // The reading is const in the base class, hence the mutable counter. Time passes by being
    // read: the first reading gives 200, the second 400, without any real waiting.
    std::int64_t Milliseconds() const override { return now += 200; }
    mutable std::int64_t now = 0;
};

// An XYZ file of water beyond the size that shows progress (20,000,000 bytes).
std::string BigWaterXyz() {
    // Each padding line has 2 + 97 + 1 = 100 bytes, so 210,000 of them make 21,000,000, above the
    // limit. They follow the three atoms the count line announces and therefore add no atoms, just
    // lines.
    std::string s = std::string("3\nwater\n") + mwtest::kWater;
    const std::string pad = "# " + std::string(97, '-') + "\n";
    s.reserve(s.size() + 210000 * pad.size());
    for (int i = 0; i < 210000; ++i) s += pad;
    return s;
}

TEST_F(OpenRoadTest, BigFileShowsProgressAndStopReadsNothing) {
    // The small file is opened first so that there is a molecule, a source text and a recent file
    // which the stopped opening could wrongly replace.
    auto small = Write("w.xyz", std::string("3\nwater\n") + mwtest::kWater);
    ASSERT_TRUE(core.OpenFile(small.string()));
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3);
    auto big = Write("big.xyz", BigWaterXyz());
    ASSERT_GT(std::filesystem::file_size(big), 20000000u);

    RunningClock clock;
    qv::ScopedClock sc(clock);
    CountingPump pump(true);
    qv::SetEventPump(&pump);
    EXPECT_FALSE(core.OpenFile(big.string()));
    // The pump is a local object, so the global pointer is cleared as soon as the opening returns.
    qv::SetEventPump(nullptr);

    EXPECT_GT(pump.pumps, 0);
    EXPECT_TRUE(core.LastOpenStopped);
    // Nothing of the stopped file is read, and what was shown stays as it was.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(core.FTempSourceFile, small.string());
    // The five lines are those of the small file: the count, the title and three atoms.
    EXPECT_EQ(core.FTempSourceList->Count(), 5);
    EXPECT_TRUE(core.FHasBeenOpenedFile);
    EXPECT_TRUE(core.Possible.Source);
    EXPECT_FALSE(ProgressShowForm().HeadlessView().visible);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Opening of " + big.string() + " was stopped.");
    EXPECT_EQ(core.LastOpened.Items.size(), 1u); // only the small file
}

TEST_F(OpenRoadTest, BigFileReadToTheEndWhenNotStopped) {
    auto big = Write("big.xyz", BigWaterXyz());
    RunningClock clock;
    qv::ScopedClock sc(clock);
    CountingPump pump(false);
    qv::SetEventPump(&pump);
    EXPECT_TRUE(core.OpenFile(big.string()));
    qv::SetEventPump(nullptr);
    EXPECT_GT(pump.pumps, 0);
    EXPECT_FALSE(core.LastOpenStopped);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    // The 5 lines of the water and 210,000 lines of padding: the source text is kept whole
    // although the molecule needs just its beginning.
    EXPECT_EQ(core.FTempSourceList->Count(), 210005);
    EXPECT_EQ(ProgressShowForm().HeadlessView().caption, "Progress"); // the temporary caption is given back
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

// Each kind is passed to OpenFile explicitly, so the extension does not decide: both t.xyz and
// m.xyz go to readers of their own. A failed opening must give exactly one message and leave the
// three atoms of water.
TEST_F(OpenRoadTest, KindsReadByTheirOwnReaderSayWhyNothingWasReadAndKeepTheOldData) {
    auto small = Write("w.xyz", std::string("3\nwater\n") + mwtest::kWater);
    ASSERT_TRUE(core.OpenFile(small.string()));
    // The readers are registered at start-up; a file of these kinds holding nothing of its
    // kind says so and leaves what is shown.
    struct Case {
        TJobFileType kind;
        const char* name;
    };
    for (Case c : {Case{jftGromacsxtc, "t.xtc"}, Case{jftGromacstrr, "t.trr"}, Case{jftGamessTRJ, "t.trj"},
                   Case{jftGamessBomdIRC, "t.irc"}, Case{jftMultXYZEmpire, "t.xyz"}, Case{jftMultyStructXYZ, "m.xyz"}}) {
        EXPECT_TRUE(KindHasOwnReader(c.kind)) << c.name;
        messages.clear();
        auto p = Write(c.name, "some bytes\n");
        EXPECT_FALSE(core.OpenFile(p.string(), c.kind, 0, true, true)) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        // The .xtc is turned down for want of its .gro before its content matters, so its message
        // differs from that of the other kinds.
        if (c.kind == jftGromacsxtc)
            EXPECT_NE(messages[0].find(".gro"), std::string::npos) << messages[0];
        else
            EXPECT_EQ(messages[0], NothingReadText(p.string(), "No structure was found in this file.")) << c.name;
        EXPECT_EQ(CurrentMolecule().AtomsCount, 3) << c.name;
    }
}

// Presses Stop of the busy window without percentage at the given pump.
class StoppingPump : public qv::EventPump {
public:
    explicit StoppingPump(int at) : FAt(at) {}
    // Presses just once, when the count reaches the given number. Later calls find the count
    // beyond it and leave the window alone.
    void ProcessMessages() override {
        if (++pumps == FAt) OutProcNoPercentForm().CancelButtonClick();
    }
    bool Terminating() const override { return false; }
    int pumps = 0;

private:
    int FAt;
};

// Unlike a stopped single structure, a stopped trajectory counts as opened: the steps read so far
// are kept as one job.
TEST_F(OpenRoadTest, StopWhileReadingATrajectoryKeepsWhatWasRead) {
    std::string text;
    for (int k = 0; k < 1000; ++k) text += "3\nstep " + std::to_string(k) + "\n" + mwtest::kWater;
    auto p = Write("traj.xyz", text);
    RunningClock clock;
    qv::ScopedClock sc(clock);
    StoppingPump pump(3);
    qv::SetEventPump(&pump);
    EXPECT_TRUE(core.OpenFile(p.string(), jftMultyStructXYZ, 0, true, true));
    qv::SetEventPump(nullptr);
    ASSERT_EQ(core.Doc.Results.fjobscount, 1);
    const int steps = core.Doc.Results.Job(0)->GeometriesCount();
    // The stop comes at the third pump, so how many steps were read depends on the reader's
    // reporting. The test therefore checks just that it is some but not all of the 1000.
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 1000);
    // Step names carry their index from 0, so a last step named after steps - 1 shows that the
    // kept steps are the beginning of the file, without a gap at the end.
    EXPECT_EQ(core.Doc.Results.Job(0)->Step(steps - 1)->Name, "step " + std::to_string(steps - 1));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

// Puts a stand-in in the place of a kind's own file reader for the life of a test.
class TFileReaderScope {
public:
    // FOld is a copy of the registered kind, taken before the replacement is put in, so the
    // destructor can give back the original. Apart from the reader, the replacement keeps every
    // property of the kind.
    TFileReaderScope(TJobFileType kind, TFileReader reader) : FOld(*FindFileKind(kind)) {
        TFileKind standin = FOld;
        standin.fileReader = reader;
        qvtest::PutFileKind(standin);
    }
    ~TFileReaderScope() { qvtest::PutFileKind(FOld); }

private:
    TFileKind FOld;
};

// The replaced readers are lambdas without captures, so they hand out what they saw through these
// variables. They outlive a test, and a test that uses them has to reset what it counts.
std::vector<std::string> GrosSeen;
int TrjCalls = 0;
TTrajectoryFilter TrjFilterSeen;

// The two kinds differ in what a missing .gro means: the .xtc is refused before its reader is
// called, while the .trr reader is called with an empty name.
TEST_F(OpenRoadTest, XtcWithoutGroIsRefusedAndTrrReadsWithoutIt) {
    std::vector<std::string>& gros = GrosSeen;
    gros.clear();
    TFileReaderScope xtcreader(jftGromacsxtc, [](TResultData&, const std::string&, const std::string&,
                                                 const TTrajectoryFilter&, bool&) { FAIL() << "no .gro: not read"; });
    TFileReaderScope trrreader(jftGromacstrr, [](TResultData&, const std::string&, const std::string& gro,
                                                 const TTrajectoryFilter&, bool&) {
        // Adding no job makes the opening count as having read nothing, which is why OpenFile
        // returns false in both .trr openings below.
        GrosSeen.push_back(gro); // no step read: no job
    });
    auto xtc = Write("run.xtc", "x");
    EXPECT_FALSE(core.OpenFile(xtc.string(), jftGromacsxtc, 0, true, true));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The .xtc file can't be opened without a corresponding .gro file.");

    auto trr = Write("run.trr", "x");
    messages.clear();
    // Read without a .gro; it gave no step, which is said, naming the file.
    EXPECT_FALSE(core.OpenFile(trr.string(), jftGromacstrr, 0, true, true));
    ASSERT_EQ(gros.size(), 1u);
    EXPECT_EQ(gros[0], "");
    EXPECT_EQ(core.Doc.Results.fjobscount, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(trr.string()), std::string::npos);

    // The .gro of the same name is proposed and handed to the reader.
    auto gro = Write("run.gro", "g");
    // The question comes up now because run.gro shares its name with run.trr. Accepting it passes
    // the proposed path on as the reader's .gro argument.
    std::vector<std::string> proposed;
    mwtest::AnswerQuestions<TCompanionFilesQuestion>(core, [&](TCompanionFilesQuestion& q) {
        EXPECT_EQ(q.Label, ".gro file");
        proposed = q.Files;
        return true;
    });
    EXPECT_FALSE(core.OpenFile(trr.string(), jftGromacstrr, 0, true, true)); // gave nothing
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], gro.string());
    EXPECT_EQ(gros.back(), gro.string());
}

TEST_F(OpenRoadTest, HugeTrajectoryAsksForPartsAndCancelReadsNothing) {
    int& calls = TrjCalls;
    calls = 0;
    // A reference, not a copy, so that after each opening it shows the filter of the latest reader
    // call.
    const TTrajectoryFilter& seen = TrjFilterSeen;
    TFileReaderScope trjreader(jftGamessTRJ, [](TResultData&, const std::string&, const std::string&,
                                                const TTrajectoryFilter& filter, bool&) {
        ++TrjCalls;
        TrjFilterSeen = filter;
    });
    auto trj = Write("t.trj", "x");
    // Under the part-read size the window is not asked.
    mwtest::AnswerQuestions<TReadByPartsQuestion>(core, [](TReadByPartsQuestion&) {
        ADD_FAILURE() << "asked for a small file";
        return false;
    });
    EXPECT_FALSE(core.OpenFile(trj.string(), jftGamessTRJ, 0, true, true)); // the stand-in reads nothing
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seen.useconstraints);

    // A sparse file of 150,000,000 bytes is asked about; Cancel reads nothing.
    auto huge = scope.dir() / "huge.trj";
    { std::ofstream(huge, std::ios::binary) << "x"; }
    // Growing the file this way gives it the size that is asked about without writing 150,000,000
    // bytes.
    std::filesystem::resize_file(huge, 150000000);
    std::int64_t asked = 0;
    mwtest::AnswerQuestions<TReadByPartsQuestion>(core, [&](TReadByPartsQuestion& q) {
        asked = q.Size;
        return false;
    });
    EXPECT_FALSE(core.OpenFile(huge.string(), jftGamessTRJ, 0, true, true));
    EXPECT_EQ(asked, 150000000);
    // Still 1 from the small file: Cancel ends the opening before the reader is called.
    EXPECT_EQ(calls, 1);
    // Now the question is accepted with a part chosen, and the numbers 4 and 9 have to arrive
    // unchanged in the filter given to the reader.
    mwtest::AnswerQuestions<TReadByPartsQuestion>(core, [&](TReadByPartsQuestion& q) {
        TPartReadParams& p = q.Params;
        p.useconstraints = p.readpart = true;
        p.partbeg = 4;
        p.partlast = 9;
        return true;
    });
    // The result is not checked, since the replaced reader records its filter and adds no job.
    core.OpenFile(huge.string(), jftGamessTRJ, 0, true, true);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(seen.readpart);
    EXPECT_EQ(seen.partbeg, 4);
    EXPECT_EQ(seen.partlast, 9);
}

TEST_F(OpenRoadTest, NboAndNebCompanionFiles) {
    auto f31 = Write("mol.31", "x");
    Write("mol.37", "a");
    Write("mol.32", "b");
    Write("mol.nbo", "c");
    Write("mol.42", "never proposed");
    // The order is by name, not by the time of writing: .37 was written before .32. The .42 file
    // has the same stem but is left out.
    std::vector<std::string> expected = {(scope.dir() / "mol.32").string(), (scope.dir() / "mol.37").string(),
                                         (scope.dir() / "mol.nbo").string()};
    EXPECT_EQ(NBOCompanionCandidates(f31.string()), expected);
    EXPECT_TRUE(NBOCompanionCandidates((scope.dir() / "other.31").string()).empty());

    auto crd = Write("path.crd", "x");
    // With no other file beside it, path.crd has no candidate. It gets one once path.out of the
    // same stem has been written.
    EXPECT_TRUE(NEBCompanionCandidates(crd.string()).empty());
    auto out = Write("path.out", "neb output\nline 2\n");
    EXPECT_EQ(NEBCompanionCandidates(crd.string()), std::vector<std::string>{out.string()});
}

TEST_F(OpenRoadTest, CompanionFilesGoToTheirReadersInOrder) {
    // A FILE31 stand-in that reads as one job through the dispatch.
    qvtest::PutJobReader(jftNBO31, [](TJobData& job, const TParserList&, int, int) {
        job.fname = "nbo";
        job.AddStep();
    });
    auto f31 = Write("mol.31", "x\n");
    Write("mol.33", "a");
    Write("mol.41", "b");
    // The FILE31 kind reads its plot files; a stand-in records them here.
    const TFileKind nbo = *FindFileKind(jftNBO31);
    EXPECT_TRUE(nbo.companionReader);
    // Being static, the list can be used in the lambda below without a capture. It also keeps its
    // content between runs, hence the clear().
    static std::vector<std::string> added;
    added.clear();
    TFileKind recording = nbo;
    // Just the file name is noted, so the comparison does not depend on the test's folder.
    // Returning true reports the file as read.
    recording.companionReader = [](TResultData&, const std::string& f) {
        added.push_back(std::filesystem::path(f).filename().string());
        return true;
    };
    qvtest::PutFileKind(recording);
    mwtest::AnswerQuestions<TCompanionFilesQuestion>(core, [](TCompanionFilesQuestion& q) {
        EXPECT_EQ(q.Label, "Supplementary NBO files:");
        return true;
    });
    core.OpenFile(f31.string(), jftNBO31, 0, true, true);
    EXPECT_EQ(added, (std::vector<std::string>{"mol.33", "mol.41"}));
    // Cancel adds none.
    added.clear();
    // A new handler for the same question that answers Cancel. The .31 file is opened again, but
    // its plot files must not reach the companion reader.
    mwtest::AnswerQuestions<TCompanionFilesQuestion>(core, [](TCompanionFilesQuestion&) { return false; });
    core.OpenFile(f31.string(), jftNBO31, 0, true, true);
    EXPECT_TRUE(added.empty());
}

TEST_F(OpenRoadTest, NboFile31OpensWithItsPlotFiles) {
    std::filesystem::copy_file(qvtest::FixtureFile("nbo/water-sto3g.31"), scope.dir() / "water.31");
    std::filesystem::copy_file(qvtest::FixtureFile("nbo/water-sto3g.37"), scope.dir() / "water.37");
    std::vector<std::string> proposed;
    mwtest::AnswerQuestions<TCompanionFilesQuestion>(core, [&](TCompanionFilesQuestion& q) {
        proposed = q.Files;
        return true;
    });
    core.OpenFile((scope.dir() / "water.31").string(), jftNBO31, 0, true, true);
    EXPECT_EQ(proposed, std::vector<std::string>{(scope.dir() / "water.37").string()});
    ASSERT_EQ(core.Doc.Results.fjobscount, 2);
    const TJobData& job = *core.Doc.Results.Job(1);
    EXPECT_EQ(job.FRole, TJobRole::Addition);
    ASSERT_TRUE(job.fMainGeometry->forbitals);
    EXPECT_TRUE(job.fMainGeometry->forbitals->OrbExisting());
    EXPECT_EQ(job.fMainGeometry->forbitals->GetName(), "NBOs");
    EXPECT_TRUE(messages.empty());
}

TEST_F(OpenRoadTest, MsiAndHinFilesOpenIntoTheMolecule) {
    // Atoms are known by their object numbers 2 and 3, and the bond refers to these, not to
    // positions in the atom list. The atomic number is the first word of the ACL text: "6 C" gives
    // 6.
    auto msi = Write("m.msi",
                     "# MSI CERIUS2 DataModel File Version 4 0\n"
                     "(1 Model\n"
                     "  (2 Atom\n"
                     "  (A C ACL \"6 C\")\n"
                     "  (A D XYZ (0.0 0.0 0.0))\n"
                     "  )\n"
                     "  (3 Atom\n"
                     "  (A C ACL \"8 O\")\n"
                     "  (A D XYZ (0.0 0.0 1.2))\n"
                     "  )\n"
                     "  (4 Bond\n"
                     "  (A O Atom1 2)\n"
                     "  (A O Atom2 3)\n"
                     "  )\n"
                     ")\n");
    ASSERT_TRUE(core.OpenFile(msi.string()));
    ASSERT_EQ(CurrentMolecule().AtomsCount, 2);
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 6);
    EXPECT_EQ(CurrentMolecule().atoms[1]->typ, 8);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.z, 1.2, 1e-12);
    EXPECT_EQ(CurrentMolecule().BondsCount, 1);
    EXPECT_FALSE(core.Possible.Abstract);
    EXPECT_TRUE(core.Possible.Source);

    // Of six atom lines three count: atom 4 has an unknown element, atom 5 is cut short, and atom
    // 6 comes after endmol. The bonds are listed from both ends, four entries in all, and must
    // still give two bonds.
    auto hin = Write("m.hin",
                     "forcefield mm+\n"
                     "mol 1\n"
                     "atom 1 - O OW - 0 0.0 0.0 0.0 2 2 s 3 s\n"
                     "atom 2 - H HW - 0 0.7591 0.0 0.5877 1 1 s\n"
                     "atom 3 - H HW - 0 -0.7591 0.0 0.5877 1 1 s\n"
                     "atom 4 - Qq ** - 0 1 2 3 0\n"
                     "atom 5 - H\n"
                     "endmol 1\n"
                     "atom 6 - C CT - 0 9 9 9 0\n");
    ASSERT_TRUE(core.OpenFile(hin.string()));
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
}

// A molecule file opens as the one step of a fresh undo history, "Open file", so that the first
// edit after it can be undone back to the file's molecule.
TEST_F(OpenRoadTest, AMoleculeFileIsTheFirstStepOfItsUndoHistory) {
    const std::pair<const char*, std::string> files[] = {
        {"w.xyz", std::string("3\nwater\n") + mwtest::kWater},
        {"w.msi", "(1 Model\n  (2 Atom\n  (A C ACL \"8 O\")\n  (A D XYZ (0.0 0.0 0.1173))\n  )\n"
                  "  (3 Atom\n  (A C ACL \"1 H\")\n  (A D XYZ (0.0 0.7572 -0.4692))\n  )\n)\n"},
        {"w.hin", "mol 1\natom 1 - O OW - 0 0.0 0.0 0.1173 2 2 s 3 s\natom 2 - H HW - 0 0.0 0.7572 -0.4692 1 1 s\n"
                  "endmol 1\n"},
    };
    for (const auto& [file, text] : files) {
        SCOPED_TRACE(file);
        // Loaded anew in each round, so an opening that merely added to the existing history would
        // give a count above 1.
        mwtest::LoadCurrent(mwtest::kWater); // an undo history of the molecule shown before
        ASSERT_TRUE(core.OpenFile(Write(file, text).string()));
        const TCoordLog& log = CurrentMolecule().CurMolState.MolLog;
        EXPECT_EQ(log.FCoordsCount, 1);
        EXPECT_EQ(log.ModificationName(log.FCurCoord), "Open file");
        // A second entry is recorded as an edit would do it. The log is held by reference and so
        // shows at once that there is now a state to go back to.
        CurrentMolecule().AtomsChanged(true, "Move");
        EXPECT_TRUE(log.PrevCoordAvailable());
    }
}

// One coordinate in each text is unreadable (0.7x72). That atom is left out and the rest are kept:
// 3 of 4 in the XYZ file, 2 of 3 in the others. The opening still succeeds, with one message about
// the damage.
TEST_F(OpenRoadTest, ADamagedLineOfAMoleculeFileIsNamedAsItsReaderNamesIt) {
    struct Case {
        const char* file;
        std::string text;
        int atoms;
    };
    const Case cases[] = {
        {"w.xyz", "4\nwater\nO 0.0 0.0 0.1173\nH 0.0 0.7x72 -0.4692\nH 0.0 -0.7572 -0.4692\nAr 5.0 5.0 5.0\n", 3},
        {"w.msi",
         "(1 Model\n  (2 Atom\n  (A C ACL \"8 O\")\n  (A D XYZ (0.0 0.0 0.1173))\n  )\n"
         "  (3 Atom\n  (A C ACL \"1 H\")\n  (A D XYZ (0.0 0.7x72 -0.4692))\n  )\n"
         "  (4 Atom\n  (A C ACL \"1 H\")\n  (A D XYZ (0.0 -0.7572 -0.4692))\n  )\n)\n",
         2},
        {"w.hin",
         "mol 1\natom 1 - O OW - 0 0.0 0.0 0.1173 2 2 s 3 s\natom 2 - H HW - 0 0.0 0.7x72 -0.4692 1 1 s\n"
         "atom 3 - H HW - 0 0.0 -0.7572 -0.4692 1 1 s\nendmol 1\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        const auto p = Write(c.file, c.text);
        ASSERT_TRUE(core.OpenFile(p.string()));
        EXPECT_EQ(CurrentMolecule().AtomsCount, c.atoms);
        // The message is the one reading the file without the window gives.
        TParserList list;
        list.LoadFromFile(p.string());
        TResultData read;
        // Reads the same lines from 0 to the last without the core, giving a reference message
        // that the one shown in the window has to match word for word.
        read.AddFromList(list, WatchFileType(p.string()), 0, list.Count() - 1);
        ASSERT_EQ(read.fjobscount, 1);
        EXPECT_EQ(read.Job(0)->fatoms.fcount, c.atoms);
        EXPECT_NE(read.Job(0)->fname.find("(can't read properly)"), std::string::npos);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], read.FLoadMessage);
        EXPECT_NE(messages[0].find(c.file[2] == 'x' ? "Line 4 could not be read" : "could not be read"), std::string::npos)
            << messages[0];
    }
}

TEST(MsiReader, AnUnreadableNumberPassesOverItsAtomOrBond) {
    std::vector<std::string> good = {"  (2 Atom", "  (A C ACL \"6 C\")", "  (A D XYZ (1.0 2.0 3.0))", "  )"};
    auto m = MsiStringsToMolData(good);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->AtomsCount(), 1);
    auto bad = good;
    bad[2] = "  (A D XYZ (1.0 2.x 3.0))";
    std::vector<int> damaged;
    // The single atom is lost, so there is no molecule to return, and the result is empty. The
    // damaged list holds indexes counted from 0: the coordinates stand at index 2.
    EXPECT_FALSE(MsiStringsToMolData(bad, &damaged));
    EXPECT_EQ(damaged, std::vector<int>{2});
    EXPECT_FALSE(MsiStringsToMolData({"no atoms here"}));
    // A bond to an atom passed over is passed over too, never given to the first atom.
    std::vector<std::string> three = {"  (2 Atom", "  (A C ACL \"6 C\")", "  (A D XYZ (0 0 0))",
                                      "  (3 Atom", "  (A C ACL \"1 H\")", "  (A D XYZ (0 0 1.x9))",
                                      "  (4 Atom", "  (A C ACL \"1 H\")", "  (A D XYZ (0 1.09 0))",
                                      "  (5 Bond", "  (A O Atom1 4)", "  (A O Atom2 3)"};
    damaged.clear();
    auto t = MsiStringsToMolData(three, &damaged);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->AtomsCount(), 2);
    EXPECT_EQ(t->BondsCount(), 0);
    EXPECT_EQ(damaged, std::vector<int>{5});
    // An object number beyond the first map size still maps its atom.
    std::vector<std::string> far = {"  (20000 Atom", "  (A C ACL \"1 H\")", "  (A D XYZ (0 0 0))",
                                    "  (20001 Atom", "  (A C ACL \"1 H\")", "  (A D XYZ (0 0 0.74))",
                                    "  (20002 Bond", "  (A O Atom1 20000)", "  (A O Atom2 20001)"};
    auto f = MsiStringsToMolData(far);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->BondsCount(), 1);
}

} // namespace

namespace {

// Goes through OpenFiles, which takes a list, even though the list has one name. A stop leaves no
// job and no atoms, and the status line speaks of the files instead of naming one.
TEST_F(OpenRoadTest, StoppingOneOfSeveralFilesKeepsNothingOfIt) {
    auto big = Write("big.xyz", BigWaterXyz());
    RunningClock clock;
    qv::ScopedClock sc(clock);
    CountingPump pump(true);
    qv::SetEventPump(&pump);
    core.OpenFiles({big.string()});
    qv::SetEventPump(nullptr);
    EXPECT_GT(pump.pumps, 0);
    EXPECT_TRUE(core.LastOpenStopped);
    EXPECT_EQ(core.Doc.Results.fjobscount, 0);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Opening of the files was stopped.");
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

} // namespace

#include "test_data.h"
#include "installed_molecule.h"

namespace {

TEST_F(OpenRoadTest, AFileItsReaderFindsNoStructureInSaysWhyAndKeepsWhatIsShown) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    const std::string shown = qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09").string();
    ASSERT_TRUE(core.OpenFile(shown));
    // The state after the good file is noted here, and each failing file has to leave all of it
    // unchanged, down to the number of source lines.
    const int jobs = core.Doc.Results.fjobscount;
    const int atoms = CurrentMolecule().AtomsCount;
    const int lines = core.FTempSourceList->Count();
    ASSERT_GT(atoms, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"gaussian/stopped-in-input.log", "stopped while reading its input"},
        {"gaussian-fchk/no-number-of-atoms.fchk", "no \"Number of atoms\" section"},
    };
    for (const auto& [fixture, why] : cases) {
        // Both files are recognized by their own contents or names, with no kind given, and the
        // message has to carry the reader's own reason, of which a part is compared.
        messages.clear();
        EXPECT_FALSE(core.OpenFile(qvtest::FixtureFile(fixture).string())) << fixture;
        ASSERT_EQ(messages.size(), 1u) << fixture;
        EXPECT_NE(messages[0].find(why), std::string::npos) << messages[0];
        EXPECT_EQ(core.Doc.Results.fjobscount, jobs) << "the results shown stay";
        EXPECT_EQ(core.Doc.Results.fFileName, shown);
        EXPECT_EQ(CurrentMolecule().AtomsCount, atoms) << "the picture stays";
        EXPECT_EQ(core.FTempSourceList->Count(), lines) << "the Source view stays";
        EXPECT_EQ(core.LastOpened.Items.size(), 1u) << "not a recent file";
    }
}

TEST_F(OpenRoadTest, XtbOutputNamesTheResultFilesBesideIt) {
    // The replaced job reader adds no step, so the opening ends in the message for an output
    // without structures.
    qvtest::PutJobReader(jftxtbout, [](TJobData&, const TParserList&, int, int) {});
    auto out = Write("xtb.out", "      -----------------------------------------------------------\n     |                   x T B                   |\n");
    core.OpenFile(out.string(), jftxtbout, 0, true, true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "An xtb output holds no structure to show; open the files xtb writes beside it "
                           "(xtbopt.xyz, g98.out, molden.input).");
    // Two of the three files named in the general advice now exist. The message changes to list
    // just these, in the order of that advice, and leaves out g98.out.
    Write("xtbopt.xyz", "1\n\nH 0 0 0\n");
    Write("molden.input", "[Molden Format]\n");
    messages.clear();
    core.OpenFile(out.string(), jftxtbout, 0, true, true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "An xtb output holds no structure to show. xtb wrote its results beside it: "
                           "xtbopt.xyz, molden.input.");
}

} // namespace
