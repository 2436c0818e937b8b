#include "mainwindow/ui/citation_form.h"

#include "foundation/ui/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCitationForm::TCitationForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint) {
    setWindowTitle("Quorvanta");
    setModal(true);
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel("Quorvanta citation:", this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    v->addWidget(Label1);
    Label3 = new QLabel("You can cite Quorvanta as follows:", this);
    v->addWidget(Label3);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(CitationText());
    v->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    Button1 = new QPushButton("Close", this);
    Button1->setDefault(true);
    row->addWidget(Button1);
    v->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    resize(480, 220);
}

QString TCitationForm::CitationText() {
    return QString("The Quorvanta developers,\n"
                   "Quorvanta: a graphical program for the visualisation of quantum chemistry computations, 2005.\n"
                   "https://quorvanta.org");
}

TCitationForm* CitationForm() {
    static TCitationForm* f = nullptr;
    if (!f) {
        f = new TCitationForm();
        AlignForm(f);
    }
    return f;
}
