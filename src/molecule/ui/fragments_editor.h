#pragma once
// The fragment library window: edits the library tree ("Fragments Editor") or offers its
// fragments for insertion into the main molecule by clicks on the main picture.
#include "molecule/fragment_library.h"

#include <QDialog>
#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
struct TInsertionPlace;
class QWidget;

class Tfrageditform : public QDialog {
    Q_OBJECT
public:
    explicit Tfrageditform(QWidget* parent = nullptr);

    // Both show the window over mol: its previews and insertions work on it.
    void ShowForEditing(TMolecule& mol);
    void ShowForAddingFragmentsToMol(TMolecule& mol);
    // The fragment of the selected node; nullptr for a folder or no selection.
    const TFragmentData* SelectedFragment() const;
    // Whether the main picture's clicks insert fragments now (the window is shown for adding).
    bool TakesPictureClicks() const { return FMol && !FEditing && isVisible(); }
    // The insertion through the main picture's click (atomnum -1 for empty space).
    void InsertFragment(int atomnum, const TInsertionPlace& place);

    void CreateSubdir();
    void DeleteSelected();
    void MoveUp(bool intofolder);
    void MoveDown(bool intofolder);
    void Apply();

    // Preview of the selected fragment in place of the molecule (nothing before a Show...).
    void StartPreview();
    void EndPreview();
    void RedrawPreview();
    // Whether the molecule shows this window's preview (another window's claim or the main
    // picture's drawing ends it).
    bool Previewing() const;
    // Turns the previewed scene by a mouse move of dx, dy pixels.
    void TurnPreview(int dx, int dy);

    bool EditingMode() const { return FEditing; }

    QTreeWidget* Tree;
    QLabel* Preview;
    QWidget* EditPanel;
    QPushButton* CreateSubdirButton;
    QPushButton* DeleteButton;
    QPushButton* UpButton;
    QPushButton* UpIntoButton;
    QPushButton* DownButton;
    QPushButton* DownIntoButton;
    QPushButton* ApplyButton;
    QPushButton* CloseButton;
    QSplitter* Splitter;

protected:
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void FillTree(bool withroot);
    void AddNodeItems(QTreeWidgetItem* parent, const TFragmentNode& node);
    bool IsFolder(QTreeWidgetItem* item) const;
    bool IsRootItem(QTreeWidgetItem* item) const;
    bool ParentIsRoot(QTreeWidgetItem* item) const;
    void AppendToLibrary(QTreeWidgetItem* item, TFragmentNode& target);
    void SetEditPanelShown(bool shown);
    // The previewed structure becomes the selected fragment (nothing for a folder).
    void ShowSelectedFragment();

    TMolecule* FMol = nullptr; // the molecule of the last Show...
    bool FEditing = false;
    bool FDragging = false;
    QPoint FLastMouse;
    std::map<QTreeWidgetItem*, PFragmentData> FDatas;
};

Tfrageditform& frageditform();
bool FragEditFormExists();
// The main window's "Add fragment": nothing while the window is visible; closes the atom
// picker first.
void AddFragmentCommand(TMolecule& mol);
