#pragma once
// Mouse and state logic shared by the program's windowless push buttons
// (light button, rounded speed button): pressed look while the mouse holds
// the button, Down held by code, click on release inside, accelerator key.
#include "foundation/ui/button_glyph.h"

#include <QWidget>

class QShortcut;

class TFlatSpeedButton : public QWidget {
    Q_OBJECT
public:
    explicit TFlatSpeedButton(QWidget* parent = nullptr);

    bool Down() const { return FDown; }
    void SetDown(bool v);
    // Down set by code, or drawn pressed by the mouse.
    bool Pressed() const { return FDown || FState == bsDown; }
    TButtonState State() const { return FState; }
    bool MouseInControl() const { return FMouseInControl; }

    QString Caption() const { return FFace.Caption; }
    void SetCaption(const QString& c);
    const QPixmap& Glyph() const { return FFace.Glyph; }
    void SetGlyph(const QPixmap& g);
    int NumGlyphs() const { return FFace.NumGlyphs; }
    void SetNumGlyphs(int n);
    TButtonLayout Layout() const { return FFace.Layout; }
    void SetLayout(TButtonLayout l);
    int Margin() const { return FFace.Margin; }
    void SetMargin(int m);
    int Spacing() const { return FFace.Spacing; }
    void SetSpacing(int s);

    // Pointer entering or leaving (also called by tests).
    void SetMouseInControl(bool v);

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    // The state to draw, after the enabled state.
    TButtonState DrawState();
    virtual void MouseInChanged() { update(); }
    TButtonFace& Face() { return FFace; }

    bool FDown = false;
    bool FDragging = false;
    bool FMouseInControl = false;
    TButtonState FState = bsUp;

private:
    bool Inside(const QPoint& p) const;
    void UpdateShortcut();
    TButtonFace FFace;
    QShortcut* FShortcut = nullptr;
};
