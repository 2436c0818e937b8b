#pragma once
// The citation window: how to cite the program.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TCitationForm : public QDialog {
    Q_OBJECT
public:
    explicit TCitationForm(QWidget* parent = nullptr);
    static QString CitationText();

    QLabel* Label1;
    QLabel* Label3;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
};

TCitationForm* CitationForm();
