#pragma once
// The docking site of the results window at the left edge of the main window.
// The results window docks here through DockResultsWindow and installs
// UpdateWithData; the opening road then shows it with the job focused. The dock
// sizes itself: ResultsDockWidth wide whenever it shows docked, as high as the
// main window when it floats.
#include <QObject>
#include <functional>

class QDockWidget;
class QMainWindow;
class QWidget;

constexpr int ResultsDockWidth = 270;

class TResultsDock : public QObject {
    Q_OBJECT
public:
    explicit TResultsDock(QMainWindow* main);

    // The dock (object name "ResultDataPanel"); only the results window docks in it.
    QDockWidget* ResultDataPanel() const { return FPanel; }
    // Puts the results window into the dock (it may be floated and docked again).
    void DockResultsWindow(QWidget* resultswindow);
    QWidget* ResultsWindow() const { return FWindow; }

    // The results window rebuilds its tree with that job focused (-1: none). Installed by it.
    std::function<void(int jobnum)> UpdateWithData;
    // Called when the window leaves the dock by a drag (the tree is cleared then).
    std::function<void()> Undocked;

    // Rebuilds the tree and shows the dock; the main window makes room the first time.
    void ShowResults(int jobnum);
    void HideResults();
    bool Visible() const;
    // True once the results window was shown beside the main window.
    bool fResFormShown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveWindowsToFree();
    void FitDocked();
    QMainWindow* FMain;
    QDockWidget* FPanel;
    QWidget* FWindow = nullptr;
};
