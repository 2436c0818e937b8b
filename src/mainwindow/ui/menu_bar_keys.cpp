#include "mainwindow/ui/menu_bar_keys.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace menubarkeys_detail {
bool CanOpen(const QToolButton* b) { return b && b->menu() && b->isVisible() && b->isEnabled(); }

} // namespace menubarkeys_detail

TMenuBarKeys::TMenuBarKeys(std::vector<QToolButton*> buttons, QObject* parent)
    : QObject(parent), FButtons(std::move(buttons)) {
    for (QToolButton* b : FButtons) {
        if (!b->menu()) continue;
        b->installEventFilter(this);
        Watch(b->menu());
        // A button opened from the keys is framed while its menu is open, as after a click.
        connect(b->menu(), &QMenu::aboutToHide, b, [b] { b->setDown(false); });
    }
}

void TMenuBarKeys::Watch(QMenu* menu) {
    menu->installEventFilter(this);
    for (QMenu* sub : menu->findChildren<QMenu*>()) sub->installEventFilter(this);
}

int TMenuBarKeys::ButtonHolding(const QMenu* menu) const {
    for (const QObject* o = menu; o; o = o->parent())
        for (size_t i = 0; i < FButtons.size(); ++i)
            if (FButtons[i]->menu() == o) return static_cast<int>(i);
    return -1;
}

int TMenuBarKeys::NextOpenable(int from, int direction) const {
    const int n = static_cast<int>(FButtons.size());
    for (int step = 1; step < n; ++step) {
        const int i = ((from + direction * step) % n + n) % n;
        if (menubarkeys_detail::CanOpen(FButtons[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

void TMenuBarKeys::OpenFirst() {
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (menubarkeys_detail::CanOpen(FButtons[i])) {
            Open(static_cast<int>(i));
            return;
        }
}

void TMenuBarKeys::Open(int button) {
    // The open menus close first, submenus before their menu; one a click opened ends its wait.
    for (int guard = 0; guard < 64 && QApplication::activePopupWidget(); ++guard) QApplication::activePopupWidget()->hide();
    QToolButton* b = FButtons[static_cast<size_t>(button)];
    QMenu* menu = b->menu();
    b->setDown(true);
    menu->popup(b->mapToGlobal(QPoint(0, b->height())));
}

bool TMenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    // The button's mnemonic opens its menu as the other keys do, not as a click.
    if (event->type() == QEvent::Shortcut) {
        const auto it = std::find(FButtons.begin(), FButtons.end(), watched);
        if (it == FButtons.end()) return false;
        if (menubarkeys_detail::CanOpen(*it)) Open(static_cast<int>(it - FButtons.begin()));
        return true;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    if (event->type() == QEvent::ChildPolished) {
        if (auto* sub = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) sub->installEventFilter(this);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const int at = ButtonHolding(menu);
    if (at < 0) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    int to = -1;
    if (key->modifiers() == Qt::AltModifier) {
        const QKeySequence typed(key->keyCombination());
        for (size_t i = 0; i < FButtons.size(); ++i)
            if (QKeySequence::mnemonic(FButtons[i]->text()) == typed && menubarkeys_detail::CanOpen(FButtons[i]))
                to = static_cast<int>(i);
    } else if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
        const bool top = menu == FButtons[static_cast<size_t>(at)]->menu();
        const QAction* item = menu->activeAction();
        // Left in a submenu closes it, Right on an item with a submenu opens that: the menu's own.
        if (key->key() == Qt::Key_Left && top) to = NextOpenable(at, -1);
        if (key->key() == Qt::Key_Right && !(item && item->menu() && item->isEnabled())) to = NextOpenable(at, 1);
    }
    if (to < 0) return false;
    Open(to);
    return true;
}
