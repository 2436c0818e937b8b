#pragma once
// Scene lists and the frame pipeline (figures are made by figure_factory.h, pictures of
// other sizes and kinds by picture_exports.h).
#include "render/vector_overlay.h"
#include "render/figures.h"
#include "render/picture.h"

#include <functional>
#include <string>
#include <vector>

class TScheme;
class TGifSaver;
class TStlSurface;

// ---- Lists
constexpr int MaxNumberOfFigures = 80000;
constexpr int MaxNumberOfPuting = 12000;
constexpr int MinNumberOfShownForZBuffInsteadOfSort = 10000;
constexpr int ZoomKoef = 3;
constexpr int ZoomSize = 120;

void GrowScene();
void GrowShown();
void GrowOwnPuting();
void GrowAllPuting();
void GrowPutingPointers();
void InitShowPutingArrays();
// Frees the figures of the picture's lists and empties them.
void ClearScene(TPicture& pic);
void ClearScene();
void UnitePuting();
TPutingFigure* FindAnObject(int x, int y);
bool SelectAnObject(int x, int y);
void SetSceneIdBuffering();
void WatchObjectsInScene();
bool HasMetObjects();
void SetSceneOverlapping();
void PrepareShownBorders();
void PrepareShadowBorders();

// ---- Scheme, lights and sphere maps
// The scheme the renderer draws with (the current scheme); a built-in one
// until the scheme subsystem installs its own.
void SetDrawScheme(TScheme* scheme);
TScheme& DrawScheme();
// Whether shadows are drawn now: the picture's rule, else the scheme's lighting and shadow switches.
bool DrawShadowsNow();
void SetCurLight();
void SetCurGrid();
void GetSphereMapWithScheme(const tSurface& surf, const TsurfMap* labelmap, bool shadow, TSphereMap& map, bool withellipse);

// ---- Frame pipeline
void PrepareShown();
void SortShown();
void ShadSortShown();
void PrepareShadows();
void PutShown();
void DrawEdges();
void PutPuting();
void DrawImageScene(bool recount2d);
void DrawImageSceneWithZoom(bool recount2d, int centx, int centy);
TVPos FindBestNewPos(bool haveatoms, const TVect& midofatoms);
