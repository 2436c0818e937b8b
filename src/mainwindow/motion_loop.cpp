#include "mainwindow/motion_loop.h"

#include "foundation/positions.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

const std::array<const char*, MotionButtonsCount> MotionButtonHints = {
    "Rotate around the X axis backward", "Rotate around the X axis forward", "Rotate around the Y axis forward",
    "Rotate around the Y axis backward", "Rotate around the Z axis forward", "Rotate around the Z axis backward",
    "Move forward", "Move backward", "Move up", "Move down", "Move left", "Move right", "Zoom in", "Zoom out"};

bool TMotionLoop::AnyHeld() const {
    for (bool h : Held)
        if (h) return true;
    return false;
}

void TMotionLoop::EnableMoving() {
    if (FRunning) return;
    FRunning = true;
    if (T.SetIdleHandler) T.SetIdleHandler(true);
    FLastTime = qv::GetTickCount();
    if (T.CancelDrawFine) T.CancelDrawFine();
}

void TMotionLoop::WatchMovingEnabled() {
    if (FSpecMoving <= 0 && !AnyHeld() && !SpecProcAssigned) {
        if (FRunning && T.SetIdleHandler) T.SetIdleHandler(false);
        FRunning = false;
        if (T.PrepareDrawFine) T.PrepareDrawFine();
    } else {
        if (!FRunning && T.SetIdleHandler) T.SetIdleHandler(true);
        FRunning = true;
        if (T.CancelDrawFine) T.CancelDrawFine();
    }
}

void TMotionLoop::ButtonClicked(TMotionButton b) {
    Held[b] = true;
    EnableMoving();
}

void TMotionLoop::ButtonUnpressed(TMotionButton b) {
    Held[b] = false;
    WatchMovingEnabled();
}

void TMotionLoop::CancelAnyAnimation() {
    if (!SpecProcAssigned) return;
    SpecProcAssigned = false;
    T.SpecProc = nullptr;
    WatchMovingEnabled();
}

namespace motionloop_detail {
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
    default: return MotionButtonsCount;
    }
}
} // namespace motionloop_detail

void TMotionLoop::KeyDown(TMotionKey key, bool shift, bool dragging, bool singleatomdrag) {
    using namespace motionloop_detail;
    if (dragging) {
        if (singleatomdrag) {
            // Only the keys that move the atom start the keyboard move: another key would leave
            // the loop spinning with nothing to stop it.
            if (MovesSingleAtom(key)) {
                FSpecMoving = 1;
                FSpecKey = key;
                EnableMoving();
            }
            return;
        }
        FSpecMoving = -1;
    }
    const TMotionButton b = ButtonOfKey(key);
    if (b != MotionButtonsCount) ButtonClicked(b);
    FShiftPressed = shift;
}

void TMotionLoop::KeyUp(TMotionKey key, bool shiftstillheld) {
    using namespace motionloop_detail;
    const TMotionButton b = ButtonOfKey(key);
    if (b != MotionButtonsCount) {
        if (FSpecMoving > 0) {
            FSpecMoving = 0;
            FSpecKey = mkNone;
            WatchMovingEnabled();
            return;
        }
        ButtonUnpressed(b);
    }
    FShiftPressed = shiftstillheld;
}

void TMotionLoop::DragEnded() {
    FSpecMoving = 0;
    FSpecKey = mkNone;
    WatchMovingEnabled();
}

std::uint32_t TMotionLoop::DoExecute() {
    const std::uint32_t now = qv::GetTickCount();
    const std::uint32_t elapsed = now - FLastTime; // unsigned: survives the counter's wrap
    FLastTime = now;
    const double t = elapsed;
    if (SpecProcAssigned && T.SpecProc) T.SpecProc();
    TVect mpos{0, 0, 1};
    if (FSpecMoving != 0 && T.MovingAtomPos) mpos = T.MovingAtomPos();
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
        if (d != 0 && mpos.z != 0 && T.MoveMovingAtom) T.MoveMovingAtom(d * mpos.x / mpos.z, d * mpos.y / mpos.z, d);
        if (T.AtomMoved) T.AtomMoved();
        return elapsed;
    }
    if (T.FragmentRotatorActive && T.FragmentRotatorActive())
        PassFragmentRotator(t);
    else
        PassCamera(t);
    return elapsed;
}

void TMotionLoop::PassFragmentRotator(double t) {
    const double m = FShiftPressed ? 0.02 : 1;
    const double a = Speeds.msangstremsadd, r = Speeds.mssceneradsadd, k = Speeds.msatomsmalladd;
    double drotang = 0, drotlen = 0;
    TVect dpos{0, 0, 0};
    if (Held[rotbyyplusbutton])
        drotang = 0.5 * t * r * m;
    else if (Held[rotbyyminbutton])
        drotang = -0.5 * t * r * m;
    if (Held[rotbyzplusbutton])
        drotlen = -0.1 * t * a;
    else if (Held[rotbyzminbutton])
        drotlen = 0.1 * t * a;
    if (Held[moveforwardbutton] || Held[movebackbutton]) {
        const TVect mpos = T.MovingAtomPos ? T.MovingAtomPos() : TVect{0, 0, 1};
        const double s = (Held[moveforwardbutton] ? 7.0 : -7.0) * t * k * 0.3;
        if (mpos.z != 0) dpos = TVect{s * mpos.x / mpos.z, s * mpos.y / mpos.z, s};
    }
    if (T.MoveFragmentRotator) T.MoveFragmentRotator(drotang, drotlen, dpos);
    if (T.DrawFrame) T.DrawFrame();
}

void TMotionLoop::PassCamera(double t) {
    const double m = FShiftPressed ? 0.02 : 1;
    const double a = Speeds.msangstremsadd, r = Speeds.mssceneradsadd, k = Speeds.msatomsmalladd;
    const double V = double(Speeds.VyKoef);
    auto move = [&](double dx, double dy, double dz) {
        if (T.MoveKamera) T.MoveKamera(dx, dy, dz);
    };
    auto rotate = [&](int axis, double v) {
        if (T.DoRotate) T.DoRotate(axis, v);
    };
    if (Held[moveleftbutton]) move(t * a * m, 0, 0);
    if (Held[moverightbutton]) move(-t * a * m, 0, 0);
    if (Held[movedownbutton]) move(0, t * a * V * m, 0);
    if (Held[moveupbutton]) move(0, -t * a * V * m, 0);
    const bool dragmove = FSpecMoving != 0 || (T.MovingDraggedAtoms && T.MovingDraggedAtoms());
    for (TMotionButton b : {movebackbutton, moveforwardbutton}) {
        if (!Held[b]) continue;
        const double sign = b == movebackbutton ? 1 : -1;
        if (dragmove) {
            const TVect mpos = T.MovingAtomPos ? T.MovingAtomPos() : TVect{0, 0, 1};
            const double s = sign * 7 * t * k;
            if (mpos.z != 0 && T.DoMove) T.DoMove(TVect{s * mpos.x / mpos.z, s * mpos.y / mpos.z, s});
        } else {
            move(0, 0, sign * t * a * m);
        }
    }
    if (Held[kamzplusbutton] && T.ZoomKamera) T.ZoomKamera(std::exp(t * Speeds.mskamzmult));
    if (Held[kamzminbutton] && T.ZoomKamera) T.ZoomKamera(1 / std::exp(t * Speeds.mskamzmult));
    if (Held[rotbyxplusbutton]) rotate(0, t * r * V * m);
    if (Held[rotbyxminbutton]) rotate(0, -t * r * V * m);
    if (Held[rotbyyplusbutton]) rotate(1, t * r * m);
    if (Held[rotbyyminbutton]) rotate(1, -t * r * m);
    if (Held[rotbyzplusbutton]) rotate(2, t * r * V * m);
    if (Held[rotbyzminbutton]) rotate(2, -t * r * V * m);
    if (T.DrawFrame) T.DrawFrame();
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
    const TPosition start = camera;
    const TVect dp = SubstrVects(start.pos, newkamera.pos);
    const double d2 = dp.x * dp.x + dp.y * dp.y + dp.z * dp.z;
    if (d2 < 1e-18 && MatrixIsBlank(MultMatrixes(start.rotmatrix, UnderMatrix(newkamera.rotmatrix)))) return false;
    motionloop_detail::TFlagGuard guard(FMoveRotAnimating);
    const std::int64_t begin = qv::GetClock().Milliseconds();
    for (;;) {
        double s = time > 0 ? double(qv::GetClock().Milliseconds() - begin) / time : 1;
        const bool last = s >= 1;
        if (last) s = 1;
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
    return std::min(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * 20 + 140, 700.0);
}

double BestViewFlightTime(const TPosition& from, const TPosition& to) {
    return AngleBetweenPositions(from, to) * 120 + 120;
}
