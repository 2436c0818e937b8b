// The scheduler window's countdown and action, and the extraction window.
#include "../jobs_test_helpers.h"
#include "foundation/progress_windows.h"
#include "jobs/property_extraction.h"
#include "jobs/ui/property_extraction_form.h"
#include "jobs/ui/scheduler_form.h"
#include "modal_answers.h"
#include "platform/clock.h"
#include "platform/notifier.h"
#include "platform/process_runner.h"
#include "recording_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

namespace seriestools_ui_test {

using StartRecorder = qvtest::RecordingRunner;

// Runs the scheduler window and the property extraction window with fakes in place of the desktop,
// clock and process launcher, so no window is closed and no command is started. FakeDesktop serves
// a settable window list and records each close request in closed. In the scheduler tests Perform
// opens the form, Button2 starts the countdown, and the test moves the clock and calls TimerTick
// itself. The outcome is then read from runner.starts or desk.closed. The extraction test drives
// its form in one long sequence, where later steps build on the file list left by earlier ones.
class FakeDesktop final : public TDesktopWindows {
public:
    bool available = true;
    std::vector<TDesktopWindow> windows;
    std::vector<std::uint64_t> closed;
    bool Available() const override { return available; }
    std::vector<TDesktopWindow> TopLevelWindows() override { return windows; }
    void CloseWindow(std::uint64_t h) override { closed.push_back(h); }
};

// The form is reached through a reference and outlives each test, while desk and runner die with
// the fixture. TearDown therefore closes the form and takes both pointers back. clock must stay
// declared before useclock, because members are initialised in declaration order.
class SchedulerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        jobstest::UseFolders("scheduler_ui_user");
        qv::SetProcessRunner(&runner);
        // Handles far above the ids the offscreen platform gives this process's own windows.
        desk.windows = {{kFirst, "xterm: g16 night run", true, false}, {kFirst + 1, "", true, false},
                        {kFirst + 2, "Firefly output", true, false},   {kFirst + 3, "child", true, true}};
        f.SetDesktopWindows(&desk);
    }
    void TearDown() override {
        f.close();
        f.SetDesktopWindows(nullptr);
        qv::SetProcessRunner(nullptr);
    }
    static constexpr std::uint64_t kFirst = 900011;
    StartRecorder runner;
    FakeDesktop desk;
    qv::FakeClock clock{5000};
    qv::ScopedClock useclock{clock};
    TSchedulerForm& f = SchedulerForm();
};

TEST_F(SchedulerWindow, ShutdownRunsTheConfiguredCommandWhenTheTimeIsUp) {
    f.Perform();
    // Four windows are offered but two are listed: the one with an empty title and the one with
    // its last flag set are left out. FWindows keeps the handles in row order, so row 1 means
    // kFirst + 2.
    ASSERT_EQ(f.ListBox1->count(), 2);
    EXPECT_EQ(f.FWindows, (std::vector<std::uint64_t>{kFirst, kFirst + 2}));
    EXPECT_EQ(f.ListBox1->currentRow(), 0);
    EXPECT_FALSE(f.ListBox1->isEnabled()); // shutting down needs no window
    EXPECT_EQ(f.PerformActionEdit->text(), "30.0");
    EXPECT_EQ(f.ShutdownCommandEdit->text(), "systemctl poweroff");
    f.ShutdownCommandEdit->setText("/sbin/stand-in  now");
    f.Button2->click();
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_FALSE(f.ActionCombo->isEnabled());
    EXPECT_FALSE(f.PerformActionEdit->isEnabled());
    clock.Advance(1000);
    // The tick is called by hand because advancing the fake clock does not make a QTimer fire.
    f.TimerTick();
    EXPECT_EQ(f.LastTimeLabel->text(), "0 hours 29 minutes 59 seconds remaining");
    EXPECT_TRUE(runner.starts.empty());
    // 30.0 minutes are 1,800,000 ms. With the 1000 ms already passed this makes 1,800,001, just
    // beyond the deadline.
    clock.Advance(1799001);
    f.TimerTick();
    ASSERT_EQ(runner.starts.size(), 1u);
    EXPECT_EQ(runner.starts[0].program, "/sbin/stand-in");
    // The double space in the command yields one argument, not an extra empty one, while the saved
    // preference below keeps both spaces.
    EXPECT_EQ(runner.starts[0].arguments, std::vector<std::string>{"now"});
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_TRUE(desk.closed.empty());
    // The command is kept for the next time.
    TSchedulerPrefs p;
    p.Load();
    EXPECT_EQ(p.ShutdownCommand, "/sbin/stand-in  now");
}

TEST_F(SchedulerWindow, ClosesTheWindowSelectedWhenTheTimeIsUp) {
    f.Perform();
    f.ActionCombo->setCurrentIndex(1);
    EXPECT_TRUE(f.ListBox1->isEnabled());
    // A zero delay still waits for the next tick, which leaves room to change the selection after
    // the start.
    f.PerformActionEdit->setText("0");
    f.Button2->click();
    f.ListBox1->setCurrentRow(1); // changed during the countdown
    clock.Advance(1000);
    f.TimerTick();
    // Row 1 was picked after Button2, so the handle must be read when the time is up and not when
    // the countdown starts.
    EXPECT_EQ(desk.closed, std::vector<std::uint64_t>{kFirst + 2});
    EXPECT_TRUE(runner.starts.empty());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(SchedulerWindow, BadDelayStartsNothingAndCancelStopsTheCountdown) {
    // The notifier is shared between tests, so old messages are cleared before checking that the
    // bad delay reports one.
    qv::GetHeadlessNotifier().Clear();
    f.Perform();
    f.PerformActionEdit->setText("soon");
    f.Button2->click();
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_TRUE(f.ActionCombo->isEnabled());
    EXPECT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    f.PerformActionEdit->setText("0");
    f.Button2->click();
    f.Button1->click();
    EXPECT_FALSE(f.Timer1->isActive());
    clock.Advance(5000);
    EXPECT_TRUE(runner.starts.empty());
}

TEST_F(SchedulerWindow, WithoutADesktopClosingAWindowIsDisabledWithANote) {
    desk.available = false;
    desk.windows.clear();
    // Selects the shutdown action first, so the checks do not depend on what an earlier test left
    // in the form.
    f.ActionCombo->setCurrentIndex(0);
    f.Perform();
    EXPECT_TRUE(f.Button2->isEnabled());
    f.ActionCombo->setCurrentIndex(1);
    EXPECT_FALSE(f.Button2->isEnabled());
    EXPECT_FALSE(f.NoteLabel->text().isEmpty());
    f.ActionCombo->setCurrentIndex(0);
    EXPECT_TRUE(f.Button2->isEnabled());
}

TEST(ExtractPropsWindow, ThresholdEnablingListsAndProcessing) {
    jobstest::UseFolders("extractprops_ui_user");
    TExtractPropsFromSerieForm& f = ExtractPropsFromSerieForm();
    f.show();
    EXPECT_FALSE(f.IncreaseFreqsCheck->isEnabled());
    EXPECT_FALSE(f.FreqsIncreaseThresholdEdit->isEnabled());
    f.WhatToExtractCombo->setCurrentIndex(16);
    EXPECT_TRUE(f.IncreaseFreqsCheck->isEnabled());
    // The threshold box needs both conditions: item 16 chosen and the check ticked.
    EXPECT_FALSE(f.FreqsIncreaseThresholdEdit->isEnabled());
    f.IncreaseFreqsCheck->setChecked(true);
    EXPECT_TRUE(f.FreqsIncreaseThresholdEdit->isEnabled());

    // A bad threshold stops the processing even while the check is off.
    f.IncreaseFreqsCheck->setChecked(false);
    f.FreqsIncreaseThresholdEdit->setText("abc");
    f.OutFilesMemo->setPlainText("/no/such.out");
    // The old text is there to show that Button5 empties the results even when the bad threshold
    // then stops the run.
    f.EnergiesMemo->setPlainText("old");
    qv::GetHeadlessNotifier().Clear();
    f.Button5->click();
    EXPECT_TRUE(f.EnergiesMemo->toPlainText().isEmpty());
    EXPECT_FALSE(qv::GetHeadlessNotifier().messages.empty());

    // Files added from a folder and its subfolders, then processed.
    const std::filesystem::path dir = qvtest::TempDir("extractprops_ui_files");
    std::filesystem::create_directories(dir / "sub");
    // The sub folder must exist first, since ofstream creates no directories. c.out is there to be
    // skipped by the "log" extension filter.
    for (const char* n : {"a.log", "sub/b.log", "c.out"}) std::ofstream(dir / n) << "not an output\n";
    f.OutFilesMemo->clear();
    f.outfileextedit->setText("log");
    qvtest::TModalAnswerer answerer({qvtest::PickFolder(dir)});
    // Mode 3 asks for a folder and searches its subfolders too, while mode 1 below asks for a
    // single file.
    f.AddFiles(3);
    const QStringList listed = f.OutFilesMemo->toPlainText().split('\n');
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.filter("a.log").size(), 1);
    EXPECT_EQ(listed.filter("sub/b.log").size(), 1);
    EXPECT_EQ(f.LinesCountLabel->text(), "2 lines");
    // One file chosen in the open dialog; it is gone by the time the list is processed.
    const std::filesystem::path other = qvtest::TempDir("extractprops_ui_other") / "y.log";
    std::ofstream(other) << "not an output\n";
    answerer.Answers = {qvtest::Answer<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Choose a file to add");
        EXPECT_EQ(d.nameFilters(), QStringList{"\".log\" (*.log)"});
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        qvtest::PickFile(other)(d);
    })};
    f.AddFiles(1);
    // The answerer keeps counting after its answers are replaced: one folder dialog plus one file
    // dialog.
    EXPECT_EQ(answerer.Answered, 2);
    // A singly added file goes to the end of the list with a star after its path, and the earlier
    // lines stay.
    EXPECT_TRUE(f.OutFilesMemo->toPlainText().endsWith("\n" + QString::fromStdString(other.string()) + "*"));
    std::filesystem::remove(other);
    f.WhatToExtractCombo->setCurrentIndex(0);
    f.Button5->click();
    // Files that give no value, and a missing starred file: one "-" each.
    EXPECT_EQ(f.EnergiesMemo->toPlainText(), "-\n-\n-");
    EXPECT_FALSE(ProgressShowForm().View().Visible());
    f.close();
}

} // namespace seriestools_ui_test
