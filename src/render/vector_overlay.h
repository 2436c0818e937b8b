#pragma once
// The overlay as vector graphics: a recorded list of text, strokes, ellipses
// and arcs (y downward, metafile pixels) that can be played onto a canvas at
// any scale or written as EMF or WMF.
#include "foundation/geometry.h"
#include "platform/canvas.h"

#include <string>
#include <vector>

enum class TMetRecordKind { Text, Line, Ellipse, Arc, FillRect };

struct TMetRecord {
    TMetRecordKind kind = TMetRecordKind::Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    TPen pen;
    TFont font;
    std::string text;
    bool fill = false;
    qv::WinColor fillcolor = 0xFFFFFF;
};

struct TMetafile {
    int width = 0;
    int height = 0;
    std::vector<TMetRecord> records;
    void Clear() {
        records.clear();
        width = height = 0;
    }
};

// Records into the picture's metafile while it is open.
struct TPicture;
void PrepareMetafile(TPicture& pic, int metwidth, int metheight);
void FinishMetafile(TPicture& pic);
void PutMetString(TPicture& pic, const std::string& str, const TFont& font, TPoint pos, bool fillbefore);
void PutMetLine(TPicture& pic, TPoint pos1, TPoint pos2, const TPen& pen);
void PutMetEllipse(TPicture& pic, int x1, int y1, int x2, int y2, const TPen& pen);
void PutMetArc(TPicture& pic, int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey, const TPen& pen);

// Plays the metafile with its top-left corner at (left, top), scaled by k
// (pen widths and font heights too).
void PlayMetafile(const TMetafile& met, qv::Canvas& canvas, int left, int top, double k);

// A copy with every coordinate scaled by (kx, ky) and shifted by (dx, dy);
// pen widths and font heights follow ky.
TMetafile ScaleMetafile(const TMetafile& met, double kx, double ky, int dx, int dy, int newwidth, int newheight);
