#include "mainwindow/ui/menu_bar_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

void TMenuBarButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // A raised button under the pointer is a tool bar's look: once the menu has closed, the
    // pointer often still rests on its button.
    option.state &= ~QStyle::State_MouseOver;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
