#pragma once
// Colour-scale legend: a framed bar of the predefined colour range with a
// value label at each end.
#include "render/figures.h"

class TPutingLabel;
struct TScene;

class TPutingColorMap : public TPutingFigure {
public:
    TPoint Fpos1, Fpos2;
    TPutingLabel* FLabel1 = nullptr;
    TPutingLabel* FLabel2 = nullptr;
    bool FEdgeSelected = false;
    int FEdgeNum = 0;

    TPutingColorMap(TPoint point1, TPoint point2);
    // The labels are objects of the same list; the list tells the legend when one goes.
    void SetCaptions(TPutingLabel* label1, TPutingLabel* label2);
    void RecountLabelsPos();
    // The list numbers of the labels (-1 for one not in the list, which the legend then drops).
    void verifyLabelsExistence(const TScene& scene, int& labelnum1, int& labelnum2);
    void ForgetLabel(const TPutingFigure* label);
    void Put(TPicture& pic) override;
    void WatchPos(const TPicture&, bool) override {}
    bool TryToSelect(int x, int y) override;
    void AddToPos(const TPicture& pic, int x, int y, int dx, int dy) override;
    void AddStamp(TStamp& stamp) const override;
};
