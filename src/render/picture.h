#pragma once
// The picture: the camera it is seen with, its depth fog, the size of its frame and the scheme
// it is drawn with, kept together in one object instead of loose variables.
#include "foundation/geometry.h"
#include "render/draw_state.h"
#include "render/colors_materials.h"
#include "render/frame_spans.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TScheme;

struct TPicture {
    // Camera: position and turn, the projection factors of x and y (kamzy = kamzx * optionsvycoef),
    // the point the view turns about and parallel projection.
    TPosition Kamera{{0, 0, -10}, BlankMatrix()};
    double kamzx = 500, kamzy = 500;
    double optionsvycoef = 1;
    TVect RotationPoint;
    bool Isometry = false;
    // The last fit of the view found no molecule: the next one shown is fitted.
    bool KameraAwaitsMolecule = false;
    // Drawing switches.
    bool DrawFine = true;
    bool OptionsDrawPlanesForDihedrals = false;
    bool SecondLightCounting = true;
    bool AlwaysInShadow = false;
    // Depth fog.
    bool Fogging = false;
    double FoggingBegZ = 1.0, FoggingKoef = 0.05, FoggingOrig = 0.3;
    // Size of the frame.
    int ImageWidth = 0, ImageHeight = 0;
    // The scheme drawn with (DrawScheme); none: the renderer's built-in one.
    TScheme* Scheme = nullptr;
    // What the frame is drawn with on the calling thread.
    TDrawState DrawState;
    // Depth buffer: one float32 depth per pixel of the scene window, Depth[y][x] by scene row
    // (smaller is nearer), and the runs of each row written since it was last erased.
    std::vector<float> SceneDepthBuffer;
    std::vector<float*> Depth;
    int depthbuffersize = 0;
    bool rememberzlines = false;
    TDrawnRows drawnzrows;
    // Object-id buffer: one 16-bit object number per pixel, IdBuffer[y][x] by scene row, its
    // window, the log of written spans and the last number given out.
    bool IDBuffering = false;
    std::vector<std::uint16_t> SceneIdBuffer;
    std::vector<std::uint16_t*> IdBuffer;
    int IdBufferSize = 0;
    int idbegx = 0, idlastx = -1, idbegy = 0, idlasty = -1;
    bool rememberidlines = false;
    std::vector<TIdSpan> drawnidlines;
    int drawnidlinescount = 0;
    std::uint16_t maxid = 0;
    // Shadow map seen from the main light (ShadowMapSide squared depths), its projection, the runs
    // of each row written since it was last erased, and the number of sphere shadows dropped
    // because their depth left the 16-bit range.
    std::vector<std::int16_t> Shadows;
    double Shadk = 1;
    double ShadZKoef = 1;
    TDrawnRows drawnshadowrows;
    TPosition LightKamera;
    TPosition QuickLightMatrix;
    int ShadowDepthOverflows = 0;
    // The frame's bitmap: where its window starts, its size, its background, whether it is drawn
    // in grey and whether all of it was filled; the drawn runs of each row (when RememberDrawing) and
    // the dirty sectors of the window (SectorSize pixels square).
    int realbitmapbegx = 0, realbitmapbegy = 0;
    int SceneWidth = 0, SceneHeight = 0;
    IntColor SceneBackCol = 0x00FFFFFF;
    bool SceneIsMonochrome = false;
    bool ffullfilling = false;
    bool RememberDrawing = false;
    TDrawnRows drawnrows;
    std::vector<std::vector<TSector>> sectors;
    int sectorsbyx = 0, sectorsbyy = 0;
    // Drawing switches set by the frame pipeline and the exports: to a metafile, to a picture
    // file, a zoomed part, overlay objects scaled with the export and moved with the view, and the
    // stripes rendered by the last anti-aliased export.
    bool IsDrawingToMetafile = false;
    bool DrawToMetafile = false;
    bool DrawingExport = false;
    bool DrawingZoom = false;
    double DrawZoomKoef = 1;
    bool FRecountObjectsSize = false;
    double FObjectsSizeCoef = 1;
    bool PutingAutomove = true;
    int LastExportStripes = 0;
};

namespace pictureimpl {
extern TPicture Current; // defined in camera_lighting.cpp
}

// The picture being drawn.
inline TPicture& CurPicture() { return pictureimpl::Current; }
