#pragma once
// Glyph and caption layout of the program's flat buttons, as a speed button
// lays them out: the glyph bitmap holds NumGlyphs images side by side for the
// states up, disabled, down and exclusive.
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

struct TButtonFace {
    QPixmap Glyph;
    int NumGlyphs = 1;
    QString Caption;
    QFont Font;
    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;
    int Spacing = 4;
};

// Image of the glyph for a state; a missing disabled image is derived from the first.
QPixmap GlyphForState(const TButtonFace& face, TButtonState state);
// Places of glyph and caption inside client.
void CalcButtonLayout(const TButtonFace& face, const QRect& client, QRect& glyphrect, QRect& textrect);
// Draws glyph and caption; captionshift moves the caption (and the glyph when
// glyphshift is true) one pixel right and down.
void DrawButtonFace(QPainter& p, const TButtonFace& face, const QRect& client, TButtonState state,
                    bool captionshift, bool glyphshift, const QColor& textcolor);
