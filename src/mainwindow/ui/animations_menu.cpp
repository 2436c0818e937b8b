#include "mainwindow/ui/animations_menu.h"

#include "explorer/results_animation.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/animation_builders.h"
#include "mainwindow/animation_saving.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/animation_parameter_forms.h"
#include "mainwindow/ui/animation_frames_window.h"
#include "mainwindow/ui/custom_gif_form.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_input.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace animationsui {
// Runs the installed per-frame procedure from a zero-interval timer while one is installed,
// and draws the picture after each frame.
class TAnimIdleDriver : public QObject {
public:
    explicit TAnimIdleDriver(TMainForm& form) : QObject(&form), FForm(form) {
        FTimer = new QTimer(this);
        FTimer->setInterval(0);
        connect(FTimer, &QTimer::timeout, this, [this] { Pass(); });
    }
    void SetSpecProc(std::function<void()> p) {
        FProc = std::move(p);
        if (!FProc) FTimer->stop();
    }
    void EnableMoving() {
        if (FProc) FTimer->start();
    }
    void WatchMovingEnabled() {
        if (FProc) FTimer->start();
        else FTimer->stop();
    }
    bool Running() const { return FTimer->isActive(); }

private:
    void Pass() {
        if (!FProc) {
            FTimer->stop();
            return;
        }
        const std::function<void()> p = FProc; // the frame may replace it
        p();
        FForm.Core.DrawOnImage(true);
    }
    TMainForm& FForm;
    QTimer* FTimer = nullptr;
    std::function<void()> FProc;
};

// The main window's builder of each frame series the results window requests.
struct TFrameBuilders {
    TMainWindowCore& Core;
    bool operator()(const TFrequencyFramesRequest& r) const {
        return PrepareFrequencyAnimation(Core, r.JobNum, r.FreqNum, r.Scale);
    }
    bool operator()(const TOptFramesRequest& r) const { return PrepareOptAnimation(Core, r.JobNum, r.ScanNum); }
    bool operator()(const TScanFramesRequest& r) const { return PrepareScanAnimation(Core, r.JobNum); }
    bool operator()(const TTrajFramesRequest&) const { return PrepareTrajAnimation(Core); }
};

QPointer<TAnimIdleDriver> Driver;
// The results window's animation; it outlives the window's tree and never touches it when freed.
std::unique_ptr<TResultAnimation> ResultsAnimation;
} // namespace animationsui

bool AnimationIdleRunning() {
    if (TPictureInput* pi = PictureInput()) return pi->Loop.SpecProcAssigned && pi->LoopTimerActive();
    return animationsui::Driver && animationsui::Driver->Running();
}

void InstallAnimationDialogs(TMainForm& form) {
    TAnimationDialogs& d = AnimationDialogs();
    d.GetFreqAnimParams = [](TFreqAnimParams& p) {
        return FreqAnimForm()->GetAnimParams(p.shotscount, p.begphase, p.lastphase, p.scale, p.rebond);
    };
    d.GetRotAnimParams = [](TRotAnimParams& p) {
        return RotAnimForm()->GetAnimParams(p.shotscount, p.begangle, p.lastangle, p.rotpoint, p.rotaxis, p.naturalaxis);
    };
    d.GetFreq = [](const TResultData& r, int& j, int& m) { return GetFreqNumForm()->GetFreq(r, j, m); };
    d.GetScanJob = [](const TResultData& r, int& j) { return GetFreqNumForm()->GetScanJob(r, j); };
    d.GetScanParams = [](TScanAnimParams& p) { return ScanAnimationStepsForm()->GetScanParams(p); };
    d.ShowAnimation = [f = &form] { AnimShotsForm(*f).Proceed(); };
    d.ShowCustomAniGif = [] { CustomAniGifForm()->Proceed(); };
}

void BuildAnimationMenu(TMainForm& form, QMenu* menu) {
    QMenu* create = menu->addMenu("Create animation");
    create->setObjectName("Createanimation1");
    auto add = [&form, create](const char* name, const char* caption, std::function<void()> command) {
        QAction* a = create->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, &form, [command] { command(); });
    };
    TMainWindowCore* core = &form.Core;
    add("Moleculerotation1", "Molecule rotation", [core] { Moleculerotation1Click(*core); });
    add("Frequenciesanimation1", "Frequencies animation", [core] { Frequenciesanimation1Click(*core); });
    add("Scananimation1", "Scan animation", [core] { Scananimation1Click(*core); });
    add("MultipleXYZfileanimation1", "Trajectory animation (from multiple XYZ file)",
        [core] { MultipleXYZfileanimation1Click(*core); });
    add("Customanimation1", "Custom animation", [core] { Customanimation1Click(*core); });
    add("Buildanimagedgiffilefromasetofbitmapjpegfiles1",
        "Build animated gif file from a set of bitmap/jpeg files or Clipboard pictures",
        Buildanimagedgiffilefromasetofbitmapjpegfiles1Click);
}

void ConnectResultAnimation(TResultAnimation& anim, TMainForm& form) {
    using animationsui::Driver;
    if (!Driver) Driver = new animationsui::TAnimIdleDriver(form);
    TResultAnimationHooks& h = anim.Hooks;
    // The picture's motion loop runs the frames between its own passes and draws after them;
    // without it a timer of our own does.
    h.SetSpecProc = [](std::function<void()> p) {
        if (TPictureInput* pi = PictureInput()) {
            pi->Loop.SpecProcAssigned = static_cast<bool>(p);
            pi->Loop.T.SpecProc = std::move(p);
        } else if (Driver) {
            Driver->SetSpecProc(std::move(p));
        }
    };
    h.EnableMoving = [] {
        if (TPictureInput* pi = PictureInput()) pi->EnableMoving();
        else if (Driver) Driver->EnableMoving();
    };
    h.WatchMovingEnabled = [] {
        if (TPictureInput* pi = PictureInput()) pi->WatchMovingEnabled();
        else if (Driver) Driver->WatchMovingEnabled();
    };
    TMainWindowCore* core = &form.Core;
    h.PrepareFrames = [core](const TAnimationFramesRequest& r) {
        return std::visit(animationsui::TFrameBuilders{*core}, r);
    };
}

void InstallResultsAnimation(Tresultdataform& window) {
    using animationsui::ResultsAnimation;
    TResultDataTree& tree = window.Tree;
    tree.Animation = nullptr;
    ResultsAnimation = std::make_unique<TResultAnimation>(tree);
    TResultAnimation& anim = *ResultsAnimation;
    tree.Animation = &anim;
    window.AddAnimationPanels(anim);
}
