#pragma once
// A button of the main window's menu bar: it drops its menu down and looks as a title of Qt's
// own menu bar does, framed while its menu is open and plain otherwise, the pointer on it or not.
#include <QToolButton>

class TMenuBarButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
