/*
 * Shows one long string in a read-only, unwrapped memo and copies it whole to the clipboard.
 * ShowString replaces the text and caption of a single shared window, and both the Copy button and
 * the OnCopy hook end in CopyClick.
 */
#include "tools/ui/long_line_form.h"

#include "foundation/ui/window_placement.h"
#include "platform/clipboard.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TShowLongStringForm::TShowLongStringForm(QWidget* parent) : TCalcWindow(parent) {
    setWindowTitle("Formula for Excel/Origin");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* lay = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->addWidget(Memo1);
    auto* row = new QHBoxLayout();
    CopyButton = new QPushButton("Copy", this);
    Button1 = new QPushButton("Close", this);
    row->addStretch();
    row->addWidget(CopyButton);
    row->addWidget(Button1);
    lay->addLayout(row);
    resize(520, 150);
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyClick(); });
    // Close only hides the window, so the text stays in the memo until the next ShowString.
    connect(Button1, &QPushButton::clicked, this, &QWidget::hide);
    OnCopy = [this] { CopyClick(); };
    AlignForm(this, 0, -0.8);
}

void TShowLongStringForm::ShowString(const std::string& longstring, const std::string& caption) {
    Memo1->clear();
    Memo1->setPlainText(QStr(longstring));
    setWindowTitle(QStr(caption));
    show();
    raise();
}

void TShowLongStringForm::CopyClick() {
    // Selecting marks the text on screen; the clipboard gets the full memo text whatever was
    // selected before.
    Memo1->selectAll();
    qv::GetClipboard().SetText(StdStr(Memo1->toPlainText()));
}

TShowLongStringForm& ShowLongStringForm() {
    static TShowLongStringForm* f = new TShowLongStringForm();
    return *f;
}
