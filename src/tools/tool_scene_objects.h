#pragma once
// What a tool window shows over the current molecule (spheres, box or rectangle edges, a flat
// mesh) and takes away again: only its own objects are removed, an isosurface it replaced comes
// back, and the molecule itself is never changed.
#include "scene/isosurface_figures.h"
#include "scene/shown_vectors.h"
#include "scene/tool_spheres.h"

#include <string>
#include <vector>

struct TPicture;
struct TScene;

// Shows over the molecule of scene, drawn in picture; both outlive it.
class TToolSceneShow {
public:
    TToolSceneShow(TPicture& picture, TScene& scene) : FPicture(picture), FScene(scene) {}
    ~TToolSceneShow();
    TToolSceneShow(const TToolSceneShow&) = delete;
    TToolSceneShow& operator=(const TToolSceneShow&) = delete;

    // Spheres of the solvation-sphere surface of the current scheme.
    void ShowSpheres(const std::vector<TToolSphere>& spheres);
    // A crystal-cell vector; a captioned one gets caption position 0.5, radius 0.5 / length and
    // back radius 0.5.
    void AddEdge(const TVect& pos, const TVect& vect, const std::string& caption);
    // The flat mesh in place of the current isosurface (hidden until Remove): four corners per
    // cell, two triangles each, drawn as triangles in the scheme's cavity style.
    void ShowMesh(const std::vector<TVect>& corners, const TVect& normal);
    // Takes away everything this object added; an isosurface it replaced comes back when the
    // mesh is still shown.
    void Remove();
    bool Shown() const { return FShown; }
    TPicture& Picture() const { return FPicture; }
    TScene& Scene() const { return FScene; }
    int SpheresCount() const { return int(FSpheres.Items.size()); }
    const TIsoData& Mesh() const { return FMesh; }

private:
    TPicture& FPicture;
    TScene& FScene;
    TToolSphereSet FSpheres;
    std::vector<TShownVector> FAddedVectors;
    bool FShown = false;
    bool FMeshShown = false;
    TIsoData FMesh;
    bool FIsoHidden = false;
    int FHiddenCount = 0, FHiddenTrCount = 0;
};
