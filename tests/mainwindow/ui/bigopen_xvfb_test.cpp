// Opening a big output under a real display (Xvfb): the progress window is painted, Stop and
// Escape end the load, and input to the main window meanwhile is refused, not replayed.
// ctest runs these tests under xvfb-run (MainWindowUnderXvfb); offscreen they are skipped,
// except the pipe test, whose Stop is the button's own click.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "foundation/progress_windows.h"
#include "foundation/ui/progress_forms.h"
#include "molecule/current_molecule.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "test_data.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <atomic>
#include <csignal>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "real_display.h"
#include "installed_molecule.h"

namespace {

// Every reading of the clock is 200 ms later, so every progress report is due and lets events run.
class RunningClock : public qv::Clock {
public:
    std::int64_t Milliseconds() const override { return now += 200; }
    mutable std::int64_t now = 0;
};

// A Gaussian output beyond the size that loads under the progress window.
void WriteBigOutput(const std::filesystem::path& p) {
    std::ofstream f(p, std::ios::binary);
    f << " Entering Gaussian System, Link 0=g16\n ---------------\n #p b3lyp/6-31g(d) opt\n ---------------\n";
    const std::string pad = " Padding of a big output " + std::string(74, '-') + "\n";
    for (std::int64_t written = 0; written < 26000000; written += static_cast<std::int64_t>(pad.size())) f << pad;
}

// The user answers what the screen shows, however long the X server takes to show it: each time
// the open lets events run, they run until the user has acted (a guard of a minute).
class TUserPacedPump final : public qv::EventPump {
public:
    explicit TUserPacedPump(std::function<bool()> acted) : FActed(std::move(acted)), FOld(qv::GetEventPump()) {
        qv::SetEventPump(this);
    }
    ~TUserPacedPump() override { qv::SetEventPump(&FOld); }
    TUserPacedPump(const TUserPacedPump&) = delete;
    TUserPacedPump& operator=(const TUserPacedPump&) = delete;
    void ProcessMessages() override {
        FOld.ProcessMessages();
        if (!QTest::qWaitFor(FActed, 60000)) ADD_FAILURE() << "the user saw nothing to act on";
    }
    bool Terminating() const override { return FOld.Terminating(); }

private:
    std::function<bool()> FActed;
    qv::EventPump& FOld;
};

void PostClick(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

TEST(BigOpenUnderXvfb, StopOrEscapeEndsTheLoadAndInputMeanwhileIsRefused) {
    QV_REQUIRE_REAL_DISPLAY();
    mwtest::UserDirScope scope("bigopen_xvfb_user");
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    InstallProgressForms();
    const auto water = scope.dir() / "water.xyz";
    std::ofstream(water) << "3\nwater\n" << mwtest::kWater;
    ASSERT_TRUE(form->Core.OpenFile(water.string()));
    const QString title = form->windowTitle();
    const auto big = scope.dir() / "big.log";
    WriteBigOutput(big);
    form->RebuildReopenMenu();
    const auto recent = form->ReopenMenu()->actions().size();

    RunningClock clock;
    qv::ScopedClock sc(clock);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Stop");
        TProgressFormView* view = ProgressShowFormView();
        ASSERT_NE(view, nullptr);
        bool exposed = false, busyseen = false, pressed = false;
        QString caption;
        // Messages run during the load: the window is mapped and painted before Stop is pressed.
        const TUserPacedPump user([&] {
            if (pressed) return true;
            if (!view->isVisible() || !view->windowHandle() || !view->windowHandle()->isExposed()) return false;
            exposed = true;
            caption = view->windowTitle();
            busyseen = qv::BusyGuard::IsBusy();
            // Clicks on the main window while loading: one delivered now, one queued for later.
            QTest::mouseClick(form->ModeButton(vmCoord), Qt::LeftButton);
            PostClick(form->ModeButton(vmSource));
            pressed = true;
            if (escape) QTest::keyClick(form.get(), Qt::Key_Escape);
            else QTest::mouseClick(view->CancelButton, Qt::LeftButton);
            return true;
        });
        const bool opened = form->Core.OpenFile(big.string());
        EXPECT_FALSE(opened);
        EXPECT_TRUE(exposed);
        EXPECT_TRUE(busyseen);
        EXPECT_EQ(caption, "Opening big file");
        EXPECT_TRUE(form->Core.LastOpenStopped);
        EXPECT_EQ(form->StatusLabel()->text().toStdString(), "Opening of " + big.string() + " was stopped.");
        // Nothing was read and nothing else happened, also once the queued input could run.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_FALSE(view->isVisible());
        EXPECT_FALSE(qv::BusyGuard::IsBusy());
        EXPECT_EQ(form->Core.FViewMode, vmImage);
        EXPECT_TRUE(form->ModeButton(vmImage)->isChecked());
        EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_EQ(form->Core.FTempSourceFile, water.string());
        form->RebuildReopenMenu();
        EXPECT_EQ(form->ReopenMenu()->actions().size(), recent);
    }
    std::filesystem::remove(big);
}

// Stop on the analysis window, pressed before its first reader step: the open ends as stopped
// and what was shown stays.
TEST(BigOpenUnderXvfb, StopOnTheAnalysisWindowEndsTheOpen) {
    QV_REQUIRE_REAL_DISPLAY();
    mwtest::UserDirScope scope("bigopen_analysis_user");
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    InstallProgressForms();
    const auto water = scope.dir() / "water.xyz";
    std::ofstream(water) << "3\nwater\n" << mwtest::kWater;
    ASSERT_TRUE(form->Core.OpenFile(water.string()));
    const auto big = scope.dir() / "big.log";
    WriteBigOutput(big);
    TProgressFormView* view = OutProcNoPercentFormView();
    ASSERT_NE(view, nullptr);
    QString label;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!label.isEmpty() || !view->isVisible() || !view->CancelButton->isEnabled()) return;
        label = view->Label1->text();
        QTest::mouseClick(view->CancelButton, Qt::LeftButton);
    });
    poll.start(0);
    const bool opened = form->Core.OpenFile(big.string());
    poll.stop();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(label.startsWith("Analysing the data from file")) << label.toStdString();
    EXPECT_TRUE(form->Core.LastOpenStopped);
    EXPECT_EQ(form->StatusLabel()->text().toStdString(), "Opening of " + big.string() + " was stopped.");
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(form->Core.FTempSourceFile, water.string());
    std::filesystem::remove(big);
}

// A generated optimisation that comes through a FIFO, a quarter of it and then nothing until the
// open ends: the pipe loads under the progress window, and a Stop pressed meanwhile is heard at
// once: nothing of the pipe is read (its last step could be cut short), what was shown stays, and
// the window is in order afterwards.
TEST(PipeOpen, StopWhileAPipeFeedsAnOptimisationEndsTheOpenAndKeepsWhatWasShown) {
    QV_REQUIRE_TESTDATA("../tools/mkglog.py");
    mwtest::UserDirScope scope("pipe_open_user");
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    InstallProgressForms();
    const auto log = scope.dir() / "opt.log";
    ASSERT_EQ(std::system(("python3 '" + qvtest::TestDataFile("../tools/mkglog.py").string() + "' 10 400 > '" +
                           log.string() + "'").c_str()),
              0);
    ASSERT_TRUE(form->Core.OpenFile(log.string()));
    ASSERT_EQ(form->Core.Doc.Results.fjobscount, 1);
    const int allsteps = form->Core.Doc.Results.Job(0)->GeometriesCount();
    const int alllines = form->Core.FTempSourceList->Count();
    ASSERT_GT(allsteps, 300);
    std::stringstream bytes;
    bytes << std::ifstream(log, std::ios::binary).rdbuf();
    const std::string text = bytes.str();

    const auto fifo = scope.dir() / "pipe.log";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto oldpipe = std::signal(SIGPIPE, SIG_IGN); // the reader leaves first
    // The pipe gives a quarter of the text, then nothing more until the open has ended.
    std::atomic<size_t> written{0};
    std::atomic<bool> ended{false};
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        for (size_t at = 0; at < text.size() / 4 + 1;) {
            const ssize_t n = ::write(fd, text.data() + at, std::min<size_t>(8192, text.size() - at));
            if (n <= 0) break;
            at += static_cast<size_t>(n);
            written = at;
        }
        ended.wait(false);
        ::close(fd);
    });
    TProgressFormView* view = ProgressShowFormView();
    ASSERT_NE(view, nullptr);
    bool pressed = false, busyseen = false;
    QString caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pressed || !view->isVisible() || written < text.size() / 4) return;
        caption = view->windowTitle();
        busyseen = qv::BusyGuard::IsBusy();
        view->CancelButton->click();
        pressed = true;
    });
    poll.start(0);
    const bool opened = form->Core.OpenFile(fifo.string(), jftGauss, 0, true, true);
    poll.stop();
    ended = true;
    ended.notify_one();
    // A writer still waiting for a reader (the open failed before it read) is let go.
    if (const int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); r >= 0) ::close(r);
    writer.join();
    std::signal(SIGPIPE, oldpipe);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(caption, "Opening big file");
    EXPECT_TRUE(busyseen);
    EXPECT_LT(written.load(), text.size()); // the Stop came before the pipe had given everything
    EXPECT_FALSE(opened);
    EXPECT_TRUE(form->Core.LastOpenStopped);
    EXPECT_EQ(form->StatusLabel()->text().toStdString(), "Opening of " + fifo.string() + " was stopped.");
    QApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    ASSERT_EQ(form->Core.Doc.Results.fjobscount, 1);
    EXPECT_EQ(form->Core.Doc.Results.Job(0)->GeometriesCount(), allsteps);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 10);
    EXPECT_EQ(form->Core.FTempSourceList->Count(), alllines);
    EXPECT_EQ(form->Core.FTempSourceFile, log.string());
    std::filesystem::remove(fifo);
}
