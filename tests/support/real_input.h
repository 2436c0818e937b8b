#pragma once
// Commands chosen as a person chooses them, through the program's input dispatch: an item in its
// open menu with Return (the menu queues it and it runs on the event loop's next turn, here before
// the events the test posted itself, such as a dialog's answer), a button clicked, a shortcut
// typed. Never QAction::trigger(), which no person can give.
#include "foundation/ui/queued_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace qvtest {

// The first menu that holds the item (its own, or the one it was added to).
inline QMenu* MenuHolding(QAction* item) {
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) return m;
    return nullptr;
}

// The first button shown that stands for the item.
inline QAbstractButton* ButtonShowing(QAction* item) {
    for (QObject* o : item->associatedObjects())
        if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isVisible()) return b;
    return nullptr;
}

// Every menu shown (and so every menu the last choice left open) is closed.
inline void CloseOpenMenus() {
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* p = QApplication::activePopupWidget();
        if (!p) return;
        p->close();
    }
}

// The open menu's item chosen with Return, once its menu has shown it; the command has run when it
// returns (the events it left are handled). False when the menu no longer offers it.
inline bool ChooseInOpenMenu(QMenu& menu, QAction* item) {
    QPointer<QAction> chosen(item);
    if (!chosen || !menu.actions().contains(chosen.data())) return false;
    menu.setActiveAction(chosen);
    QTest::keyClick(&menu, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QueuedMenuCommandType());
    CloseOpenMenus();
    return true;
}

// The item chosen in its menu (opened for it), else by a click on a button that stands for it, else
// by its shortcut typed in its window. False when nothing a person reaches offers it.
inline bool Choose(QAction* item) {
    if (!item) return false;
    if (QMenu* menu = MenuHolding(item)) {
        menu->popup(QPoint(0, 0)); // a menu that fills itself as it opens does so now
        return ChooseInOpenMenu(*menu, item);
    }
    if (QAbstractButton* b = ButtonShowing(item)) {
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    auto* owner = qobject_cast<QWidget*>(item->parent());
    QWidget* window = owner ? owner->window() : QApplication::activeWindow();
    if (item->shortcut().isEmpty() || !window) return false;
    // A window's shortcuts act while it is the active window, as after a click into it.
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    QTest::keySequence(window, item->shortcut());
    return true;
}

} // namespace qvtest
