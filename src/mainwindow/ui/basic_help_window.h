#pragma once
// The basic interface help shown at start-up, with its "Do not show this window at startup".
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TBasInterfaceHelpForm : public QDialog {
    Q_OBJECT
public:
    explicit TBasInterfaceHelpForm(QWidget* parent = nullptr);
    // showoption: the start-up option; the check shows its opposite.
    void DoShowHelp(bool showoption);
    static std::vector<std::string> HelpLines();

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
