#include "jobs/ui/scheduler_form.h"

#include "foundation/run_program.h"
#include "foundation/simple_helpers.h"
#include "foundation/ui/widget_helpers.h"
#include "platform/notifier.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace schedulerform {
TSchedulerForm* gForm = nullptr;
}

TSchedulerForm& SchedulerForm() {
    if (!schedulerform::gForm) schedulerform::gForm = new TSchedulerForm();
    return *schedulerform::gForm;
}

TSchedulerForm::TSchedulerForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("SchedulerForm");
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ListBox1 = new QListWidget(this);
    ListBox1->setMinimumHeight(140);
    ActionLabel = new QLabel("Action:", this);
    ActionCombo = new QComboBox(this);
    ActionCombo->addItems({"Shut down the computer", "Close a window"});
    PerformActionLabel = new QLabel("Perform action after", this);
    PerformActionEdit = new QLineEdit("30.0", this);
    PerformActionEdit->setMaximumWidth(80);
    PerformActionLabel2 = new QLabel("minutes", this);
    ShutdownCommandLabel = new QLabel("Shut down command:", this);
    ShutdownCommandEdit = new QLineEdit(this);
    NoteLabel = new QLabel(this);
    NoteLabel->setWordWrap(true);
    LastTimeLabel = new QLabel(this);
    Button2 = new QPushButton("Apply", this);
    Button1 = new QPushButton("Cancel", this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    auto* grid = new QGridLayout(this);
    grid->addWidget(ListBox1, 0, 0, 1, 3);
    grid->addWidget(NoteLabel, 1, 0, 1, 3);
    grid->addWidget(ActionLabel, 2, 0);
    grid->addWidget(ActionCombo, 2, 1, 1, 2);
    grid->addWidget(ShutdownCommandLabel, 3, 0);
    grid->addWidget(ShutdownCommandEdit, 3, 1, 1, 2);
    grid->addWidget(PerformActionLabel, 4, 0);
    grid->addWidget(PerformActionEdit, 4, 1);
    grid->addWidget(PerformActionLabel2, 4, 2);
    auto* remaining = new QGroupBox("Time remaining", this);
    auto* rl = new QVBoxLayout(remaining);
    rl->addWidget(LastTimeLabel);
    grid->addWidget(remaining, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    grid->addLayout(buttons, 6, 0, 1, 3);
    resize(420, 380);

    connect(ActionCombo, &QComboBox::currentIndexChanged, this, [this] { ActionChanged(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Apply(); });
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });
    connect(Timer1, &QTimer::timeout, this, [this] { TimerTick(); });
    TSchedulerPrefs prefs;
    prefs.Load();
    ShutdownCommandEdit->setText(QString::fromStdString(prefs.ShutdownCommand));
    ActionChanged();
}

TDesktopWindows& TSchedulerForm::DesktopWindows() {
    if (FDesktopOverride) return *FDesktopOverride;
    if (!FDesktop) FDesktop = CreateDesktopWindows();
    return *FDesktop;
}

void TSchedulerForm::ActionChanged() {
    const bool closing = ActionCombo->currentIndex() == static_cast<int>(TSchedulerAction::CloseWindow);
    ListBox1->setEnabled(closing);
    const bool running = Timer1->isActive();
    ShutdownCommandLabel->setEnabled(!closing && !running);
    ShutdownCommandEdit->setEnabled(!closing && !running);
    if (closing && !DesktopWindows().Available()) {
        NoteLabel->setText("Windows of other programs can only be closed on an X11 desktop.");
        Button2->setEnabled(false);
    } else {
        NoteLabel->clear();
        Button2->setEnabled(true);
    }
}

void TSchedulerForm::SetActionControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{ActionLabel, ActionCombo, PerformActionLabel, PerformActionEdit,
                                                      PerformActionLabel2})
        w->setEnabled(enabled);
}

void TSchedulerForm::Perform() {
    Timer1->stop();
    Countdown.Stop();
    FWindows.clear();
    ListBox1->clear();
    TDesktopWindows& desk = DesktopWindows();
    for (const TDesktopWindow& w : ListableWindows(desk.TopLevelWindows())) {
        if (w.Handle == static_cast<std::uint64_t>(winId())) continue;
        ListBox1->addItem(QString::fromStdString(w.Title));
        FWindows.push_back(w.Handle);
    }
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
    // Closing a window needs the desktop; without it the choice stays but cannot be applied.
    SetActionControlsEnabled(true);
    LastTimeLabel->clear();
    ActionChanged();
    TFormHelper::hfSafeShow(*this);
}

void TSchedulerForm::Apply() {
    std::int64_t delay = 0;
    try {
        delay = SchedulerDelayMs(PerformActionEdit->text().toStdString());
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    if (ActionCombo->currentIndex() == static_cast<int>(TSchedulerAction::ShutDown)) {
        TSchedulerPrefs prefs;
        prefs.ShutdownCommand = ShutdownCommandEdit->text().trimmed().toStdString();
        if (ShutdownCommandArgs(prefs.ShutdownCommand).empty()) {
            qv::GetNotifier().ShowMessage("Enter the command that shuts the computer down.");
            return;
        }
        try {
            prefs.Save();
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Warning);
        }
    }
    Countdown.Start(delay);
    LastTimeLabel->clear();
    SetActionControlsEnabled(false);
    Timer1->start();
    ActionChanged();
}

void TSchedulerForm::TimerTick() {
    const std::int64_t remaining = Countdown.Remaining();
    if (remaining >= 0) {
        LastTimeLabel->setText(QString::fromStdString(SchedulerRemainingText(remaining)));
        return;
    }
    Timer1->stop();
    Countdown.Stop();
    if (ActionCombo->currentIndex() == static_cast<int>(TSchedulerAction::CloseWindow)) {
        const int row = ListBox1->currentRow();
        if (row >= 0 && row < static_cast<int>(FWindows.size())) DesktopWindows().CloseWindow(FWindows[static_cast<size_t>(row)]);
    } else {
        const std::vector<std::string> args = ShutdownCommandArgs(ShutdownCommandEdit->text().toStdString());
        if (!args.empty()) {
            qv::ProcessStart start;
            start.program = args.front();
            start.arguments.assign(args.begin() + 1, args.end());
            std::string error;
            if (!StartProgramDetached(start, error)) qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
        }
    }
    close();
}

void TSchedulerForm::closeEvent(QCloseEvent* e) {
    Timer1->stop();
    Countdown.Stop();
    QDialog::closeEvent(e);
}

void TSchedulerForm::hideEvent(QHideEvent* e) {
    // However the window goes, the countdown is cancelled.
    Timer1->stop();
    Countdown.Stop();
    QDialog::hideEvent(e);
}
