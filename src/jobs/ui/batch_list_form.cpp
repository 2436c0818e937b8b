/*
 * Builds a dialog around a plain-text memo that is itself the store of the path list: ListLines
 * splits its text, SetListLines joins lines back into it. The add commands pass the paths from a
 * file or folder dialog to AppendToList, which rewrites the whole text. The memo's textChanged
 * signal keeps the count label current, whoever made the change. Derived windows fill the field
 * grid and the two button rows through the protected Add methods, in the order they want them
 * shown.
 */
#include "jobs/ui/batch_list_form.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/window_placement.h"
#include "jobs/ui/choose_folder_form.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::string EditText(const QLineEdit* edit) { return edit->text().toStdString(); }

TBatchListForm::TBatchListForm(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setModal(false);
    FMain = new QVBoxLayout(this);
    FilesMemo = new QPlainTextEdit(this);
    FilesMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FilesMemo->setMinimumSize(520, 180);
    LinesCountLabel = new QLabel("0 lines", this);
    FListButtons = new QHBoxLayout();
    FListButtons->addWidget(LinesCountLabel);
    FListButtons->addStretch(1);
    FMain->addWidget(FilesMemo, 1);
    FMain->addLayout(FListButtons);
    FFields = new QGridLayout();
    FMain->addLayout(FFields);
    FButtons = new QHBoxLayout();
    FMain->addLayout(FButtons);
    // Fires for typing and for setPlainText alike, so no method that changes the list has to
    // update the label itself.
    connect(FilesMemo, &QPlainTextEdit::textChanged, this, [this] {
        LinesCountLabel->setText(QString::number(ListLines().size()) + " lines");
    });
    AlignForm(this);
}

std::vector<std::string> TBatchListForm::ListLines() const {
    QString text = FilesMemo->toPlainText();
    // Splitting an empty text gives one empty piece, so without this an empty memo would count as
    // 1 line.
    if (text.isEmpty()) return {};
    // Only one final break is dropped: "a\n" gives one line, while "a\n\n" gives "a" and a blank
    // line.
    if (text.endsWith('\n')) text.chop(1);
    std::vector<std::string> r;
    for (const QString& l : text.split('\n')) r.push_back(l.toStdString());
    return r;
}

void TBatchListForm::SetListLines(const std::vector<std::string>& lines) {
    QStringList l;
    for (const std::string& s : lines) l << QString::fromStdString(s);
    // No break follows the last line, so {"a", "b"} becomes "a\nb" and ListLines reads the same
    // two back. setPlainText also discards the memo's undo history.
    FilesMemo->setPlainText(l.join('\n'));
}

void TBatchListForm::AppendToList(const std::vector<std::string>& paths) {
    // A cancelled dialog ends here, before the rewrite, and so leaves the memo's cursor and undo
    // history as they were.
    if (paths.empty()) return;
    std::vector<std::string> lines = ListLines();
    // New paths go after the existing ones; duplicates are kept.
    lines.insert(lines.end(), paths.begin(), paths.end());
    SetListLines(lines);
}

void TBatchListForm::ClearList() { FilesMemo->clear(); }

void TBatchListForm::CopyList() { qv::GetClipboard().SetText(FilesMemo->toPlainText().toStdString()); }

void TBatchListForm::PasteList() {
    FilesMemo->clear();
    FilesMemo->setPlainText(QString::fromStdString(qv::GetClipboard().GetText()));
}

std::vector<std::string> TBatchListForm::AskOpenFiles(QWidget* parent, const QString& title, const QString& filter,
                                                      bool multiple) {
    std::vector<std::string> r;
    if (multiple) {
        for (const QString& f : QFileDialog::getOpenFileNames(parent, title, QString(), filter)) r.push_back(f.toStdString());
    } else {
        const QString f = QFileDialog::getOpenFileName(parent, title, QString(), filter);
        // Cancel returns an empty string, which must not become a list entry, because callers take
        // an empty vector as "nothing chosen".
        if (!f.isEmpty()) r.push_back(f.toStdString());
    }
    return r;
}

std::string TBatchListForm::AskSaveFile(QWidget* parent, const QString& filter, const std::string& preset) {
    return QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(preset), filter).toStdString();
}

void TBatchListForm::AddFileToList(const QString& title, const QString& filter) {
    AppendToList(AskOpenFiles(this, title, filter, false));
}

void TBatchListForm::AddMultipleFilesToList(const QString& title, const QString& filter) {
    // Asked again and again until the user cancels.
    for (;;) {
        const std::vector<std::string> files = AskOpenFiles(this, title, filter, true);
        if (files.empty()) return;
        // Each round is stored before the next dialog opens, so the Cancel that ends the loop
        // loses nothing chosen earlier.
        AppendToList(files);
    }
}

void TBatchListForm::AddFolderFilesToList(const std::string& pattern) {
    std::string dir;
    if (!ChooseDirForm().GetDir(dir, this)) return;
    AppendToList(GetFilesInDir(dir, pattern, true));
}

void TBatchListForm::hfSafeShow() { TFormHelper::hfSafeShow(*this); }

QLineEdit* TBatchListForm::AddField(const QString& label, const std::function<void()>& browse) {
    auto* l = new QLabel(label, this);
    auto* e = new QLineEdit(this);
    e->setMinimumWidth(360);
    l->setBuddy(e);
    FFields->addWidget(l, FFieldRows, 0);
    FFields->addWidget(e, FFieldRows, 1);
    if (browse) {
        auto* b = new QPushButton("Browse", this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line
        // edit would then press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, browse);
        FFields->addWidget(b, FFieldRows, 2);
    }
    // Counted only after the label, edit and button have shared the row, so the first field takes
    // row 0 and the next row 1.
    ++FFieldRows;
    return e;
}

QPushButton* TBatchListForm::AddButton(const QString& caption, const std::function<void()>& click) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [click] { Guarded(click); });
    FButtons->addWidget(b);
    return b;
}

QPushButton* TBatchListForm::AddPopupButton(const QString& caption, QMenu*& popup) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    // The button owns the menu, which is deleted with it; the caller gets the pointer only to add
    // items.
    popup = new QMenu(b);
    QMenu* m = popup;
    connect(b, &QPushButton::clicked, this, [b, m] { TPopupSimpleHelper::hfExecPopup(*m, *b); });
    // Position 0 is the left end of the row, so a later popup button lands before an earlier one.
    FListButtons->insertWidget(0, b);
    return b;
}

void TBatchListForm::AddNote(const QString& text) {
    auto* l = new QLabel(text, this);
    l->setWordWrap(true);
    // The button row is the last item of FMain. With its four items the first note goes in at
    // index 3, between fields and buttons, and a second at index 4, below the first note.
    FMain->insertWidget(FMain->count() - 1, l);
}

void TBatchListForm::BrowseOpen(QLineEdit* edit, const QString& filter) {
    const std::vector<std::string> f = AskOpenFiles(this, QString(), filter, false);
    if (!f.empty()) edit->setText(QString::fromStdString(f[0]));
}

// Qt does not support exceptions leaving a slot, so commands run inside this wrapper. It is static
// and public, which lets dialogs not derived from this class use it too.
void TBatchListForm::Guarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

void TBatchListForm::AddPopupItem(QMenu* popup, const QString& caption, const std::function<void()>& click) {
    popup->addAction(caption, this, [click] { Guarded(click); });
}

void TBatchListForm::AddListButton(const QString& caption, const std::function<void()>& click) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [click] { Guarded(click); });
    // The count label and the stretch stay the last two items. The first button is inserted at 2 -
    // 2 = 0, the next at 3 - 2 = 1, so buttons appear in the order of the calls.
    FListButtons->insertWidget(FListButtons->count() - 2, b);
}
