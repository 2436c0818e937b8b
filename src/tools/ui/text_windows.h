#pragma once
// Small windows that show a text or a value: the text viewer, the value viewer, the basic
// interface help and the reference manager.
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

class TBasInterfaceHelpForm : public QDialog {
    Q_OBJECT
public:
    explicit TBasInterfaceHelpForm(QWidget* parent = nullptr);
    // showoption: the start-up option; the check shows its opposite.
    void DoShowHelp(bool showoption);
    static std::vector<std::string> HelpLines();
    // Run on closing with the check on: switch the option off and save the options.
    std::function<void()> OnSwitchOff;

    QPlainTextEdit* Memo1;
    QLabel* StaticText1;
    QCheckBox* NotShowOnStartupCheck;
    QPushButton* Button1;

protected:
    // Every way of closing ends here (the system menu through reject).
    void done(int r) override;

private:
    void Closing();
};
TBasInterfaceHelpForm& BasInterfaceHelpForm();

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
