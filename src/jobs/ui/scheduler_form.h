#pragma once
// The simple job scheduler: after a delay it shuts the computer down or closes a
// window of another program.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

#include "jobs/scheduler.h"
#include "jobs/ui/x11_desktop_windows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class TSchedulerForm : public QDialog {
    Q_OBJECT
public:
    explicit TSchedulerForm(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLabel* ActionLabel;
    QComboBox* ActionCombo;
    QLabel* PerformActionLabel;
    QLineEdit* PerformActionEdit;
    QLabel* PerformActionLabel2;
    QLabel* ShutdownCommandLabel;
    QLineEdit* ShutdownCommandEdit;
    QLabel* NoteLabel;
    QLabel* LastTimeLabel;
    QPushButton* Button2; // Apply
    QPushButton* Button1; // Cancel
    QTimer* Timer1;

    // Handles of the listed windows, parallel to the lines of ListBox1.
    std::vector<std::uint64_t> FWindows;
    TSchedulerCountdown Countdown;

    // Fills the window list and shows the window ready for a new countdown.
    void Perform();
    void Apply();
    void TimerTick();
    // The desktop's windows (not owned); nullptr: the X11 desktop where there is one.
    void SetDesktopWindows(TDesktopWindows* windows) { FDesktopOverride = windows; }
    TDesktopWindows& DesktopWindows();

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ActionChanged();
    void SetActionControlsEnabled(bool enabled);
    TDesktopWindows* FDesktopOverride = nullptr;
    std::unique_ptr<TDesktopWindows> FDesktop;
};

TSchedulerForm& SchedulerForm();
