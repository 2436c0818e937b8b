/*
 * Lines and arcs keep a screen shape that is drawn and hit-tested as it stands. Free lines hold
 * that shape directly and a drag shifts it. The moving line and the arc derive it in WatchPos from
 * 3D points and ratios, so there the ratios are the lasting state and the screen fields a cache.
 */
#pragma once
// Overlay measuring graphics: lines that follow two atoms, free lines and
// arrows, and arcs that mark an angle.
#include "render/figures.h"

class TArcLabel;

bool TryToSelectLine(int x, int y, TPoint pos1, TPoint pos2, int width, bool& edgeselected, bool& edge1);

class TPutingLine : public TPutingFigure {
public:
    TPen fpen;
    // Set by TryToSelect for the next AddToPos; fedge1 means something only while fedgeselected is
    // true.
    bool fedgeselected = false;
    bool fedge1 = false;
    TPoint fpos1, fpos2;
    TPutingLine();
    void SetPen(const TPen& value) { fpen = value; }
    void Put(TPicture& pic) override;
    bool TryToSelect(int x, int y) override;
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    void WatchPos(const TPicture&, bool) override {}
    void AddStamp(TStamp& stamp) const override;
};

class TPutingMovingLine : public TPutingLine {
public:
    TVPos FShownPos1, FShownPos2;
    TVect fVectPos1, fVectPos2;
    double fk1 = 0, fk2 = 1;
    void WatchPos(const TPicture& pic, bool recount) override;
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    void AddStamp(TStamp& stamp) const override;
};

class TPutingStaticLine : public TPutingLine {
public:
    TPutingStaticLine(TPoint newpos1, TPoint newpos2, const TPen& pen);
};

class TPutingStaticPointer : public TPutingStaticLine {
public:
    int PointerLength = 10;
    TPutingStaticPointer(TPoint newpos1, TPoint newpos2, const TPen& pen);
    void Put(TPicture& pic) override;
    void AddStamp(TStamp& stamp) const override;
};

class tputingarc : public TPutingFigure {
public:
    TPen fpen;
    TVPos fShownPos1, fShownPos2, fShownPos3;
    double frmax = 0, fr = 0, fa1first = 0, fa2first = 0, fa1 = 0, fa2 = 0;
    TPoint FEdge1, FEdge2;
    TRect frect;
    TPoint fpoint1, fpoint2;
    // fk is the radius as a share of the shorter projected ray, and fa1k and fa2k are shares of
    // the turn between the rays, so 0 and 1 span the whole angle.
    double fk = 0.7, fa1k = 0, fa2k = 1;
    bool fedgeselected = false, fedge1sel = false;
    // 3D points with fpos2 as the vertex, unlike the screen points of the same names in
    // TPutingLine.
    TVect fpos1, fpos2, fpos3;
    TArcLabel* ftext = nullptr;
    TPoint textcent;
    void SetPen(const TPen& value) { fpen = value; }
    void WatchPos(const TPicture& pic, bool recount) override;
    void Put(TPicture& pic) override;
    bool TryToSelect(int x, int y) override;
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    void AddStamp(TStamp& stamp) const override;
};
