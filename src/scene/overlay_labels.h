/*
 * Text shown over the picture shares one text, font and size state in a common base class, and its
 * kinds differ in what they follow. The base ignores position updates, so a plain label stays
 * where it was put, while the derived kinds override WatchPos to follow a 3D vector, an arc or a
 * figure. The selection border follows a figure in the same way but carries no text.
 */
#pragma once
// Overlay labels: free text, labels of shown parameters and arcs, labels of
// 3D figures with a leader line, and the selection border of a figure.
#include "render/figures.h"

#include <string>

class tputingarc;

// Projects a 3D anchor into overlay coordinates; false behind the viewer.
bool ProjectOverlayAnchor(const TPicture& pic, const TVect& pos, double& vx, double& vy, double& z);

class TPutingLabel : public TPutingFigure {
public:
    TPoint fpos;
    TFont ffont;
    int fwidth = 0, fheight = 0;
    std::string fText;
    bool FSmallDigits = false;

    explicit TPutingLabel(TPicture& pic);
    TPutingLabel(TPicture& pic, const std::string& firsttext);
    void SetText(TPicture& pic, const std::string& value);
    void SetFont(TPicture& pic, const TFont& value);
    void UpdateSize(TPicture& pic) override;
    void Put(TPicture& pic) override;
    void WatchPos(const TPicture&, bool) override {}
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    bool TryToSelect(int x, int y) override;
    void AddStamp(TStamp& stamp) const override;

protected:
    void PutText(TPicture& pic, std::uint16_t idforbuffer);
    void PutSelection(TPicture& pic);
};

class TStaticLabel : public TPutingLabel {
public:
    TStaticLabel(TPicture& pic, const std::string& firsttext, const TFont& firstfont, TPoint firstpos);
};

class TOverlappingLabel : public TPutingLabel {
public:
    TVect VectPos;
    TPoint AddPos;
    // Starts hidden, unlike the arc and figure labels, whose constructors leave Visible as the
    // base sets it.
    explicit TOverlappingLabel(TPicture& pic) : TPutingLabel(pic) { Visible = false; }
    void WatchPos(const TPicture& pic, bool recount) override;
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    void AddStamp(TStamp& stamp) const override;
};

class TArcLabel : public TPutingLabel {
public:
    // The link back is tputingarc::ftext, through which a dragged arc makes its label follow at
    // once. This constructor does not set it, so the arc's side has to be assigned separately.
    tputingarc* farc = nullptr;
    TPoint AddPos;
    TArcLabel(TPicture& pic, tputingarc* arc) : TPutingLabel(pic), farc(arc) {}
    void WatchPos(const TPicture& pic, bool recount) override;
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    void AddStamp(TStamp& stamp) const override;
};

class TFigureLabel : public TPutingLabel {
public:
    TCaptionData* fcapinfo = nullptr;
    TPen fpen;
    bool FEdgeSelected = false;
    TPoint centpostofig;
    int downlinex1 = 0, downlinex2 = 0, downlinexnear = 0, downliney = 0;
    TPoint flineto;
    T3dfigure* ffigure = nullptr;
    bool Lined = true;

    explicit TFigureLabel(TPicture& pic) : TPutingLabel(pic) {}
    void SetPen(const TPen& value);
    void UpdateSource();
    void UpdateSize(TPicture& pic) override;
    void WatchPos(const TPicture& pic, bool recount) override;
    void Put(TPicture& pic) override;
    bool TryToSelect(int x, int y) override;
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    void UpdatePositions();
    bool IsFigureLabel() const override { return true; }
    void AddStamp(TStamp& stamp) const override;
};

// The scene build makes one border for each selected atom that has a sphere and ties it to that
// sphere. The figures are made anew by every build, so ffigure holds only for the build that set
// it.
class TFigureBorder : public TPutingFigure {
public:
    TPoint pos1, pos2;
    TPen fpen;
    T3dfigure* ffigure = nullptr;
    void SetSelectedFigure(T3dfigure* newfigure, bool whiteselect);
    void WatchPos(const TPicture& pic, bool recount) override;
    void Put(TPicture& pic) override;
    void AddStamp(TStamp& stamp) const override;
};

// Appends a figure label bound to the figure and the caption to the scene's
// own overlay list.
TFigureLabel* GeneratePutingCaption(TPicture& pic, T3dfigure* figure, TCaptionData* caption);
