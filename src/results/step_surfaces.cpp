// A step's surface meshes (OFF cavity, STL triangles) put into the isosurface data.
#include <algorithm>

#include "render/stl_triangles.h"
#include "results/mesh_data.h"
#include "results/step_geometry.h"
#include "scene/scheme_list_state.h"
#include "scene/isosurface_figures.h"

namespace stepsurfaces {

void PrepareFor(const std::vector<TVect>& points) {
    IsoData.FullClear();
    if (points.empty()) return;
    TVect lo = points[0], hi = points[0];
    for (const TVect& p : points) {
        lo = TVect{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = TVect{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    IsoData.PrepareBuff(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
}

void FinishCavityStyle() {
    IsoData.isostyle = CavityStyleToIsoStyle(CurInfo().CavityStyle);
    IsoData.commoncolor = true;
    IsoData.lightened = true;
    IsoData.Enabled = true;
    IsoData.FCavSurf = true;
}

} // namespace stepsurfaces

void TStepGeometry::GenerateCavitySurface() {
    if (!FHasOffData || !FOffData) return;
    const TOffData& o = *FOffData;
    std::vector<TVect> pts(o.FVertices.begin(), o.FVertices.end());
    stepsurfaces::PrepareFor(pts);
    std::vector<int> ids(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const TVect n = static_cast<int>(i) < o.FNormals.fcount ? o.FNormals.GetVect(static_cast<int>(i)) : TVect{0, 0, 0};
        ids[i] = IsoData.AddPoint(pts[i], n, true);
    }
    const auto id = [&](int v) { return ids[static_cast<size_t>(v)]; };
    for (int f = 0; f < o.FFacesCount; ++f) {
        const TOffFaceRec& face = o.FFaces[static_cast<size_t>(f)];
        const int k = face.vertcount;
        if (k == 3) {
            IsoData.AddTriangle(id(face.vertnums[0]), id(face.vertnums[1]), id(face.vertnums[2]));
        } else if (k > 3 && face.hascentvert) {
            for (int j = 0; j < k; ++j)
                IsoData.AddTriangle(id(face.centvertnum), id(face.vertnums[j]), id(face.vertnums[(j + 1) % k]));
        } else {
            continue;
        }
        for (int j = 0; j < k; ++j) IsoData.AddLine(id(face.vertnums[j]), id(face.vertnums[(j + 1) % k]));
    }
    stepsurfaces::FinishCavityStyle();
}

void TStepGeometry::GenerateSurfaceByStl() {
    if (!FstlSurface) return;
    std::vector<TVect> pts;
    pts.reserve(FstlSurface->FItems.size() * 3);
    for (const TTrianglestlData& t : FstlSurface->FItems) pts.insert(pts.end(), {t.pos1, t.pos2, t.pos3});
    stepsurfaces::PrepareFor(pts);
    for (const TTrianglestlData& t : FstlSurface->FItems) {
        const int a = IsoData.AddPoint(t.pos1, t.norm, true);
        const int b = IsoData.AddPoint(t.pos2, t.norm, true);
        const int c = IsoData.AddPoint(t.pos3, t.norm, true);
        IsoData.AddTriangle(a, b, c);
    }
    stepsurfaces::FinishCavityStyle();
}
