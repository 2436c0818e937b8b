#include "platform/ui/dialog_opener.h"

#include <QApplication>

namespace qv {

namespace dialogopener_detail {
QPointer<QWidget> gDialogOpener;
} // namespace dialogopener_detail

TDialogOpenerScope::TDialogOpenerScope(QWidget* opener) : FFormer(dialogopener_detail::gDialogOpener) {
    dialogopener_detail::gDialogOpener = opener;
}

TDialogOpenerScope::~TDialogOpenerScope() { dialogopener_detail::gDialogOpener = FFormer; }

QWidget* DialogOpener() {
    if (QWidget* w = dialogopener_detail::gDialogOpener) return w;
    return QApplication::activeWindow();
}

QWidget* WorkWindow() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    return QApplication::activeWindow();
}

QWidget* MessageOpener() {
    if (QWidget* w = dialogopener_detail::gDialogOpener) {
        // A window not shown yet (the archive window before a scan has found jobs) lends its owner.
        for (QWidget* owner = w->window(); owner; owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr)
            if (owner->isVisible()) return owner;
    }
    return WorkWindow();
}

} // namespace qv
