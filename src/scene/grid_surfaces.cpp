/*
 * Turns volume grids into coloured triangle meshes in the scene's IsoData. GenerateSurface clears
 * the store and runs one pass for the value and, if asked, another for its negative; each pass
 * extracts a mesh, optionally looks up a second grid's values at its points, and appends the
 * result. The sphere and plane variants first obtain a helper grid whose isosurface has the wanted
 * shape, then colour it by the original grid.
 */
#include "scene/grid_surfaces.h"

#include "orbitals/volume_grid.h"
#include "render/draw_frame.h"
#include "scene/isosurface_figures.h"
#include "scene/scene.h"

#include <algorithm>

namespace gridsurfacesimpl {

// One pass: the mesh's points (with their sign), triangles and lines appended to IsoData; the
// points coloured by their mapped values, or all in one colour without them.
void AppendMesh(const TPicture& pic, TIsoData& iso, const TSurfaceMesh& mesh, bool positive, const std::vector<double>* mapped) {
    // Mesh indices start at 0 in each pass, so they are shifted by the points already stored:
    // after a first pass of 1000 points, triangle {0, 1, 2} of the second becomes {1000, 1001,
    // 1002}.
    const int base = iso.FCount;
    // The arrays grow but do not shrink; FCount, FTrCount and FLCount mark the part in use, and
    // entries beyond them are left from earlier surfaces.
    iso.FPoints.resize(std::max(iso.FPoints.size(), iso.FCount + mesh.points.size()));
    iso.FTriangles.resize(std::max(iso.FTriangles.size(), iso.FTrCount + mesh.triangles.size()));
    iso.FLines.resize(std::max(iso.FLines.size(), iso.FLCount + mesh.lines.size()));
    for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        const fColor col = mapped ? ColorFromPreDefinedRange(pic, (*mapped)[i]) : fColor{};
        iso.FPoints[static_cast<std::size_t>(iso.FCount++)] = {mesh.points[i], mesh.normals[i], col, positive};
    }
    for (const auto& t : mesh.triangles)
        iso.FTriangles[static_cast<std::size_t>(iso.FTrCount++)] = {t[0] + base, t[1] + base, t[2] + base};
    for (const auto& l : mesh.lines) iso.FLines[static_cast<std::size_t>(iso.FLCount++)] = {l[0] + base, l[1] + base};
    iso.commoncolor = mapped == nullptr;
}

void AddPass(const TPicture& pic, TIsoData& iso, const TSurfGeometry& grid, double s, bool positive, const TSurfGeometry* othercube, bool CountMinMax,
             double minmapval, double maxmapval) {
    const TSurfaceMesh mesh = grid.IsosurfaceMesh(s, !positive);
    if (!othercube) {
        AppendMesh(pic, iso, mesh, positive, nullptr);
        return;
    }
    const std::vector<double> mapped = othercube->MappedValues(mesh.points, CountMinMax, minmapval, maxmapval);
    AppendMesh(pic, iso, mesh, positive, &mapped);
}

} // namespace gridsurfacesimpl

void GenerateSurface(TPicture& pic, TScene& scene, const TSurfGeometry& grid, double surfvalue, const TSurfGeometry* othercube, bool CountMinMax,
                     double minmapval, double maxmapval, bool lightened, bool doublesigned) {
    TIsoData& iso = scene.IsoData;
    using namespace gridsurfacesimpl;
    // The legend's scale: the five map materials of the scheme's isosurface style.
    DefineColorsRangeBySurfaces(pic, DrawScheme(pic).isostyle.mapsurfaces);
    // Clearing resets the counts once, before both passes, so that the second adds to the first
    // instead of replacing it.
    iso.Clear();
    // AppendMesh writes points directly and files none in the bucket grid, so lookups through it
    // are switched off.
    iso.FUse3dBuff = false;
    AddPass(pic, iso, grid, surfvalue, true, othercube, CountMinMax, minmapval, maxmapval);
    // Points of this pass are marked as not positive, which gives them the style's second surface
    // and colour when no values are mapped.
    if (doublesigned) AddPass(pic, iso, grid, -surfvalue, false, othercube, CountMinMax, minmapval, maxmapval);
    iso.lightened = lightened;
    iso.Enabled = true;
    iso.FCavSurf = false;
}

void GenerateMappedBear(TPicture& pic, TScene& scene, TSurfGeometry& grid, double Rangekoef, bool CountMinMax, double minmapval, double maxmapval) {
    GenerateSurface(pic, scene, grid.BearFiguresCube(Rangekoef), 0, &grid, CountMinMax, minmapval, maxmapval, true, false);
    scene.IsoData.FCavSurf = false;
}

void GenerateMappedPlane(TPicture& pic, TScene& scene, TSurfGeometry& grid, const TVect& pos, const TVect& norm, bool CountMinMax, double minmapval,
                         double maxmapval) {
    double value = 0;
    // This call fills in value, so it stands before GenerateSurface rather than among its
    // arguments, whose evaluation order is not fixed.
    const TSurfGeometry& cube = grid.PlaneFiguresCube(pos, norm, value);
    GenerateSurface(pic, scene, cube, value, &grid, CountMinMax, minmapval, maxmapval, false, false);
    scene.IsoData.FCavSurf = false;
}
