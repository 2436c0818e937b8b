#include "scene/sphere_maps.h"

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "scene/scene.h"

namespace spheremapsimpl {
const TSphereMap* Get(std::unique_ptr<TSphereMap>& slot, const tSurface& surf, bool shadow, bool ellipse) {
    if (!slot) {
        slot = std::make_unique<TSphereMap>();
        GetSphereMapWithScheme(surf, nullptr, shadow, *slot, ellipse);
    }
    return slot.get();
}
int Element(int atomtype) { return atomtype >= 0 && atomtype < SchemeElementsCount ? atomtype : 0; }
} // namespace spheremapsimpl

const TSphereMap* MapPointer(int atomtype) {
    const int el = spheremapsimpl::Element(atomtype);
    const TScheme& s = DrawScheme();
    return spheremapsimpl::Get(CurScene().mappointers[el].map, s.atomsinfo[el].Surf, false, s.GridOnAtoms);
}
const TSphereMap* ShMapPointer(int atomtype) {
    const int el = spheremapsimpl::Element(atomtype);
    return spheremapsimpl::Get(CurScene().shmappointers[el].map, DrawScheme().atomsinfo[el].Surf, true, false);
}
const TSphereMap* SelWhiteMapPointer() { return spheremapsimpl::Get(CurScene().pselwhitemap, CurPicture().SelectSurface, false, false); }
const TSphereMap* SelWhiteShMapPointer() {
    return spheremapsimpl::Get(CurScene().pselwhiteshmap, CurPicture().SelectSurface, true, false);
}
const TSphereMap* GrayMapPointer() { return spheremapsimpl::Get(CurScene().pgraymap, GraySurface(), false, false); }
const TSphereMap* GrayShMapPointer() { return spheremapsimpl::Get(CurScene().pgrayshmap, GraySurface(), true, false); }
const TSphereMap* GetVectsMapPointer(TVectType vecttype) {
    return spheremapsimpl::Get(CurScene().pvectsmap[vecttype], DrawScheme().VectsStyle[vecttype].surf, false, false);
}
const TSphereMap* GetVectsShMapPointer(TVectType vecttype) {
    return spheremapsimpl::Get(CurScene().pvectsshmap[vecttype], DrawScheme().VectsStyle[vecttype].surf, true, false);
}
const TSphereMap* VanMapPointer() { return spheremapsimpl::Get(CurScene().pvanmap, TranspYellowSurface(), false, false); }
bool HasMapOfType(int atomtype) { return CurScene().mappointers[spheremapsimpl::Element(atomtype)].map != nullptr; }

void SphereMapsAddAtomOfType(int charge) { ++CurScene().mappointers[spheremapsimpl::Element(charge)].count; }
void SphereMapsRemovedAtomOfType(int charge) { --CurScene().mappointers[spheremapsimpl::Element(charge)].count; }

void FreeMapPointers() {
    TScene& scene = CurScene();
    for (int i = 0; i < SchemeElementsCount; ++i) {
        if (i == 1 || i == 6 || i == 8) continue;
        if (scene.mappointers[i].count <= 0) {
            scene.mappointers[i].map.reset();
            scene.shmappointers[i].map.reset();
        }
    }
}

void AtomTypeColorChanged(int charge) {
    const int el = spheremapsimpl::Element(charge);
    CurScene().mappointers[el].map.reset();
    CurScene().shmappointers[el].map.reset();
    for (int i = 0; i < AtomsCount; ++i)
        if (atoms[i] && atoms[i]->typ == el && atoms[i]->SurfLabeled()) atoms[i]->StyleChanged();
}

void LightChanged() {
    for (int i = 0; i < SchemeElementsCount; ++i) AtomTypeColorChanged(i);
    TScene& scene = CurScene();
    scene.pselwhitemap.reset();
    scene.pgraymap.reset();
    for (auto& m : scene.pvectsmap) m.reset();
    for (auto& m : scene.pvectsshmap) m.reset();
    scene.pselwhiteshmap.reset();
    scene.pgrayshmap.reset();
    scene.pvanmap.reset();
}

void AllSchemeChanged() {
    TPicture& pic = CurPicture();
    LightChanged();
    const TScheme& s = DrawScheme();
    const double a = 0.7 / Safe(s.mainlight.ambint + 0.0001);
    const double d = 0.28 / Safe(s.mainlight.diffint + 0.0001);
    pic.SelectSurface.ambient = {a, a, a};
    pic.SelectSurface.diffuse = {d, d, d};
    if (s.DrawAtomsEdges && s.Monochrome) pic.SelectSurface.ambient = {0.2, 0.2, 0.2};
    UpdateLabelsOnAtoms_Visibility();
}

void InstallSphereMapCache() {
    MoleculeScene.atomadded = SphereMapsAddAtomOfType;
    MoleculeScene.atomremoved = SphereMapsRemovedAtomOfType;
}
