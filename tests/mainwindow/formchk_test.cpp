// Opening a Gaussian checkpoint: formchk (here a small script standing in for
// it) runs through the process runner under the progress window with Stop.
#include "mainwindow/main_window_core.h"

#include "core_notes.h"
#include "main_window_test_helpers.h"
#include "foundation/progress_windows.h"
#include "results/options.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/ui/qt_process_runner.h"
#include "results/result_data.h"
#include "installed_molecule.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace formchk_test {

// Presses Stop of the progress window once stopAt has come.
class StopPump final : public qv::EventPump {
public:
    // With stopAt left at time_point::max() the comparison does not hold, so the pump presses
    // nothing until a test sets a time. Once that time has passed, every further call presses Stop
    // again.
    void ProcessMessages() override {
        if (std::chrono::steady_clock::now() >= stopAt) OutProcNoPercentForm().CancelButtonClick();
    }
    bool Terminating() const override { return false; }
    std::chrono::steady_clock::time_point stopAt = std::chrono::steady_clock::time_point::max();
};

// Each test gets a core of its own whose messages and status lines are recorded, a QtProcessRunner
// that starts real processes, and a folder for its files. PATH, the formchk option, the runner and
// the pump are global, so SetUp replaces them and TearDown gives them back or clears them.
class FormchkTest : public ::testing::Test {
protected:
    void SetUp() override {
        mwtest::LoadCurrent("");
        core.LoadStartupData();
        mwtest::UseShippedBondTable();
        qv::GetHeadlessNotifier().quiet = true;
        mwtest::RecordNotes(core, &messages, &status);
        // An empty choice plays the user who cancels, as the handler then returns false. The count
        // in chosen lets a test check that the question came, or did not come.
        mwtest::AnswerQuestions<TFormChkQuestion>(core, [this](TFormChkQuestion& q) {
            ++chosen;
            q.Program = choice;
            return !choice.empty();
        });
        qv::SetProcessRunner(&runner);
        qv::SetEventPump(&pump);
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        oldpath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The test's folder goes first, so a script written there is found before a program of the
        // same name elsewhere in PATH.
        setenv("PATH", (scope.dir().string() + ":" + oldpath).c_str(), 1);
        savedformchk = Options.files.formchk;
        water = Write("w.xyz", std::string("3\nwater\n") + mwtest::kWater);
        chk = Write("methane.chk", "binary checkpoint\n");
        fch = scope.dir() / "methane.fch";
    }
    // The runner and the pump are members of the fixture, so the global pointers to them have to
    // be cleared before the fixture is destroyed.
    void TearDown() override {
        setenv("PATH", oldpath.c_str(), 1);
        Options.files.formchk = savedformchk;
        qv::SetEventPump(nullptr);
        qv::SetProcessRunner(nullptr);
        qv::GetHeadlessNotifier().quiet = false;
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on return and a script can be run at once. Binary mode writes the text byte for byte.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto p = scope.dir() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // A stand-in for formchk: an executable shell script in the test's folder (which is in PATH).
    std::filesystem::path Script(const std::string& name, const std::string& body) {
        // A file written by a stream gets no execute permission, hence the explicit rights for the
        // owner.
        auto p = Write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        return p;
    }
    // Writes the ".fch" beside the checkpoint it is given, as formchk does.
    std::string ConvertingBody() const {
        // The shell cuts ".chk" off its first argument: for ".../methane.chk" the copy goes to
        // ".../methane.fch", the path the fixture keeps in fch.
        return "cp '" + qvtest::TestDataFile("gaussian-fchk/avo1__methane.FChk").string() + "' \"${1%.chk}.fch\"";
    }
    // Declared before core, so the user and data folders are already redirected while the core is
    // built and stay so until it is destroyed.
    mwtest::UserDirScope scope{"formchk_user"};
    TMainWindowCore core;
    const TMoleculeInstall installed{core.Doc.Molecule};
    qv::QtProcessRunner runner;
    StopPump pump;
    std::vector<std::string> messages, status;
    std::string choice;
    int chosen = 0;
    std::string oldpath, savedformchk;
    std::filesystem::path water, chk, fch;
};

TEST_F(FormchkTest, BareNameIsFoundInPathAndTheFchOpens) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/avo1__methane.FChk");
    Script("qv-formchk", ConvertingBody());
    Options.files.formchk = "qv-formchk";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(core.OpenFile(chk.string())) << (messages.empty() ? "" : messages[0]);
    // No fixed wait after the program ends.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(core.Doc.Results.fFileName, fch.string());
    EXPECT_EQ(CurrentMolecule().AtomsCount, 5);
    EXPECT_EQ(Options.files.formchk, "qv-formchk"); // the stored name stays as it was
    EXPECT_EQ(OutProcNoPercentForm().HeadlessView().buttonCaption, "Stop");
    EXPECT_FALSE(OutProcNoPercentForm().HeadlessView().visible);
}

// The old .fch holds methane with 5 atoms. If it were opened in spite of exit code 2, the atom
// count would no longer be the 3 of water.
TEST_F(FormchkTest, FailedConversionDoesNotOpenAnOldFch) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/avo1__methane.FChk");
    ASSERT_TRUE(core.OpenFile(water.string()));
    std::filesystem::copy_file(qvtest::TestDataFile("gaussian-fchk/avo1__methane.FChk"), fch);
    Options.files.formchk = Script("qv-formchk", "exit 2").string();
    EXPECT_FALSE(core.OpenFile(chk.string()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "formchk could not convert " + chk.string() + ": the program ended with exit code 2.");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3); // the water stays
    EXPECT_EQ(core.Doc.Results.fFileName, water.string());

    // Ended well but wrote nothing.
    messages.clear();
    // Without the old file, exit code 0 alone leaves nothing to open, and the message has to name
    // the .fch that was expected.
    std::filesystem::remove(fch);
    Options.files.formchk = Script("qv-formchk", "exit 0").string();
    EXPECT_FALSE(core.OpenFile(chk.string()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "File " + fch.string() + " does not exist.");
}

TEST_F(FormchkTest, StopEndsTheConversionAndKeepsWhatIsShown) {
    ASSERT_TRUE(core.OpenFile(water.string()));
    // With exec the sleep takes the place of the shell, so ending the started process ends the
    // sleep itself. The limit of 3 s below is shorter than the sleep of 5 s, so waiting for the
    // program to finish would fail the test.
    Options.files.formchk = Script("qv-formchk", "exec sleep 5").string();
    pump.stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(core.OpenFile(chk.string()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(core.LastOpenStopped);
    EXPECT_TRUE(messages.empty());
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Opening of " + chk.string() + " was stopped.");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(core.Doc.Results.fFileName, water.string());
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

TEST_F(FormchkTest, MissingProgramIsAskedForAndAChoiceThatCannotRunSaysWhy) {
    Options.files.formchk = "qv-no-such-formchk";
    EXPECT_FALSE(core.OpenFile(chk.string())); // the user cancels the choice
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(messages.empty());

    // This file exists but has no execute permission. The choice is stored in the options even
    // though starting it fails.
    choice = Write("notaprogram", "text\n").string();
    EXPECT_FALSE(core.OpenFile(chk.string()));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(Options.files.formchk, choice);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Failed to execute program " + choice + ": the file is not an executable program.");
}

} // namespace formchk_test
