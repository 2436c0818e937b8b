#include "scene/ui/AddObjects_u.h"

#include "foundation/simplefuncs.h"
#include "foundation/ui/FormPlacement_u.h"
#include "molecule/Molecules.h"
#include "molecule/ui/MolWindowHooks_u.h"
#include "platform/Clipboard.h"
#include "platform/Notifier.h"
#include "scene/shownvectors_u.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace addobjects_detail {
TAddObjectsForm* gAddObjectsForm = nullptr;

std::string ArrowLine(const char* from, const char* to) {
    return std::string("Vector   ") + from + "   " + to +
           "   Single   \"\"   Width  0.036   PLength  0.120   PWidth 0.096"
           "   CAmbR  1.000   CAmbG  0.502   CAmbB  0.000   CDiffR  1.000   CDiffG  0.502   CDiffB  0.000"
           "   CSpecR  0.200   CSpecG  0.200   CSpecB  0.200   CShin  2.732   Solid   LPos   1.2   LHeight   0.5";
}

std::vector<std::string> TextLines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& l : text.split('\n')) {
        QString s = l;
        if (s.endsWith('\r')) s.chop(1);
        lines.push_back(s.toStdString());
    }
    return lines;
}
} // namespace addobjects_detail

std::string AddObjectsExampleText() {
    using addobjects_detail::ArrowLine;
    const char* p1 = "0.375694278124729   -1.09058562660018   1.24547987839959E-5";
    const char* p2 = "-2.37915765477098   -1.46708306959339   -2.14801790309138E-5";
    const char* p3 = "-2.00436217213414   1.26183741306217   -1.85327436573249E-5";
    const char* p4 = "0.750489760766566   1.63833485605538   1.54022341575848E-5";
    std::string s;
    s += ArrowLine(p1, p2) + "\n";
    s += ArrowLine(p2, p3) + "\n";
    s += ArrowLine(p3, p4) + "\n";
    s += ArrowLine(p4, p1) + "\n";
    s += ArrowLine("-0.814233946003287   0.0856233976759946   0", "-0.814233946003287   0.0856233976759946   1.5") + "\n";
    s += "Plane      -3   -2.5   -0.5   1.5   -2.5   -0.5   1.5   2.5   -0.5   -3   2.5   -0.5    Transp"
         "   CAmbR  0.800   CAmbG  1.000   CAmbB  0.600   CDiffR  0.000   CDiffG  0.000   CDiffB  0.000"
         "   CSpecR  0.000   CSpecG  0.000   CSpecB  0.000   CShin  0.000\n";
    s += "Label      -0.480916007   0.012218705   1.236905624   0.2   \"Text\"";
    return s;
}

TAddObjectsForm::TAddObjectsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Add custom vectors and planes");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ExampleButton = new QPushButton("Show example", this);
    OkButton = new QPushButton("Ok", this);
    ApplyButton = new QPushButton("Apply", this);
    CloseButton = new QPushButton("Close", this);
    CopyButton = new QPushButton("Copy", this);
    PasteButton = new QPushButton("Paste", this);
    LoadButton = new QPushButton("Load from file", this);
    ClearAllButton = new QPushButton("Clear all", this);
    UpdateFromShownButton = new QPushButton("Update from shown", this);
    HelpButton = new QPushButton("Help", this);
    auto* l = new QGridLayout(this);
    l->addWidget(Memo, 0, 0, 1, 6);
    int col = 0;
    for (QPushButton* b : {ExampleButton, CopyButton, PasteButton, LoadButton, ClearAllButton, UpdateFromShownButton})
        l->addWidget(b, 1, col++);
    l->addWidget(HelpButton, 2, 0);
    l->addWidget(OkButton, 2, 3);
    l->addWidget(ApplyButton, 2, 4);
    l->addWidget(CloseButton, 2, 5);
    resize(760, 360);
    connect(ExampleButton, &QPushButton::clicked, this,
            [this] { Memo->setPlainText(QString::fromStdString(AddObjectsExampleText())); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyText()) close();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyText(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        Memo->selectAll();
        qv::GetClipboard().SetText(Memo->toPlainText().toStdString());
    });
    connect(PasteButton, &QPushButton::clicked, this,
            [this] { Memo->setPlainText(QString::fromStdString(qv::GetClipboard().GetText())); });
    connect(LoadButton, &QPushButton::clicked, this, [this] {
        const QString fn = QFileDialog::getOpenFileName(this, "Load from file");
        if (!fn.isEmpty()) LoadFromFile(fn.toStdString());
    });
    connect(ClearAllButton, &QPushButton::clicked, this, [this] {
        Memo->clear();
        ApplyText();
    });
    connect(UpdateFromShownButton, &QPushButton::clicked, this, &TAddObjectsForm::UpdateFromShown);
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpPage("Add custom vectors and planes"); });
    AlignForm(this, 0, -0.99);
}

void TAddObjectsForm::Proceed() { show(); }

bool TAddObjectsForm::ApplyText() {
    const std::vector<std::string> lines = addobjects_detail::TextLines(Memo->toPlainText());
    bool ok = true;
    try {
        ShownVectors.UpdateFromText(lines);
    } catch (const EQuorvantaError& e) {
        // The objects of the lines before the bad one stay.
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        ok = false;
    }
    if (ok) ConstantShownVectors.Clear();
    if (UpdatePic) UpdatePic();
    return ok;
}

void TAddObjectsForm::UpdateFromShown() {
    std::string s;
    for (const std::string& l : ShownVectors.GetText()) s += l + "\n";
    Memo->setPlainText(QString::fromStdString(s));
}

void TAddObjectsForm::LoadFromFile(const std::string& filename) {
    QFile f(QString::fromStdString(filename));
    if (!f.open(QIODevice::ReadOnly)) {
        qv::GetNotifier().ShowMessage("Cannot open file " + filename, qv::MessageKind::Error);
        return;
    }
    Memo->setPlainText(QString::fromUtf8(f.readAll()));
}

TAddObjectsForm& AddObjectsForm() {
    if (!addobjects_detail::gAddObjectsForm) addobjects_detail::gAddObjectsForm = new TAddObjectsForm();
    return *addobjects_detail::gAddObjectsForm;
}
