/*
 * Three small windows kept for the whole run of the program: a text viewer, a viewer for one
 * number and a reference manager. Each is reached through an accessor function that builds it on
 * the first call and hands out the same object afterwards, so the Close buttons hide a window and
 * its contents wait for the next use. The two viewers are filled and shown by one call that
 * returns at once. The reference manager works on the text in its own manuscript field and lists
 * the bracketed references found there.
 */
#include "tools/ui/text_windows.h"

#include "foundation/ui/web_pages.h"
#include "foundation/number_format.h"
#include "foundation/ui/window_placement.h"
#include "tools/reference_scan.h"
#include "tools/ui/calculator_window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The break stands between lines only, so {"a", "b"} gives "a\nb" with no empty line at the end,
// and an empty list gives an empty text.
QString Joined(const std::vector<std::string>& lines) {
    QStringList l;
    for (const auto& s : lines) l << QStr(s);
    return l.join('\n');
}


} // namespace

// ---- Text viewer

TTextOutForm::TTextOutForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Quorvanta");
    setObjectName("TextOutForm");
    auto* v = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    v->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout();
    HelpButton = new QPushButton("Help", this);
    HelpButton->setObjectName("HelpButton");
    Button1 = new QPushButton("Close", this);
    Button1->setObjectName("Button1");
    row->addWidget(HelpButton);
    row->addStretch(1);
    row->addWidget(Button1);
    v->addLayout(row);
    // Hiding keeps the object alive, which TextOutForm() needs because it returns the same window
    // again.
    connect(Button1, &QPushButton::clicked, this, &QDialog::hide);
    // FHelpURL is read at the click, so the button opens the address of the latest
    // ShowTextWithHelpButton call.
    connect(HelpButton, &QPushButton::clicked, this,
            [this] { OpenWebPage(FHelpURL); });
}

void TTextOutForm::ShowText(const std::vector<std::string>& lines, int width, int height) {
    CustomShowText(lines, width, height, false);
}

void TTextOutForm::ShowTextWithHelpButton(const std::vector<std::string>& lines, int width, int height,
                                          const std::string& helpurl) {
    FHelpURL = helpurl;
    CustomShowText(lines, width, height, true);
}

// Both public variants end here. The size is set before AlignForm so that the window is placed by
// its final size, and it is placed anew for each text. The new text replaces the old one; raise()
// brings forward a window that was already open behind others.
void TTextOutForm::CustomShowText(const std::vector<std::string>& lines, int width, int height, bool withhelp) {
    resize(width, height);
    AlignForm(this);
    Memo1->setPlainText(Joined(lines));
    HelpButton->setVisible(withhelp);
    show();
    raise();
}

// The window has no parent and is never deleted. As a widget it needs the QApplication, so the
// first call must come after that exists.
TTextOutForm& TextOutForm() {
    static TTextOutForm* f = [] {
        auto* w = new TTextOutForm();
        AlignForm(w);
        return w;
    }();
    return *f;
}

// ---- Value viewer

TShowValueForm::TShowValueForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle("ShowValueForm");
    auto* v = new QVBoxLayout(this);
    ValueEdit = new QLineEdit(this);
    ValueEdit->setObjectName("ValueEdit");
    v->addWidget(ValueEdit);
    auto* row = new QHBoxLayout();
    Button1 = new QPushButton("Copy", this);
    Button2 = new QPushButton("Close", this);
    row->addStretch(1);
    row->addWidget(Button1);
    row->addWidget(Button2);
    v->addLayout(row);
    // Selecting first shows the user what was copied. The field is editable, and the copy takes
    // its text as it stands, edits included.
    connect(Button1, &QPushButton::clicked, this, [this] {
        ValueEdit->selectAll();
        QApplication::clipboard()->setText(ValueEdit->text());
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::hide);
}

void TShowValueForm::ShowValue(double value, const std::string& newcaption) {
    setWindowTitle(QStr(newcaption));
    ValueEdit->setText(QStr(FloatToStr(value)));
    show();
    raise();
}

// Unlike the text viewer, this window is placed only here, when it is built; ShowValue changes the
// caption and number but does not move it.
TShowValueForm& ShowValueForm() {
    static TShowValueForm* f = [] {
        auto* w = new TShowValueForm();
        AlignForm(w, 0, -0.5);
        return w;
    }();
    return *f;
}

// ---- Reference manager

TRefManagerForm::TRefManagerForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Reference manager");
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("Your manuscript:", this));
    ManuscriptMemo = new QPlainTextEdit(this);
    ManuscriptMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(ManuscriptMemo, 2);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel("Max number of characters in a reference:", this));
    Edit1 = new QLineEdit("10000", this);
    row->addWidget(Edit1);
    Button3 = new QPushButton("Move references down", this);
    Button1 = new QPushButton("Copy", this);
    Button2 = new QPushButton("Paste", this);
    WordWrapCheck = new QCheckBox("Word wrap", this);
    // Set before the toggled handler is connected, so the handler does not run now. The field
    // needs no call either, since QPlainTextEdit wraps at the widget's width by default.
    WordWrapCheck->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Button3, Button1, Button2, WordWrapCheck}) row->addWidget(w);
    v->addLayout(row);
    v->addWidget(new QLabel("Coincidences:", this));
    auto* lists = new QHBoxLayout();
    CoincList = new QListWidget(this);
    CoincMemo = new QPlainTextEdit(this);
    lists->addWidget(CoincList);
    lists->addWidget(CoincMemo);
    v->addLayout(lists, 1);
    Button4 = new QPushButton("Close", this);
    v->addWidget(Button4, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, [this] {
        ManuscriptMemo->selectAll();
        QApplication::clipboard()->setText(ManuscriptMemo->toPlainText());
    });
    // Replaces the whole manuscript with the clipboard's plain text, not just a selection.
    connect(Button2, &QPushButton::clicked, this, [this] {
        ManuscriptMemo->clear();
        ManuscriptMemo->insertPlainText(QApplication::clipboard()->text());
    });
    connect(WordWrapCheck, &QCheckBox::toggled, this, [this](bool on) {
        ManuscriptMemo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        // Cleared first, so that a second press does not list the references twice.
        CoincList->clear();
        for (const std::string& r : MoveReferencesDown()) CoincList->addItem(QStr(r));
    });
    connect(Button4, &QPushButton::clicked, this, &QDialog::hide);
    resize(700, 560);
}

// Each line is scanned by itself, so a bracket that is broken over two lines is never seen whole.
// Word wrap does not matter, as it adds no line breaks to the plain text. The result follows the
// order of the manuscript and keeps repeated references.
std::vector<std::string> TRefManagerForm::MoveReferencesDown() const {
    std::vector<std::string> refs;
    for (const QString& line : ManuscriptMemo->toPlainText().split('\n'))
        for (const TRefData& r : FindBracketRefs(StdStr(line))) refs.push_back(r.text);
    return refs;
}

TRefManagerForm& RefManagerForm() {
    static TRefManagerForm* f = [] {
        auto* w = new TRefManagerForm();
        AlignForm(w);
        return w;
    }();
    return *f;
}
