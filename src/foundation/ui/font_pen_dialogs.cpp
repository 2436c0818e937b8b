/*
 * Lets the user edit a canvas font or pen through dialogs that work on other types, converting on
 * the way in and back. Both converters that return a canvas record take the old one by value and
 * overwrite only what the dialog edits, so the remaining fields survive. The two Choose functions
 * write to their argument only after confirmation.
 */
#include "foundation/ui/font_pen_dialogs.h"

#include "foundation/ui/color_buttons.h"
#include "platform/ui/qt_canvas.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFont CanvasFontFromQFont(const QFont& f, TFont base) {
    base.name = f.family().toStdString();
    // A QFont is sized in pixels or in points, and the unused one reads -1. Pixel size 16 becomes
    // height -16, point size 10 becomes size 10, and with neither the base size stays.
    if (f.pixelSize() > 0)
        base.SetHeight(-f.pixelSize());
    else
        base.SetSize(f.pointSize() > 0 ? f.pointSize() : base.size);
    base.bold = f.bold();
    base.italic = f.italic();
    base.underline = f.underline();
    base.strikeOut = f.strikeOut();
    return base;
}

TPenData CanvasPenToData(const TPen& pen) {
    TPenData d;
    d.Color = static_cast<TColor>(pen.color);
    d.Style = static_cast<TPenStyle>(pen.style);
    d.Width = static_cast<int>(pen.width);
    return d;
}

TPen DataToCanvasPen(const TPenData& d, TPen pen) {
    pen.color = static_cast<qv::WinColor>(d.Color);
    // Styles cross between the two enums by number, here and in CanvasPenToData, so both must keep
    // the same numbering.
    pen.style = static_cast<qv::PenStyle>(d.Style);
    pen.width = d.Width;
    return pen;
}

bool ChooseCanvasFont(TFont& font, QWidget* parent) {
    QDialog d(parent);
    d.setWindowTitle("Font");
    auto* fd = new QFontDialog(qv::QtCanvas::ToQFont(font), &d);
    fd->setOptions(QFontDialog::NoButtons);
    // As a plain widget, without its own buttons, the font dialog can sit in the layout below, and
    // the button box of the outer dialog decides the result.
    fd->setWindowFlags(Qt::Widget);
    auto* colorrow = new QHBoxLayout();
    auto* colorbutton = new TColorButton(&d);
    colorbutton->setFixedSize(53, 21);
    colorbutton->setColor(static_cast<TColor>(font.color));
    QObject::connect(colorbutton, &TColorButton::clicked, &d, [colorbutton, &d] {
        TColor c = colorbutton->color();
        if (ChooseColor(c, &d)) colorbutton->setColor(c);
    });
    colorrow->addWidget(new QLabel("Color:", &d));
    colorrow->addWidget(colorbutton);
    colorrow->addStretch(1);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(fd);
    l->addLayout(colorrow);
    l->addWidget(bb);
    if (d.exec() != QDialog::Accepted) return false;
    // The swatch and the font panel are children of d, so they can still be read here after exec
    // has returned. QFont carries no colour, which is why it is copied separately.
    font = CanvasFontFromQFont(fd->currentFont(), font);
    font.color = static_cast<qv::WinColor>(colorbutton->color());
    return true;
}

bool ChooseCanvasPen(TPen& pen, QWidget*) {
    pendialogform().setpen(CanvasPenToData(pen));
    if (!pendialogform().Execute()) return false;
    pen = DataToCanvasPen(pendialogform().pen(), pen);
    return true;
}
