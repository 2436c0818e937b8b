#pragma once
// "Quorvanta files association": which extensions the desktop opens with Quorvanta.
#include <QDialog>
#include <vector>

class QCheckBox;
class QPlainTextEdit;

class TRegForm : public QDialog {
    Q_OBJECT
public:
    TRegForm();
    void Proceed();
    // The ticked extensions and those typed under "Other:".
    std::vector<std::string> ChosenExtensions() const;
    bool Register();
    std::vector<std::pair<QCheckBox*, std::vector<std::string>>> Boxes;
    QCheckBox* OtherCheck = nullptr;
    QPlainTextEdit* ExtMemo = nullptr;
};

TRegForm* RegForm();
