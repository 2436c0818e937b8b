#pragma once
// The picture: the camera it is seen with, its depth fog, the size of its frame and the scheme
// it is drawn with, kept together in one object instead of loose variables.
#include "foundation/geometry.h"
#include "render/bitmap32.h"
#include "render/colors_materials.h"
#include "render/draw_state.h"
#include "render/frame_spans.h"
#include "render/ring_bands.h"
#include "render/shadow_caster.h"
#include "render/vector_overlay.h"
#include "render/work_counts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TScheme;
class T3dfigure;
class TPutingFigure;

// Nearest and farthest depth of the shown figures.
struct TShownBorders {
    double begz = 1e50, lastz = -1e50;
};

// The lights of the picture: the main one casts shadows, the second one only lights.
struct TMainLight {
    fColor ambient, diffuse, specular;
    TVect direction;
};
struct TSecondLight {
    fColor diffuse, specular;
    TVect direction;
};

// Work lists of a frame, kept between frames so that big frames reuse their memory: the scene
// figures each band draws, whether shown figures draw in rows, the shadow sort's keys (depth, scene index) and merge buffer, the shadow casters
// and the bands of the map they meet by scene index, the casters in the sorted order and band after band.
struct TFrameScratch {
    std::vector<std::vector<int>> bandlists;
    std::vector<char> inrows;
    // The scene's shadow sources as PrepareShown took them (ready until PrepareShadows uses them).
    std::vector<TShadowSource> sources;
    bool sourcesready = false;
    // The casters' (depth, index) keys, and room for them between the passes of their sort.
    std::vector<std::pair<double, int>> keys, sortother;
    std::vector<TShadowCaster> casters, sortedcasters;
    std::vector<TShadowBands> casterbands;
    TBandedCasters banded;
    TBandedKeys bandedkeys;
    // The shadow map's cover bits while the bands draw it nearest first.
    std::vector<std::uint64_t> shadowcovered;
};

struct TPicture {
    // Starts with the start lights and their shadow projection (ResetRendererLights).
    TPicture();
    // Frees the figures of its lists.
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Lists of the frame, each with its count (the vectors grow in blocks): the figures of the
    // scene, which it owns, those shown and those sorted for the shadow map, the overlay figures
    // it owns, those of the shown parameters (shared with the molecule's entries, so that they
    // outlive the entries while a frame may draw them) and all overlay objects drawn.
    std::vector<T3dfigure*> scene;
    int numberoffigures = 0;
    std::vector<T3dfigure*> shown;
    int numberofshown = 0;
    std::vector<T3dfigure*> shownshadsorted;
    std::vector<TPutingFigure*> OwnPuting;
    int numberofownputing = 0;
    std::vector<std::shared_ptr<TPutingFigure>> PutingPointers;
    int numberofputingpointers = 0;
    std::vector<TPutingFigure*> AllPuting;
    int numberofallputing = 0;

    // Camera: position and turn, the projection factors of x and y (kamzy = kamzx * optionsvycoef),
    // the point the view turns about and parallel projection.
    TPosition Kamera{{0, 0, -10}, BlankMatrix()};
    double kamzx = 500, kamzy = 500;
    double optionsvycoef = 1;
    TVect RotationPoint;
    bool Isometry = false;
    // The last fit of the view found no molecule: the next one shown is fitted.
    bool KameraAwaitsMolecule = false;
    // The camera as the last fit of a molecule placed it: while nothing has moved it since, a
    // picture that changes its size is fitted again.
    bool KameraAsFitted = false;
    TPosition FittedKamera;
    // Threads its frames are drawn on (1: the calling thread alone); the start value is
    // StartRenderThreads().
    int Threads = 1;
    // Drawing switches.
    bool DrawFine = true;
    bool OptionsDrawPlanesForDihedrals = false;
    bool SecondLightCounting = true;
    bool AlwaysInShadow = false;
    TMainLight light;
    TSecondLight secondlight;
    // Depth fog.
    bool Fogging = false;
    double FoggingBegZ = 1.0, FoggingKoef = 0.05, FoggingOrig = 0.3;
    // Size of the frame.
    int ImageWidth = 0, ImageHeight = 0;
    // Pixels at the right edge that controls laid over the picture cover: fits keep clear of them.
    int CoveredRight = 0;
    // The scheme drawn with (DrawScheme); none: the renderer's built-in one, and what the frame
    // takes of it: the grid turned with the atoms, labels put on atoms by themselves, the
    // surface of selected atoms and the colour map of value ranges.
    TScheme* Scheme = nullptr;
    std::unique_ptr<TScheme> BuiltinScheme; // made when first drawn with
    bool SchemeRotateGrid = false;
    bool SchemeAutoLabelsOnAtoms = false;
    tSurface SelectSurface = Surface({0.8, 0.8, 0.8}, {0.8, 0.8, 0.8}, {0, 0, 0}, 5);
    TColorMapRec StandColorMapRec = StandardColorMap();
    // The scene built last for the picture drew a molecule too big for shadows (a rule of the
    // scene's options): no shadows then, else the scheme's switches decide.
    bool ShadowsOffForSize = false;
    // The overlay object picked with the mouse.
    TPutingFigure* SelectedObject = nullptr;
    // Size of the current molecule, which scales the fog.
    double FogMolSize = 5;
    // STL triangle size in Angstrom and Angstrom to millimetre factor of the STL export.
    double StlTrianglesSizeAngs = 0.3;
    double StlAngsTommCoef = 1;
    // What the frame found in its figures: overlapping ones, figure labels, whether it is drawn
    // with the whole depth buffer and whether it needs it; the depth range of the shown figures
    // and the box of their shadows (x, y, z begin and end).
    bool sceneoverlapping = false;
    bool hasfigurelabels = false;
    bool fullzbuffering = false;
    bool NeedTotalZBuffer = false;
    TShownBorders ShownBorders;
    double FShadowBorders[6] = {1e50, -1e50, 1e50, -1e50, 1e50, -1e50};
    TFrameScratch Scratch;
    // The ring bands on atoms, seen turned a little (drawn on the calling thread).
    TCutEllipsesArray EllArr1, EllArr2, EllArr3;
    // What the frame is drawn with on the calling thread.
    TDrawState DrawState;
    // Depth buffer: one float32 depth per pixel of the scene window, Depth[y][x] by scene row (smaller
    // is nearer), the runs written since it was last erased while the bitmap's runs were not kept.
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
    // The id spans of each band of the frame drawn on threads, appended to drawnidlines after.
    std::vector<TBandLog> BandLogs;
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
    TBitmap32 SceneBitmap;
    std::vector<IntColor*> Rows; // indexed by scene row
    int Scenebegx = 0, Scenelastx = -1;
    double xsred = 0, ysred = 0;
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
    // The canvas that draws text, pens and ellipses into the bitmap (made when first needed).
    std::unique_ptr<qv::Canvas> DrawCanvas;
    // The metafile being written, whether it is open and its size.
    TMetafile SceneMetaFile;
    bool SceneMetCanvasOpen = false;
    int MetafileWidth = 0, MetafileHeight = 0;
    // How often the picture's scene was built, its view fitted to a molecule and its frame drawn.
    TWorkCounts Work;
    // The stamp of what the scene lists were built from (set by the scene build), and of what the
    // frame drawn last was drawn from (FrameSourceStamp, set as it is drawn; 0: none drawn).
    std::uint64_t SceneStamp = 0;
    std::uint64_t DrawnFrom = 0;
};
