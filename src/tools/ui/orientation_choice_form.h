#pragma once
// The window "Choose orientation": the candidate orientations of a point group for the current
// molecule, the symmetry elements of the selected one drawn over the molecule.
#include <QDialog>

#include "tools/orientation_choice.h"

class TMolecule;
struct TPicture;
struct TScene;
class QListWidget;
class QPushButton;

class TGroupsListForm : public QDialog {
public:
    explicit TGroupsListForm(QWidget* parent = nullptr);

    // Searches mol, lists and waits modelessly (the program counts as busy meanwhile), the listed
    // candidate drawn among the scene's vectors in pic. True when a candidate was chosen: group and
    // nums are its copies, translation carries the molecule into the frame the group was found in.
    bool ShowGroupsListForNums(TMolecule& mol, TPicture& pic, TScene& scene, const std::string& groupname, bool stupidfix,
                               TPointGroup& group, TNumsGroup& nums, TTranslation& translation);

    TSearchMode& FSearchMode() { return FCore.FSearchMode; }
    TGroupsListCore& Core() { return FCore; }
    QListWidget* GroupsList() const { return FGroupsList; }
    QListWidget* SortTypeList() const { return FSortTypeList; }
    QPushButton* ChooseButton() const { return FChoose; }
    QPushButton* CancelButton() const { return FCancel; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FillList();
    void ShowSelected();
    void Finish(bool chosen);

    TGroupsListCore FCore;
    QListWidget* FGroupsList;
    QListWidget* FSortTypeList;
    QPushButton* FChoose;
    QPushButton* FCancel;
    bool FHide = true;
    bool FRes = false;
    // While the list is shown.
    TMolecule* FMol = nullptr;
    TPicture* FPicture = nullptr;
    TScene* FScene = nullptr;
};

TGroupsListForm& GroupsListForm();
