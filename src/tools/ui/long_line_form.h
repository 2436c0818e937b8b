#pragma once
// One long line of text (a spreadsheet formula) to select and copy; stays on top.
#include "tools/ui/calculator_window_helpers.h"

class QPlainTextEdit;
class QPushButton;

class TShowLongStringForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TShowLongStringForm(QWidget* parent = nullptr);
    // Replaces the text and the caption and shows the window.
    void ShowString(const std::string& longstring, const std::string& caption);
    void CopyClick();

    QPlainTextEdit* Memo1;
    QPushButton* CopyButton;
    QPushButton* Button1;
};

TShowLongStringForm& ShowLongStringForm();
