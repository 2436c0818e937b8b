/*
 * Lets the user tick which values of one filter category are shown, working on a copy of the
 * category's list that reaches the catalogue only on Ok. UpdateFilter fills the copy and the rows,
 * runs the modal dialog and reads the check marks back; meanwhile the buttons, the context menu
 * and the keypad change nothing but the rows' checks. Row i stands for entry i of FStrings and
 * FActual, so rows must not be sorted, added or removed while the dialog is open.
 */
#include "jobs/ui/jobs_filter_form.h"

#include "foundation/ui/window_helpers.h"
#include "foundation/ui/window_placement.h"
#include "jobs/ui/check_list_box.h"
#include "platform/notifier.h"

#include <QAction>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace filterform_detail {
TFilterForm* gFilterForm = nullptr;
} // namespace filterform_detail

TFilterForm::TFilterForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Jobs filter");
    FilterChk = new TMyCheckListBox(this);
    FilterChk->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FilterChk->setContextMenuPolicy(Qt::CustomContextMenu);
    // The focused list gets key presses before the dialog does, so keyPressEvent alone could miss
    // keypad keys the list handles itself.
    FilterChk->installEventFilter(this);
    auto* menu = new QMenu(this);
    // Makes a menu entry and a tool button that run the same method. The button comes back through
    // the reference parameter, the menu action as the result.
    auto action = [this, menu](const QString& caption, const QString& hint, void (TFilterForm::*fn)(),
                               QToolButton*& button) {
        QAction* a = menu->addAction(caption);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, fn);
        button = new QToolButton(this);
        button->setToolTip(hint);
        connect(button, &QToolButton::clicked, this, fn);
        return a;
    };
    action("Check all", "Select all", &TFilterForm::CheckAll, CheckAllBtn);
    action("Uncheck all", "Deselect all", &TFilterForm::UncheckAll, UncheckAllBtn);
    action("Invert", "Invert selection", &TFilterForm::Invert, InvertBtn);
    TemplateAction = action("Template...", "Enter template", &TFilterForm::Template, TemplateBtn);
    CheckAllBtn->setText("+");
    UncheckAllBtn->setText("-");
    InvertBtn->setText("*");
    TemplateBtn->setText("?A?");
    connect(FilterChk, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->exec(FilterChk->viewport()->mapToGlobal(p)); });
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    // QDialog makes its push buttons auto-default; with that off, Enter in the list does not press
    // Ok.
    OkButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QGridLayout(this);
    // The list spans rows 0 to 4, the four tool buttons take rows 0 to 3 of column 2, and the
    // stretch on row 4 keeps them at the top.
    l->addWidget(FilterChk, 0, 0, 5, 2);
    int r = 0;
    for (QToolButton* b : {CheckAllBtn, UncheckAllBtn, InvertBtn, TemplateBtn}) l->addWidget(b, r++, 2);
    l->setRowStretch(4, 1);
    l->addWidget(OkButton, 5, 0);
    l->addWidget(CancelButton, 5, 1);
    resize(300, 360);
    AlignForm(this);
}

bool TFilterForm::UpdateFilter(TFilterCategory category, TJobsDataBase& jobsbase, QWidget* opener) {
    const TOpenedFrom over(this, opener);
    FCategory = category;
    // Templates match gross formulas, so both ways to the command are switched off for other
    // categories.
    TemplateAction->setEnabled(category == fcBrutto);
    TemplateBtn->setEnabled(category == fcBrutto);
    FStrings = jobsbase.FFilter.Items[category];
    const TCheckedTexts actual = ActualFilterValues(jobsbase, category);
    FActual.assign(FStrings.Items.size(), false);
    FilterChk->clear();
    for (size_t i = 0; i < FStrings.Items.size(); ++i) {
        const TCheckedTexts::TEntry& e = FStrings.Items[i];
        // Find gives a negative index for a missing value. Grey is independent of the check: a
        // ticked value absent from actual is shown ticked and grey.
        FActual[i] = actual.Find(e.text) >= 0;
        FilterChk->addItem(QString::fromStdString(e.text));
        FilterChk->SetChecked(static_cast<int>(i), e.checked);
        FilterChk->SetGray(static_cast<int>(i), !FActual[i]);
    }
    if (FilterChk->count() > 0) FilterChk->setCurrentRow(0);
    FilterChk->setFocus();
    // Cancel returns before the write-back, so the catalogue keeps its old checks.
    if (exec() != QDialog::Accepted) return false;
    for (size_t i = 0; i < FStrings.Items.size(); ++i) FStrings.Items[i].checked = FilterChk->Checked(static_cast<int>(i));
    jobsbase.FFilter.Items[category] = FStrings;
    return true;
}

void TFilterForm::CheckAll() {
    for (int i = 0; i < FilterChk->count(); ++i) FilterChk->SetChecked(i, true);
}

void TFilterForm::UncheckAll() {
    for (int i = 0; i < FilterChk->count(); ++i) FilterChk->SetChecked(i, false);
}

void TFilterForm::Invert() {
    for (int i = 0; i < FilterChk->count(); ++i) FilterChk->SetChecked(i, !FilterChk->Checked(i));
}

// text is both the initial content of the input box and the result; on Cancel it stays as it was.
bool TFilterForm::AskTemplate(std::string& text) {
    bool ok = false;
    const QString t = QInputDialog::getText(this, "Template query", "Enter brutto template (examples: C2H4-* ; N*O*)",
                                            QLineEdit::Normal, QString::fromStdString(text), &ok);
    if (ok) text = t.toStdString();
    return ok;
}

void TFilterForm::Template() {
    if (FCategory != fcBrutto) return;
    std::string text;
    if (AskTemplate(text)) ApplyTemplate(text);
}

// Parsing comes before the loop, so a template that fails to parse leaves the checks alone. A good
// one sets each row, which also unticks formulas that do not match.
void TFilterForm::ApplyTemplate(const std::string& text) {
    try {
        const TBruttoTemplate t = ReadBruttoTemplate(text);
        for (int i = 0; i < FilterChk->count(); ++i) FilterChk->SetChecked(i, t.Matches(FilterChk->item(i)->text().toStdString()));
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

// True means the key was used up. Keypad + ticks all rows, while + on the main keys lacks the
// keypad modifier and goes on to normal handling.
bool TFilterForm::KeypadCommand(const QKeyEvent* e) {
    if (!(e->modifiers() & Qt::KeypadModifier)) return false;
    switch (e->key()) {
    case Qt::Key_Asterisk: Invert(); return true;
    case Qt::Key_Plus: CheckAll(); return true;
    case Qt::Key_Minus: UncheckAll(); return true;
    default: return false;
    }
}

void TFilterForm::keyPressEvent(QKeyEvent* e) {
    if (!KeypadCommand(e)) QDialog::keyPressEvent(e);
}

bool TFilterForm::eventFilter(QObject* obj, QEvent* e) {
    if (obj == FilterChk && e->type() == QEvent::KeyPress && KeypadCommand(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(obj, e);
}

// Created on first use without a parent and then reused, so UpdateFilter has to reset everything
// that depends on the category.
TFilterForm& FilterForm() {
    if (!filterform_detail::gFilterForm) filterform_detail::gFilterForm = new TFilterForm();
    return *filterform_detail::gFilterForm;
}
