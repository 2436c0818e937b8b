/*
 * Keeps a text box as the working copy of the scene's shown vectors, and changes the scene only
 * when that text is applied. Text arrives by typing, pasting, loading a file, the built-in example
 * or a listing of what is shown now. ApplyText splits it into lines and hands them to the scene's
 * ShownVectors; UpdateFromShown goes the opposite way. A bad line comes back as an exception,
 * which becomes a message and a false result.
 */
#include "scene/ui/custom_vectors_form.h"
#include "foundation/ui/web_pages.h"
#include "scene/ui/style_form_helpers.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace addobjects_detail {
// Keeps blank lines, so positions in the result match lines in the editor. Empty text gives one
// empty line, not an empty list.
std::vector<std::string> TextLines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& l : text.split('\n')) {
        QString s = l;
        // Drops the carriage return of a Windows line end, so "a\r\nb" gives "a" and "b".
        if (s.endsWith('\r')) s.chop(1);
        lines.push_back(s.toStdString());
    }
    return lines;
}
} // namespace addobjects_detail

TAddObjectsForm::TAddObjectsForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol) : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Add custom vectors and planes");
    // Replaces the whole set of window flags, so the title, system menu and close button have to
    // be named here to be kept.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Memo = new QPlainTextEdit(this);
    // Without wrapping, each row on screen is exactly one line of the text that gets parsed.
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
    // The list order sets the columns, 0 to 5, under the six columns the text box spans.
    for (QPushButton* b : {ExampleButton, CopyButton, PasteButton, LoadButton, ClearAllButton, UpdateFromShownButton})
        l->addWidget(b, 1, col++);
    l->addWidget(HelpButton, 2, 0);
    l->addWidget(OkButton, 2, 3);
    l->addWidget(ApplyButton, 2, 4);
    l->addWidget(CloseButton, 2, 5);
    resize(760, 360);
    connect(ExampleButton, &QPushButton::clicked, this,
            [this] { Memo->setPlainText(QString::fromStdString(ShownObjectsExampleText())); });
    // Closes only if the text was accepted; otherwise it stays open for correction.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyText()) close();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyText(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        // The selection is only visible feedback; the copied text is taken from the whole box.
        Memo->selectAll();
        qv::GetClipboard().SetText(Memo->toPlainText().toStdString());
    });
    // Replaces the whole text and does not insert at the cursor.
    connect(PasteButton, &QPushButton::clicked, this,
            [this] { Memo->setPlainText(QString::fromStdString(qv::GetClipboard().GetText())); });
    connect(LoadButton, &QPushButton::clicked, this, [this] {
        const QString fn = QFileDialog::getOpenFileName(this, "Load from file");
        // The name is empty when the file dialog was cancelled, and the text then stays.
        if (!fn.isEmpty()) LoadFromFile(fn.toStdString());
    });
    // Unlike the other buttons that change the text, this one applies it at once, so the scene is
    // updated together with the box.
    connect(ClearAllButton, &QPushButton::clicked, this, [this] {
        Memo->clear();
        ApplyText();
    });
    connect(UpdateFromShownButton, &QPushButton::clicked, this, &TAddObjectsForm::UpdateFromShown);
    connect(HelpButton, &QPushButton::clicked, this, [] { OpenHelpPage("Add custom vectors and planes"); });
    AlignForm(this, 0, -0.99);
}

void TAddObjectsForm::Proceed() { show(); }

// The text is taken as a whole each time, not as a change to the previous one. Only
// EQuorvantaError is turned into a message and false; other exceptions pass through to the caller.
bool TAddObjectsForm::ApplyText() {
    const std::vector<std::string> lines = addobjects_detail::TextLines(Memo->toPlainText());
    bool ok = true;
    try {
        FScene.ShownVectors.UpdateFromText(FPicture, lines);
    } catch (const EQuorvantaError& e) {
        // The objects of the lines before the bad one stay.
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        ok = false;
    }
    // Cleared only after the whole text was accepted, so a bad line leaves the constant vectors in
    // place.
    if (ok) FScene.ConstantShownVectors.Clear();
    return ok;
}

// Overwrites edits not yet applied. Each line ends with a newline, so applying the result passes
// one extra empty line at the end.
void TAddObjectsForm::UpdateFromShown() {
    std::string s;
    for (const std::string& l : ShownVectorsText(FPicture, FScene)) s += l + "\n";
    Memo->setPlainText(QString::fromStdString(s));
}

// Only fills the box, reading the bytes as UTF-8; the scene waits for Ok or Apply. If the file
// cannot be opened, the present text is kept.
void TAddObjectsForm::LoadFromFile(const std::string& filename) {
    QFile f(QString::fromStdString(filename));
    if (!f.open(QIODevice::ReadOnly)) {
        qv::GetNotifier().ShowMessage("Cannot open file " + filename, qv::MessageKind::Error);
        return;
    }
    Memo->setPlainText(QString::fromUtf8(f.readAll()));
}

TAddObjectsForm& AddObjectsForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<TAddObjectsForm>(owner, pic, scene, mol);
}
