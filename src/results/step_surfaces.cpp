// A step's surface meshes (OFF cavity, STL triangles) as plain meshes for the scene to show.
#include "foundation/stl_triangles.h"
#include "results/mesh_data.h"
#include "results/step_geometry.h"

std::optional<TSurfaceMesh> TStepGeometry::CavityMesh() const {
    if (!FHasOffData || !FOffData) return std::nullopt;
    const TOffData& o = *FOffData;
    TSurfaceMesh mesh;
    mesh.points.assign(o.FVertices.begin(), o.FVertices.end());
    mesh.normals.reserve(mesh.points.size());
    for (size_t i = 0; i < mesh.points.size(); ++i)
        mesh.normals.push_back(static_cast<int>(i) < o.FNormals.fcount ? o.FNormals.GetVect(static_cast<int>(i))
                                                                       : TVect{0, 0, 0});
    for (const TOffFaceRec& face : o.FFaces) {
        const int k = face.vertcount;
        if (k == 3) {
            mesh.triangles.push_back({face.vertnums[0], face.vertnums[1], face.vertnums[2]});
        } else if (k > 3 && face.centvert) {
            for (int j = 0; j < k; ++j)
                mesh.triangles.push_back({*face.centvert, face.vertnums[j], face.vertnums[(j + 1) % k]});
        } else {
            continue;
        }
        for (int j = 0; j < k; ++j) mesh.lines.push_back({face.vertnums[j], face.vertnums[(j + 1) % k]});
    }
    return mesh;
}

std::optional<TSurfaceMesh> TStepGeometry::StlMesh() const {
    if (!FstlSurface) return std::nullopt;
    TSurfaceMesh mesh;
    mesh.points.reserve(FstlSurface->FItems.size() * 3);
    mesh.normals.reserve(FstlSurface->FItems.size() * 3);
    for (const TTrianglestlData& t : FstlSurface->FItems) {
        const int first = static_cast<int>(mesh.points.size());
        mesh.points.insert(mesh.points.end(), {t.pos1, t.pos2, t.pos3});
        mesh.normals.insert(mesh.normals.end(), {t.norm, t.norm, t.norm});
        mesh.triangles.push_back({first, first + 1, first + 2});
    }
    return mesh;
}
