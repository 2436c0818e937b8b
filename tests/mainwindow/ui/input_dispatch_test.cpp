// The input dispatch opens one user action of the core around every input a person gives,
// wherever it goes, and around nothing else.
#include "main_form_fixture.h"
#include "mainwindow/ui/input_dispatch.h"
#include "real_input.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

namespace {

TEST(InputDispatch, TellsTheUsersInputFromOtherEvents) {
    QWidget widget;
    QPushButton button;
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

} // namespace
