// The input dispatch opens one user action of the core around every input a person gives,
// wherever it goes, and around nothing else.
#include "main_form_fixture.h"
#include "mainwindow/ui/input_dispatch.h"
#include "molecule/ui/rotator_form.h"
#include "real_input.h"
#include "test_data.h"
#include "turns_after_ticks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

namespace {

TEST(InputDispatch, TellsTheUsersInputFromOtherEvents) {
    QWidget widget;
    QPushButton button;
    QScrollBar scrollbar;
    QSpinBox spinbox;
    QLineEdit edit;
    QWindow window;
    QObject plain;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1));
    QTimerEvent timer(1);
    QEvent paint(QEvent::Paint);
    struct Case {
        const char* what;
        const QObject& receiver;
        const QEvent& event;
        bool input;
    };
    const Case cases[] = {
        {"a press on a widget", widget, press, true},
        {"a key on a widget", widget, key, true},
        {"the wheel on a widget", widget, wheel, true},
        {"a context menu", widget, menu, true},
        {"a move (a drag shows its frames as a loop)", widget, move, false},
        {"a press the window system gives the window (it reaches the widget next)", window, press, false},
        {"a button's timer (its click after a key, its repeat)", button, timer, true},
        {"a scroll bar's timer (its step repeated while held)", scrollbar, timer, true},
        {"a spin box's timer (its step repeated while held)", spinbox, timer, true},
        {"a line edit's timer (its caret's blink)", edit, timer, false},
        {"another object's timer", plain, timer, false},
        {"a paint", widget, paint, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUserInput(c.receiver, c.event), c.input) << c.what;
}

// Whether the core was within a user action each time the probe ran.
struct TProbe {
    TMainForm* form = nullptr;
    std::vector<bool> inaction;
    void operator()() { inaction.push_back(form->Core.InUserAction()); }
};

TEST(InputDispatch, EveryKindOfInputRunsItsCommandWithinAUserActionAndATimerDoesNot) {
    mwtest::UserDirScope scope{"inputdispatch_user"};
    auto form = mwtest::ShowFreshMainForm({700, 500});
    TProbe probe{form.get(), {}};
    // A menu item, chosen in its open menu: it runs once the menu has closed.
    QAction* item = form->FileMenu()->addAction("Probe");
    QObject::connect(item, &QAction::triggered, [&probe] { probe(); });
    ASSERT_TRUE(qvtest::Choose(item));
    // A button of a window.
    QPushButton button("Probe");
    QObject::connect(&button, &QPushButton::clicked, [&probe] { probe(); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // A shortcut of the main window.
    auto* shortcut = new QShortcut(QKeySequence("Ctrl+Shift+F12"), form.get());
    QObject::connect(shortcut, &QShortcut::activated, [&probe] { probe(); });
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    QTest::keySequence(form.get(), QKeySequence("Ctrl+Shift+F12"));
    ASSERT_EQ(probe.inaction, std::vector<bool>(3, true));
    // A timer of the program's own is no input.
    bool timed = true;
    QTimer::singleShot(0, [&] { timed = form->Core.InUserAction(); });
    QApplication::processEvents();
    EXPECT_FALSE(timed);
    form.reset();
}

// Holding a scroll bar's arrow repeats its step on the bar's own timer, as a held button repeats its
// click: the fragment the rotation window turns with the bar is shown at every step, not only when
// the mouse is let go. The focus is on the window's button: no other event follows a step.
TEST(InputDispatch, AScrollBarHeldDownShowsEveryStepItRepeats) {
    mwtest::UserDirScope scope{"inputdispatch_user"};
    auto form = mwtest::ShowFreshMainForm({700, 500});
    ASSERT_TRUE(form->Core.OpenFile(qvtest::FixtureFile("gaussian/g4-ethylene.log").string()));
    mwtest::Settle();
    {
        const TMainWindowCore::TUserAction clicks(form->Core);
        for (int carbon : {0, 1}) form->Core.Doc.Molecule.AddSelected(carbon, true, false);
    }
    ASSERT_TRUE(qvtest::Choose(form->findChild<QAction*>("Rotatealongselectedatoms1")));
    QScrollBar* bar = RotatorForm().ScrollBar;
    ASSERT_TRUE(mwtest::MakeActive(&RotatorForm()));
    RotatorForm().SetButton->setFocus();
    mwtest::Settle();
    const int start = bar->value();
    const mwtest::TTurnsAfterTicks steps(*form, bar, &QScrollBar::valueChanged);
    const QPoint arrow(bar->width() - 4, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
    QTRY_VERIFY(steps.Turns.size() >= 4); // the press's step and three repeated, each followed by a turn
    QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
    EXPECT_GE(bar->value(), start + 4);
    EXPECT_EQ(steps.StaleTurns(), std::vector<std::string>{});
    RotatorForm().CancelRotation();
    form.reset();
}

} // namespace
