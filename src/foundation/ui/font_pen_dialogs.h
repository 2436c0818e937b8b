#pragma once
// The font and pen dialogs on the records that schemes and labels keep (TFont, TPen): every
// field the dialog does not edit (pen mode, font charset, pitch, pixels per inch) is kept.
#include "foundation/graphics_records.h"
#include "platform/canvas.h"


class QFont;
class QWidget;

// The font dialog with the font's colour; false when cancelled.
bool ChooseCanvasFont(TFont& font, QWidget* parent);
// The program's pen dialog (colour, style, width); false when cancelled.
bool ChooseCanvasPen(TPen& pen, QWidget* parent);

// The family, size and styles of a QFont over the other fields of base.
TFont CanvasFontFromQFont(const QFont& f, TFont base);
TPenData CanvasPenToData(const TPen& pen);
TPen DataToCanvasPen(const TPenData& d, TPen pen);
