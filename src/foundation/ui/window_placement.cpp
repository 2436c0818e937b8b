#include "foundation/ui/window_placement.h"

#include "foundation/screen_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace formplacement_detail {
TScreenArea Area(QWidget* form) {
    QScreen* s = form->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0, 1024, 768};
    const QRect r = s->availableGeometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

// The frame a window gets around its client: measured once shown, else the title bar's height.
QSize FrameExtra(QWidget* form) {
    if (!form->isWindow()) return {0, 0};
    if (form->isVisible()) return form->frameGeometry().size() - form->size();
    return {0, form->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, form)};
}

void Apply(QWidget* form, const TFormPlace& p, const TScreenArea& area) {
    const QSize frame = FrameExtra(form);
    const TFormPlace in = KeepInsideArea(p, area, frame.width(), frame.height());
    if (in.width != form->width() || in.height != form->height()) form->resize(in.width, in.height);
    form->move(in.left, in.top);
}
} // namespace formplacement_detail

void AlignForm(QWidget* form) {
    if (!form) return;
    const TScreenArea a = formplacement_detail::Area(form);
    formplacement_detail::Apply(form, AlignFormPlace(a.width, a.height, form->width(), form->height()), a);
}

void AlignForm(QWidget* form, double kx, double ky) {
    if (!form) return;
    const TScreenArea a = formplacement_detail::Area(form);
    formplacement_detail::Apply(form, AlignFormPlace(a.width, a.height, form->width(), form->height(), kx, ky), a);
}
