#pragma once
// The main window's editing commands: the Edit menu, the label and hiding items of the View menu,
// the structure-editing windows of the Tools menu, the "Geometry editor" bar and the
// "Auxiliary objects" bar. The main window creates one and calls its builders.
#include <QObject>
#include <QImage>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QToolBar;
class TMainForm;
class TMainWindowCore;
class TValueBar;
class TOverlayPlacingUi;

class TEditCommandsUi : public QObject {
    Q_OBJECT
public:
    explicit TEditCommandsUi(TMainForm* form);
    ~TEditCommandsUi() override;

    void BuildEditMenu(QMenu* edit);
    void BuildViewItems(QMenu* view, QMenu* toolbars);
    void BuildToolsItems(QMenu* tools);

    TValueBar* ValueBar() const { return FValueBar; }
    QToolBar* AddObjectBar() const { return FAddObjectBar; }
    TOverlayPlacingUi* Placing() const { return FPlacing; }
    QAction* Action(const QString& name) const;

    // Undo and Redo, their keys with them, are enabled as the molecule's undo history allows.
    void FollowUndoHistory();
    // The value bar's and the molecule windows' slots served by the main window.
    void InstallHooks();

private:
    QAction* Add(QMenu* menu, const QString& name, const QString& caption, void (*fn)());
    QAction* Add(QMenu* menu, const QString& name, const QString& caption, void (*fn)(TMainWindowCore&));
    QAction* AddFn(QMenu* menu, const QString& name, const QString& caption, std::function<void()> fn);
    void Run(const std::function<void()>& fn);

    TMainForm* FForm;
    TValueBar* FValueBar = nullptr;
    QToolBar* FAddObjectBar = nullptr;
    TOverlayPlacingUi* FPlacing = nullptr;
    QAction* FUndo = nullptr;
    QAction* FRedo = nullptr;
    std::map<QString, QAction*> FActions;
};

struct TInsertionPlace;
// Whether a left click on the main picture inserts: a paste of a fragment armed from the Edit menu,
// or the atom picker or the fragment window shown for adding.
bool InsertionTakesClicks();
// Hands a left click on the main picture (atomnum -1 for empty space) to the insertion that takes
// it: the pending paste first (the click disarms it), else the open atom picker or fragment window.
void InsertAtClick(TMainWindowCore& core, int atomnum, const TInsertionPlace& place);
// Hides the atom picker and the fragment window where they are open: they let the molecule go.
void CloseInsertionWindows();
