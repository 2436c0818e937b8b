#pragma once
// Continuous motion of the picture: held motion buttons and keys, a keyboard move of one atom
// and the results window's animations advance every idle pass by the elapsed milliseconds times
// the speed options; camera flights interpolate the camera towards a target.
#include "foundation/geometry.h"

#include <array>
#include <cstdint>
#include <functional>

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

// What a pass acts on; the main window installs them, tests record them. Empty ones are skipped.
struct TMotionTargets {
    std::function<void(double dx, double dy, double dz)> MoveKamera; // view coordinates
    std::function<void(int axisnum, double value)> DoRotate;        // 0 X, 1 Y, 2 Z of the screen
    std::function<void(const TVect& addvect)> DoMove;               // camera coordinates
    std::function<void(double factor)> ZoomKamera;                  // kamzx *= factor, kamzy follows
    std::function<void()> SpecProc;                                 // results-window animation
    std::function<TVect()> MovingAtomPos;                           // the moved atom, camera coordinates
    std::function<void(double dx, double dy, double dz)> MoveMovingAtom;
    std::function<void()> AtomMoved;                                // rebuild, draw, refresh measurements
    // The dragged fragment's rotator: a change of its angle, of its distance and of its point.
    std::function<bool()> FragmentRotatorActive;
    std::function<void(double drotang, double drotlen, const TVect& dpos)> MoveFragmentRotator;
    std::function<void()> DrawFrame;
    std::function<void(bool running)> SetIdleHandler;
    std::function<void()> CancelDrawFine;
    std::function<void()> PrepareDrawFine;
    // Moving-atom flag of the drag (true while keys move the atom or a fragment is dragged).
    std::function<bool()> MovingDraggedAtoms;
};

class TMotionLoop {
public:
    std::array<bool, MotionButtonsCount> Held{};
    int FSpecMoving = 0; // >0: the key moving one atom; -1: a key during another drag
    TMotionKey FSpecKey = mkNone;
    bool FShiftPressed = false;
    std::uint32_t FLastTime = 0;
    bool FMoveRotAnimating = false;
    bool SpecProcAssigned = false;
    bool Running() const { return FRunning; }
    TMotionSpeeds Speeds;
    TMotionTargets T;

    void EnableMoving();
    void WatchMovingEnabled();
    void ButtonClicked(TMotionButton b);   // left press on a motion button (or a motion key)
    void ButtonUnpressed(TMotionButton b); // any release
    void CancelAnyAnimation();
    // Motion keys on the picture. During an atom drag (dragging) a key marks the drag as
    // key-driven; for a single-atom drag only Up, Down, Page Down and End move the atom.
    void KeyDown(TMotionKey key, bool shift, bool dragging, bool singleatomdrag);
    void KeyUp(TMotionKey key, bool shiftstillheld);
    // The end of an atom drag: the keyboard move stops and the loop stops when nothing is left.
    void DragEnded();
    // One idle pass; returns the elapsed milliseconds it advanced by.
    std::uint32_t DoExecute();

    // Timed camera flight from camera to newkamera turning about animrotpos; frame(pos) draws one
    // frame and may raise. Refuses nesting and an empty flight (false). The flag is cleared on
    // every exit, so a flight that raised does not block the next.
    bool AnimateMoveRotation(TPosition& camera, const TPosition& newkamera, const TVect& animrotpos, double time,
                             const std::function<void()>& frame);
    bool AnimateMove(TPosition& camera, const TVect& movevect, double time, const std::function<void()>& frame);

private:
    bool AnyHeld() const;
    void PassCamera(double t);
    void PassFragmentRotator(double t);
    bool FRunning = false;
};

namespace motionloop_detail {
TMotionButton ButtonOfKey(TMotionKey key);
} // namespace motionloop_detail

// Duration of "Center": |v| * 20 + 140 ms, at most 700 ms.
double CenterFlightTime(const TVect& v);
// Duration of "Best view": the angle between the cameras * 120 + 120 ms.
double BestViewFlightTime(const TPosition& from, const TPosition& to);
