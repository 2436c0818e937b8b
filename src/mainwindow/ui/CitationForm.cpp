/*
 * Shows the citation in a read-only text box with buttons to copy it and to close the window. The
 * box and the clipboard both take their text from CitationText, so they agree, and the copy is the
 * whole text whatever is selected in the box.
 */
#include "mainwindow/ui/CitationForm.h"

#include "foundation/simplefuncs.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCitationForm::TCitationForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint) {
    setWindowTitle("Citation");
    auto* v = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(CitationText());
    v->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    CopyButton = new QPushButton("Copy", this);
    CloseButton = new QPushButton("Close", this);
    row->addWidget(CopyButton);
    row->addWidget(CloseButton);
    v->addLayout(row);
    connect(CopyButton, &QPushButton::clicked, this, [] { QApplication::clipboard()->setText(CitationText()); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(480, 220);
}

QString TCitationForm::CitationText() {
    return QString("If results obtained with Quorvanta are published, please cite the program as:\n\n"
                   "Quorvanta, a program for the visualisation and analysis of quantum-chemical computations, "
                   "version 1.8 (build %1), https://quorvanta.org")
        .arg(QString::fromStdString(GetQuorvantaFullVerNum()));
}

// The window is created on the first call, without a parent, and later calls return the same one.
// Nothing here deletes it, so callers must not do so either.
TCitationForm* CitationForm() {
    static TCitationForm* f = nullptr;
    if (!f) f = new TCitationForm();
    return f;
}
