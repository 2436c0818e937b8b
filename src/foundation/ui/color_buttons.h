#pragma once
// Colour swatches that behave as buttons, and the "Pen" dialog that edits a
// line pen (colour, width, style).
#include "foundation/graphics_records.h"

#include <QColor>
#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

QColor TColorToQColor(TColor c);
TColor QColorToTColor(const QColor& c);

// Asks the user for a colour starting from color; false when cancelled.
bool ChooseColor(TColor& color, QWidget* parent);

class TColorButton : public QWidget {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);
    TColor color() const { return fcolor; }
    void setColor(TColor c);
    bool Down() const { return fdown; }
    void SetDown(bool v);
    bool MouseIn() const { return fmousein; }
    // Hover face: each channel +50, or -50 above 205.
    static TColor HoverColor(TColor c);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TColor fcolor = 0x008080; // olive
    bool fdown = false;
    bool fmousein = false;
};

class TGrColorButton : public TColorButton {
    Q_OBJECT
public:
    using TColorButton::TColorButton;
};

class Tpendialogform : public QDialog {
    Q_OBJECT
public:
    explicit Tpendialogform(QWidget* parent = nullptr);
    void setpen(const TPenData& pen);
    // Shows the pen modally; true and fpen updated when confirmed.
    bool Execute();
    const TPenData& pen() const { return fpen; }

    TGrColorButton* ColorButton1;
    QLabel* Label2;
    QComboBox* stylecombo;
    QLabel* Label1;
    QToolButton* IncWidthButton;
    QToolButton* DecWidthButton;
    QLineEdit* WidthEdit;
    QPushButton* okbutton;
    QPushButton* cancelbutton;

private:
    void ColorButton1Click();
    void WidthButtonClick(int tag);
    void OkButtonClick();
    bool fapplied = false;
    TPenData fpen;
};

// The pen dialog, created on first use.
Tpendialogform& pendialogform();
