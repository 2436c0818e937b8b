#pragma once
// Small windows that show a text or a value: the text viewer, the value viewer and the
// reference manager.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TTextOutForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextOutForm(QWidget* parent = nullptr);
    void ShowText(const std::vector<std::string>& lines, int width, int height);
    void ShowTextWithHelpButton(const std::vector<std::string>& lines, int width, int height, const std::string& helpurl);
    void CustomShowText(const std::vector<std::string>& lines, int width, int height, bool withhelp);

    QPlainTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* HelpButton;
    std::string FHelpURL;
};
TTextOutForm& TextOutForm();

class TShowValueForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowValueForm(QWidget* parent = nullptr);
    void ShowValue(double value, const std::string& newcaption);

    QLineEdit* ValueEdit;
    QPushButton* Button1; // Copy
    QPushButton* Button2; // Close
};
TShowValueForm& ShowValueForm();

class TRefManagerForm : public QDialog {
    Q_OBJECT
public:
    explicit TRefManagerForm(QWidget* parent = nullptr);
    // The references of every manuscript line; the manuscript and the lists stay unchanged.
    std::vector<std::string> MoveReferencesDown() const;

    QPlainTextEdit* ManuscriptMemo;
    QLineEdit* Edit1;
    QPushButton* Button3; // Move references down
    QPushButton* Button1; // Copy
    QPushButton* Button2; // Paste
    QCheckBox* WordWrapCheck;
    QListWidget* CoincList;
    QPlainTextEdit* CoincMemo;
    QPushButton* Button4; // Close
};
TRefManagerForm& RefManagerForm();
