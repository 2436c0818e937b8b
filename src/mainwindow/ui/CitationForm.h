#pragma once
// The citation window: how to cite the program, with a button that copies the text.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TCitationForm : public QDialog {
    Q_OBJECT
public:
    explicit TCitationForm(QWidget* parent = nullptr);
    // The text shown and copied.
    static QString CitationText();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* CloseButton = nullptr;
};

TCitationForm* CitationForm();
