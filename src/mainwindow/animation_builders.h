#pragma once
// Frame-series builders of the main window: molecule rotation, a normal mode, the steps of an
// optimisation section, scan points and trajectories. Each asks its parameters through a
// dialog hook, records frames into the frames window's animation and shows that window.
#include "foundation/geometry.h"

#include <functional>
#include <vector>

class TMainWindowCore;
class TResultData;

struct TFreqAnimParams {
    int shotscount = 20;
    double begphase = 0, lastphase = 1, scale = 1;
    bool rebond = false;
};

struct TRotAnimParams {
    int shotscount = 100;
    double begangle = 0, lastangle = 0; // radians
    TVect rotpoint;
    TVect rotaxis{0, 0, 1};
    bool naturalaxis = false;
};

// Options of the dialog "Scan animation".
struct TScanAnimParams {
    int direction = 0; // 0 forward, 1 backward, 2 forward and backward
    bool skipintermsteps = false;
    int keepingstepscount = 0;
    bool smoothing = false;
    int smoothstepscount = 0;
};

// One frame of a step source: item a itself (b < 0) or (1 - k) a + k b.
struct TAnimFrameItem {
    int a = 0;
    int b = -1;
    double k = 0;
    bool operator==(const TAnimFrameItem&) const = default;
};

enum class TStepSourceKind { OptSteps, ScanPoints, Trajectory };

// The frames made from `count` source items (0-based) with the dialog's options.
std::vector<TAnimFrameItem> PlanStepAnimationFrames(int count, const TScanAnimParams& params, TStepSourceKind kind);
// Capacity reserved before building.
int PlannedShotsCapacity(int count, const TScanAnimParams& params);

// The dialogs and windows the builders use; the main window installs them.
struct TAnimationDialogs {
    std::function<bool(TFreqAnimParams&)> GetFreqAnimParams;     // scale shown on entry
    std::function<bool(TRotAnimParams&)> GetRotAnimParams;       // point and axis shown on entry
    // A job of results (and one of its modes) chosen by the user; false when cancelled.
    std::function<bool(const TResultData& results, int& jobnum, int& freqnum)> GetFreq;
    std::function<bool(const TResultData& results, int& jobnum)> GetScanJob;
    std::function<bool(TScanAnimParams&)> GetScanParams;
    std::function<void()> ShowAnimation;                         // frames window, first frame shown
    std::function<void()> ShowCustomAniGif;
    std::function<int()> ChosenOrient;                           // the results window's orientation item
};
TAnimationDialogs& AnimationDialogs();

// The builders record frames from the core's picture and scene.
bool PrepareFrequencyAnimation(TMainWindowCore& core, int jobnum, int freqnum, double defaultscale);
bool PrepareOptAnimation(TMainWindowCore& core, int jobnum, int scannum);
bool PrepareScanAnimation(TMainWindowCore& core, int jobnum);
bool PrepareTrajAnimation(TMainWindowCore& core);

// Menu commands of "Create animation".
void Moleculerotation1Click(TMainWindowCore& core);
void Frequenciesanimation1Click(TMainWindowCore& core);
void Scananimation1Click(TMainWindowCore& core);
void MultipleXYZfileanimation1Click(TMainWindowCore& core);
void Customanimation1Click(TMainWindowCore& core);
void Buildanimagedgiffilefromasetofbitmapjpegfiles1Click();
