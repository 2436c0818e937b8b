// The buttons of the main window's menu bar look as the titles of Qt's own menu bar: framed while
// their menu is open, and plain again once it has closed, also with the pointer still on them.
// Hover needs a real pointer: ctest runs this under Xvfb (MainWindowUnderXvfb).
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "real_display.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace menubarlook_test {

// The button's own pixels.
QImage Look(QToolButton* b) { return b->grab().toImage(); }

TEST(MenuBarLook, AButtonIsPlainAgainOnceItsMenuHasClosed) {
    QV_REQUIRE_REAL_DISPLAY();
    mwtest::UserDirScope scope{"menu_bar_look_user"};
    auto form = mwtest::ShowFreshMainForm({1000, 760});
    ASSERT_TRUE(mwtest::MakeActive(form.get()));
    for (const char* name : {"File", "Edit", "View", "Display", "Tools", "Compute", "Help"}) {
        auto* b = form->findChild<QToolButton*>(QString::fromLatin1(name) + "ToolButton");
        ASSERT_NE(b, nullptr) << name;
        QCursor::setPos(form->mapToGlobal(QPoint(form->width() / 2, form->height() - 120)));
        mwtest::Settle();
        const QImage plain = Look(b);
        // The pointer rests on the button: its menu opens on a click and closes with Escape.
        QCursor::setPos(b->mapToGlobal(b->rect().center()));
        mwtest::Settle();
        // Once the menu is up, the button is looked at and the menu closed.
        QImage open;
        QTimer menuup;
        QObject::connect(&menuup, &QTimer::timeout, b, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup || !popup->isVisible()) return;
            menuup.stop();
            open = Look(b);
            QTest::keyClick(popup, Qt::Key_Escape);
        });
        menuup.start(10);
        QTest::mouseClick(b, Qt::LeftButton);
        mwtest::Settle();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << name;
        EXPECT_TRUE(open != plain) << name << ": the open menu's button is not framed";
        EXPECT_TRUE(Look(b) == plain) << name << ": the button keeps a frame after its menu closed";
    }
}

} // namespace menubarlook_test
