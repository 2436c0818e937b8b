#pragma once
// Reading numbers off a picture of a printed graph: two reference points with typed
// graph values map picture pixels to graph values (X and Y apart), clicks on the curve
// become table rows. Headless: the picture, the view, the reference points, the click
// modes and the table; the window (charts/ui/graph_digitizer_form.h) mirrors it and paints
// the image it draws.
#include "charts/spectrum_core.h"
#include "foundation/grid_cells.h"
#include "foundation/control_state.h"
#include "render/scene_bitmap.h"

#include <string>

enum TImageMouseMoveMode { immNope, immScroll, immZoomRectMove };
enum TImageLeftClickActionMode {
    imlNope, imlZoom, imlPickPoint1XY, imlPickPoint1X, imlPickPoint1Y, imlPickPoint2XY, imlPickPoint2X,
    imlPickPoint2Y, imlPickPoint3, imlExtractAddPoint
};

struct TReferencePointData {
    bool HasGraphX = false, HasGraphY = false, HasOrigX = false, HasOrigY = false;
    int PicX = 0, PicY = 0;
    double OrigX = 0, OrigY = 0;
    bool HasPicPoint(int& x, int& y) const {
        x = PicX;
        y = PicY;
        return HasGraphX && HasGraphY;
    }
};

struct TReferencePointEdits {
    TLineEditState PicX, PicY, OrigX, OrigY;
};

struct TBitmapScaleData {
    int ZoomBegX = 0, ZoomBegY = 0;
    double ScaleK = 1;
};

struct TScrollRecount {
    bool UseXScroll = false, UseYScroll = false;
    int ZBegXMin = 0, ZBegXMax = 0, ZBegYMin = 0, ZBegYMax = 0;
};

struct TZoomRect {
    int begx = 0, begy = 0, lastx = 0, lasty = 0;
};

class TOldGraphsReaderCore {
public:
    TOldGraphsReaderCore();

    void SetPicture(const TBitmap32& picture);
    void SetImageSize(int width, int height);

    void UpdateOriginalPoints();
    bool GetOrigImageXY(int imagex, int imagey, int& picx, int& picy) const;
    bool GetOrigGraphX(int picx, double& origx) const;
    bool GetOrigGraphY(int picy, double& origy) const;
    // Graph value to image position, for each coordinate whose reference values differ.
    bool CanRecountOrigCoordsToImage(double& xbeg, double& xk, double& ybeg, double& yk, bool& hasx, bool& hasy) const;

    void SetBestFitSize();
    void SetOriginalSize();
    void ZoomBy(double k);
    void UpdateScrollRecountVars();
    // The left button pressed and released at image positions (by the mode).
    void LeftDown(int x, int y);
    void MouseMove(int x, int y, bool leftdown, bool rightdown);
    void LeftUp(int x, int y);
    void RightDown(int x, int y);
    // The readout of the picture pixel under the mouse.
    void ShowCurMousePos(int imagex, int imagey);
    // The image as the window shows it.
    void UpdateCurImage();
    void ClearTable();

    TBitmap32 FBitmap32;       // the picture
    TBitmap32 Image;           // what the window shows
    TBitmapScaleData FBitmapScaleData;
    TImageMouseMoveMode FImageMouseMoveMode = immNope;
    TImageLeftClickActionMode FImageLeftClickMode = imlNope;
    int FLastMouseX = 0, FLastMouseY = 0;
    TReferencePointData FReferencePoints[3];
    TReferencePointEdits RefEdits[3];
    bool FUseThirdRefPoint = false;
    TZoomRect FCurZoomRect;
    TScrollRecount FScrollRecount;
    TScrollState XScroll{0, 500, 0, false}, YScroll{0, 500, 0, false};
    TLineEditState CurPicX, CurPicY, CurOrigX, CurOrigY;
    TCheckState BigCrossesCheck{"Show reference points as big crosses"};
    TOriginGridCells ExtrPointsGrid;
};
