#pragma once
// The hint window: special hints met for the first time and the usage hints.
#include "results/hints.h"

#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
struct TReadNote;

class THintForm : public QDialog {
    Q_OBJECT
public:
    explicit THintForm(QWidget* parent = nullptr);
    // Shows special hint n unless it is switched off; the window is shown only
    // in the interactive program (HintWindowsAllowed).
    void ShowSpecialHint(int n);
    void ShowCurHint();

    THintState State;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button3 = nullptr; // Previous hint
    QPushButton* Button1 = nullptr; // Next hint
    QPushButton* Button2 = nullptr; // Close
    QPushButton* Button4 = nullptr; // Show help file
    QCheckBox* ShowHintCheck = nullptr;
    QCheckBox* ShowSpecHintCheck = nullptr;

    // Every way of closing ends here; the special hint's switch is saved when changed.
    void done(int r) override;

private:
    void FormClose();
};

THintForm* HintForm();

// The warning window of known problems of some data.
class TShowWarningForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowWarningForm(QWidget* parent = nullptr);
    void TryShowWarning(int n);
    void DoShowWarning(const std::string& text, int n);

    TWarningState State;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* DoNotShowNextTimeCheck = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void Present();
};

TShowWarningForm* ShowWarningForm();

// Special warning num in the warning window, unless the user switched it off.
void ShowSpecialWarning(int num, const std::string& text);
// The errors an analysis of a read file found, each asked about in a box "Найдена ошибка" after
// the file is read: Yes (Retry) shows the next, No (Cancel) stops the boxes of this analysis.
void AskFoundErrors(const std::vector<std::string>& errors);
// The notes of a read file, in order: a hint is shown by the hint window one time in five
// (a random draw), a warning by ShowSpecialWarning, the errors of an analysis by AskFoundErrors. The main window installs it as
// the ShowReadNotes hook of its results; the spectrum window and the jobs tools call it.
void ShowReadNotes(const std::vector<TReadNote>& notes);
