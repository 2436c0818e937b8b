#include "foundation/ui/window_placement.h"

#include "foundation/screen_area.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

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
// Moves a window that is shown past an edge of its screen back inside.
class TKeepInside : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) KeepShownWindowInside(static_cast<QWidget*>(o));
        return false;
    }

private:
    static void KeepShownWindowInside(QWidget* w) {
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || (type != Qt::Window && type != Qt::Dialog)) return;
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
        const TScreenArea a = Area(w);
        Apply(w, {w->x() - a.left, w->y() - a.top, w->width(), w->height()}, a);
    }
};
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
    formplacement_detail::Apply(form, AlignFormPlace(a.width, a.height, form->width(), form->height()), a);
}

void AlignForm(QWidget* form, double kx, double ky) {
    if (!form) return;
    ActivateLayout(form);
    const TScreenArea a = formplacement_detail::Area(form);
    formplacement_detail::Apply(form, AlignFormPlace(a.width, a.height, form->width(), form->height(), kx, ky), a);
}
