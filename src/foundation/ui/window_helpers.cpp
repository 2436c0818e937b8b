#include "foundation/ui/window_helpers.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QWidget>

#include "foundation/simple_helpers.h"
#include "foundation/ui/window_placement.h"
#include "platform/event_pump.h"

void AlignResizeForm(QWidget* form, double ksize, int minwidth) {
    if (!form) return;
    ActivateLayout(form);
    QScreen* s = form->screen();
    if (!s) s = QGuiApplication::primaryScreen();
    const QSize scr = s ? s->availableGeometry().size() : QSize(1024, 768);
    const TFormPlace p = AlignResizeFormPlace(scr.width(), scr.height(), form->width(), form->height(), ksize, minwidth);
    form->resize(p.width, p.height);
    AlignForm(form);
}

void ShowFormModalWithProcessMess(QWidget* curform) {
    if (!curform) return;
    curform->show();
    qv::GetEventPump().WaitWhile([curform] { return curform->isVisible() && curform->isEnabled(); });
}

void EnableWinControl(QWidget* control, bool enable) {
    if (!control) return;
    control->setEnabled(enable);
    for (QWidget* child : control->findChildren<QWidget*>()) child->setEnabled(enable);
}

QFont& StandardFont() {
    static QFont font;
    return font;
}

QFont& StandardBoldFont() {
    static QFont font = [] {
        QFont f("Courier New");
        f.setStyleHint(QFont::Monospace);
        f.setBold(true);
        return f;
    }();
    return font;
}

TOpenedFrom::TOpenedFrom(QWidget* dialog, QWidget* opener) : FDialog(dialog) {
    if (!dialog || !opener || opener->window() == dialog || dialog->parentWidget() == opener->window()) return;
    FFormer = dialog->parentWidget();
    FChanged = true;
    dialog->setParent(opener->window(), dialog->windowFlags());
}

TOpenedFrom::~TOpenedFrom() {
    if (FChanged && FDialog) FDialog->setParent(FFormer, FDialog->windowFlags());
}

void ParentToOpener(QWidget* dialog, QWidget* opener) {
    if (!dialog || !opener) return;
    QWidget* w = opener->window();
    if (w == dialog || dialog->parentWidget() == w || dialog->isAncestorOf(w)) return;
    const bool shown = dialog->isVisible();
    dialog->setParent(w, dialog->windowFlags());
    if (shown) dialog->show();
}

void RaiseOwnedWindows(QWidget* window) {
    if (!window) return;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible()) w->raise();
}
