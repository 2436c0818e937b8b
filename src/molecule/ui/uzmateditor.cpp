/*
 * Turns typed assignments of geometric parameters into changes of the current molecule. The text
 * is split into single "name=value" statements, each is converted by VariFromString, and ApplyText
 * then sets the whole list at once. Parsing ends before the molecule is touched, so a statement
 * that cannot be read leaves the geometry as it was. Ok and Apply share this path and differ only
 * in whether the window closes.
 */
#include "molecule/ui/uzmateditor.h"

#include "foundation/simplefuncs.h"
#include "foundation/ui/FormPlacement_u.h"
#include "molecule/Molecules.h"
#include "molecule/ui/MolWindowHooks_u.h"
#include "platform/Notifier.h"
#include "render/lighting3d.h"

#include <QCheckBox>
#include <cctype>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Optional callback, run by ApplyText after the parameters have been added to InstantVaries; while
// it is empty the step is skipped.
std::function<void()> MarkVariesTemporaryHook;

namespace zmateditor_detail {
constexpr int kMaxEqualSigns = 200;
Tfrmzmateditor* gZmatEditorForm = nullptr;
} // namespace zmateditor_detail

// Lets one line give the same value to several parameters: "R1 = R2 = 1.5" becomes "r1=r2=1.5",
// then "r1=1.5" and "r2=1.5". The text after the last equals sign is the value, and each piece
// before it is a name.
std::vector<std::string> SplitParameterStatements(const std::string& text) {
    std::vector<std::string> res;
    std::string line;
    auto flush = [&] {
        // Blanks and control characters go, even inside a name, and letters become lower case. The
        // casts to unsigned char matter: a negative char would fail the comparison with 32 and is
        // not a valid argument for tolower.
        std::string s;
        for (char c : line)
            if (static_cast<unsigned char>(c) > 32) s += char(std::tolower(static_cast<unsigned char>(c)));
        line.clear();
        if (s.empty()) return;
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t eq; (eq = s.find('=', from)) != std::string::npos; from = eq + 1) parts.push_back(s.substr(from, eq - from));
        if (parts.empty()) {
            res.push_back(s); // fails when read
            return;
        }
        // The limit holds for one line, not the whole text: 200 equals signs pass, 201 raise the
        // error.
        if (int(parts.size()) > zmateditor_detail::kMaxEqualSigns) throw EQuorvantaError("Incorrect parameters string!");
        const std::string value = s.substr(from);
        for (const std::string& p : parts) res.push_back(p + "=" + value);
    };
    // Either line-end character closes a line, so a CR LF pair causes one extra flush of an empty
    // line, which adds nothing.
    for (char c : text) {
        if (c == '\n' || c == '\r')
            flush();
        else
            line += c;
    }
    // The last line usually has no line end and would be lost without this flush.
    flush();
    return res;
}

std::vector<TValuedVari> ReadParameterStatements(const std::string& text, int atomscount) {
    std::vector<TValuedVari> res;
    for (const std::string& st : SplitParameterStatements(text)) res.push_back(VariFromString(st, atomscount));
    return res;
}

Tfrmzmateditor::Tfrmzmateditor(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Console Editor");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    RebondCheck = new QCheckBox("Rebond", this);
    RebondCheck->setChecked(true);
    HelpButton = new QPushButton("Help", this);
    OkButton = new QPushButton("Ok", this);
    ApplyButton = new QPushButton("Apply", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(RebondCheck);
    bar->addStretch();
    for (QPushButton* b : {HelpButton, OkButton, ApplyButton, CancelButton}) bar->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Memo, 1);
    l->addLayout(bar);
    resize(420, 300);
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpPage("Console Editor"); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // A failed ApplyText keeps the window open with the text in place.
        if (ApplyText()) close();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyText(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    AlignForm(this, 0, -0.95);
}

// Returns false only when the text could not be read. Empty text gives an empty list and still
// runs through all the steps below, including the call that names the change.
bool Tfrmzmateditor::ApplyText() {
    std::vector<TValuedVari> varies;
    try {
        varies = ReadParameterStatements(Memo->toPlainText().toStdString(), AtomsCount);
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    AddSomeRandom();
    SetVariesValue(varies, int(varies.size()), true);
    // The new geometry is one undo step; rebonding follows the check box.
    if (RebondCheck->isChecked()) CountBonds(false);
    AtomsChanged(false, "Set parameters");
    InstantVaries.AddVaries(varies, int(varies.size()));
    if (MarkVariesTemporaryHook) MarkVariesTemporaryHook();
    // An empty molecule has no middle to turn about. Otherwise the view and the rotation centre
    // are taken from the new geometry, hence after the values are set.
    if (AtomsCount > 0) {
        FitViewToMolecule();
        RotationPoint = MidOfAll();
    }
    if (UpdatePic) UpdatePic();
    return true;
}

Tfrmzmateditor& ZmatEditorForm() {
    if (!zmateditor_detail::gZmatEditorForm) zmateditor_detail::gZmatEditorForm = new Tfrmzmateditor();
    return *zmateditor_detail::gZmatEditorForm;
}
