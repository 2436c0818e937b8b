#pragma once
// The main window: menu bar of drop-down buttons, view-mode bar, the picture,
// the Abstract, Source and Coord views, and the status line.
#include "mainwindow/main_window_core.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QToolButton;
class TPictureWidget;
class TSourceView;
class TMolData;
struct TCrystABCParams;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TMainWindowCore Core;

    // Start-up after the window exists: data files, options, recent files, command line.
    void FinishCreate(const TCommandLine& cl);
    void WatchWindowsPosition();

    // Parts of the window that tests reach.
    TPictureWidget* Picture() const { return FPicture; }
    class TPictureInput* PictureInput() const { return FPictureInput; }
    TSourceView* SourceMemo() const { return FSourceView; }
    QPlainTextEdit* ConspectMemo() const { return FConspect; }
    QPlainTextEdit* CoordMemo() const { return FCoordMemo; }
    QLineEdit* SearchEdit() const { return FSearchEdit; }
    QComboBox* CoordsTypeList() const { return FCoordsType; }
    QLabel* StatusLabel() const { return FStatus; }
    QLabel* CaretLabel() const { return FCaretLabel; }
    QMenu* FileMenu() const { return FFileMenu; }
    QMenu* ReopenMenu() const { return FReopenMenu; }
    QAction* Action(const QString& name) const;
    QToolButton* ModeButton(int mode) const { return FModeButtons[static_cast<size_t>(mode)]; }
    QWidget* AbstractPanel() const;
    int CoordFormat() const { return Core.FCurCoordFormat; }
    class TResultsDock* ResultsDock() const { return FResultsDock; }
    class TDeveloperPanel* DeveloperPanel() const { return FDeveloperPanel; }
    class TShellCommandsUi* ShellCommands() const { return FShell; }
    class TEditCommandsUi* EditCommands() const { return FEditCommands; }

    // Commands.
    // A new crystal job "Crystal coordinates" from a Cartesian molecule and its cell, shown in
    // the results window.
    void BuildCrystData(const TCrystABCParams& cell, const TMolData& mol);
    void SetViewMode(int mode) { Core.SetViewMode(mode); }
    void SetCurCoordFormat(int format);
    void ShowCoordInCurFormat();
    void UpdateSourceMemo();
    void SearchDownClick();
    void SearchUpClick();
    void SearchFromBeginningClick();
    void NextBlueLineClick();
    void PrevBlueLineClick();
    void RebuildReopenMenu();
    void DoUpdateCaption();
    void DrawBestPicture();
    // Highlights lines of the Source view (a job's source lines).
    void AssignSourceLines(const std::vector<int>& lines);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window's hook installers, run by the constructor in this order. Each sets only its own
    // slots and reads no slot another sets, so any order gives the same window.
    using THookInstaller = void (TMainForm::*)();
    static const std::vector<THookInstaller>& HookInstallers();
    void InstallHooks(const std::vector<THookInstaller>& order);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildMenus();
    void BuildViews();
    void TakeChangesOnEachLoopTurn();
    QAction* AddAction(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key = {});
    QMenu* AddMenuButton(QToolBar* bar, const QString& caption);
    void RenderAndShow();
    void ShowViewMode(int mode);
    void EnableModes(const TPossibleModes& m);
    void ShowResultsOf(int job);
    void OpenFileActionExecute();
    void OpenMultipleFiles();
    void SaveStructure();
    void SaveImage();
    void InstallCoreHooks();
    void InstallResultsWindowHooks();
    void InstallReadNoteHooks();
    void InstallEditCommandHooks();
    void InstallZmatrixBuildHooks();
    void SaveQvd();
    void SaveCurMolWith(const char* ext, const std::function<void(const TMolData&, const std::string&)>& writer);
    void SaveSearchPresetsMenu();
    void PasteMolButtonClick();
    // The unit box enabled for a text the unit applies to, else disabled with the text's hint.
    void ShowCoordUnitHint();

    TPictureWidget* FPicture = nullptr;
    class TPictureInput* FPictureInput = nullptr;
    TSourceView* FSourceView = nullptr;
    QPlainTextEdit* FConspect = nullptr;
    QPlainTextEdit* FCoordMemo = nullptr;
    QSplitter* FImageSplitter = nullptr;
    QWidget* FSourcePanel = nullptr;
    QWidget* FCoordPanel = nullptr;
    QLabel* FSourceFileLabel = nullptr;
    QLabel* FCaretLabel = nullptr;
    QLineEdit* FSearchEdit = nullptr;
    QComboBox* FCoordsType = nullptr;
    QCheckBox* FShowSeq = nullptr;
    QCheckBox* FUseBonds = nullptr;
    QLabel* FBruttoLabel = nullptr;
    QLabel* FStatus = nullptr;
    QMenu* FFileMenu = nullptr;
    QMenu* FReopenMenu = nullptr;
    QMenu* FEditMenu = nullptr;
    QMenu* FCoordFormatMenu = nullptr;
    QMenu* FSearchPresetsMenu = nullptr;
    std::vector<QToolButton*> FModeButtons;
    std::vector<QToolButton*> FMenuButtons;
    std::map<QString, QAction*> FActions;
    TCoordText FCoordText; // the Coord view's text as written, for reading it back
    std::int64_t FLastPasteMs = 0;
    std::string FSourceShownFor;
    std::vector<int> FSourceLineNums; // the lines behind the node shown last
    class QTimer* drawfinetimer = nullptr;
    class TResultsDock* FResultsDock = nullptr;
    class Tresultdataform* FResultsForm = nullptr; // the results window in the dock
    class TDeveloperPanel* FDeveloperPanel = nullptr;
    class TShellCommandsUi* FShell = nullptr;
    class TEditCommandsUi* FEditCommands = nullptr;

public:
    // The anti-aliased picture 3000 ms after the last frame when the option asks for it.
    void PrepareDrawFine();
    void CancelDrawFine();
    bool DrawFinePending() const;
};

// The main window (null before it exists).
TMainForm* MainForm();
