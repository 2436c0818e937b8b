#pragma once
// The shared frame of the batch and changer windows: a list of file paths (one per line) with its
// line count, the ways to fill it, labelled path fields with "Browse", and a row of buttons.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class TBatchListForm : public QDialog {
    Q_OBJECT
public:
    explicit TBatchListForm(const QString& caption, QWidget* parent = nullptr);

    // The list lines (blank ones included; the empty piece after a final line break is no line).
    std::vector<std::string> ListLines() const;
    void SetListLines(const std::vector<std::string>& lines);
    void AppendToList(const std::vector<std::string>& paths);
    void ClearList();
    void CopyList();
    void PasteList();

    // The ways to add files.
    void AddFileToList(const QString& title, const QString& filter);
    void AddMultipleFilesToList(const QString& title, const QString& filter);
    void AddFolderFilesToList(const std::string& pattern);

    // Shows the window (modeless) and brings it back when minimised.
    void hfSafeShow();

    QPlainTextEdit* FilesMemo;
    QLabel* LinesCountLabel; // "N lines"

    // The file dialogs of these windows: the chosen paths (empty for Cancel).
    static std::vector<std::string> AskOpenFiles(QWidget* parent, const QString& title, const QString& filter,
                                                 bool multiple);
    static std::string AskSaveFile(QWidget* parent, const QString& filter, const std::string& preset);
    // Runs a command; a file error is shown as a message, as the application's handler would.
    static void Guarded(const std::function<void()>& f);

protected:
    // A labelled field; with browse, a "Browse" button beside it that calls it.
    QLineEdit* AddField(const QString& label, const std::function<void()>& browse = {});
    QPushButton* AddButton(const QString& caption, const std::function<void()>& click);
    // A popup of "add" commands, shown at the button's right edge.
    QPushButton* AddPopupButton(const QString& caption, QMenu*& popup);
    void AddPopupItem(QMenu* popup, const QString& caption, const std::function<void()>& click);
    // A button beside the list's count label.
    void AddListButton(const QString& caption, const std::function<void()>& click);

    void AddNote(const QString& text);
    // Browse for a program file into the field.
    void BrowseOpen(QLineEdit* edit, const QString& filter);

    QVBoxLayout* FMain;
    QGridLayout* FFields;
    QHBoxLayout* FListButtons;
    QHBoxLayout* FButtons;
    int FFieldRows = 0;
};

std::string EditText(const QLineEdit* edit);
