/*
 * Turns mouse, shortcut and enabled-state events into a button state that a subclass paints. FDown
 * is the lasting state set by code, while FState is what is drawn and also follows the mouse. A
 * left press starts a drag, moves switch the look, and a release inside emits clicked. Hover
 * changes go through SetMouseInControl, which calls the virtual MouseInChanged only on a real
 * change. Painting code must take its state from DrawState, because that is where enabling and
 * disabling reach FState.
 */
#include "foundation/ui/flat_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <algorithm>

TFlatSpeedButton::TFlatSpeedButton(QWidget* parent) : QWidget(parent) {
    resize(22, 23);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    FFace.Font = font();
}

void TFlatSpeedButton::SetDown(bool v) {
    if (v == FDown) return;
    FDown = v;
    if (v) {
        // update() only queues a paint, so that paint already sees the bsExclusive set on the next
        // line.
        if (FState == bsUp) update();
        FState = bsExclusive;
    } else {
        FState = bsUp;
        repaint();
    }
}

void TFlatSpeedButton::SetCaption(const QString& c) {
    FFace.Caption = c;
    UpdateShortcut();
    update();
}

void TFlatSpeedButton::SetGlyph(const QPixmap& g) {
    FFace.Glyph = g;
    update();
}

void TFlatSpeedButton::SetNumGlyphs(int n) {
    n = std::clamp(n, 1, 4);
    if (n == FFace.NumGlyphs) return;
    FFace.NumGlyphs = n;
    update();
}

void TFlatSpeedButton::SetLayout(TButtonLayout l) {
    if (l == FFace.Layout) return;
    FFace.Layout = l;
    update();
}

void TFlatSpeedButton::SetMargin(int m) {
    // -1 is the one negative margin let through; CalcButtonLayout reads it as "centre the
    // content".
    if (m < -1 || m == FFace.Margin) return;
    FFace.Margin = m;
    update();
}

void TFlatSpeedButton::SetSpacing(int s) {
    if (s == FFace.Spacing) return;
    FFace.Spacing = s;
    update();
}

void TFlatSpeedButton::UpdateShortcut() {
    // The key comes from the ampersand in the caption: "&Open" gives Alt+O. A caption without one
    // yields an empty sequence, and any earlier shortcut is removed.
    const QKeySequence seq = QKeySequence::mnemonic(FFace.Caption);
    if (seq.isEmpty()) {
        delete FShortcut;
        FShortcut = nullptr;
        return;
    }
    if (!FShortcut) {
        FShortcut = new QShortcut(this);
        FShortcut->setContext(Qt::WindowShortcut);
        connect(FShortcut, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible() && parentWidget() && parentWidget()->isVisible()) emit clicked();
        });
    }
    FShortcut->setKey(seq);
}

bool TFlatSpeedButton::Inside(const QPoint& p) const {
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
}

// Not a plain getter: it writes FState. A disabled button also loses its drag, so a release after
// it is enabled again does not click. On enabling, the look is rebuilt from FDown.
TButtonState TFlatSpeedButton::DrawState() {
    if (!isEnabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown ? bsExclusive : bsUp;
    }
    return FState;
}

void TFlatSpeedButton::SetMouseInControl(bool v) {
    if (v == FMouseInControl) return;
    FMouseInControl = v;
    MouseInChanged();
}

void TFlatSpeedButton::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    if (!FDown) {
        FState = bsDown;
        update();
    }
    FDragging = true;
}

void TFlatSpeedButton::mouseMoveEvent(QMouseEvent* e) {
    QWidget::mouseMoveEvent(e);
    const QPoint p = e->position().toPoint();
    if (FDragging) {
        TButtonState ns = Inside(p) ? bsDown : bsUp;
        // A button held down by code keeps its look during a drag; otherwise it pops up when the
        // pointer slides off and sinks again when it returns.
        if (FDown) ns = bsExclusive;
        if (ns != FState) {
            FState = ns;
            update();
        }
    } else if (!FMouseInControl && Inside(p)) {
        // enterEvent ignores a disabled button, so one enabled under a resting pointer gets its
        // hover state here, on the first move. This relies on mouse tracking.
        SetMouseInControl(true);
    }
}

void TFlatSpeedButton::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (!FDragging || e->button() != Qt::LeftButton) return;
    FDragging = false;
    const bool inside = Inside(e->position().toPoint());
    // The state settles before clicked is emitted, so a handler that calls SetDown is not
    // overwritten afterwards.
    FState = FDown ? bsExclusive : bsUp;
    if (inside) {
        update();
        emit clicked();
    }
    SetMouseInControl(rect().contains(e->position().toPoint()));
}

void TFlatSpeedButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends a double click in place of the second press. Passing it on as a press lets fast
    // clicking on a raised button count every click.
    if (FDown) emit doubleClicked();
    else mousePressEvent(e);
}

void TFlatSpeedButton::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    if (isEnabled()) SetMouseInControl(true);
}

void TFlatSpeedButton::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (FMouseInControl) SetMouseInControl(false);
}

void TFlatSpeedButton::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        if (!isEnabled() && FMouseInControl) SetMouseInControl(false);
        repaint();
    } else if (e->type() == QEvent::FontChange) {
        FFace.Font = font();
        update();
    }
}
