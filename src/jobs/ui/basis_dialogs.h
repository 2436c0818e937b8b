#pragma once
// The small dialogs of the basis-set window: the library editor, the name-and-text dialog, the
// GAMESS built-in basis picker and the picker of one added function.
#include <QDialog>

#include <string>
#include <vector>

#include "jobs/basis_library.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TEditBasisesForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditBasisesForm(QWidget* parent = nullptr);
    // Edits the library in place; false (and the file reloaded) when cancelled.
    bool ChangeBasis(TBasisSourceList* library, TBasisesType kind);
    // Prepares the window without showing it.
    void Fill(TBasisSourceList* library, TBasisesType kind);
    // Ends as "Ok" or "Cancel" would.
    bool Finish(bool ok);

    TBasisSourceList* fbasises = nullptr;
    TBasisesType FBasisesType = btGauss;
    bool FBriefData = true;

    QListWidget* NamesList;
    QPlainTextEdit* TextMemo;
    QCheckBox* CuttenCheck;
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ChangeButton;
    QPushButton* UpButton;
    QPushButton* DownButton;
    QPushButton* SaveButton;
    QPushButton* CombineButton;

    void AddSet(const std::string& name, const std::vector<std::string>& lines);
    void DeleteSet();
    void ChangeSet(const std::string& name, const std::vector<std::string>& lines);
    void MoveSet(bool up);
    void RefreshList(int select);
    void ShowCurrentText();

private:
    int Current() const;
};
TEditBasisesForm& EditBasisesForm();
// The text box's contents while "Show cut text" is checked.
std::vector<std::string> CuttenBasisText(const std::vector<std::string>& text);

class TGetStringTextForm : public QDialog {
    Q_OBJECT
public:
    explicit TGetStringTextForm(QWidget* parent = nullptr);
    bool GetStringText(const std::string& caption, const std::string& namelabel, const std::string& textlabel,
                       std::string& name, std::vector<std::string>& lines, bool isnew);
    QLabel* NameLabel;
    QLabel* TextLabel;
    QLineEdit* NameEdit;
    QPlainTextEdit* TextMemo;
    QPushButton* LoadButton;
    QPushButton* PasteButton;
};
TGetStringTextForm& GetStringTextForm();

class TChooseBuiltBasForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseBuiltBasForm(QWidget* parent = nullptr);
    std::string GetBasString();
    // The line of the present choice.
    std::string ChosenLine() const;
    QListWidget* GbasisList;
    QComboBox* NGaussCombo;
    QComboBox* NDFuncCombo;
    QComboBox* NPFuncCombo;
    void GbasisClick();
};
TChooseBuiltBasForm& ChooseBuiltBasForm();

class TChooseGaussianForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseGaussianForm(QWidget* parent = nullptr);
    // False when cancelled.
    bool GetGaussFunc(int& primtype, std::vector<std::string>& lines);
    QListWidget* TypeList;
    QPlainTextEdit* PrimsMemo;
};
TChooseGaussianForm& ChooseGaussianForm();
