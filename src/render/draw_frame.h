#pragma once
// Scene lists, the figure factory, the frame pipeline and the picture outputs.
#include "render/vector_overlay.h"
#include "render/figures.h"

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
extern int ImageWidth, ImageHeight;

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

// ---- Factory
TSphere* AddSphereToFigures(double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool hideframe,
                            const TSphereMap* pmap, const TSphereMap* pshmap, bool withshadow, bool withellipse);
TSphere* AddDisposalSphereToFigures(double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool withshadow,
                                    bool withellipse);
TSphere* AddSimpleSphereToFigures(double x, double y, double z, double rad, std::uint16_t id, const tSurface& col, bool withshadow);
TSphere* AddLabeledSphereToFigures(double x, double y, double z, double rad, std::uint16_t id, const tSurface& col,
                                   const TCaptionData& caption, bool hideframe, bool ignoresmalldigits, bool addz,
                                   const TSphereMap* pmap, const TSphereMap* pshmap);
TCylinder* AddCylinderToFigures(const TVect& pos1, const TVect& pos2, double range1, double range2, double rad, std::uint16_t id,
                                const tSurface& col1, const tSurface& col2, double kcol1, double kmidcol, bool hideframe, bool transp,
                                bool withshadows);
TLabeledCylinder* AddLabeledCylinderToFigures(const TCaptionData& caption, const TVect& pos1, const TVect& pos2, double range1,
                                              double range2, double rad, std::uint16_t id, const tSurface& col1, const tSurface& col2,
                                              double kcol1, double kmidcol, bool transp, bool withshadows);
TSimpleLine* AddSimpleLineToFigures(const TVect& pos1, const TVect& pos2);
TComplexLine* AddComplexLineToFigures(const TVect& pos1, const TVect& pos2, T2dLineType linetype, const TVect& orientpos,
                                      const TPen& pen1, const TPen& pen2);
TTriangle* AddTriangleToFigures(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm, std::uint16_t id,
                                const tSurface& col);
TTriangle* AddTriangleToFiguresFrom(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& posfrom,
                                    const tSurface& col, std::uint16_t id);
TTriangle* AddBothSidedTriangleToFigures(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm,
                                         const tSurface& col, std::uint16_t id);
TTriangle* AddBothSidedTriangleToFigures(const TVect& pos1, const TVect& pos2, const TVect& pos3, const tSurface& col,
                                         std::uint16_t id);
T3dCaption* AddCaptionToFigures(const std::string& text, const TVect& pos, const TFont& font, bool smalldigits, bool fillbefore,
                                std::uint16_t id, double textrad, bool propsize, double backrad);
T3dCaption* AddCaptionToFigures(const std::string& text, const TFont& font, bool propsize, const std::vector<T3dfigure*>& figures,
                                double textrad);
TArCyrcle* AddArCycleToFigures(const TVect& centpos, const TVect& planenormal, const TPen& pen, double cyclerad);
TIsoSurface* AddIsoSurfaceToFigures();

// ---- Scheme, lights and sphere maps
// The scheme the renderer draws with (the current scheme); a built-in one
// until the scheme subsystem installs its own.
void SetDrawScheme(TScheme* scheme);
TScheme& DrawScheme();
// Whether shadows are drawn now (the scheme subsystem installs its rule).
extern std::function<bool()> DrawShadowsRule;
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
void DrawShown(int bitmapwidth, int bitmapheight, bool softing);
void DrawSceneOnBitmap(int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove);
// The export picture as JPEG bytes and as a one-frame GIF collector.
std::vector<std::uint8_t> DrawSceneOnJPEG(int bitmapwidth, int bitmapheight, bool softing, bool crop, bool automove);
TGifSaver* DrawSceneOnGif(int bitmapwidth, int bitmapheight, bool softing, bool crop, bool transp, bool automove);
// An animated GIF of the bitmaps, to a file or (as a file in the cache
// folder) to the clipboard.
void SaveBitmapsToAniGifOld(const std::vector<TBitmap32>& bitmaps, bool saveonlytoclipboard, const std::string& filename,
                            int frameintervalms, bool transp);
// Rows of the 3x picture rendered per stripe of an anti-aliased export (for tests).
int AntiAliasStripeRows(int bitmapwidth);
// Counts stripes rendered by the last anti-aliased export.
extern int LastExportStripes;
// A metafile export: the rendered 3D part as a picture and the overlay as
// vector records, both at metwidth x metheight.
struct TMetafileExport {
    TBitmap32 picture;
    TMetafile overlay;
    int width = 0, height = 0;
};
TMetafileExport DrawSceneOnMetafile(int metwidth, int metheight, int bitmapwidth, int bitmapheight, bool softing);
bool DrawSceneOnSTL(TStlSurface& stlsurf, const std::function<bool(double)>& progress = {});
void NewMetToImage();
TVPos FindBestNewPos(bool haveatoms, const TVect& midofatoms);
