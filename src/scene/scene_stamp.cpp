/*
 * Boils down what a scene is built from to one 64-bit number, so that an unchanged scene can be
 * recognised without building it again. SceneSourceStamp feeds a single TStamp through the helpers
 * in a fixed order: the molecule, both sets of shown vectors, surfaces, tool spheres, object
 * addresses, schemes and picture switches. SceneIsCurrent makes the number afresh and compares it
 * with the one held in scene.BuiltFrom. Whatever else the build comes to read has to be added here
 * too, or a change in it would go unnoticed.
 */
#include "scene/scene_stamp.h"

#include "foundation/stamp_records.h"
#include "molecule/current_molecule.h"
#include "molecule/molecule_stamp.h"
#include "render/display_scheme.h"
#include "render/picture.h"
#include "scene/isosurface_figures.h"
#include "scene/scene.h"
#include "scene/scheme_list_state.h"
#include "scene/shown_vectors.h"
#include "scene/tool_spheres.h"

namespace scenestamp {

void AddVectors(TStamp& stamp, const TShownVectors& v) {
    // The counts go in ahead of the items, so the same values split otherwise between labels,
    // vectors and planes make a different input. The loops below stop at the count or at the
    // vector's size, whichever is smaller, so spare entries past the count have no effect.
    stamp.Add(v.FLabelsCount, v.FCurMolSize, v.FVectorsCount, v.FPlanesCount, v.FLastAddedPlanesCount, v.Edits);
    for (int i = 0; i < v.FLabelsCount && i < static_cast<int>(v.FLabels.size()); ++i) {
        const TShownLabel& l = v.Label(i);
        AddToStamp(stamp, l.pos);
        stamp.Add(l.rad, l.backrad, std::string_view(l.text));
    }
    for (int i = 0; i < v.FVectorsCount && i < static_cast<int>(v.FVectors.size()); ++i) {
        const TShownVector& s = v.Vector(i);
        AddToStamp(stamp, s.pos1);
        AddToStamp(stamp, s.vect);
        stamp.Add(static_cast<int>(s.vecttype), std::string_view(s.caption), s.captionpos, s.captionrad, s.captionbackrad);
        AddToStamp(stamp, s.captionfont);
        stamp.Add(s.StandardStyle, static_cast<int>(s.endtype));
        AddToStamp(stamp, s.styledata.surf);
        stamp.Add(s.styledata.width, s.styledata.arrowwidth, s.styledata.arrowlength, s.FixedCaptionRad);
    }
    for (int i = 0; i < v.FPlanesCount && i < static_cast<int>(v.FPlanes.size()); ++i) {
        const TShownPlane& p = v.Plane(i);
        for (const TVect& c : {p.pos1, p.pos2, p.pos3, p.pos4}) AddToStamp(stamp, c);
        stamp.Add(p.planetype, p.IsVary, p.StandardStyle);
        AddToStamp(stamp, p.surf);
    }
}

void AddIsoData(TStamp& stamp, const TIsoData& d) {
    stamp.Add(d.Enabled, d.commoncolor, d.lightened, d.FPrimary, d.FUse3dBuff, d.FCavSurf, d.FCount, d.FTrCount, d.FLCount);
    AddToStamp(stamp, d.isostyle);
    // The mesh of a disabled surface is left out, which saves walking a large array. Switching the
    // surface on still changes the input, as Enabled went in above.
    if (!d.Enabled) return;
    for (int i = 0; i < d.FCount && i < static_cast<int>(d.FPoints.size()); ++i) {
        const TIsoDataPoint& p = d.FPoints[static_cast<std::size_t>(i)];
        AddToStamp(stamp, p.pos);
        AddToStamp(stamp, p.norm);
        AddToStamp(stamp, p.col);
        stamp.Add(p.positive);
    }
    for (int i = 0; i < d.FTrCount && i < static_cast<int>(d.FTriangles.size()); ++i) {
        const TIsoDataTriangle& t = d.FTriangles[static_cast<std::size_t>(i)];
        stamp.Add(t.point1, t.point2, t.point3);
    }
    for (int i = 0; i < d.FLCount && i < static_cast<int>(d.FLines.size()); ++i)
        stamp.Add(d.FLines[static_cast<std::size_t>(i)].point1, d.FLines[static_cast<std::size_t>(i)].point2);
}

void AddSurfaces(TStamp& stamp, const TScene& scene) {
    AddIsoData(stamp, scene.IsoData);
    stamp.Add(scene.OtherIsoData.size());
    for (const TIsoData* d : scene.OtherIsoData) {
        // The address goes in even when it is null, so an empty entry counts, and so does another
        // object put in its place with equal contents.
        stamp.Add(static_cast<const void*>(d));
        if (d) AddIsoData(stamp, *d);
    }
    stamp.Add(scene.KeptSurfaces.size());
    // Kept surfaces enter by their number and contents alone; their addresses are not stamped,
    // unlike those of OtherIsoData.
    for (const auto& d : scene.KeptSurfaces)
        if (d) AddIsoData(stamp, *d);
}

void AddToolSpheres(TStamp& stamp, const TScene& scene) {
    stamp.Add(scene.ToolSphereSets.size());
    for (const TToolSphereSet* set : scene.ToolSphereSets) {
        stamp.Add(static_cast<const void*>(set));
        if (!set) continue;
        AddToStamp(stamp, set->surf);
        stamp.Add(set->Items.size());
        for (const TToolSphere& s : set->Items) {
            AddToStamp(stamp, s.pos);
            stamp.Add(s.rad);
        }
    }
}

void AddSchemes(TStamp& stamp, const TPicture& pic) {
    // A picture with no scheme set is stamped with its own built-in one.
    const TScheme* scheme = pic.Scheme ? pic.Scheme : pic.BuiltinScheme.get();
    stamp.Add(static_cast<const void*>(scheme));
    if (scheme) AddToStamp(stamp, *scheme);
    const TSchemesData& d = SchemesData;
    stamp.Add(d.MixedSchemesMode, d.FHideShadowsIfNumberOfAtomsBigger200, d.curscheme, d.SchemesCount);
    // Outside mixed mode the other slots are not read, so editing a scheme that is not drawn with
    // leaves the stamp as it was. In mixed mode every filled slot goes in, whichever of them the
    // atoms refer to.
    if (!d.MixedSchemesMode) return;
    for (int i = 0; i < d.SchemesCount && i < TSchemesData::MaxSchemes; ++i) {
        const TScheme* s = d.schemes[static_cast<std::size_t>(i)].get();
        stamp.Add(static_cast<const void*>(s));
        if (s) AddToStamp(stamp, *s);
    }
}

void AddPictureSwitches(TStamp& stamp, const TPicture& pic) {
    stamp.Add(pic.NeedTotalZBuffer, pic.OptionsDrawPlanesForDihedrals);
    AddToStamp(stamp, pic.SelectSurface);
    for (const fColor& c : pic.StandColorMapRec.rangecolors) AddToStamp(stamp, c);
}

} // namespace scenestamp

std::uint64_t SceneSourceStamp(const TPicture& pic, const TScene& scene, const TMolecule& mol) {
    using namespace scenestamp;
    TStamp stamp;
    AddToStamp(stamp, mol);
    AddVectors(stamp, scene.ShownVectors);
    AddVectors(stamp, scene.ConstantShownVectors);
    AddSurfaces(stamp, scene);
    AddToolSpheres(stamp, scene);
    // The build only gathers the user's objects; what each is drawn from is the frame's stamp, taken
    // as the draw leaves it (the draw places an object that follows atoms on the screen).
    stamp.Add(scene.ObjectsCount);
    for (int i = 0; i < scene.ObjectsCount; ++i) stamp.Add(static_cast<const void*>(scene.Objects[i]));
    stamp.Add(scene.ShowLabelsOnSelectedAtomsOnly, scene.BuiltWithCleared);
    AddSchemes(stamp, pic);
    AddPictureSwitches(stamp, pic);
    return stamp.Value();
}

bool SceneIsCurrent(const TPicture& pic, const TScene& scene, const TMolecule& mol) {
    // The whole stamp is computed on each call, so the cost grows with the molecule and with the
    // enabled surface meshes.
    return scene.BuiltFrom == SceneSourceStamp(pic, scene, mol);
}
