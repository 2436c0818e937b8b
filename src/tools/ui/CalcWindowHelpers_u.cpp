/*
 * Gives tool windows a scene redraw, a replaceable centring hook, error reporting and common key
 * handling.
 */
#include "tools/ui/CalcWindowHelpers_u.h"

#include "foundation/simplefuncs.h"
#include "molecule/Molecules.h"
#include "platform/Notifier.h"
#include "scene/scenebuild_u.h"

#include <QKeyEvent>
#include <QKeySequence>

std::function<void()> ToolsCenterViewHook;

// The scene is rebuilt before the picture is updated, so the update draws the new content;
// UpdatePic may be unset.
void ToolsRedrawScene() {
    GenerateScene();
    if (UpdatePic) UpdatePic();
}

void ToolsCenterView() {
    if (ToolsCenterViewHook) ToolsCenterViewHook();
}

void RunReportingErrors(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

TCalcWindow::TCalcWindow(QWidget* parent) : QDialog(parent) { setModal(false); }

// A handled key returns early, so QDialog does not act on it a second time. Without a callback,
// Enter and Copy fall through to QDialog.
void TCalcWindow::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && OnEnter) {
        OnEnter();
        return;
    }
    if (e->matches(QKeySequence::Copy) && OnCopy) {
        OnCopy();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
