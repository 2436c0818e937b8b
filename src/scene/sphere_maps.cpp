#include "scene/sphere_maps.h"

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "render/draw_frame.h"

std::array<TSphereMapPointer, SchemeElementsCount> mappointers;
std::array<TSphereMapPointer, SchemeElementsCount> shmappointers;

namespace spheremapsimpl {
std::unique_ptr<TSphereMap> pselwhitemap, pselwhiteshmap, pgraymap, pgrayshmap, pvanmap;
std::array<std::unique_ptr<TSphereMap>, VectTypesCount> pvectsmap, pvectsshmap;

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
    return spheremapsimpl::Get(mappointers[el].map, s.atomsinfo[el].Surf, false, s.GridOnAtoms);
}
const TSphereMap* ShMapPointer(int atomtype) {
    const int el = spheremapsimpl::Element(atomtype);
    return spheremapsimpl::Get(shmappointers[el].map, DrawScheme().atomsinfo[el].Surf, true, false);
}
const TSphereMap* SelWhiteMapPointer() { return spheremapsimpl::Get(spheremapsimpl::pselwhitemap, CurPicture().SelectSurface, false, false); }
const TSphereMap* SelWhiteShMapPointer() {
    return spheremapsimpl::Get(spheremapsimpl::pselwhiteshmap, CurPicture().SelectSurface, true, false);
}
const TSphereMap* GrayMapPointer() { return spheremapsimpl::Get(spheremapsimpl::pgraymap, GraySurface(), false, false); }
const TSphereMap* GrayShMapPointer() { return spheremapsimpl::Get(spheremapsimpl::pgrayshmap, GraySurface(), true, false); }
const TSphereMap* GetVectsMapPointer(TVectType vecttype) {
    return spheremapsimpl::Get(spheremapsimpl::pvectsmap[vecttype], DrawScheme().VectsStyle[vecttype].surf, false, false);
}
const TSphereMap* GetVectsShMapPointer(TVectType vecttype) {
    return spheremapsimpl::Get(spheremapsimpl::pvectsshmap[vecttype], DrawScheme().VectsStyle[vecttype].surf, true, false);
}
const TSphereMap* VanMapPointer() { return spheremapsimpl::Get(spheremapsimpl::pvanmap, TranspYellowSurface(), false, false); }
bool HasMapOfType(int atomtype) { return mappointers[spheremapsimpl::Element(atomtype)].map != nullptr; }

void SphereMapsAddAtomOfType(int charge) { ++mappointers[spheremapsimpl::Element(charge)].count; }
void SphereMapsRemovedAtomOfType(int charge) { --mappointers[spheremapsimpl::Element(charge)].count; }

void FreeMapPointers() {
    for (int i = 0; i < SchemeElementsCount; ++i) {
        if (i == 1 || i == 6 || i == 8) continue;
        if (mappointers[i].count <= 0) {
            mappointers[i].map.reset();
            shmappointers[i].map.reset();
        }
    }
}

void AtomTypeColorChanged(int charge) {
    const int el = spheremapsimpl::Element(charge);
    mappointers[el].map.reset();
    shmappointers[el].map.reset();
    for (int i = 0; i < AtomsCount; ++i)
        if (atoms[i] && atoms[i]->typ == el && atoms[i]->SurfLabeled()) atoms[i]->StyleChanged();
}

void LightChanged() {
    using namespace spheremapsimpl;
    for (int i = 0; i < SchemeElementsCount; ++i) AtomTypeColorChanged(i);
    pselwhitemap.reset();
    pgraymap.reset();
    for (auto& m : pvectsmap) m.reset();
    for (auto& m : pvectsshmap) m.reset();
    pselwhiteshmap.reset();
    pgrayshmap.reset();
    pvanmap.reset();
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
    AddAtomOfType = SphereMapsAddAtomOfType;
    RemovedAtomOfType = SphereMapsRemovedAtomOfType;
}
