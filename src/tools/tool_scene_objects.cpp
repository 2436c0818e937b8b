/*
 * Puts temporary spheres, edges and a flat mesh into a scene and takes them out again. Spheres and
 * mesh are members whose addresses are handed to the scene, while edges are added to the scene's
 * own vector list and remembered here as copies. ShowMesh also switches off a visible isosurface
 * and notes its sizes, which Remove uses to decide whether to switch it on again.
 */
#include "tools/tool_scene_objects.h"

#include "scene/scene.h"
#include "scene/scheme_list_state.h"

#include <algorithm>

// The scene was given the addresses of these members, so they must be withdrawn before their
// memory goes.
TToolSceneShow::~TToolSceneShow() {
    TScene& scene = FScene;
    RemoveToolSphereSet(scene, &FSpheres);
    RemoveOtherIsoData(scene, &FMesh);
}

void TToolSceneShow::ShowSpheres(const std::vector<TToolSphere>& spheres) {
    FSpheres.Items = spheres;
    FSpheres.surf = DrawScheme(FPicture).PCMSpheresStyle.surf;
    AddToolSphereSet(FScene, &FSpheres);
    FShown = true;
}

void TToolSceneShow::AddEdge(const TVect& pos, const TVect& vect, const std::string& caption) {
    const double len = vect.VectRad();
    TShownVectors& shown = FScene.ShownVectors;
    // The middle number is divided by the length, so a vector of length 5 gets 0.1; a zero vector
    // gets 0.5 to avoid dividing by zero.
    if (caption.empty()) shown.AddVector(FPicture, pos, vect, vtCrystCell);
    else shown.AddVector(FPicture, pos, vect, vtCrystCell, caption, 0.5, len > 0 ? 0.5 / len : 0.5, 0.5);
    // Copies the entry just appended, as the list holds it, so that Remove can recognise it by its
    // values.
    FAddedVectors.push_back(shown.Vector(shown.FVectorsCount - 1));
    FShown = true;
}

void TToolSceneShow::ShowMesh(const std::vector<TVect>& corners, const TVect& normal) {
    TScene& scene = FScene;
    FMesh.FullClear();
    if (!corners.empty()) {
        // The limits start inverted, so the first corner replaces them. PrepareBuff gets the box
        // before any point is added.
        double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
        for (const TVect& p : corners) {
            const double v[3] = {p.x, p.y, p.z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
        FMesh.PrepareBuff(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
    }
    // Steps through whole cells only; one to three leftover corners are ignored. The two triangles
    // share the diagonal from the first to the third corner, so the corners must run around the
    // cell.
    for (std::size_t i = 0; i + 3 < corners.size(); i += 4) {
        const int p1 = FMesh.AddPoint(corners[i], normal, true);
        const int p2 = FMesh.AddPoint(corners[i + 1], normal, true);
        const int p3 = FMesh.AddPoint(corners[i + 2], normal, true);
        const int p4 = FMesh.AddPoint(corners[i + 3], normal, true);
        FMesh.AddTriangle(p1, p2, p3);
        FMesh.AddTriangle(p1, p4, p3);
    }
    FMesh.FreeBuff();
    FMesh.isostyle = CavityStyleToIsoStyle(DrawScheme(FPicture).CavityStyle);
    // Overrides the style just taken from the scheme, so it must follow that assignment.
    FMesh.isostyle.Style = istriangles;
    FMesh.commoncolor = true;
    FMesh.lightened = true;
    FMesh.Enabled = true;
    AddOtherIsoData(scene, &FMesh);
    // The mesh takes the place of a shown isosurface, which comes back on Remove.
    TIsoData& iso = scene.IsoData;
    // On a repeated call the flag is already set, so the sizes noted the first time are kept.
    if (!FIsoHidden && iso.Enabled) {
        iso.Enabled = false;
        FIsoHidden = true;
        FHiddenCount = iso.FCount;
        FHiddenTrCount = iso.FTrCount;
    }
    FShown = true;
}

void TToolSceneShow::Remove() {
    TScene& scene = FScene;
    RemoveToolSphereSet(scene, &FSpheres);
    FSpheres.Items.clear();
    // Our vectors, found from the end; the user's own stay.
    TShownVectors& shown = scene.ShownVectors;
    // Matches by type, caption and coordinates, since indexes shift when other vectors are added
    // or deleted. The break removes one entry per remembered edge, so an equal vector added
    // earlier by the user survives.
    for (auto it = FAddedVectors.rbegin(); it != FAddedVectors.rend(); ++it) {
        for (int i = shown.FVectorsCount - 1; i >= 0; --i) {
            const TShownVector& v = shown.Vector(i);
            if (v.vecttype == it->vecttype && v.caption == it->caption && CoordsRange(v.pos1, it->pos1) < 1e-12 &&
                CoordsRange(v.vect, it->vect) < 1e-12) {
                shown.FVectors.erase(shown.FVectors.begin() + i);
                --shown.FVectorsCount;
                break;
            }
        }
    }
    FAddedVectors.clear();
    RemoveOtherIsoData(scene, &FMesh);
    FMesh.FullClear();
    // The hidden isosurface comes back unless another one was shown or it was cleared meanwhile.
    TIsoData& iso = scene.IsoData;
    // Equal, nonzero counts stand for "still the same surface"; a surface already enabled is left
    // alone.
    if (FIsoHidden && !iso.Enabled && iso.FCount == FHiddenCount && iso.FTrCount == FHiddenTrCount && FHiddenCount > 0)
        iso.Enabled = true;
    FIsoHidden = false;
    FShown = false;
}
