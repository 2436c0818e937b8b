#include "foundation/ui/window_placement.h"

#include "foundation/screen_area.h"
#include "platform/ui/dialog_opener.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace formplacement_detail {
TScreenArea Area(QWidget* form) {
    QScreen* s = form->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    const QRect r = s->availableGeometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

// The frame a window gets around its client: measured once shown. Before, the frame of a shown
// window of the program (the window manager frames them alike), at least a title bar.
QSize FrameExtra(QWidget* form) {
    if (!form->isWindow()) return {0, 0};
    if (form->isVisible()) return form->frameGeometry().size() - form->size();
    QSize seen(0, 0);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == form || !w->isVisible() || (type != Qt::Window && type != Qt::Dialog)) continue;
        seen = seen.expandedTo(w->frameGeometry().size() - w->size());
    }
    return {seen.width(), std::max(seen.height(), form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form))};
}

void Apply(QWidget* form, const TFormPlace& p, const TScreenArea& area) {
    const QSize frame = FrameExtra(form);
    const TFormPlace in = KeepInsideArea(p, area, frame.width(), frame.height());
    if (in.width != form->width() || in.height != form->height()) form->resize(in.width, in.height);
    // A window does not shrink below its minimum size: it is kept inside with the size it took.
    const TFormPlace kept = KeepInsideArea({in.left - area.left, in.top - area.top, form->width(), form->height()}, area,
                                           frame.width(), frame.height());
    form->move(kept.left, kept.top);
}
bool IsDialog(const QWidget* w) {
    return w->isWindow() && (w->windowType() == Qt::Dialog || qobject_cast<const QDialog*>(w));
}

// The window a dialog opens from: its parent's window, else the window a command opens its
// dialogs over (the active one); none when that is hidden.
QWidget* Opener(QWidget* dialog) {
    if (QWidget* p = dialog->parentWidget(); p && p->window()->isVisible()) return p->window();
    QWidget* o = qv::DialogOpener();
    return o && o->window() != dialog && o->window()->isVisible() ? o->window() : nullptr;
}

// A dialog centred on the window that opened it (on its screen without one), inside the screen.
void CentreOnOpener(QWidget* w) {
    QWidget* opener = Opener(w);
    ActivateLayout(w);
    const TScreenArea a = Area(opener ? opener : w);
    if (!opener) {
        Apply(w, AlignFormPlace(a.width, a.height, w->width(), w->height()), a);
        return;
    }
    const QSize frame = FrameExtra(w);
    const QPoint c = opener->frameGeometry().center();
    const int left = c.x() + 1 - (w->width() + frame.width()) / 2, top = c.y() + 1 - (w->height() + frame.height()) / 2;
    Apply(w, {left - a.left, top - a.top, w->width(), w->height()}, a);
}

// Whether a window that owns the dialog stays on top (the archive window).
bool OwnerStaysOnTop(const QWidget* dialog) {
    for (const QWidget* p = dialog->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() && (p->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
    return false;
}

// A dialog of a window that stays on top stays on top with it: the window manager keeps such a
// window over every window that does not, the dialogs it opens too unless they share its layer.
// Set on the native window before it is mapped (new widget flags would hide the dialog again);
// opened from another window, the dialog has its own flags back.
void KeepInItsOwnersLayer(QWidget* dialog) {
    QWindow* native = dialog->windowHandle();
    if (!native) return;
    const Qt::WindowFlags top = OwnerStaysOnTop(dialog) ? Qt::WindowStaysOnTopHint
                                                        : dialog->windowFlags() & Qt::WindowStaysOnTopHint;
    const Qt::WindowFlags want = (native->flags() & ~Qt::WindowStaysOnTopHint) | top;
    if (want != native->flags()) native->setFlags(want);
}

// Places each window as it is shown: a dialog centred on the window that opened it unless the
// program put it somewhere for this showing, in the layer of a window that owns it, any window
// moved back inside its screen.
class TKeepInside : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && IsDialog(w) && !e->spontaneous()) KeepInItsOwnersLayer(w);
        if (e->type() == QEvent::Show) {
            if (IsDialog(w) && !e->spontaneous() && !w->testAttribute(Qt::WA_Moved)) {
                CentreOnOpener(w);
                FCentring = w;
            } else {
                KeepShownWindowInside(w);
            }
        }
        // A dialog that takes its size as it shows (a message box fits its text then) is centred
        // at that size, before the window system maps it.
        if (e->type() == QEvent::Resize && w == FCentring) CentreOnOpener(w);
        if (e->type() == QEvent::ShowToParent && w == FCentring) FCentring = nullptr;
        // As Qt's dialogs do, a dialog opens anew where the rule puts it: a place the program
        // chose holds for one showing.
        if (e->type() == QEvent::Hide && IsDialog(w) && !e->spontaneous()) w->setAttribute(Qt::WA_Moved, false);
        return false;
    }

private:
    // The dialog being shown and centred, until it has shown.
    QPointer<QWidget> FCentring;

    static void KeepShownWindowInside(QWidget* w) {
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || (type != Qt::Window && type != Qt::Dialog)) return;
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        const TScreenArea a = Area(w);
        Apply(w, {w->x() - a.left, w->y() - a.top, w->width(), w->height()}, a);
    }
};

// A place of the general rules given to a dialog before it shows is not one the program chose
// for this showing: the dialog still opens on the window that opens it.
void PlaceGenerally(QWidget* form, const TFormPlace& p, const TScreenArea& area) {
    Apply(form, p, area);
    if (IsDialog(form) && !form->isVisible()) form->setAttribute(Qt::WA_Moved, false);
}
} // namespace formplacement_detail

QObject* KeepWindowsInsideTheScreen(QObject* app) {
    if (!app) return nullptr;
    auto* filter = new formplacement_detail::TKeepInside(app);
    app->installEventFilter(filter);
    return filter;
}

void ActivateLayout(QWidget* form) {
    // The layout gives the window the minimum size it will show at.
    if (form && form->layout()) form->layout()->activate();
}

void AlignForm(QWidget* form) {
    if (!form) return;
    ActivateLayout(form);
    const TScreenArea a = formplacement_detail::Area(form);
    formplacement_detail::PlaceGenerally(form, AlignFormPlace(a.width, a.height, form->width(), form->height()), a);
}

void AlignForm(QWidget* form, double kx, double ky) {
    if (!form) return;
    ActivateLayout(form);
    const TScreenArea a = formplacement_detail::Area(form);
    formplacement_detail::PlaceGenerally(form, AlignFormPlace(a.width, a.height, form->width(), form->height(), kx, ky), a);
}
