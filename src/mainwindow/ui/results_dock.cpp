#include "mainwindow/ui/results_dock.h"

#include "mainwindow/main_layout.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

TResultsDock::TResultsDock(QMainWindow* main) : QObject(main), FMain(main) {
    FPanel = new QDockWidget("Data Explorer", main);
    FPanel->setObjectName("ResultDataPanel");
    FPanel->setAllowedAreas(Qt::LeftDockWidgetArea);
    FPanel->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                        QDockWidget::DockWidgetClosable);
    main->addDockWidget(Qt::LeftDockWidgetArea, FPanel);
    FPanel->hide();
    FPanel->installEventFilter(this);
    connect(FPanel, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (!floating) return FitDocked();
        FPanel->resize(FPanel->width(), FMain->height());
        if (Undocked) Undocked();
    });
}

bool TResultsDock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FPanel && event->type() == QEvent::Show) FitDocked();
    return QObject::eventFilter(watched, event);
}

void TResultsDock::FitDocked() {
    if (FPanel->isVisible() && !FPanel->isFloating()) FMain->resizeDocks({FPanel}, {ResultsDockWidth}, Qt::Horizontal);
}

void TResultsDock::DockResultsWindow(QWidget* resultswindow) {
    FWindow = resultswindow;
    FPanel->setWidget(resultswindow);
    FPanel->setFloating(false);
}

bool TResultsDock::Visible() const { return FPanel->isVisible(); }

void TResultsDock::ShowResults(int jobnum) {
    if (UpdateWithData) UpdateWithData(jobnum);
    if (!FWindow) return; // nothing docked yet
    if (FPanel->isVisible()) {
        fResFormShown = true;
        return;
    }
    FPanel->show();
    if (!fResFormShown) MoveWindowsToFree();
}

void TResultsDock::HideResults() { FPanel->hide(); }

void TResultsDock::MoveWindowsToFree() {
    fResFormShown = true;
    if (!FPanel->isVisible() || FMain->isMaximized() || FMain->isFullScreen()) return;
    QScreen* s = FMain->screen() ? FMain->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect g = s->availableGeometry();
    QRect cur = FMain->geometry();
    TWindowRect r{cur.x() - g.x(), cur.y() - g.y(), cur.width(), cur.height()};
    TWindowRect n = ::MoveWindowsToFree(r, g.width());
    FMain->setGeometry(g.x() + n.Left, g.y() + n.Top, n.Width, n.Height);
}
