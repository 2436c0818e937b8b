/*
 * Cuts the image for a state out of a strip of glyphs, places it with the caption inside a
 * rectangle, and paints both. DrawButtonFace takes the two rectangles from CalcButtonLayout and
 * the pixmap from GlyphForState, then draws the glyph first and the caption after it. Nothing is
 * cached, so each paint measures and copies again. Both helpers clamp NumGlyphs to 1..4 in the
 * same way, which keeps the reserved width equal to the width of the image drawn.
 */
#include "foundation/ui/button_glyph.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <algorithm>

QPixmap GlyphForState(const TButtonFace& face, TButtonState state) {
    if (face.Glyph.isNull()) return {};
    const int n = std::clamp(face.NumGlyphs, 1, 4);
    const int w = face.Glyph.width() / n;
    int idx = static_cast<int>(state);
    // A strip with fewer images than states falls back to the first: with 2 images, bsDown (2)
    // shows image 0.
    if (idx >= n) idx = 0;
    QPixmap img = face.Glyph.copy(idx * w, 0, w, face.Glyph.height());
    // Only a single-image strip is greyed here; with two or more, image 1 is already the disabled
    // one.
    if (state == bsDisabled && n < 2) img = QIcon(img).pixmap(img.size(), QIcon::Disabled);
    return img;
}

void CalcButtonLayout(const TButtonFace& face, const QRect& client, QRect& glyphrect, QRect& textrect) {
    const int n = std::clamp(face.NumGlyphs, 1, 4);
    const QSize gs = face.Glyph.isNull() ? QSize(0, 0) : QSize(face.Glyph.width() / n, face.Glyph.height());
    const QFontMetrics fm(face.Font);
    const QString text = QString(face.Caption).remove('&');
    const QSize ts = text.isEmpty() ? QSize(0, 0) : QSize(fm.horizontalAdvance(text), fm.height());
    const bool horiz = face.Layout == blGlyphLeft || face.Layout == blGlyphRight;
    const int avail = horiz ? client.width() : client.height();
    const int glen = horiz ? gs.width() : gs.height();
    const int tlen = horiz ? ts.width() : ts.height();
    // The gap counts only when both parts exist, so a lone glyph or caption is centred without an
    // offset.
    const int spacing = (glen == 0 || tlen == 0) ? 0 : std::max(face.Spacing, 0);
    int margin = face.Margin;
    // A negative margin centres the pair. With 100 available, glyph 16, text 40 and spacing 4 it
    // becomes 20: glyph at 20 and text at 40, or for blGlyphRight text at 20 and glyph at 64.
    if (margin < 0) margin = (avail - glen - tlen - spacing) / 2;
    // Glyph first along the axis for left/top, text first for right/bottom.
    const bool glyphfirst = face.Layout == blGlyphLeft || face.Layout == blGlyphTop;
    int gpos, tpos;
    if (glyphfirst) {
        gpos = margin;
        tpos = margin + glen + spacing;
    } else {
        gpos = avail - margin - glen;
        tpos = gpos - spacing - tlen;
    }
    if (horiz) {
        glyphrect = QRect(client.left() + gpos, client.top() + (client.height() - gs.height()) / 2, gs.width(),
                          gs.height());
        textrect = QRect(client.left() + tpos, client.top() + (client.height() - ts.height()) / 2, ts.width(),
                         ts.height());
    } else {
        glyphrect = QRect(client.left() + (client.width() - gs.width()) / 2, client.top() + gpos, gs.width(),
                          gs.height());
        textrect = QRect(client.left() + (client.width() - ts.width()) / 2, client.top() + tpos, ts.width(),
                         ts.height());
    }
}

void DrawButtonFace(QPainter& p, const TButtonFace& face, const QRect& client, TButtonState state,
                    bool captionshift, bool glyphshift, const QColor& textcolor) {
    QRect g, t;
    CalcButtonLayout(face, client, g, t);
    const QPoint shift(captionshift ? 1 : 0, captionshift ? 1 : 0);
    const QPixmap img = GlyphForState(face, state);
    if (!img.isNull()) p.drawPixmap(glyphshift ? g.topLeft() + shift : g.topLeft(), img);
    if (face.Caption.isEmpty()) return;
    p.setFont(face.Font);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    const QRect tr = t.translated(shift);
    if (state == bsDisabled) {
        const QPalette& pal = QApplication::palette();
        p.setPen(pal.color(QPalette::Light));
        // The light copy goes first, one pixel right and down, so the dark text drawn over it
        // looks engraved.
        p.drawText(tr.translated(1, 1), flags, face.Caption);
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(tr, flags, face.Caption);
    } else {
        p.setPen(textcolor);
        p.drawText(tr, flags, face.Caption);
    }
}
