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

extern std::vector<T3dfigure*> scene;
extern int numberoffigures;
extern std::vector<T3dfigure*> shown;
extern int numberofshown;
extern std::vector<T3dfigure*> shownshadsorted;
extern std::vector<TPutingFigure*> OwnPuting;
extern int numberofownputing;
extern std::vector<TPutingFigure*> PutingPointers;
extern int numberofputingpointers;
extern std::vector<TPutingFigure*> AllPuting;
extern int numberofallputing;
// The user's overlay objects, merged by UnitePuting after the scene's own
// overlay figures (installed by the overlay-object list).
extern std::function<void(std::vector<TPutingFigure*>&)> CollectUserObjects;

extern bool sceneoverlapping;
extern bool hasfigurelabels;
extern bool fullzbuffering;
extern bool NeedTotalZBuffer;

struct TShownBorders {
    double begz = 1e50, lastz = -1e50;
};
extern TShownBorders ShownBorders;
extern double FShadowBorders[6];

void GrowScene();
void GrowShown();
void GrowOwnPuting();
void GrowAllPuting();
void GrowPutingPointers();
void InitShowPutingArrays();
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
// Whether shadows are drawn now (the scheme subsystem installs its rule).
extern std::function<bool()> DrawShadowsRule;
// The rule applied: the installed one, else the scheme's lighting and shadow switches.
bool DrawShadowsNow();
// Size of the current molecule, which scales the fog.
extern double FogMolSize;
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
