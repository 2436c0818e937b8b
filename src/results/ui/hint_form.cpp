#include "results/ui/hint_form.h"

#include "foundation/help_pages.h"
#include "foundation/ui/web_pages.h"
#include "foundation/ui/window_helpers.h"
#include "platform/notifier.h"
#include "platform/ui/dialog_opener.h"
#include "platform/random.h"
#include "results/options.h"
#include "results/result_data_hooks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace hintform {

QString QS(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace hintform

THintForm::THintForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Quorvanta hints");
    setModal(false);
    auto* v = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    v->addWidget(Memo1, 1);
    ShowHintCheck = new QCheckBox("Show hint at startup", this);
    ShowSpecHintCheck = new QCheckBox("Always show this hint", this);
    v->addWidget(ShowHintCheck);
    v->addWidget(ShowSpecHintCheck);
    auto* row = new QHBoxLayout();
    Button3 = new QPushButton("Previous hint", this);
    Button1 = new QPushButton("Next hint", this);
    Button4 = new QPushButton("Show help file", this);
    Button2 = new QPushButton("Close", this);
    for (QPushButton* b : {Button3, Button1, Button4, Button2}) row->addWidget(b);
    v->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, [this] { Memo1->setPlainText(hintform::QS(State.NextHint())); });
    connect(Button3, &QPushButton::clicked, this, [this] { Memo1->setPlainText(hintform::QS(State.PrevHint())); });
    connect(Button2, &QPushButton::clicked, this, [this] { close(); });
    connect(Button4, &QPushButton::clicked, this,
            [] { OpenWebPage(HelpPageUrl("help.html")); });
    resize(460, 240);
}

void THintForm::ShowSpecialHint(int n) {
    std::string text;
    int height = 240;
    if (!State.SpecialHint(n, text, height)) return;
    ShowHintCheck->hide();
    ShowSpecHintCheck->show();
    ShowSpecHintCheck->setChecked(true);
    Memo1->setPlainText(hintform::QS(text));
    resize(width(), height);
    if (!HintWindowsAllowed) return;
    ParentToOpener(this, qv::DialogOpener());
    show();
}

void THintForm::ShowCurHint() { Memo1->setPlainText(hintform::QS(State.CurHint())); }

void THintForm::FormClose() {
    try {
        State.Close(ShowSpecHintCheck->isChecked());
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

void THintForm::done(int r) {
    // The button, Escape and the close box all end here.
    FormClose();
    QDialog::done(r);
}

// Shown over the window they open from, the two windows go with it when it closes for good.
THintForm* HintForm() {
    static QPointer<THintForm> f;
    if (!f) f = new THintForm();
    return f;
}

TShowWarningForm::TShowWarningForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle("Quorvanta warning");
    setModal(false);
    auto* v = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    v->addWidget(Memo1, 1);
    DoNotShowNextTimeCheck = new QCheckBox("Do not show this warning next time", this);
    v->addWidget(DoNotShowNextTimeCheck);
    Button1 = new QPushButton("Close", this);
    v->addWidget(Button1, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, [this] { hide(); });
    resize(420, 200);
}

void TShowWarningForm::Present() {
    if (!HintWindowsAllowed) return;
    ParentToOpener(this, qv::DialogOpener());
    show();
}

void TShowWarningForm::TryShowWarning(int n) {
    std::string text;
    if (!State.TryShowWarning(n, text)) return;
    Memo1->setPlainText(hintform::QS(text));
    Present();
}

void TShowWarningForm::DoShowWarning(const std::string& text, int n) {
    State.FOptionsNotShowNumber = n;
    Memo1->setPlainText(hintform::QS(text));
    Present();
}

void TShowWarningForm::hideEvent(QHideEvent* e) {
    try {
        State.Hide(DoNotShowNextTimeCheck->isChecked());
    } catch (const std::exception& ex) {
        qv::GetNotifier().ShowMessage(ex.what(), qv::MessageKind::Error);
    }
    QDialog::hideEvent(e);
}

TShowWarningForm* ShowWarningForm() {
    static QPointer<TShowWarningForm> f;
    if (!f) f = new TShowWarningForm();
    return f;
}

void ShowSpecialWarning(int num, const std::string& text) {
    if (num < 0 || num >= SpecialWarningsCount || !Options.ShowSpecialWarnings[static_cast<size_t>(num)]) return;
    // A note without a text of its own (the Molden reader's) shows the window's text.
    const std::string shown = SpecialWarningText(num, text);
    if (!shown.empty()) ShowWarningForm()->DoShowWarning(shown, num);
}

void AskFoundErrors(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        if (!qv::GetNotifier().AskYesNo("Найдена ошибка\n\n" + e, true)) return;
}

void ShowReadNotes(const std::vector<TReadNote>& notes) {
    for (const TReadNote& n : notes) {
        if (!n.Errors.empty()) {
            AskFoundErrors(n.Errors);
        } else if (n.Warning) {
            ShowSpecialWarning(n.Num, n.Text);
        } else if (qv::GetRandom().Next() < 0.2) {
            HintForm()->ShowSpecialHint(n.Num);
        }
    }
}
