#include "scene/grid_surfaces.h"

#include "orbitals/volume_grid.h"
#include "render/draw_frame.h"
#include "scene/isosurface_figures.h"

#include <algorithm>

namespace gridsurfacesimpl {

// One pass: the mesh's points (with their sign), triangles and lines appended to IsoData; the
// points coloured by their mapped values, or all in one colour without them.
void AppendMesh(const TSurfaceMesh& mesh, bool positive, const std::vector<double>* mapped) {
    const int base = IsoData.FCount;
    IsoData.FPoints.resize(std::max(IsoData.FPoints.size(), IsoData.FCount + mesh.points.size()));
    IsoData.FTriangles.resize(std::max(IsoData.FTriangles.size(), IsoData.FTrCount + mesh.triangles.size()));
    IsoData.FLines.resize(std::max(IsoData.FLines.size(), IsoData.FLCount + mesh.lines.size()));
    for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        const fColor col = mapped ? ColorFromPreDefinedRange((*mapped)[i]) : fColor{};
        IsoData.FPoints[static_cast<std::size_t>(IsoData.FCount++)] = {mesh.points[i], mesh.normals[i], col, positive};
    }
    for (const auto& t : mesh.triangles)
        IsoData.FTriangles[static_cast<std::size_t>(IsoData.FTrCount++)] = {t[0] + base, t[1] + base, t[2] + base};
    for (const auto& l : mesh.lines) IsoData.FLines[static_cast<std::size_t>(IsoData.FLCount++)] = {l[0] + base, l[1] + base};
    IsoData.commoncolor = mapped == nullptr;
}

void AddPass(const TSurfGeometry& grid, double s, bool positive, const TSurfGeometry* othercube, bool CountMinMax,
             double minmapval, double maxmapval) {
    const TSurfaceMesh mesh = grid.IsosurfaceMesh(s, !positive);
    if (!othercube) {
        AppendMesh(mesh, positive, nullptr);
        return;
    }
    const std::vector<double> mapped = othercube->MappedValues(mesh.points, CountMinMax, minmapval, maxmapval);
    AppendMesh(mesh, positive, &mapped);
}

} // namespace gridsurfacesimpl

void GenerateSurface(const TSurfGeometry& grid, double surfvalue, const TSurfGeometry* othercube, bool CountMinMax,
                     double minmapval, double maxmapval, bool lightened, bool doublesigned) {
    using namespace gridsurfacesimpl;
    // The legend's scale: the five map materials of the scheme's isosurface style.
    DefineColorsRangeBySurfaces(DrawScheme().isostyle.mapsurfaces);
    IsoData.Clear();
    IsoData.FUse3dBuff = false;
    AddPass(grid, surfvalue, true, othercube, CountMinMax, minmapval, maxmapval);
    if (doublesigned) AddPass(grid, -surfvalue, false, othercube, CountMinMax, minmapval, maxmapval);
    IsoData.lightened = lightened;
    IsoData.Enabled = true;
    IsoData.FCavSurf = false;
}

void GenerateMappedBear(TSurfGeometry& grid, double Rangekoef, bool CountMinMax, double minmapval, double maxmapval) {
    GenerateSurface(grid.BearFiguresCube(Rangekoef), 0, &grid, CountMinMax, minmapval, maxmapval, true, false);
    IsoData.FCavSurf = false;
}

void GenerateMappedPlane(TSurfGeometry& grid, const TVect& pos, const TVect& norm, bool CountMinMax, double minmapval,
                         double maxmapval) {
    double value = 0;
    const TSurfGeometry& cube = grid.PlaneFiguresCube(pos, norm, value);
    GenerateSurface(cube, value, &grid, CountMinMax, minmapval, maxmapval, false, false);
    IsoData.FCavSurf = false;
}
