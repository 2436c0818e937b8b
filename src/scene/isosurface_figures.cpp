/*
 * Stores surface meshes and turns them into figures for drawing. A mesh enters a TIsoData through
 * AddPoint, AddTriangle and AddLine, or is written straight into its arrays, and Generate later
 * copies the used part into a new figure with colours and style resolved. The scene holds a main
 * store, a list of borrowed stores and a list of owned copies. The counts, not the array sizes,
 * say how much of a store is valid.
 */
#include "scene/isosurface_figures.h"

#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/camera_lighting.h"
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

// A store is listed once however often it is added. The pointer is borrowed, so the owner must
// remove it before destroying the mesh.
void AddOtherIsoData(TScene& scene, TIsoData* mesh) {
    std::vector<TIsoData*>& others = scene.OtherIsoData;
    if (std::find(others.begin(), others.end(), mesh) == others.end()) others.push_back(mesh);
}

void RemoveOtherIsoData(TScene& scene, TIsoData* mesh) {
    std::vector<TIsoData*>& others = scene.OtherIsoData;
    others.erase(std::remove(others.begin(), others.end(), mesh), others.end());
}

// Counts the owned copies in KeptSurfaces, not the borrowed pointers in OtherIsoData.
int OtherIsoDataCount(const TScene& scene) { return static_cast<int>(scene.KeptSurfaces.size()); }

bool KeepIsoData(TScene& scene, const TIsoData& mesh, const TIsoStyle& style) {
    auto& kept = scene.KeptSurfaces;
    if (static_cast<int>(kept.size()) >= MaxKeptIsoData) return false;
    auto copy = std::make_unique<TIsoData>();
    copy->Assign(mesh);
    // The copy is built as a non-primary store, so Generate draws it with this style and not the
    // scheme's. Assign has just copied the mesh's own style, hence the order.
    copy->isostyle = style;
    kept.push_back(std::move(copy));
    return true;
}

void ClearKeptIsoData(TScene& scene) { scene.KeptSurfaces.clear(); }

TIsoData* KeptIsoData(const TScene& scene, int index) {
    const auto& kept = scene.KeptSurfaces;
    // Any index out of range gives null. The stores are held by unique_ptr, so a returned pointer
    // survives growth of the list, but not ClearKeptIsoData.
    return index >= 0 && index < static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(index)].get() : nullptr;
}

namespace isodataimpl {
template <class T>
void Grow(std::vector<T>& v, int count) {
    // Makes index count valid. Callers add one element at a time, so a single step, to 50000 or to
    // double the size, is enough.
    if (static_cast<int>(v.size()) <= count) v.resize(v.size() < 50000 ? 50000 : v.size() * 2);
}
} // namespace isodataimpl

void TIsoData::PrepareBuff(double begx, double lastx, double begy, double lasty, double begz, double lastz) {
    // A flat axis counts with a hundredth of the largest extent, so that the step stays finite
    // and the grid keeps its size.
    const double big = std::max({lastx - begx, lasty - begy, lastz - begz, 0.1});
    const double ex = std::max(lastx - begx, big / 100), ey = std::max(lasty - begy, big / 100),
                 ez = std::max(lastz - begz, big / 100);
    // The step is the cube root of the volume per cell. A flat 10 x 10 x 0 box counts as 10 x 10 x
    // 0.1, which gives a step of about 0.027 and 370 x 370 x 5 cells.
    FStep = std::exp(std::log(ex * ey * ez / 500000) / 3);
    // The origin moves out by 0.01 and the extents below grow by 0.02, leaving a margin on both
    // sides for points on the box's faces.
    FBegx = begx - 0.01;
    FBegy = begy - 0.01;
    FBegz = begz - 0.01;
    const int nx = static_cast<int>((ex + 0.02) / FStep) + 1, ny = static_cast<int>((ey + 0.02) / FStep) + 1,
              nz = static_cast<int>((ez + 0.02) / FStep) + 1;
    // With unchanged counts the cells keep their contents, so a caller starting a new mesh must
    // clear them first.
    if (nx != FBuffXCount || ny != FBuffYCount || nz != FBuffZCount) {
        FBuffXCount = nx;
        FBuffYCount = ny;
        FBuffZCount = nz;
        FBuff.assign(static_cast<std::size_t>(nx) * ny * nz, {});
    }
}

bool TIsoData::CellOf(const TVect& pos, int& cell) const {
    if (FBuff.empty() || FStep <= 0) return false;
    auto idx = [&](double v, double beg, int n) {
        // The clamp is done in double, before the cast, because converting a value too large for
        // int is undefined.
        const double k = std::floor((v - beg) / FStep);
        return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(n - 1)));
    };
    // Cells run fastest along z, then y, then x: in an 80 x 80 x 80 grid, cell (1, 2, 3) has index
    // (1 * 80 + 2) * 80 + 3 = 6563.
    cell = (idx(pos.x, FBegx, FBuffXCount) * FBuffYCount + idx(pos.y, FBegy, FBuffYCount)) * FBuffZCount +
           idx(pos.z, FBegz, FBuffZCount);
    return true;
}

// Merging needs FUse3dBuff and a prepared grid; otherwise every call appends. A merged point keeps
// the normal and sign it was first stored with.
int TIsoData::AddPoint(const TVect& pos, const TVect& norm, bool positive) {
    int cell = -1;
    const bool buffered = FUse3dBuff && CellOf(pos, cell);
    if (buffered)
        for (int i : FBuff[static_cast<std::size_t>(cell)]) {
            const TVect& p = FPoints[static_cast<std::size_t>(i)].pos;
            if (std::abs(p.x - pos.x) < 1e-10 && std::abs(p.y - pos.y) < 1e-10 && std::abs(p.z - pos.z) < 1e-10) return i;
        }
    isodataimpl::Grow(FPoints, FCount);
    FPoints[static_cast<std::size_t>(FCount)] = {pos, norm, {}, positive};
    if (buffered) FBuff[static_cast<std::size_t>(cell)].push_back(FCount);
    return FCount++;
}

void TIsoData::AddTriangle(int point1, int point2, int point3) {
    isodataimpl::Grow(FTriangles, FTrCount);
    FTriangles[static_cast<std::size_t>(FTrCount++)] = {point1, point2, point3};
}

void TIsoData::AddLine(int point1, int point2) {
    isodataimpl::Grow(FLines, FLCount);
    FLines[static_cast<std::size_t>(FLCount++)] = {point1, point2};
}

// The plain average of the stored points, so densely meshed regions weigh more. It stops at FCount
// because the array has spare entries behind it; an empty store gives a default TVect.
TVect TIsoData::MidOfPoints() const {
    TVect s;
    for (int i = 0; i < FCount; ++i) s = SumVects(s, FPoints[static_cast<std::size_t>(i)].pos);
    return FCount > 0 ? MultVect(s, 1.0 / FCount) : TVect{};
}

// Keeps the arrays and the cells allocated, so that the next mesh can reuse them.
void TIsoData::Clear() {
    FCount = FTrCount = FLCount = 0;
    ClearBuff();
}
void TIsoData::ClearBuff() {
    for (auto& b : FBuff) b.clear();
}
void TIsoData::FreeBuff() {
    FBuff.clear();
    // Zero counts make the next PrepareBuff see a change of size and allocate the cells again.
    FBuffXCount = FBuffYCount = FBuffZCount = 0;
}
void TIsoData::FullClear() {
    Clear();
    FPoints.clear();
    FLines.clear();
    FTriangles.clear();
    FreeBuff();
    Enabled = false;
}

// The bucket grid and the FPrimary, FUse3dBuff and FCavSurf flags are not copied; the target keeps
// its own.
void TIsoData::Assign(const TIsoData& o) {
    Enabled = o.Enabled;
    isostyle = o.isostyle;
    commoncolor = o.commoncolor;
    lightened = o.lightened;
    FCount = o.FCount;
    FTrCount = o.FTrCount;
    FLCount = o.FLCount;
    FPoints = o.FPoints;
    FLines = o.FLines;
    FTriangles = o.FTriangles;
}

// A cavity has a single surface and colour, so the entries for negative and mapped points are
// filled with black.
TIsoStyle CavityStyleToIsoStyle(const TCavityStyle& cav) {
    TIsoStyle s;
    s.Style = cav.Style;
    s.Surf1 = cav.Surf;
    s.surf2 = BlackSurface();
    s.mapsurfaces.fill(BlackSurface());
    s.Color1 = cav.Col;
    s.Color2 = 0;
    s.Transp = cav.Transp;
    return s;
}

void TIsoData::Generate(TPicture& pic) {
    const TScheme& sch = DrawScheme(pic);
    // A primary store follows the scheme at each call, in its cavity or isosurface style; other
    // stores use the style they carry.
    const TIsoStyle st = FPrimary ? (FCavSurf ? CavityStyleToIsoStyle(sch.CavityStyle) : sch.isostyle) : isostyle;
    if (!Enabled) return;
    // Only mapped colours without lighting use k, the inverse of the light's strength. With ambint
    // and diffint both 0.4 it is 2.5 when lighting is enabled and 1.25 when it is not.
    const double k = sch.enablelighting ? 1 / Safe(sch.mainlight.ambint) : 1 / Safe(sch.mainlight.ambint + sch.mainlight.diffint);
    TIsoSurface* f = AddIsoSurfaceToFigures(pic);
    f->SetCount(FCount, FTrCount, FLCount);
    for (int i = 0; i < FCount; ++i) {
        const TIsoDataPoint& p = FPoints[static_cast<std::size_t>(i)];
        TIsoPoint& q = f->FPoints[static_cast<std::size_t>(i)];
        q.pos = p.pos;
        q.norm = p.norm;
        if (commoncolor) {
            q.col = p.positive ? st.Surf1 : st.surf2;
            q.coln = p.positive ? st.Color1 : st.Color2;
        } else {
            if (lightened) {
                q.col = SurfaceFromFColor(p.col, true);
                // The mapped colour says nothing about highlights, so these come from the style's
                // first surface.
                q.col.specular = st.Surf1.specular;
            } else {
                q.col = SurfaceFromFColor(MultColor(p.col, k), false);
            }
            q.coln = FColorToInt(p.col);
        }
    }
    for (int i = 0; i < FTrCount; ++i) {
        const auto& t = FTriangles[static_cast<std::size_t>(i)];
        f->FTriangles[static_cast<std::size_t>(i)] = {{t.point1, t.point2, t.point3}};
    }
    for (int i = 0; i < FLCount; ++i) {
        const auto& l = FLines[static_cast<std::size_t>(i)];
        f->FLines[static_cast<std::size_t>(i)] = {{l.point1, l.point2}};
    }
    f->Visible = true;
    f->Style = st.Style;
    f->FTransp = st.Transp;
    // Set only when a surface is really added; a disabled store has returned before this.
    pic.fullzbuffering = true;
}

std::optional<TVect> SurfaceCentre(const TScene& scene) {
    const TIsoData& iso = scene.IsoData;
    if (iso.FCount == 0) return std::nullopt;
    return iso.MidOfPoints();
}

TVect ShownCentre(const TScene& scene, const TMolecule& mol) {
    if (mol.AtomsCount > 0) return mol.MidOfAll();
    return SurfaceCentre(scene).value_or(TVect{});
}

// FullClear comes first because PrepareBuff may keep old cells, and PrepareBuff precedes AddPoint,
// which files points by the new box. An empty mesh has no first point to start the box from, so
// that step is skipped.
void ShowSurfaceMesh(TPicture& pic, TScene& scene, const TSurfaceMesh& mesh) {
    TIsoData& iso = scene.IsoData;
    iso.FullClear();
    if (!mesh.points.empty()) {
        TVect lo = mesh.points[0], hi = mesh.points[0];
        for (const TVect& p : mesh.points) {
            lo = TVect{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = TVect{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        iso.PrepareBuff(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    }
    // AddPoint can return the index of an earlier point when it merges, so triangles and lines are
    // translated through ids instead of using the mesh's own numbers.
    std::vector<int> ids(mesh.points.size());
    for (size_t i = 0; i < mesh.points.size(); ++i) ids[i] = iso.AddPoint(mesh.points[i], mesh.normals[i], true);
    const auto id = [&](int v) { return ids[static_cast<size_t>(v)]; };
    for (const auto& t : mesh.triangles) iso.AddTriangle(id(t[0]), id(t[1]), id(t[2]));
    for (const auto& l : mesh.lines) iso.AddLine(id(l[0]), id(l[1]));
    iso.isostyle = CavityStyleToIsoStyle(DrawScheme(pic).CavityStyle);
    iso.commoncolor = true;
    iso.lightened = true;
    iso.Enabled = true;
    // Makes a primary store take the scheme's cavity style whenever it is generated;
    // GenerateSurface resets the flag for ordinary isosurfaces.
    iso.FCavSurf = true;
}
