/*
 * Builds Qt mouse and key events by hand and delivers them with sendEvent, so the widget has
 * handled each one by the time the helper returns.
 */
#pragma once
// Synthetic mouse and key events for the chart windows' tests.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace charttest {

inline void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint p) {
    // Only a press or double click reports its button as held, so a handler sees a move after
    // Press with no button down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) { Mouse(w, QEvent::MouseButtonPress, b, p); }
inline void Move(QWidget* w, QPoint p) { Mouse(w, QEvent::MouseMove, Qt::NoButton, p); }
inline void Release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) { Mouse(w, QEvent::MouseButtonRelease, b, p); }

inline void KeyClick(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Plus ? "+" : QString());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Shows the window and lets it be laid out.
inline void ShowAndSettle(QWidget* w) {
    w->show();
    // Several rounds, since handling one batch of events can post further ones, such as layout
    // requests.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

} // namespace charttest
