#pragma once
// Scene lists and the frame pipeline (figures are made by figure_factory.h, pictures of
// other sizes and kinds by picture_exports.h). The forms without a picture work on the
// installed one.
#include "render/vector_overlay.h"
#include "render/figures.h"
#include "render/picture.h"

#include <functional>
#include <span>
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

void GrowScene(TPicture& pic);
void GrowShown(TPicture& pic);
void GrowOwnPuting(TPicture& pic);
void GrowAllPuting(TPicture& pic);
void GrowPutingPointers(TPicture& pic);
void InitShowPutingArrays(TPicture& pic);
// Frees the figures of the picture's lists and empties them.
void ClearScene(TPicture& pic);
// The overlay list drawn: the picture's own objects, the user's objects the scene gives, the
// labels of figures, then the pointers.
void UnitePuting(TPicture& pic, std::span<TPutingFigure* const> userobjects = {});
TPutingFigure* FindAnObject(TPicture& pic, int x, int y);
bool SelectAnObject(TPicture& pic, int x, int y);
void SetSceneIdBuffering(TPicture& pic);
void WatchObjectsInScene(TPicture& pic);
bool HasMetObjects(TPicture& pic);
void SetSceneOverlapping(TPicture& pic);
void PrepareShownBorders(TPicture& pic);
void PrepareShadowBorders(TPicture& pic);

// ---- Scheme, lights and sphere maps
// The scheme the renderer draws with (the current scheme); a built-in one
// until the scheme subsystem installs its own.
void SetDrawScheme(TPicture& pic, TScheme* scheme);
TScheme& DrawScheme(TPicture& pic);
// Whether shadows are drawn now: the picture's rule, else the scheme's lighting and shadow switches.
bool DrawShadowsNow(TPicture& pic);
void SetCurLight(TPicture& pic);
void SetCurGrid(TPicture& pic);
void GetSphereMapWithScheme(TPicture& pic, const tSurface& surf, const TsurfMap* labelmap, bool shadow, TSphereMap& map, bool withellipse);
// The stamp of the light a sphere map is rendered with: the whole scheme drawn with (its lights,
// directions, grid and lighting switches, and whatever field it gains). A map kept between builds
// shows its sphere under that light only. It reads the whole scheme: take it once a build.
std::uint64_t SphereMapLightStamp(TPicture& pic);

// ---- Frame pipeline
void PrepareShown(TPicture& pic);
void SortShown(TPicture& pic);
void ShadSortShown(TPicture& pic);
void PrepareShadows(TPicture& pic);
void PutShown(TPicture& pic);
void DrawEdges(TPicture& pic);
void PutPuting(TPicture& pic);
// What is wrong with the frame's lists (a count beyond its list, an empty entry), or nothing: a
// frame over lists that do not hold what their counts say is refused (DrawImageScene draws only the
// background, and a debug build says why on stderr).
std::string FrameListsFault(const TPicture& pic);
void DrawImageScene(TPicture& pic, bool recount2d);
void DrawImageSceneWithZoom(TPicture& pic, bool recount2d, int centx, int centy);
TVPos FindBestNewPos(TPicture& pic, bool haveatoms, const TVect& midofatoms);
