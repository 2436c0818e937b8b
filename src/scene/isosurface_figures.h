#pragma once
// Isosurface meshes: points merged through a bucket grid, triangles and lines, added to the
// scene as one surface figure under the scheme's (or the store's own) isosurface style.
#include "foundation/surface_mesh.h"
#include "render/display_scheme.h"

#include <optional>
#include <vector>

struct TPicture;
struct TScene;
class TMolecule;

struct TIsoDataPoint {
    TVect pos, norm;
    fColor col;
    bool positive = false;
};
struct TIsoDataLine {
    int point1 = 0, point2 = 0;
};
struct TIsoDataTriangle {
    int point1 = 0, point2 = 0, point3 = 0;
};

class TIsoData {
public:
    double FStep = 0, FBegx = 0, FBegy = 0, FBegz = 0;
    int FBuffXCount = 0, FBuffYCount = 0, FBuffZCount = 0;
    std::vector<std::vector<int>> FBuff; // point indices per cell
    int FTrCount = 0, FLCount = 0, FCount = 0;
    std::vector<TIsoDataPoint> FPoints;
    std::vector<TIsoDataLine> FLines;
    std::vector<TIsoDataTriangle> FTriangles;
    bool Enabled = false;
    bool commoncolor = false;
    bool lightened = false;
    TIsoStyle isostyle;
    bool FPrimary = false;
    bool FUse3dBuff = false;
    bool FCavSurf = false;

    explicit TIsoData(bool primary = false) : FPrimary(primary) {}

    // Sizes the bucket grid for the box (about 500,000 cells); a flat or empty box gets a grid
    // of one cell across on its flat axes.
    void PrepareBuff(double begx, double lastx, double begy, double lasty, double begz, double lastz);
    // Index of the point; a point within 1e-10 of one already in its cell is merged. Points
    // outside the prepared box are filed in the nearest border cell.
    int AddPoint(const TVect& pos, const TVect& norm, bool positive);
    void AddTriangle(int point1, int point2, int point3);
    void AddLine(int point1, int point2);
    void SetNorm(int pointnum, const TVect& norm) { FPoints[static_cast<std::size_t>(pointnum)].norm = norm; }
    void SetColor(int pointnum, const fColor& col) { FPoints[static_cast<std::size_t>(pointnum)].col = col; }
    TVect GetPos(int pointnum) const { return FPoints[static_cast<std::size_t>(pointnum)].pos; }
    TVect MidOfPoints() const;
    void Clear();
    void ClearBuff();
    void FreeBuff();
    void FullClear();
    void Assign(const TIsoData& otherdata);
    // Adds the surface figure to the picture's scene list.
    void Generate(TPicture& pic);

private:
    bool CellOf(const TVect& pos, int& cell) const;
};

TIsoStyle CavityStyleToIsoStyle(const TCavityStyle& cav);
// A mesh (a cavity or STL surface) replaces the isosurface data, shown in the scheme's cavity style.
void ShowSurfaceMesh(TPicture& pic, TScene& scene, const TSurfaceMesh& mesh);

// A mesh another window shows beside the isosurface (not owned) until it removes it.
void AddOtherIsoData(TScene& scene, TIsoData* mesh);
void RemoveOtherIsoData(TScene& scene, TIsoData* mesh);

// Surfaces the user keeps on screen: at most MaxKeptIsoData copies, owned here.
constexpr int MaxKeptIsoData = 101;
int OtherIsoDataCount(const TScene& scene);
// Keeps a copy of the mesh drawn with the style; false when every slot is used.
bool KeepIsoData(TScene& scene, const TIsoData& mesh, const TIsoStyle& style);
void ClearKeptIsoData(TScene& scene);
TIsoData* KeptIsoData(const TScene& scene, int index);
// The centre of the scene's surface; none without one.
std::optional<TVect> SurfaceCentre(const TScene& scene);
// The centre the view turns about: of all atoms, else of the scene's surface, else the origin.
TVect ShownCentre(const TScene& scene, const TMolecule& mol);
