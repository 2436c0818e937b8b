#include "foundation/ui/window_placement.h"

#include "foundation/simple_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace formplacement_detail {
inline QSize ScreenSize(QWidget* form) {
    QScreen* s = form->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1024, 768);
}
} // namespace formplacement_detail

void AlignForm(QWidget* form) {
    if (!form) return;
    const QSize scr = formplacement_detail::ScreenSize(form);
    const TFormPlace p = AlignFormPlace(scr.width(), scr.height(), form->width(), form->height());
    form->move(p.left, p.top);
}

void AlignForm(QWidget* form, double kx, double ky) {
    if (!form) return;
    const QSize scr = formplacement_detail::ScreenSize(form);
    const TFormPlace p = AlignFormPlace(scr.width(), scr.height(), form->width(), form->height(), kx, ky);
    form->move(p.left, p.top);
}
