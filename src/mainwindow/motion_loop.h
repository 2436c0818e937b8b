#pragma once
// Continuous motion of the picture: held motion buttons and keys, a keyboard move of one atom
// and the results window's animations advance every idle pass by the elapsed milliseconds times
// the speed options; camera flights interpolate the camera towards a target.
#include "foundation/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

enum TMotionButton {
    rotbyxplusbutton, rotbyxminbutton, rotbyyminbutton, rotbyyplusbutton, rotbyzplusbutton, rotbyzminbutton,
    moveforwardbutton, movebackbutton, moveupbutton, movedownbutton, moveleftbutton, moverightbutton,
    kamzplusbutton, kamzminbutton, MotionButtonsCount
};
extern const std::array<const char*, MotionButtonsCount> MotionButtonHints;

// Keys that move one atom along the line of sight while it is dragged alone.
enum TMotionKey { mkNone, mkUp, mkDown, mkLeft, mkRight, mkPageUp, mkPageDown, mkHome, mkEnd, mkOther };

struct TMotionSpeeds {
    double msangstremsadd = 0.0025; // angstrom per ms
    double mssceneradsadd = 0.0015; // radians per ms
    double mskamzmult = 0.001;      // zoom exponent per ms
    double msatomsmalladd = 0.0005; // angstrom per ms
    std::int64_t VyKoef = 1;
};

// What a pass reads of the picture, taken before the pass.
struct TMotionView {
    TVect MovingAtomPos{0, 0, 1};       // the moved atom, camera coordinates
    bool FragmentRotatorActive = false; // the dragged fragment's rotator takes the buttons
    bool MovingDraggedAtoms = false;    // the drag's atoms keep taking the moves after it
};

// How the loop's running changed; the window starts or stops its idle passes and its fine drawing.
enum class TLoopSwitch {
    Unchanged,   // running already: nothing to do
    Started,     // idle passes on, no fine drawing while they run
    KeptRunning, // no fine drawing
    Stopped,     // idle passes off, fine drawing due
    KeptIdle     // fine drawing due
};

// What one idle pass asks of the picture, in the order of its fields.
struct TMotionStep {
    std::uint32_t Elapsed = 0;
    bool AnimationFrame = false;     // the results window's animation draws its frame first
    std::optional<TVect> AtomShift;  // the keyboard moves the dragged atom (camera coordinates)
    bool AtomMoved = false;          // then: rebuild, draw, refresh the measurements; nothing more
    struct TRotator {
        double Angle = 0, Length = 0; // changes of the twist and of the bond length
        TVect Shift{0, 0, 0};         // of the point, camera coordinates
    };
    std::optional<TRotator> Rotator; // the dragged fragment's rotator, in place of the camera
    std::optional<TVect> CameraMove;                 // view coordinates
    std::optional<TVect> DragMove; // along the moved atom's line of sight: the dragged atoms, else the camera
    std::optional<double> Zoom;                      // kamzx *= Zoom
    std::array<std::optional<double>, 3> Rotate;     // about the screen's X, Y and Z, in that order
    bool Draw = false;
};

class TMotionLoop {
public:
    std::array<bool, MotionButtonsCount> Held{};
    int FSpecMoving = 0; // >0: the key moving one atom; -1: a key during another drag
    TMotionKey FSpecKey = mkNone;
    bool FShiftPressed = false;
    std::uint32_t FLastTime = 0;
    bool FMoveRotAnimating = false;
    bool SpecProcAssigned = false; // a results-window animation runs in the passes
    bool Running() const { return FRunning; }
    TMotionSpeeds Speeds;

    TLoopSwitch EnableMoving();
    TLoopSwitch WatchMovingEnabled();
    TLoopSwitch ButtonClicked(TMotionButton b);   // left press on a motion button (or a motion key)
    TLoopSwitch ButtonUnpressed(TMotionButton b); // any release
    // Motion keys on the picture. During an atom drag (dragging) a key marks the drag as
    // key-driven; for a single-atom drag only Up, Down, Page Down and End move the atom.
    TLoopSwitch KeyDown(TMotionKey key, bool shift, bool dragging, bool singleatomdrag);
    TLoopSwitch KeyUp(TMotionKey key, bool shiftstillheld);
    // The end of an atom drag: the keyboard move stops and the loop stops when nothing is left.
    TLoopSwitch DragEnded();
    // One idle pass over the elapsed milliseconds; the caller applies the step.
    TMotionStep DoExecute(const TMotionView& view);

    // Timed camera flight from camera to newkamera turning about animrotpos; frame(pos) draws one
    // frame and may raise. Refuses nesting and an empty flight (false). The flag is cleared on
    // every exit, so a flight that raised does not block the next.
    bool AnimateMoveRotation(TPosition& camera, const TPosition& newkamera, const TVect& animrotpos, double time,
                             const std::function<void()>& frame);
    bool AnimateMove(TPosition& camera, const TVect& movevect, double time, const std::function<void()>& frame);

private:
    bool AnyHeld() const;
    void PassCamera(double t, const TMotionView& view, TMotionStep& step) const;
    void PassFragmentRotator(double t, const TMotionView& view, TMotionStep& step) const;
    bool FRunning = false;
};

namespace motionloop_detail {
TMotionButton ButtonOfKey(TMotionKey key);
} // namespace motionloop_detail

// Duration of "Center": |v| * 20 + 140 ms, at most 700 ms.
double CenterFlightTime(const TVect& v);
// Duration of "Best view": the angle between the cameras * 120 + 120 ms.
double BestViewFlightTime(const TPosition& from, const TPosition& to);
