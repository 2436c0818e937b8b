// Menu commands run from the event loop after their menu has closed, never inside the menu's
// own mouse or key handler.
#include "foundation/ui/queued_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace queuedmenu_test {

// Runs the event loop until queued work is done. Several rounds are needed because handling one
// event may post another, such as a command that leads to the deletion of its menu.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        // processEvents leaves deferred deletions alone when called outside a running event loop,
        // so they are sent explicitly; otherwise a menu deleted on close would still exist at the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ShowAt(QMenu& menu) {
    menu.popup(QPoint(200, 200));
    Settle();
}

// A press and release on the item, as a click of the user.
void Click(QMenu& menu, QAction* item) {
    const QPointF at = menu.actionGeometry(item).center();
    const QPointF global = menu.mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &move);
    // Makes the item current whatever the menu made of the move event, so the press and release
    // act on it.
    menu.setActiveAction(item);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &press);
    // In a release event the button that went up is no longer among the held ones, hence NoButton
    // in second place.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &release);
}

// Sends the press alone. A mnemonic is matched through the key's text, so callers testing one pass
// the character too.
void Key(QMenu& menu, int key, const QString& text = {}) {
    QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&menu, &k);
}

TEST(QueuedMenu, ClickedItemRunsAfterTheMenuClosedAndTheMenuIsDeletedAfterIt) {
    // QPointer turns null when the menu is deleted, which lets the last check look at it without
    // touching freed memory.
    QPointer<QMenu> menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    int runs = 0;
    // Starts as true, so the check for false passes only if the command ran and saw no open popup.
    bool menuopen = true;
    QAction* item = menu->addAction("&Rebuild");
    QObject::connect(item, &QAction::triggered, [&] {
        ++runs;
        menuopen = QApplication::activePopupWidget() != nullptr;
    });
    QueueMenuCommands(menu);
    ShowAt(*menu);
    ASSERT_TRUE(menu->isVisible());
    Click(*menu, item);
    EXPECT_EQ(runs, 0) << "the command ran inside the menu's mouse handler";
    EXPECT_FALSE(menu->isVisible());
    Settle();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(menuopen);
    EXPECT_TRUE(menu.isNull()) << "a menu that deletes itself on close stays after its command";
}

TEST(QueuedMenu, SubmenuItemsByKeyAndMnemonicAlsoThoseAddedLater) {
    QMenu menu;
    // Called before the submenu and its items exist, so the queueing has to reach items added
    // afterwards.
    QueueMenuCommands(&menu);
    QMenu* sub = menu.addMenu("Show duplicated cell");
    int twos = 0, threes = 0;
    QAction* two = sub->addAction("(&2*2*2)");
    QAction* three = sub->addAction("(&3*3*3)");
    QObject::connect(two, &QAction::triggered, [&] { ++twos; });
    QObject::connect(three, &QAction::triggered, [&] { ++threes; });
    for (int pass = 0; pass < 2; ++pass) {
        ShowAt(menu);
        // Opened directly, so the test does not depend on hovering or on the menu's submenu delay.
        sub->popup(QPoint(300, 200));
        Settle();
        ASSERT_TRUE(sub->isVisible());
        if (pass == 0) {
            sub->setActiveAction(two);
            Key(*sub, Qt::Key_Return);
        } else {
            Key(*sub, Qt::Key_3, "3");
        }
        // The command of this pass must still be waiting: the sum is 0 in pass 0, and 1 in pass 1,
        // left from the first item. After Settle the counts are 1 and 0, then 1 and 1.
        EXPECT_EQ(twos + threes, pass) << "pass " << pass;
        EXPECT_FALSE(sub->isVisible());
        // Choosing an item in the submenu closes the whole chain, the parent menu included, before
        // the command runs.
        EXPECT_FALSE(menu.isVisible());
        Settle();
        EXPECT_EQ(twos, 1);
        EXPECT_EQ(threes, pass);
    }
}

TEST(QueuedMenu, DisabledItemsAndSubmenuEntriesAreLeftToTheMenu) {
    QMenu menu;
    int runs = 0;
    QAction* off = menu.addAction("Off");
    off->setEnabled(false);
    QObject::connect(off, &QAction::triggered, [&] { ++runs; });
    QMenu* sub = menu.addMenu("More");
    QAction* check = menu.addAction("Checked");
    check->setCheckable(true);
    QueueMenuCommands(&menu);
    ShowAt(menu);
    Click(menu, off);
    Settle();
    EXPECT_EQ(runs, 0);
    // The submenu's entry opens the submenu and runs nothing.
    ShowAt(menu);
    menu.setActiveAction(sub->menuAction());
    Key(menu, Qt::Key_Return);
    Settle();
    // Had the entry been treated as a command, the menu would have closed as it does for an
    // ordinary item.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    // A checkable item toggles once.
    ShowAt(menu);
    Click(menu, check);
    Settle();
    // A second toggle, one by the menu and one by the queued command, would put it back to
    // unchecked.
    EXPECT_TRUE(check->isChecked());
}

} // namespace queuedmenu_test
