// Opening a file in the main window as File > Open does, timed from the click to the picture:
// the open itself, then the first paints of the picture and of the results tree that follow.
// With --stop-after MS a "user" presses the Stop of the progress window that is shown MS ms
// after the click; the time until the open returns is the Stop latency.
//   openwindow_timing FILE [--stop-after MS] [--runs N]
// Run it under a display (tools/run-under-xvfb); bench/openwindow.sh wraps it.
#include "explorer/ui/results_tree_window.h"
#include "foundation/progress_windows.h"
#include "foundation/ui/progress_forms.h"
#include "results/hints.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "mainwindow/ui/start_up_windows.h"
#include "modal_answers.h"
#include "platform/ui/qt_platform.h"
#include "results/result_data.h"

#include <QAbstractButton>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double CurrentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / 1048576.0;
}

// Notes when the picture and the results tree have finished a paint.
class TTimedApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        const bool paint = e->type() == QEvent::Paint;
        const bool r = QApplication::notify(receiver, e);
        if (paint && Clock.isValid()) {
            if (receiver == Picture) PictureAt = Clock.nsecsElapsed();
            else if (receiver == Tree) TreeAt = Clock.nsecsElapsed();
        }
        return r;
    }
    QElapsedTimer Clock;
    QObject* Picture = nullptr;
    QObject* Tree = nullptr;
    qint64 PictureAt = -1;
    qint64 TreeAt = -1;
};

// Posted from the "user's" thread: handled at the next moment the open lets events run.
class TStopPress : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (Clock) HandledAt = Clock->nsecsElapsed();
        for (TProgressFormView* v : {ProgressShowFormView(), OutProcNoPercentFormView(), OutProcFormView()}) {
            if (v && v->isVisible() && v->CancelButton && v->CancelButton->isEnabled()) {
                Pressed = v->windowTitle().toStdString() + " / " + v->Label1->text().toStdString();
                QTest::mouseClick(v->CancelButton, Qt::LeftButton);
                return true;
            }
        }
        Pressed = "no Stop shown";
        return true;
    }
    std::string Pressed;
    const QElapsedTimer* Clock = nullptr;
    qint64 HandledAt = -1;
};

// Notes the longest time between two moments at which the open let events run: a click
// waits that long at worst before the program sees it.
class TGapWatch : public QObject {
public:
    explicit TGapWatch(const QElapsedTimer& clock) : FClock(clock) { FTimer = startTimer(0); }
    void timerEvent(QTimerEvent*) override {
        const qint64 now = FClock.nsecsElapsed();
        if (FLast >= 0 && now - FLast > MaxGap) {
            MaxGap = now - FLast;
            MaxGapEnd = now;
        }
        // Which progress window is up: the phases of the open.
        std::string shown = "no progress window";
        for (TProgressFormView* v : {ProgressShowFormView(), OutProcNoPercentFormView(), OutProcFormView()})
            if (v && v->isVisible()) shown = v->windowTitle().toStdString();
        if (FLast >= 0 && now - FLast > 150000000)
            Log += "  " + Seconds(FLast) + "-" + Seconds(now) + " s without events, then " + shown + "\n";
        if (shown != FShown) Log += "  " + Seconds(now) + " s: " + shown + "\n";
        FShown = shown;
        FLast = now;
    }
    static std::string Seconds(qint64 ns) {
        char b[32];
        std::snprintf(b, sizeof b, "%.3f", ns / 1e9);
        return b;
    }
    std::string Log;
    std::string FShown;
    void Stop() { killTimer(FTimer); }
    qint64 MaxGap = 0, MaxGapEnd = 0;

private:
    const QElapsedTimer& FClock;
    qint64 FLast = -1;
    int FTimer = 0;
};

void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--stop-after MS] [--runs N]\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    int stopafter = -1, runs = 1;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--stop-after") stopafter = std::atoi(argv[i + 1]);
        else if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    }
    TTimedApp app(argc, argv);
    QApplication::setApplicationName("Quorvanta");
    qv::InstallQtPlatform(false);
    InstallProgressForms();
    HintWindowsAllowed = false;
    TMainForm form;
    CreateStartUpWindows();
    form.WatchWindowsPosition();
    form.show();
    QApplication::processEvents();
    form.FinishCreate(TCommandLine{});
    Settle(300);
    app.Picture = form.Picture();
    app.Tree = resultdataform() ? resultdataform()->datatree()->viewport() : nullptr;
    QAction* open = form.Action("OpenFileAction");
    if (!open) {
        std::fprintf(stderr, "no File > Open action\n");
        return 1;
    }
    std::printf("file %s, before open: resident %.0f MB, load %s", file.c_str(), CurrentMB(),
                [] {
                    static char buf[64] = "?\n";
                    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                        if (!std::fgets(buf, sizeof buf, f)) buf[0] = 0;
                        std::fclose(f);
                    }
                    return buf;
                }());
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        TStopPress press;
        press.Clock = &app.Clock;
        app.PictureAt = app.TreeAt = -1;
        const double cpu0 = CpuSeconds();
        std::atomic<qint64> clickat{-1};
        std::thread user;
        app.Clock.start();
        // The file is chosen in the real Open dialog; the clock and the user's Stop start from the choice.
        qvtest::TModalAnswerer chooser({[&](QWidget& dialog) {
            if (!qvtest::PickFile(file)(dialog)) return false;
            app.Clock.start();
            if (stopafter >= 0)
                user = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(stopafter));
                    clickat = app.Clock.nsecsElapsed();
                    QCoreApplication::postEvent(&press, new QEvent(QEvent::User));
                });
            return true;
        }});
        TGapWatch gaps(app.Clock);
        open->trigger();
        const qint64 returned = app.Clock.nsecsElapsed();
        gaps.Stop();
        const double cpuopen = CpuSeconds() - cpu0;
        if (user.joinable()) user.join();
        if (stopafter >= 0) {
            QApplication::processEvents(); // a press that came after the open ended
            const bool stopped = form.Core.LastOpenStopped;
            std::printf("stop after %d ms: clicked at %.3f s, seen at %.3f s on \"%s\", open returned at %.3f s, %s; "
                        "latency %.3f s\n",
                        stopafter, clickat / 1e9, press.HandledAt / 1e9, press.Pressed.c_str(), returned / 1e9,
                        stopped ? "stopped" : "NOT stopped", (returned - clickat) / 1e9);
            if (returned < clickat) std::printf("  (the open ended before the click)\n");
            else if (!stopped) ++failures;
            Settle(200);
            continue;
        }
        // The paints during and after the open, until nothing more is painted for 500 ms.
        QElapsedTimer idle;
        idle.start();
        qint64 last = std::max(app.PictureAt, app.TreeAt);
        while (idle.elapsed() < 500) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 now = std::max(app.PictureAt, app.TreeAt);
            if (now != last) {
                last = now;
                idle.restart();
            }
        }
        const bool painted = app.PictureAt >= 0 && app.TreeAt >= 0;
        const int items = app.Tree ? resultdataform()->datatree()->topLevelItemCount() : 0;
        std::printf("open: returned %.3f s, picture painted %.3f s, tree painted %.3f s -> click to picture %.3f s; "
                    "cpu %.2f s (open); peak %.0f MB, resident %.0f MB; jobs %d, tree top items %d; longest time without "
                    "events %.3f s (ending at %.3f s)%s\n",
                    returned / 1e9, app.PictureAt / 1e9, app.TreeAt / 1e9,
                    std::max({returned, app.PictureAt, app.TreeAt}) / 1e9, cpuopen, PeakMB(), CurrentMB(),
                    form.Core.Doc.Results.fjobscount, items, gaps.MaxGap / 1e9, gaps.MaxGapEnd / 1e9, painted ? "" : " (NOT PAINTED)");
        if (std::getenv("QV_OPENWINDOW_PHASES")) std::printf("%s", gaps.Log.c_str());
        if (!painted || form.Core.Doc.Results.fjobscount == 0) ++failures;
    }
    std::fflush(stdout);
    return failures ? 1 : 0;
}
