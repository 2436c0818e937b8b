/*
 * Checks the time-driven motion of the picture with a clock the tests move by hand, so that each
 * step can be worked out as speed times elapsed milliseconds. Keys and buttons set the state of a
 * motion loop, the clock is advanced, and DoExecute returns a step whose parts a recorder sums up.
 * The fake clock has to be installed before the loop is used. Further tests cover camera flights,
 * the time limits of clicks, and the storing of camera positions in slots and as text.
 */
#include "foundation/geometry.h"
#include "foundation/simple_helpers.h"
#include "mainwindow/click_timing.h"
#include "mainwindow/motion_loop.h"
#include "mainwindow/picture_keys.h"
#include "platform/clock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace motionloop_test {

// Adds up the steps of the passes as the window would apply them.
struct TRecorder {
    double dx = 0, dy = 0, dz = 0;
    std::map<int, double> rot;
    double zoom = 1;
    int frames = 0;
    TVect moved{0, 0, 0};
    double ang = 0, len = 0;
    // Each part of a step is optional, and an absent part leaves its sum alone. Shifts and angles
    // add up while zoom factors multiply, so two steps of 1.1 give 1.21. Draw counts as 0 or 1 in
    // frames.
    std::uint32_t Add(const TMotionStep& s) {
        if (s.CameraMove) dx += s.CameraMove->x, dy += s.CameraMove->y, dz += s.CameraMove->z;
        for (int a = 0; a < 3; ++a)
            if (s.Rotate[a]) rot[a] += *s.Rotate[a];
        if (s.Zoom) zoom *= *s.Zoom;
        if (s.AtomShift) moved = SumVects(moved, *s.AtomShift);
        if (s.Rotator) ang += s.Rotator->Angle, len += s.Rotator->Length;
        frames += s.Draw;
        return s.Elapsed;
    }
};

TEST(MotionLoop, HeldKeyAdvancesByElapsedTimeAndShiftSlowsIt) {
    qv::FakeClock clock(1000);
    qv::ScopedClock scoped(clock);
    TMotionLoop l;
    l.Speeds.mssceneradsadd = 0.001;
    TRecorder r;
    EXPECT_EQ(l.KeyDown(mkLeft, false, false, false), TLoopSwitch::Started);
    EXPECT_TRUE(l.Running());
    clock.Advance(50);
    EXPECT_EQ(r.Add(l.DoExecute({})), 50u);
    // 50 ms at 0.001 rad per ms make 0.05 rad, and the left key turns in the negative direction
    // about axis 1.
    EXPECT_DOUBLE_EQ(r.rot[1], -0.05);
    EXPECT_EQ(l.KeyDown(mkLeft, true, false, false), TLoopSwitch::Unchanged); // Shift goes down: 2 % at once
    clock.Advance(100);
    r.Add(l.DoExecute({}));
    // Shift acts from the next pass on: 100 ms at 0.001 make 0.1 rad, of which 2 % is 0.002. The
    // 0.05 rad turned before stays as it was.
    EXPECT_NEAR(r.rot[1], -0.05 - 0.1 * 0.02, 1e-15);
    EXPECT_EQ(l.KeyUp(mkLeft, false), TLoopSwitch::Stopped);
    EXPECT_FALSE(l.Running());
    EXPECT_EQ(r.frames, 2);
    EXPECT_EQ(l.WatchMovingEnabled(), TLoopSwitch::KeptIdle); // fine drawing is due again
    l.SpecProcAssigned = true;                                   // an animation keeps it running
    EXPECT_EQ(l.WatchMovingEnabled(), TLoopSwitch::Started);
    EXPECT_EQ(l.ButtonUnpressed(moveupbutton), TLoopSwitch::KeptRunning);
}

TEST(MotionLoop, OppositeButtonsCancelAndVyKoefFlipsVerticalMotions) {
    qv::FakeClock clock(0);
    qv::ScopedClock scoped(clock);
    TMotionLoop l;
    // The values go in by position. Over the 10 ms of this test, 0.01 gives the camera shift of
    // 0.1, 0.001 the turn of 0.01 rad, 0.002 the zoom exponent of 0.02, and the last value is the
    // sign for vertical motions.
    l.Speeds = TMotionSpeeds{0.01, 0.001, 0.002, 0.0005, -1};
    TRecorder r;
    for (TMotionButton b : {moveleftbutton, moverightbutton, moveupbutton, rotbyxplusbutton, rotbyyplusbutton,
                            kamzplusbutton})
        l.ButtonClicked(b);
    clock.Advance(10);
    r.Add(l.DoExecute({}));
    EXPECT_DOUBLE_EQ(r.dx, 0);
    EXPECT_DOUBLE_EQ(r.dy, 10 * 0.01);   // up with VyKoef -1
    EXPECT_DOUBLE_EQ(r.rot[0], -0.01);   // X rotation flips
    EXPECT_DOUBLE_EQ(r.rot[1], 0.01);    // Y does not
    EXPECT_DOUBLE_EQ(r.zoom, std::exp(0.02));
}

TEST(MotionLoop, KeyboardAtomMoveSlidesAlongTheLineOfSight) {
    qv::FakeClock clock(0);
    qv::ScopedClock scoped(clock);
    TMotionLoop l;
    l.Speeds.msatomsmalladd = 0.001;
    TRecorder r;
    TMotionView view;
    view.MovingAtomPos = TVect{1, 2, 10};
    l.KeyDown(mkPageDown, false, true, true);
    EXPECT_EQ(l.FSpecMoving, 1);
    clock.Advance(100);
    const TMotionStep step = l.DoExecute(view);
    r.Add(step);
    EXPECT_TRUE(step.AtomMoved);
    EXPECT_EQ(r.frames, 0); // the atom's rebuild draws; nothing else moves in that pass
    const TVect& moved = r.moved;
    // 100 ms at 0.001 times 7 give 0.7 in depth. The atom at (1, 2, 10) moves sideways in
    // proportion, 0.7 * 1/10 and 0.7 * 2/10, so x/z stays 0.1: 1.07 / 10.7.
    EXPECT_NEAR(moved.z, 0.7, 1e-12); // seven times faster
    EXPECT_NEAR(moved.x, 0.07, 1e-12);
    EXPECT_NEAR(moved.y, 0.14, 1e-12);
    l.KeyUp(mkPageDown, false);
    EXPECT_EQ(l.FSpecMoving, 0);
    EXPECT_FALSE(l.Running());

    // Another key during the drag starts nothing that could keep the loop running.
    l.KeyDown(mkOther, false, true, true);
    EXPECT_EQ(l.FSpecMoving, 0);
    EXPECT_FALSE(l.Running());
    l.KeyDown(mkUp, false, true, true);
    l.DragEnded();
    EXPECT_FALSE(l.Running());
}

TEST(MotionLoop, FragmentRotatorLetsOneButtonOfAPairWin) {
    qv::FakeClock clock(0);
    qv::ScopedClock scoped(clock);
    TMotionLoop l;
    l.Speeds = TMotionSpeeds{0.01, 0.001, 0.002, 0.0005, 1};
    TRecorder r;
    TMotionView view;
    view.FragmentRotatorActive = true;
    for (TMotionButton b : {rotbyyplusbutton, rotbyyminbutton, rotbyzplusbutton, rotbyzminbutton, moveleftbutton})
        l.ButtonClicked(b);
    l.FShiftPressed = true;
    clock.Advance(100);
    r.Add(l.DoExecute(view));
    const double ang = r.ang, len = r.len;
    // With both buttons of a pair held, a sum would be zero; here one of them counts. The angle is
    // 0.5 * 100 * 0.001 = 0.05, slowed by Shift to 0.001, while the length keeps its full -0.1.
    // The left button held as well gives no camera shift.
    EXPECT_NEAR(ang, 0.5 * 100 * 0.001 * 0.02, 1e-15);
    EXPECT_NEAR(len, -0.1 * 100 * 0.01, 1e-15); // Shift does not slow the distance
    EXPECT_EQ(r.dx, 0);
}

TEST(CameraFlight, EndsOnTargetRefusesNestingAndRecoversFromAFailedFrame) {
    qv::FakeClock clock(0);
    qv::ScopedClock scoped(clock);
    TMotionLoop l;
    TPosition cam;
    cam.rotmatrix = BlankMatrix();
    TPosition target = cam;
    target.pos = TVect{0, 0, 10};
    EXPECT_FALSE(l.AnimateMoveRotation(cam, cam, TVect{}, 100, [] {})); // nothing to animate
    int frames = 0;
    bool nested = true;
    EXPECT_TRUE(l.AnimateMoveRotation(cam, target, TVect{}, 100, [&] {
        ++frames;
        clock.Advance(30);
        // The inner flight gets a target that differs from cam, so its refusal comes from the
        // nesting and not from having nothing to animate.
        TPosition elsewhere = cam;
        elsewhere.pos.x += 5;
        nested = l.AnimateMoveRotation(cam, elsewhere, TVect{}, 100, [] {});
    }));
    EXPECT_FALSE(nested);
    EXPECT_EQ(frames, 5); // 0, 30, 60, 90 ms and the last at the target
    EXPECT_EQ(cam.pos.z, 10);
    EXPECT_FALSE(l.FMoveRotAnimating);

    TPosition back = cam;
    back.pos = TVect{0, 0, 0};
    // A drawing callback that throws must still leave FMoveRotAnimating false, or each later
    // flight would be refused as nested. The flight of zero duration below shows that a new one
    // can start.
    EXPECT_THROW(l.AnimateMoveRotation(cam, back, TVect{}, 100, [] { throw EQuorvantaError("draw"); }),
                 EQuorvantaError);
    EXPECT_FALSE(l.FMoveRotAnimating);
    EXPECT_TRUE(l.AnimateMove(cam, TVect{0, 0, 1}, 0, [] {}));
    // The time does not grow in proportion to the distance: length 5 takes 240 ms, while a length
    // of 100, twenty times as far, takes 700.
    EXPECT_DOUBLE_EQ(CenterFlightTime(TVect{0, 0, 100}), 700);
    EXPECT_DOUBLE_EQ(CenterFlightTime(TVect{3, 4, 0}), 240);
}

TEST(ClickTiming, LimitsAreExclusive) {
    struct TCase { std::int64_t down, up; bool click; } cases[] = {{0, 399, true}, {0, 400, false}};
    for (const TCase& c : cases) {
        TClickTiming t;
        t.Press(c.down);
        EXPECT_EQ(t.IsClick(c.up), c.click) << c.up;
    }
    // Double click: the second click within 200 ms of the first, on the same figure.
    for (std::int64_t gap : {199, 200}) {
        TClickTiming t;
        t.Press(0);
        EXPECT_FALSE(t.FigureClicked(3, false, 50));
        t.Press(gap);
        EXPECT_EQ(t.FigureClicked(3, false, 50 + gap), gap < 200) << gap;
    }
    TClickTiming t;
    t.Press(0);
    t.FigureClicked(3, false, 50);
    t.Press(60);
    // Time and number would fit a double click, as the presses are 60 ms apart and both figures
    // have number 3. The second argument tells a bond from an atom and so keeps them apart.
    EXPECT_FALSE(t.FigureClicked(3, true, 100)); // the bond of that number is another figure
    // Quick clicks on empty space end the numbering mode within 600 ms.
    for (std::int64_t gap : {599, 600}) {
        TClickTiming q;
        q.Press(0);
        EXPECT_FALSE(q.NoteQuickClick(10, false));
        q.Press(gap);
        EXPECT_EQ(q.NoteQuickClick(10 + gap, false), gap < 600) << gap;
    }
}

TEST(PictureKeys, CameraSlotsAndCameraText) {
    TCameraSlots slots;
    TPosition cam;
    cam.pos = TVect{1.5, -2, 1e-20};
    cam.rotmatrix = RotateMatrixByx(BlankMatrix(), 0.3);
    TPosition other;
    EXPECT_EQ(slots.Restore(8, other), ""); // not stored
    EXPECT_EQ(slots.Store(3, cam), "");     // no slot on 3
    EXPECT_EQ(slots.Store(7, cam), "Camera position remembered");
    EXPECT_EQ(slots.Restore(7, other), "Camera position restored");
    EXPECT_EQ(other.pos.x, 1.5);

    std::vector<std::string> text = PositionToText(cam);
    ASSERT_EQ(text.size(), 4u);
    // Leading tabs, words after the three numbers and lines after the fourth are passed over in
    // reading.
    text[1] = "\t" + text[1] + "   extra";
    text.push_back("fifth line");
    TPosition read;
    TextToPosition(text, read);
    EXPECT_NEAR(read.rotmatrix.by, cam.rotmatrix.by, 1e-14);
    EXPECT_NEAR(read.pos.z, 1e-20, 1e-34);
    TPosition kept = read;
    // The first line of both texts is readable and would set pos.x to 1. That kept still has 1.5
    // afterwards shows that the target is not touched before the whole text has been read.
    EXPECT_THROW(TextToPosition({"1 2 3", "1 0 0", "0 1"}, kept), EQuorvantaError);
    EXPECT_THROW(TextToPosition({"1 2 3", "1 0 0", "0 1 0", "0 0 x"}, kept), EQuorvantaError);
    EXPECT_EQ(kept.pos.x, read.pos.x);
    EXPECT_EQ(MotionButtonOfKey(mkHome), rotbyzminbutton);
    // MotionButtonsCount, one past the real buttons, stands for a key without a motion.
    EXPECT_EQ(MotionButtonOfKey(mkOther), MotionButtonsCount);
}

} // namespace motionloop_test
