/*
 * Gives tool windows a centring request passed through the molecule, error messages for failed
 * actions, and shared keys.
 */
#include "tools/ui/calculator_window_helpers.h"

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"

#include <QKeyEvent>
#include <QKeySequence>

void ToolsCenterView(TMolecule& mol) { mol.NoteChange({.View = {.fit = TViewRequest::fitInFlight}}); }

// Exceptions not derived from std::exception pass through to the caller.
void RunReportingErrors(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

TCalcWindow::TCalcWindow(QWidget* parent) : QDialog(parent) { setModal(false); }

// OnEnter and OnCopy may be empty; the key then goes on to QDialog, whose own Enter handling
// clicks the default button.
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
