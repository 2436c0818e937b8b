/*
 * Turns held buttons, motion keys and elapsed time into changes for the caller to apply to the
 * picture. Presses and releases update the shared held flags and drag mark, and return how the
 * loop's running changed so that the caller can switch its idle passes. A pass measures the time
 * since the previous one and fills one step by one of three routes: single-atom move, fragment
 * rotator or camera. Camera flights stand apart: they block in a loop of their own, write the
 * camera directly and call back for drawing.
 */
#include "mainwindow/motion_loop.h"

#include "foundation/positions.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

// Indexed by TMotionButton, so the texts must keep the enum's order, in which the Y pair has min
// before plus, unlike X and Z.
const std::array<const char*, MotionButtonsCount> MotionButtonHints = {
    "Rotate around the X axis backward", "Rotate around the X axis forward", "Rotate around the Y axis forward",
    "Rotate around the Y axis backward", "Rotate around the Z axis forward", "Rotate around the Z axis backward",
    "Move forward", "Move backward", "Move up", "Move down", "Move left", "Move right", "Zoom in", "Zoom out"};

bool TMotionLoop::AnyHeld() const {
    for (bool h : Held)
        if (h) return true;
    return false;
}

TLoopSwitch TMotionLoop::EnableMoving() {
    if (FRunning) return TLoopSwitch::Unchanged;
    FRunning = true;
    // The clock restarts only on a real start: the first pass then leaves out the idle time before
    // it, and a second press while running loses no motion.
    FLastTime = qv::GetTickCount();
    return TLoopSwitch::Started;
}

TLoopSwitch TMotionLoop::WatchMovingEnabled() {
    const bool was = FRunning;
    // Only a positive FSpecMoving holds the loop; the -1 mark of another drag needs a held button
    // or an animation beside it.
    FRunning = FSpecMoving > 0 || AnyHeld() || SpecProcAssigned;
    if (FRunning) return was ? TLoopSwitch::KeptRunning : TLoopSwitch::Started;
    return was ? TLoopSwitch::Stopped : TLoopSwitch::KeptIdle;
}

TLoopSwitch TMotionLoop::ButtonClicked(TMotionButton b) {
    Held[b] = true;
    return EnableMoving();
}

TLoopSwitch TMotionLoop::ButtonUnpressed(TMotionButton b) {
    Held[b] = false;
    return WatchMovingEnabled();
}

namespace motionloop_detail {
// These keys must match the cases of the FSpecKey switch in DoExecute, which give the atom its
// shift.
bool MovesSingleAtom(TMotionKey key) { return key == mkUp || key == mkDown || key == mkPageDown || key == mkEnd; }
TMotionButton ButtonOfKey(TMotionKey key) {
    switch (key) {
    case mkHome: return rotbyzminbutton;
    case mkPageUp: return rotbyzplusbutton;
    case mkPageDown: return moveforwardbutton;
    case mkEnd: return movebackbutton;
    case mkLeft: return rotbyyminbutton;
    case mkRight: return rotbyyplusbutton;
    case mkDown: return rotbyxplusbutton;
    case mkUp: return rotbyxminbutton;
    // MotionButtonsCount means "no button" and lies one past the end of Held, so callers test for
    // it before indexing.
    default: return MotionButtonsCount;
    }
}
} // namespace motionloop_detail

TLoopSwitch TMotionLoop::KeyDown(TMotionKey key, bool shift, bool dragging, bool singleatomdrag) {
    using namespace motionloop_detail;
    if (dragging) {
        if (singleatomdrag) {
            // Only the keys that move the atom start the keyboard move: another key would leave
            // the loop spinning with nothing to stop it.
            if (!MovesSingleAtom(key)) return TLoopSwitch::Unchanged;
            // The single-atom move returns without setting Held, so the key does not also turn or
            // move the camera.
            FSpecMoving = 1;
            FSpecKey = key;
            return EnableMoving();
        }
        // The key goes on to press its button, while the mark makes PassCamera send forward and
        // back to DragMove. Releasing the key leaves the mark; DragEnded clears it.
        FSpecMoving = -1;
    }
    const TMotionButton b = ButtonOfKey(key);
    const TLoopSwitch change = b != MotionButtonsCount ? ButtonClicked(b) : TLoopSwitch::Unchanged;
    FShiftPressed = shift;
    return change;
}

TLoopSwitch TMotionLoop::KeyUp(TMotionKey key, bool shiftstillheld) {
    using namespace motionloop_detail;
    const TMotionButton b = ButtonOfKey(key);
    TLoopSwitch change = TLoopSwitch::Unchanged;
    if (b != MotionButtonsCount) {
        // The single-atom move set no held flag, so ending it means clearing the key state and
        // checking whether anything else still needs the loop.
        if (FSpecMoving > 0) {
            FSpecMoving = 0;
            FSpecKey = mkNone;
            return WatchMovingEnabled();
        }
        change = ButtonUnpressed(b);
    }
    FShiftPressed = shiftstillheld;
    return change;
}

TLoopSwitch TMotionLoop::DragEnded() {
    FSpecMoving = 0;
    FSpecKey = mkNone;
    return WatchMovingEnabled();
}

TMotionStep TMotionLoop::DoExecute(const TMotionView& view) {
    const std::uint32_t now = qv::GetTickCount();
    TMotionStep step;
    // For example, from 0xFFFFFFF0 to 0x10 gives 32 ms.
    step.Elapsed = now - FLastTime; // unsigned: survives the counter's wrap
    FLastTime = now;
    const double t = step.Elapsed;
    step.AnimationFrame = SpecProcAssigned;
    const TVect mpos = FSpecMoving != 0 ? view.MovingAtomPos : TVect{0, 0, 1};
    if (FSpecMoving > 0) {
        const double k = Speeds.msatomsmalladd;
        double d = 0;
        switch (FSpecKey) {
        case mkUp: d = t * k; break;
        case mkDown: d = -t * k; break;
        case mkPageDown: d = 7 * t * k; break;
        case mkEnd: d = -7 * t * k; break;
        default: break;
        }
        // Scaling x and y with z keeps the atom on its line through the camera origin. With the
        // atom at (1, 2, -10), Up held for 20 ms at 0.0005 gives d = 0.01 and the shift (-0.001,
        // -0.002, 0.01). At z = 0 the ratio does not exist, so no shift is set.
        if (d != 0 && mpos.z != 0) step.AtomShift = TVect{d * mpos.x / mpos.z, d * mpos.y / mpos.z, d};
        step.AtomMoved = true;
        return step;
    }
    if (view.FragmentRotatorActive)
        PassFragmentRotator(t, view, step);
    else
        PassCamera(t, view, step);
    step.Draw = true;
    return step;
}

void TMotionLoop::PassFragmentRotator(double t, const TMotionView& view, TMotionStep& step) const {
    const double m = FShiftPressed ? 0.02 : 1;
    const double a = Speeds.msangstremsadd, r = Speeds.mssceneradsadd, k = Speeds.msatomsmalladd;
    double drotang = 0, drotlen = 0;
    TVect dpos{0, 0, 0};
    // Of two opposite buttons held together the first tested wins here, whereas in PassCamera they
    // cancel out.
    if (Held[rotbyyplusbutton])
        drotang = 0.5 * t * r * m;
    else if (Held[rotbyyminbutton])
        drotang = -0.5 * t * r * m;
    if (Held[rotbyzplusbutton])
        drotlen = -0.1 * t * a;
    else if (Held[rotbyzminbutton])
        drotlen = 0.1 * t * a;
    if (Held[moveforwardbutton] || Held[movebackbutton]) {
        const TVect& mpos = view.MovingAtomPos;
        const double s = (Held[moveforwardbutton] ? 7.0 : -7.0) * t * k * 0.3;
        if (mpos.z != 0) dpos = TVect{s * mpos.x / mpos.z, s * mpos.y / mpos.z, s};
    }
    step.Rotator = TMotionStep::TRotator{drotang, drotlen, dpos};
}

void TMotionLoop::PassCamera(double t, const TMotionView& view, TMotionStep& step) const {
    const double m = FShiftPressed ? 0.02 : 1;
    const double a = Speeds.msangstremsadd, r = Speeds.mssceneradsadd, k = Speeds.msatomsmalladd;
    const double V = double(Speeds.VyKoef);
    // An optional stays empty until a button contributes, then starts from the neutral value: 0
    // for sums, 1 for zoom. Opposite buttons therefore leave a present but neutral value, not an
    // empty one.
    auto add = [](std::optional<TVect>& sum, const TVect& v) { sum = SumVects(sum.value_or(TVect{0, 0, 0}), v); };
    auto move = [&](double dx, double dy, double dz) { add(step.CameraMove, TVect{dx, dy, dz}); };
    auto rotate = [&](int axis, double v) { step.Rotate[axis] = step.Rotate[axis].value_or(0) + v; };
    auto zoom = [&](double f) { step.Zoom = step.Zoom.value_or(1) * f; };
    if (Held[moveleftbutton]) move(t * a * m, 0, 0);
    if (Held[moverightbutton]) move(-t * a * m, 0, 0);
    if (Held[movedownbutton]) move(0, t * a * V * m, 0);
    if (Held[moveupbutton]) move(0, -t * a * V * m, 0);
    const bool dragmove = FSpecMoving != 0 || view.MovingDraggedAtoms;
    for (TMotionButton b : {movebackbutton, moveforwardbutton}) {
        if (!Held[b]) continue;
        const double sign = b == movebackbutton ? 1 : -1;
        if (dragmove) {
            const TVect& mpos = view.MovingAtomPos;
            const double s = sign * 7 * t * k;
            if (mpos.z != 0) add(step.DragMove, TVect{s * mpos.x / mpos.z, s * mpos.y / mpos.z, s});
        } else {
            move(0, 0, sign * t * a * m);
        }
    }
    // The exponential makes zoom independent of how time is cut into passes: two of 50 ms multiply
    // to the same factor as one of 100 ms, about 1.105 at the default speed.
    if (Held[kamzplusbutton]) zoom(std::exp(t * Speeds.mskamzmult));
    if (Held[kamzminbutton]) zoom(1 / std::exp(t * Speeds.mskamzmult));
    if (Held[rotbyxplusbutton]) rotate(0, t * r * V * m);
    if (Held[rotbyxminbutton]) rotate(0, -t * r * V * m);
    if (Held[rotbyyplusbutton]) rotate(1, t * r * m);
    if (Held[rotbyyminbutton]) rotate(1, -t * r * m);
    if (Held[rotbyzplusbutton]) rotate(2, t * r * V * m);
    if (Held[rotbyzminbutton]) rotate(2, -t * r * V * m);
}

namespace motionloop_detail {
// Clears a flag when the scope ends, however it ends.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagGuard() { flag_ = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& flag_;
};
} // namespace motionloop_detail

bool TMotionLoop::AnimateMoveRotation(TPosition& camera, const TPosition& newkamera, const TVect& animrotpos,
                                      double time, const std::function<void()>& frame) {
    if (FMoveRotAnimating) return false;
    // Each frame overwrites camera, so the interpolation needs its own copy of the starting
    // position.
    const TPosition start = camera;
    const TVect dp = SubstrVects(start.pos, newkamera.pos);
    const double d2 = dp.x * dp.x + dp.y * dp.y + dp.z * dp.z;
    if (d2 < 1e-18 && MatrixIsBlank(MultMatrixes(start.rotmatrix, UnderMatrix(newkamera.rotmatrix)))) return false;
    // Set only after the refusals above: a nested call that returned false must not clear the flag
    // of the flight still running.
    motionloop_detail::TFlagGuard guard(FMoveRotAnimating);
    const std::int64_t begin = qv::GetClock().Milliseconds();
    for (;;) {
        // Progress follows the clock, not the frame count, so slow drawing gives fewer frames
        // rather than a longer flight: 50 ms into 200 gives s = 0.25. A time of zero or less draws
        // the target once.
        double s = time > 0 ? double(qv::GetClock().Milliseconds() - begin) / time : 1;
        const bool last = s >= 1;
        if (last) s = 1;
        // The last frame takes the target itself, so no interpolation rounding remains in the
        // camera.
        camera = last ? newkamera : MiddlePosition(start, newkamera, animrotpos, s);
        if (frame) frame();
        if (last) break;
    }
    return true;
}

bool TMotionLoop::AnimateMove(TPosition& camera, const TVect& movevect, double time,
                              const std::function<void()>& frame) {
    return AnimateMoveRotation(camera, MovePositionView(camera, movevect), TVect{0, 0, 0}, time, frame);
}

double CenterFlightTime(const TVect& v) {
    // A vector of length 5 takes 240 ms; the limit is reached at length 28.
    return std::min(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * 20 + 140, 700.0);
}

double BestViewFlightTime(const TPosition& from, const TPosition& to) {
    // Equal orientations still give 120 ms, and unlike centering there is no upper limit here.
    return AngleBetweenPositions(from, to) * 120 + 120;
}
