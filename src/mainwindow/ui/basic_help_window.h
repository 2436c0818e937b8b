#pragma once
// The basic interface help shown at start-up, with its "Do not show this window at startup".
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QTextEdit;
class QPushButton;

class TBasInterfaceHelpForm : public QDialog {
    Q_OBJECT
public:
    explicit TBasInterfaceHelpForm(QWidget* parent = nullptr);
    // showoption: the start-up option; the check shows its opposite.
    void DoShowHelp(bool showoption);
    // The help text: rows of a key and what it does, the key padded to KeyColumn characters;
    // lines of plain text have no key.
    struct THelpRow {
        const char* key;
        const char* text;
    };
    static constexpr int KeyColumn = 30;
    static std::vector<THelpRow> HelpRows();
    static std::vector<std::string> HelpLines();

    QTextEdit* Memo1;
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
