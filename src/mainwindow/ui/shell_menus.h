#pragma once
// Commands of the main window's frame: the Display menu with mixed schemes, the
// Help menu (about, citation, help pages), the results window's menu item,
// frame statistics, and the Source view's punch sections and table extraction.
#include "mainwindow/fps_stats.h"

#include <QObject>

class QMenu;
class QToolButton;
class TMainForm;

class TShellCommandsUi : public QObject {
    Q_OBJECT
public:
    explicit TShellCommandsUi(TMainForm* form);

    void BuildDisplayMenu(QMenu* display);
    void BuildHelpMenu(QMenu* help, QMenu* compute);
    void BuildToolsItems(QMenu* tools);
    // The Source view's button "Copy section into Clipboard" and its menu.
    QToolButton* CopySourceSectionButton(QWidget* parent);
    QMenu* PunchExtractMenu() const { return FPunchMenu; }

    // Display menu "Mixed": the mixed-schemes window with the non-selected and the selected atoms.
    void MixedSchemesClick();
    // Source view: fills the punch-section menu from the loaded lines (and pops it up when shown).
    void CopySourceSectionButtonClick(bool popup = true);
    // Source view: the table around the caret line in a table window; returns the rows found.
    int ExtractTableByPosMenuClick();

    // View menu "Alter the size of the image on Quorvanta window": the window is resized
    // so that the picture gets the size asked for.
    void AlterImageSize();

    // Frame statistics ("Show FPS").
    TFpsStats Fps;
    void ShowFpsToggle();
    void FrameDrawn(std::uint32_t drawstart, std::uint32_t drawend);

    // DisableMainMenu / EnableMainMenu: every button of the menu bar (around long runs).
    void SetMainMenuEnabled(bool enabled);

    // The menu opened last (0 File ... 5 Help and Compute).
    int FPopupMenuActivated = -1;

private:
    TMainForm* FForm;
    QMenu* FPunchMenu = nullptr;
    QToolButton* FCopySectionButton = nullptr;
};
