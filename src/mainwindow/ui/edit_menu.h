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

    // After an edit: rebuild the scene and redraw.
    void SceneChanged();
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
    std::map<QString, QAction*> FActions;
    // Puts the main picture's view back after a preview showed its structure with it; empty
    // while no preview was drawn.
    std::function<void()> FPreviewView;
    QImage PreviewFrame(int w, int h);
    void EndPreviewView();
};

// Hands the next left click on the main picture to the pending paste of a fragment.
void ArmFragmentPasting(TMainWindowCore& core);
