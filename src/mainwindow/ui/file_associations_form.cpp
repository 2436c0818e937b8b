#include "mainwindow/ui/file_associations_form.h"

#include "foundation/ui/web_pages.h"
#include "mainwindow/file_associations.h"
#include "platform/notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TRegForm* RegFormInstance = nullptr;
}

TRegForm* RegForm() {
    if (!RegFormInstance) RegFormInstance = new TRegForm();
    return RegFormInstance;
}

TRegForm::TRegForm() {
    setWindowTitle("Quorvanta files association");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Associate these files with Quorvanta:", this));
    auto* grid = new QGridLayout();
    const std::vector<std::pair<const char*, std::vector<std::string>>> items = {
        {".out", {"out"}},         {".xyz", {"xyz"}},  {".cub, .cube", {"cub", "cube"}}, {".mol", {"mol"}},
        {".chk, .fch", {"chk", "fch"}}, {".log", {"log"}},  {".gjf", {"gjf"}}, {".inp", {"inp"}},
        {".cif", {"cif"}},         {".31", {"31"}},    {".41", {"41"}},   {".hess", {"hess"}},
        {".qvd", {"qvd"}},         {".trj", {"trj"}}};
    int n = 0;
    for (const auto& [cap, exts] : items) {
        auto* c = new QCheckBox(cap, this);
        c->setChecked(true);
        grid->addWidget(c, n / 4, n % 4);
        Boxes.emplace_back(c, exts);
        ++n;
    }
    lay->addLayout(grid);
    OtherCheck = new QCheckBox("Other:", this);
    ExtMemo = new QPlainTextEdit(this);
    ExtMemo->setEnabled(false);
    ExtMemo->setMaximumHeight(70);
    connect(OtherCheck, &QCheckBox::toggled, ExtMemo, &QWidget::setEnabled);
    lay->addWidget(OtherCheck);
    lay->addWidget(ExtMemo);
    auto* row = new QHBoxLayout();
    auto* reg = new QPushButton("Register", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    row->addWidget(reg);
    row->addWidget(cancel);
    row->addWidget(help);
    lay->addLayout(row);
    connect(reg, &QPushButton::clicked, this, [this] {
        if (Register()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        OpenWebPage(HelpPageUrl("help/fileassociatewindow.html"));
    });
}

std::vector<std::string> TRegForm::ChosenExtensions() const {
    std::vector<std::string> v;
    for (const auto& [box, exts] : Boxes)
        if (box->isChecked()) v.insert(v.end(), exts.begin(), exts.end());
    if (OtherCheck->isChecked())
        for (const QString& l : ExtMemo->toPlainText().split('\n')) v.push_back(l.toStdString());
    return v;
}

bool TRegForm::Register() {
    bool ok = RegisterExtensions(ChosenExtensions(), QCoreApplication::applicationFilePath().toStdString(), XdgDataHome());
    if (!ok) qv::GetNotifier().ShowMessage("The file associations could not be written.", qv::MessageKind::Error);
    return ok;
}

void TRegForm::Proceed() {
    if (!Boxes.empty()) Boxes.front().first->setFocus();
    exec();
}
