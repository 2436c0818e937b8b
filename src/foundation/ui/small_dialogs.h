#pragma once
// Small windows that any part of the program fills with its own texts: a
// prompt for two strings, two text viewers, a chooser of checked items, a
// data table and the "About program" window. Each exists once.
#include "foundation/arrays.h"
#include "foundation/ui/table_grid.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TGet2StringsForm : public QDialog {
    Q_OBJECT
public:
    explicit TGet2StringsForm(QWidget* parent = nullptr);
    // Modeless prompt; the rest of the program stays usable while it waits.
    bool Get2Strings(std::string& str1, std::string& str2, const std::string& str1name,
                     const std::string& str2name, const std::string& capt);

    QPushButton* Button2;  // Ok
    QPushButton* Button1;  // Cancel
    QLabel* LabeledEdit1Label;
    QLineEdit* LabeledEdit1;
    QLabel* LabeledEdit2Label;
    QLineEdit* LabeledEdit2;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool FRes = false;
    bool FClosed = false;
};

class TShowTextForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowTextForm(QWidget* parent = nullptr);
    void ShowText(const std::vector<std::string>& text, const std::string& formcaption);
    void ShowText(const std::vector<std::string>& text, int newformwidth, int newformheight,
                  const std::string& formcaption);
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
};

class TSimpeTextShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TSimpeTextShowForm(QWidget* parent = nullptr);
    void ShowText(const std::vector<std::string>& strlist, const std::string& newcaption);
    QPlainTextEdit* Memo1;
    QPushButton* Button2;
};

class TChooseFromAnyStringListForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseFromAnyStringListForm(QWidget* parent = nullptr);
    // Modal; the 0-based indices of the checked items when confirmed, else nullptr.
    std::unique_ptr<TIntArray> GetChosenItems(const std::vector<std::string>& strlist,
                                              const std::string& curcaption, bool allcheckedbydefault);
    // The small buttons "+", "-", "*" and "[.]".
    void SelectAll();
    void UnselectAll();
    void InvertSelection();
    void SelectInterval();

    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton8;
    QListWidget* CheckListBox1;
    QPushButton* Button1; // Ok
    QPushButton* Button2; // Cancel

private:
    bool FRes = false;
};

class TStandTableShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TStandTableShowForm(QWidget* parent = nullptr);
    // Callers fill DataGrid first.
    void DoShowTable(const std::string& capt);
    void ClearTable();

    TOriginGrid* DataGrid;
    QPushButton* Button1; // Clear
    QPushButton* Button2; // Copy
    QPushButton* Button3; // Paste
    QPushButton* Button4; // Close
};

class Thelpform : public QDialog {
    Q_OBJECT
public:
    explicit Thelpform(QWidget* parent = nullptr);
    void DoShowWindow();

    QLabel* Image1;
    QLabel* Label3; // version
    QLabel* Label2; // credit line
    QLabel* Label1; // spare, hidden
    QLabel* Label4; // web address
    QLabel* Version; // support e-mail address
    QLabel* Label8;
    QLabel* ProgLocationLabel;
};

TGet2StringsForm& Get2StringsForm();
TShowTextForm& ShowTextForm();
TSimpeTextShowForm& SimpeTextShowForm();
TChooseFromAnyStringListForm& ChooseFromAnyStringListForm();
TStandTableShowForm& StandTableShowForm();
Thelpform& helpform();
