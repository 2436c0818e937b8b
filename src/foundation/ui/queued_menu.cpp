#include "foundation/ui/queued_menu.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QVariant>
#include <QWidgetAction>

namespace queuedmenu {

bool IsPlainCommand(const QAction* a) {
    return a && a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu() &&
           !qobject_cast<const QWidgetAction*>(a);
}

// The character after the "&" of an item's text ("&&" is a plain "&"); null when none.
QChar MnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != '&') continue;
        if (caption.at(i + 1) != '&') return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

// The one item whose mnemonic is the typed text (as the menu itself chooses it), else null.
QAction* MnemonicItem(const QMenu& menu, const QString& text) {
    if (text.isEmpty() || !text.at(0).isPrint()) return nullptr;
    const QChar typed = text.at(0).toUpper();
    QAction* found = nullptr;
    for (QAction* a : menu.actions()) {
        if (!a->isVisible() || a->isSeparator() || !a->isEnabled()) continue;
        if (MnemonicOf(a->text()) != typed) continue;
        if (found) return nullptr; // several items share it: the menu cycles through them
        found = a;
    }
    return found;
}

// The event that runs a chosen item once its menus have closed; the queue answers it itself.
class TQueuedCommandEvent : public QEvent {
public:
    TQueuedCommandEvent(QAction* item, QMenu* root) : QEvent(QueuedMenuCommandType()), Item(item), Root(root) {}
    const QPointer<QAction> Item;
    const QPointer<QMenu> Root;
};

class TMenuCommandQueue : public QObject {
public:
    explicit TMenuCommandQueue(QMenu* root) : QObject(root) { Watch(root); }

    void Watch(QMenu* menu) {
        menu->installEventFilter(this);
        for (QMenu* sub : menu->findChildren<QMenu*>()) sub->installEventFilter(this);
    }

protected:
    bool event(QEvent* e) override {
        if (!IsQueuedMenuCommand(*e)) return QObject::event(e);
        const auto* command = static_cast<TQueuedCommandEvent*>(e);
        if (command->Item) command->Item->activate(QAction::Trigger);
        if (command->Root && command->Root->testAttribute(Qt::WA_DeleteOnClose)) command->Root->close();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        switch (e->type()) {
        case QEvent::ChildPolished:
            if (auto* sub = qobject_cast<QMenu*>(static_cast<QChildEvent*>(e)->child())) sub->installEventFilter(this);
            return false;
        case QEvent::MouseButtonPress:
            FPressedIn = menu;
            return false;
        case QEvent::MouseButtonRelease: {
            // The menu chooses an item on a release that follows a press inside it.
            const bool pressedhere = FPressedIn == menu;
            FPressedIn = nullptr;
            QAction* a = menu->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (!pressedhere || a != menu->activeAction() || !IsPlainCommand(a)) return false;
            Queue(a);
            return true;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            QAction* a = nullptr;
            const bool space = k->key() == Qt::Key_Space &&
                               menu->style()->styleHint(QStyle::SH_Menu_SpaceActivatesItem, nullptr, menu);
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Select || space)
                a = menu->activeAction();
            else
                a = MnemonicItem(*menu, k->text());
            if (!IsPlainCommand(a)) return false;
            Queue(a);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Closes every open menu (submenus first), then triggers the item from the event loop.
    void Queue(QAction* item) {
        QMenu* root = nullptr;
        for (int guard = 0; guard < 64; ++guard) {
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!open) break;
            root = open;
            open->hide();
        }
        QCoreApplication::postEvent(this, new TQueuedCommandEvent(item, root));
    }

    QPointer<QMenu> FPressedIn;
};

} // namespace queuedmenu

QEvent::Type QueuedMenuCommandType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool IsQueuedMenuCommand(const QEvent& e) { return e.type() == QueuedMenuCommandType(); }

void QueueMenuCommands(QMenu* menu) {
    // Once per menu (the queue has no meta-object of its own: a property marks the menu).
    if (!menu || menu->property("qvQueuedCommands").toBool()) return;
    menu->setProperty("qvQueuedCommands", true);
    new queuedmenu::TMenuCommandQueue(menu);
}
