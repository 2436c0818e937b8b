#include "scene/sphere_maps.h"

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "scene/molecule_display.h"
#include "scene/scene.h"

namespace spheremapsimpl {
const TSphereMap* Get(TPicture& pic, std::unique_ptr<TSphereMap>& slot, const tSurface& surf, bool shadow, bool ellipse) {
    if (!slot) {
        slot = std::make_unique<TSphereMap>();
        GetSphereMapWithScheme(pic, surf, nullptr, shadow, *slot, ellipse);
    }
    return slot.get();
}
int Element(int atomtype) { return atomtype >= 0 && atomtype < SchemeElementsCount ? atomtype : 0; }
} // namespace spheremapsimpl

const TSphereMap* MapPointer(TPicture& pic, TScene& scene, int atomtype) {
    const int el = spheremapsimpl::Element(atomtype);
    const TScheme& s = DrawScheme(pic);
    return spheremapsimpl::Get(pic, scene.mappointers[el].map, s.atomsinfo[el].Surf, false, s.GridOnAtoms);
}
const TSphereMap* ShMapPointer(TPicture& pic, TScene& scene, int atomtype) {
    const int el = spheremapsimpl::Element(atomtype);
    return spheremapsimpl::Get(pic, scene.shmappointers[el].map, DrawScheme(pic).atomsinfo[el].Surf, true, false);
}
const TSphereMap* SelWhiteMapPointer(TPicture& pic, TScene& scene) { return spheremapsimpl::Get(pic, scene.pselwhitemap, pic.SelectSurface, false, false); }
const TSphereMap* SelWhiteShMapPointer(TPicture& pic, TScene& scene) {
    return spheremapsimpl::Get(pic, scene.pselwhiteshmap, pic.SelectSurface, true, false);
}
const TSphereMap* GrayMapPointer(TPicture& pic, TScene& scene) { return spheremapsimpl::Get(pic, scene.pgraymap, GraySurface(), false, false); }
const TSphereMap* GrayShMapPointer(TPicture& pic, TScene& scene) { return spheremapsimpl::Get(pic, scene.pgrayshmap, GraySurface(), true, false); }
const TSphereMap* GetVectsMapPointer(TPicture& pic, TScene& scene, TVectType vecttype) {
    return spheremapsimpl::Get(pic, scene.pvectsmap[vecttype], DrawScheme(pic).VectsStyle[vecttype].surf, false, false);
}
const TSphereMap* GetVectsShMapPointer(TPicture& pic, TScene& scene, TVectType vecttype) {
    return spheremapsimpl::Get(pic, scene.pvectsshmap[vecttype], DrawScheme(pic).VectsStyle[vecttype].surf, true, false);
}
const TSphereMap* VanMapPointer(TPicture& pic, TScene& scene) { return spheremapsimpl::Get(pic, scene.pvanmap, TranspYellowSurface(), false, false); }

void FreeMapPointers(TScene& scene, const TMolecule& mol) {
    std::array<bool, SchemeElementsCount> used{};
    for (int i = 0; i < mol.AtomsCount; ++i) used[spheremapsimpl::Element(mol.atoms[i]->typ)] = true;
    for (int i = 0; i < SchemeElementsCount; ++i) {
        if (i == 1 || i == 6 || i == 8) continue;
        if (!used[i]) {
            scene.mappointers[i].map.reset();
            scene.shmappointers[i].map.reset();
        }
    }
}

void AtomTypeColorChanged(TScene& scene, TMolecule& mol, int charge) {
    const int el = spheremapsimpl::Element(charge);
    scene.mappointers[el].map.reset();
    scene.shmappointers[el].map.reset();
    for (int i = 0; i < mol.AtomsCount; ++i)
        if (mol.atoms[i] && mol.atoms[i]->typ == el && mol.atoms[i]->SurfLabeled()) mol.atoms[i]->StyleChanged();
}

void LightChanged(TScene& scene, TMolecule& mol) {
    for (int i = 0; i < SchemeElementsCount; ++i) AtomTypeColorChanged(scene, mol, i);
    scene.pselwhitemap.reset();
    scene.pgraymap.reset();
    for (auto& m : scene.pvectsmap) m.reset();
    for (auto& m : scene.pvectsshmap) m.reset();
    scene.pselwhiteshmap.reset();
    scene.pgrayshmap.reset();
    scene.pvanmap.reset();
}

void AllSchemeChanged(TPicture& pic, TScene& scene, TMolecule& mol) {
    LightChanged(scene, mol);
    const TScheme& s = DrawScheme(pic);
    const double a = 0.7 / Safe(s.mainlight.ambint + 0.0001);
    const double d = 0.28 / Safe(s.mainlight.diffint + 0.0001);
    pic.SelectSurface.ambient = {a, a, a};
    pic.SelectSurface.diffuse = {d, d, d};
    if (s.DrawAtomsEdges && s.Monochrome) pic.SelectSurface.ambient = {0.2, 0.2, 0.2};
    TakeSchemeLabels(pic, mol);
    mol.UpdateLabelsOnAtoms_Visibility();
}
