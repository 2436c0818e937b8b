/*
 * Lets the user edit a library of basis sets, and supplies modal dialogs that return a name with
 * its text, one built-in basis line, or one added function. The library editor changes the
 * caller's list in place: an edit goes to the list first, then RefreshList rebuilds the names and
 * ShowCurrentText redraws the text. Finish closes the session by sorting the list or loading it
 * again. The Add and Change buttons go through the shared name-and-text dialog. Each accessor
 * keeps one dialog for the whole run, so widget contents last from one use to the next unless a
 * method clears them.
 */
#include "jobs/ui/basis_dialogs.h"

#include "foundation/ui/web_pages.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/line_list.h"
#include "foundation/simple_helpers.h"
#include "foundation/ui/window_helpers.h"
#include "jobs/basis_input.h"
#include "jobs/ui/input_text_boxes.h"
#include "platform/notifier.h"

// ---- Editor

std::vector<std::string> CuttenBasisText(const std::vector<std::string>& text) {
    // Up to 2000 lines pass through unchanged. A text of 2001 lines gives its first 2000 plus the
    // closing note " --(2001 lines)--", so the note counts the full text, not the lines left out.
    constexpr size_t kShown = 2000;
    if (text.size() <= kShown) return text;
    std::vector<std::string> res(text.begin(), text.begin() + kShown);
    res.push_back(" --(" + std::to_string(text.size()) + " lines)--");
    return res;
}

// Builds the widgets first and connects them last, so setting the starting states here runs no
// handler.
TEditBasisesForm::TEditBasisesForm(QWidget* parent) : QDialog(parent) {
    setObjectName("EditBasisesForm");
    setWindowTitle("Basis sets editor");
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    NamesList = new QListWidget(this);
    left->addWidget(NamesList, 1);
    auto* arrows = new QHBoxLayout;
    UpButton = new QPushButton(QString(QChar(0x25B2)), this);
    DownButton = new QPushButton(QString(QChar(0x25BC)), this);
    arrows->addWidget(UpButton);
    arrows->addWidget(DownButton);
    left->addLayout(arrows);
    top->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    TextMemo = new QPlainTextEdit(this);
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMemo->setFont(StandardBoldFont());
    right->addWidget(TextMemo, 1);
    CuttenCheck = new QCheckBox("Show cut text", this);
    // Must agree with the default of FBriefData, which is also true: the toggled handler is
    // connected later and does not see this call.
    CuttenCheck->setChecked(true);
    right->addWidget(CuttenCheck);
    auto* buttons = new QGridLayout;
    AddButton = new QPushButton("Add", this);
    DeleteButton = new QPushButton("Delete", this);
    ChangeButton = new QPushButton("Change", this);
    SaveButton = new QPushButton("Save", this);
    CombineButton = new QPushButton("Combine basis sets", this);
    CombineButton->setEnabled(false);
    auto* help = new QPushButton("Help", this);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    QPushButton* all[] = {AddButton, DeleteButton, ChangeButton, SaveButton, CombineButton, help, ok, cancel};
    // Four buttons to a row: index 3 lands in row 0, column 3, and index 4 in row 1, column 0. The
    // loop bound has to match the length of the array.
    for (int i = 0; i < 8; ++i) buttons->addWidget(all[i], i / 4, i % 4);
    right->addLayout(buttons);
    top->addLayout(right, 2);

    connect(NamesList, &QListWidget::currentRowChanged, this, [this] { ShowCurrentText(); });
    connect(CuttenCheck, &QCheckBox::toggled, this, [this](bool on) {
        FBriefData = on;
        ShowCurrentText();
    });
    // The empty name and lines are only receivers here, because the last argument makes the dialog
    // start blank. Cancel adds nothing.
    connect(AddButton, &QPushButton::clicked, this, [this] {
        std::string name;
        std::vector<std::string> lines;
        if (GetStringTextForm().GetStringText("New basis set", "Basis set name", "Basis set data", name, lines, true))
            AddSet(name, lines);
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteSet(); });
    connect(ChangeButton, &QPushButton::clicked, this, [this] {
        const TBasisSource* b = fbasises ? fbasises->Get(FBasisesType, Current()) : nullptr;
        if (!b) return;
        // Works on copies, so a cancelled dialog leaves the set as it was. The lines come from the
        // library and not from TextMemo, which may hold the shortened text.
        std::string name = b->FName;
        std::vector<std::string> lines = b->ftext;
        if (GetStringTextForm().GetStringText("Basis set parameters", "Basis set name", "Basis set data", name, lines,
                                              false))
            ChangeSet(name, lines);
    });
    connect(UpButton, &QPushButton::clicked, this, [this] { MoveSet(true); });
    connect(DownButton, &QPushButton::clicked, this, [this] { MoveSet(false); });
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        try {
            // Saves without closing the window. The error is caught here because an exception must
            // not leave a slot and run into Qt's event loop.
            if (fbasises) fbasises->Save();
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage("https://quorvanta.org/help/custompredefbasis.html"); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    AlignResizeForm(this, 0.8, 590);
}

// Gives -1 when no row is current. DeleteSet and MoveSet test for that themselves; the other users
// pass it to Get and test the pointer they receive.
int TEditBasisesForm::Current() const { return NamesList->currentRow(); }

// Keeps the pointer without owning it, so the library has to outlive the editing session. The kind
// picks which of its groups all later calls work on.
void TEditBasisesForm::Fill(TBasisSourceList* library, TBasisesType kind) {
    fbasises = library;
    FBasisesType = kind;
    RefreshList(0);
}

// Blocks until the dialog ends. Esc counts as a rejection too, so it takes the same path as Cancel
// and the library is loaded again.
bool TEditBasisesForm::ChangeBasis(TBasisSourceList* library, TBasisesType kind) {
    Fill(library, kind);
    return Finish(exec() == QDialog::Accepted);
}

// Sets may have new positions after either branch, or be gone after Load, so a caller must not
// keep set numbers or pointers from before the call.
bool TEditBasisesForm::Finish(bool ok) {
    if (fbasises) {
        if (ok)
            fbasises->SortBasises();
        else
            fbasises->Load();
    }
    NamesList->clear();
    TextMemo->clear();
    return ok;
}

// Signals are blocked because filling the list and choosing a row would otherwise redraw the text
// along the way. ShowCurrentText is therefore called by hand once at the end, which also empties
// the text box when no set is left.
void TEditBasisesForm::RefreshList(int select) {
    NamesList->blockSignals(true);
    NamesList->clear();
    const int n = fbasises ? fbasises->Count(FBasisesType) : 0;
    for (int k = 0; k < n; ++k) NamesList->addItem(JiQStr(fbasises->Get(FBasisesType, k)->FName));
    // Brings the wanted row into range: with 3 sets, 5 becomes 2 and -1 becomes 0. The check for n
    // > 0 is needed because std::clamp is undefined when its upper bound, here -1, lies below the
    // lower one.
    if (n > 0) NamesList->setCurrentRow(std::clamp(select, 0, n - 1));
    NamesList->blockSignals(false);
    ShowCurrentText();
}

// Shortening affects only what is displayed; the set in the library keeps its full text.
void TEditBasisesForm::ShowCurrentText() {
    const TBasisSource* b = fbasises ? fbasises->Get(FBasisesType, Current()) : nullptr;
    if (!b) {
        TextMemo->clear();
        return;
    }
    JiSetLines(TextMemo, FBriefData ? CuttenBasisText(b->ftext) : b->ftext);
}

void TEditBasisesForm::AddSet(const std::string& name, const std::vector<std::string>& lines) {
    if (!fbasises) return;
    fbasises->AddBasis(FBasisesType, name, lines);
    // Selects the last row of the rebuilt list.
    RefreshList(fbasises->Count(FBasisesType) - 1);
}

// Does nothing without a library or a current row. Afterwards the first set is selected, whichever
// one was deleted.
void TEditBasisesForm::DeleteSet() {
    if (!fbasises || Current() < 0) return;
    fbasises->DeleteBasis(FBasisesType, Current());
    RefreshList(0);
}

void TEditBasisesForm::ChangeSet(const std::string& name, const std::vector<std::string>& lines) {
    // The row is read before RefreshList empties the list, so that the same set can be selected
    // again.
    const int cur = Current();
    TBasisSource* b = fbasises ? fbasises->Get(FBasisesType, cur) : nullptr;
    if (!b) return;
    b->FName = name;
    b->ftext = lines;
    // Called after the new lines are stored, so that the set reacts to the new text and not to the
    // old one.
    b->TextChanged();
    RefreshList(cur);
}

// SwapBasises gets the upper row of the pair in both directions. From row 3, up swaps at 2 and
// selects 2, while down swaps at 3 and selects 4, so the selection follows the moved set. Moving
// the first set up or the last one down does nothing.
void TEditBasisesForm::MoveSet(bool up) {
    const int cur = Current();
    if (!fbasises || cur < 0) return;
    const int n = fbasises->Count(FBasisesType);
    if (up && cur > 0) {
        fbasises->SwapBasises(FBasisesType, cur - 1);
        RefreshList(cur - 1);
    } else if (!up && cur + 1 < n) {
        fbasises->SwapBasises(FBasisesType, cur);
        RefreshList(cur + 1);
    }
}

// Created on the first call, which must come after the QApplication exists. It is never deleted,
// so no widget is destroyed during static destruction, when the application object may already be
// gone.
TEditBasisesForm& EditBasisesForm() {
    static TEditBasisesForm* f = new TEditBasisesForm();
    return *f;
}

// ---- Name and text

TGetStringTextForm::TGetStringTextForm(QWidget* parent) : QDialog(parent) {
    setObjectName("GetStringTextForm");
    auto* l = new QVBoxLayout(this);
    NameLabel = new QLabel(this);
    NameEdit = new QLineEdit(this);
    TextLabel = new QLabel(this);
    TextMemo = new QPlainTextEdit(this);
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(NameLabel);
    l->addWidget(NameEdit);
    l->addWidget(TextLabel);
    l->addWidget(TextMemo, 1);
    auto* b = new QHBoxLayout;
    LoadButton = new QPushButton("Load from file", this);
    PasteButton = new QPushButton("Paste", this);
    PasteButton->hide();
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    b->addWidget(LoadButton);
    b->addWidget(PasteButton);
    b->addStretch(1);
    b->addWidget(ok);
    b->addWidget(cancel);
    l->addLayout(b);
    // The file replaces the text but not the name. The list is loaded completely before the memo
    // is touched, so a failed load leaves the typed text in place.
    connect(LoadButton, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, "Open");
        if (f.isEmpty()) return;
        try {
            TEAnsiStringList list;
            list.LoadFromFile(JiStdStr(f));
            JiSetLines(TextMemo, list.GetStringList());
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    AlignResizeForm(this, 0.7, 350);
}

// For a new entry the incoming name and lines are ignored and the fields start empty. Both
// references are written only on Ok, so after a false result the caller still has its own values.
bool TGetStringTextForm::GetStringText(const std::string& caption, const std::string& namelabel,
                                       const std::string& textlabel, std::string& name, std::vector<std::string>& lines,
                                       bool isnew) {
    setWindowTitle(JiQStr(caption));
    NameLabel->setText(JiQStr(namelabel));
    TextLabel->setText(JiQStr(textlabel));
    NameEdit->setText(isnew ? QString() : JiQStr(name));
    if (isnew)
        TextMemo->clear();
    else
        JiSetLines(TextMemo, lines);
    const bool ok = exec() == QDialog::Accepted;
    if (ok) {
        name = JiStdStr(NameEdit->text());
        lines = JiGetLines(TextMemo);
    }
    // The dialog object is reused, so the fields are emptied after either outcome and a long text
    // is not held until the next call.
    NameEdit->clear();
    TextMemo->clear();
    return ok;
}

TGetStringTextForm& GetStringTextForm() {
    static TGetStringTextForm* f = new TGetStringTextForm();
    return *f;
}

// ---- Built-in basis picker

TChooseBuiltBasForm::TChooseBuiltBasForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ChooseBuiltBasForm");
    setWindowTitle("Choose Gamess basis");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("GBASIS", this), 0, 0);
    GbasisList = new QListWidget(this);
    for (const char* n : {"MINI", "MIDI", "STO", "N21", "N31", "N311", "DZV", "DH", "BC", "TZV", "MC", "SBKJC", "HW"})
        GbasisList->addItem(n);
    // Row 4, counted from 0, is N31. The list has no handler yet, so the count boxes are set by
    // the direct GbasisClick call at the end.
    GbasisList->setCurrentRow(4);
    l->addWidget(GbasisList, 1, 0, 6, 1);
    // Puts a label in the given row and its box in the row below. Starting rows 1, 3 and 5 thus
    // fill rows 1 to 6, the same six rows the list spans.
    const auto combo = [this, l](const char* label, int row, int from, int to, const char* text) {
        l->addWidget(new QLabel(label, this), row, 1);
        auto* c = new QComboBox(this);
        for (int i = from; i <= to; ++i) c->addItem(QString::number(i));
        c->setEditable(true);
        // In an editable box this sets only the edit text and does not move the current index.
        // Readers must therefore use currentText, which can also be a typed value outside the
        // listed numbers.
        c->setCurrentText(text);
        l->addWidget(c, row + 1, 1);
        return c;
    };
    NGaussCombo = combo("NGAUSS", 1, 1, 6, "6");
    NDFuncCombo = combo("NDFUNC", 3, 0, 6, "1");
    NPFuncCombo = combo("NPFUNC", 5, 0, 6, "1");
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    l->addWidget(ok, 7, 0);
    l->addWidget(cancel, 7, 1);
    // Connected only after the three boxes exist, because GbasisClick uses all of them.
    connect(GbasisList, &QListWidget::currentRowChanged, this, [this] { GbasisClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    GbasisClick();
}

// Enables the three boxes together, and disables them when no basis is selected. ChosenLine relies
// on this state to decide whether the counts belong in the line.
void TChooseBuiltBasForm::GbasisClick() {
    const bool counts = GbasisList->currentItem() && BuiltInBasisTakesCounts(JiStdStr(GbasisList->currentItem()->text()));
    for (QComboBox* c : {NGaussCombo, NDFuncCombo, NPFuncCombo}) c->setEnabled(counts);
}

// Gives an empty string without a selection and the bare name when the counts are disabled.
// Otherwise name and counts are joined by BuiltInBasisLine, for instance from "N31", "6", "1" and
// "1" if the starting values are kept and N31 takes counts.
std::string TChooseBuiltBasForm::ChosenLine() const {
    if (!GbasisList->currentItem()) return {};
    const std::string name = JiStdStr(GbasisList->currentItem()->text());
    if (!NGaussCombo->isEnabled()) return name;
    return BuiltInBasisLine(name, JiStdStr(NGaussCombo->currentText()), JiStdStr(NDFuncCombo->currentText()),
                            JiStdStr(NPFuncCombo->currentText()));
}

// An empty string stands for Cancel. The previous choice stays in the widgets for the next call.
std::string TChooseBuiltBasForm::GetBasString() { return exec() == QDialog::Accepted ? ChosenLine() : std::string(); }

TChooseBuiltBasForm& ChooseBuiltBasForm() {
    static TChooseBuiltBasForm* f = new TChooseBuiltBasForm();
    return *f;
}

// ---- Added function picker

TChooseGaussianForm::TChooseGaussianForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ChooseGaussianForm");
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("Type", this), 0, 0);
    TypeList = new QListWidget(this);
    // The row number is returned as the function type, so the order matters: s is 0, p is 1, d is
    // 2, f is 3 and g is 4.
    TypeList->addItems({"s", "p", "d", "f", "g"});
    l->addWidget(TypeList, 1, 0);
    l->addWidget(new QLabel("Exponents/contraction coefficients", this), 0, 1);
    PrimsMemo = new QPlainTextEdit(this);
    l->addWidget(PrimsMemo, 1, 1);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    help->hide();
    l->addWidget(ok, 2, 0);
    l->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    AlignResizeForm(this, 0.5, 290);
}

// Starts each time with s and an empty memo. On Cancel neither reference is changed.
bool TChooseGaussianForm::GetGaussFunc(int& primtype, std::vector<std::string>& lines) {
    TypeList->setCurrentRow(0);
    PrimsMemo->clear();
    if (exec() != QDialog::Accepted) return false;
    // A missing selection gives row -1, which is turned into 0, the s type.
    primtype = std::max(TypeList->currentRow(), 0);
    lines = JiGetLines(PrimsMemo);
    return true;
}

TChooseGaussianForm& ChooseGaussianForm() {
    static TChooseGaussianForm* f = new TChooseGaussianForm();
    return *f;
}
