/*
 * Feeds the fields of the foundation's records into a stamp. Small records hand plain values to
 * TStamp::Add; larger ones call the overloads for the records inside them, so a caption's stamp
 * takes in its font, pen and surface. The order of the calls is part of the result, and a field
 * not passed here can change without the stamp showing it.
 */
#include "foundation/stamp_records.h"

#include "foundation/atom_bond_styles.h"
#include "foundation/caption_data.h"
#include "foundation/geometry.h"
#include "foundation/surface_records.h"
#include "platform/canvas.h"

// TStamp::Add turns -0.0 into 0.0, so two vectors that compare equal stamp alike.
void AddToStamp(TStamp& stamp, const TVect& v) { stamp.Add(v.x, v.y, v.z); }

void AddToStamp(TStamp& stamp, const TVPos& v) { stamp.Add(v.vx, v.vy, v.z); }

void AddToStamp(TStamp& stamp, const TPoint& p) { stamp.Add(p.x, p.y); }

void AddToStamp(TStamp& stamp, const TRotMatrix& m) { stamp.Add(m.ax, m.bx, m.cx, m.ay, m.by, m.cy, m.az, m.bz, m.cz); }

// Twelve values in a row: three of the place, then nine of the matrix.
void AddToStamp(TStamp& stamp, const TPosition& p) {
    AddToStamp(stamp, p.pos);
    AddToStamp(stamp, p.rotmatrix);
}

void AddToStamp(TStamp& stamp, const fColor& c) { stamp.Add(c.red, c.green, c.blue); }

void AddToStamp(TStamp& stamp, const tSurface& s) {
    AddToStamp(stamp, s.ambient);
    AddToStamp(stamp, s.diffuse);
    AddToStamp(stamp, s.specular);
    stamp.Add(s.shininess, s.transparent);
    AddToStamp(stamp, s.transp);
}

void AddToStamp(TStamp& stamp, const TLightData& l) {
    AddToStamp(stamp, l.color);
    stamp.Add(l.ambint, l.diffint, l.specint);
}

// The name goes in as its length and then its bytes, so it cannot run into the next fields:
// "Arial" adds 5, then one word with the five letters and zeros.
void AddToStamp(TStamp& stamp, const qv::Font& f) {
    stamp.Add(f.pixelsPerInch, f.charset, f.color, f.height, std::string_view(f.name), f.pitch, f.size, f.bold, f.italic,
              f.underline, f.strikeOut);
}

void AddToStamp(TStamp& stamp, const qv::Pen& p) { stamp.Add(p.color, p.mode, static_cast<int>(p.style), p.width); }

void AddToStamp(TStamp& stamp, const TCaptionData& c) {
    stamp.Add(std::string_view(c.ftext));
    AddToStamp(stamp, c.ffont);
    AddToStamp(stamp, c.flinepen);
    AddToStamp(stamp, c.fsurf);
    stamp.Add(c.fwithlineto, c.fOnAtom, c.fstyle3d, c.fSizeKoef, c.fpropsize, c.FSmallDigits, c.FFilledBackground);
}

void AddToStamp(TStamp& stamp, const TAtomTypeInfo& s) {
    AddToStamp(stamp, s.Surf);
    stamp.Add(s.Radius, s.FHideFrame, s.FWithEllipse);
}

void AddToStamp(TStamp& stamp, const TBondTypeInfo& s) {
    stamp.Add(static_cast<int>(s.Style), s.Radius);
    AddToStamp(stamp, s.surf);
    stamp.Add(s.Number, s.KInterColor, s.F2dStyle, s.F2dLineType);
    // The pens have the same type, but order counts: exchanging two different pens changes the
    // stamp.
    AddToStamp(stamp, s.F2dStick1Pen);
    AddToStamp(stamp, s.F2dStick2Pen);
}
