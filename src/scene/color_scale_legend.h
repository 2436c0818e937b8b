#pragma once
// Colour-scale legend: a framed bar of the predefined colour range with a
// value label at each end.
#include "render/figures.h"

class TPutingLabel;

class TPutingColorMap : public TPutingFigure {
public:
    TPoint Fpos1, Fpos2;
    TPutingLabel* FLabel1 = nullptr;
    TPutingLabel* FLabel2 = nullptr;
    bool FEdgeSelected = false;
    int FEdgeNum = 0;

    TPutingColorMap(TPoint point1, TPoint point2);
    void SetCaptions(TPutingLabel* label1, TPutingLabel* label2);
    void RecountLabelsPos();
    void verifyLabelsExistence(int& labelnum1, int& labelnum2);
    void DestroyLabels();
    void Put(TPicture& pic) override;
    void WatchPos(bool) override {}
    bool TryToSelect(int x, int y) override;
    void AddToPos(int x, int y, int dx, int dy) override;
};
