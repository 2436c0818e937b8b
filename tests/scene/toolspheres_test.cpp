// Spheres of the tool windows: drawn at every scene build until their owner removes them, never
// atoms of the molecule.
#include "scene_test_helpers.h"

#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/tool_spheres.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <gtest/gtest.h>

TEST(ToolSpheres, DrawnUntilRemovedAndNoAtoms) {
    scenetest::UseShippedSchemes("toolspheres_user");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    InitShowPutingArrays(CurPicture());
    // With the request for a total depth buffer off, fullzbuffering read after a build shows what
    // the scene's contents demand.
    CurPicture().NeedTotalZBuffer = false;
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    const int plain = CurPicture().numberoffigures;
    EXPECT_FALSE(CurPicture().fullzbuffering);
    TToolSphereSet set;
    set.surf = DrawScheme(CurPicture()).PCMSpheresStyle.surf;
    // The third sphere has radius 0 and gets no figure, so the set adds 2 figures, not 3.
    set.Items = {{TVect{0, 0, 0}, 1.7}, {TVect{1.39, 0, 0}, 1.7}, {TVect{9, 9, 9}, 0}};
    AddToolSphereSet(CurScene(), &set);
    // The same address is registered twice; counted twice it would add 4 figures instead of 2.
    AddToolSphereSet(CurScene(), &set);
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    EXPECT_EQ(CurPicture().numberoffigures, plain + 2) << "one figure per sphere with a radius, the set once";
    EXPECT_TRUE(CurPicture().fullzbuffering) << "see-through spheres need the whole depth buffer";
    EXPECT_EQ(CurrentMolecule().AtomsCount, 20);
    EXPECT_EQ(CurrentMolecule().GetCurMolData()->AtomsCount(), 20);
    // One removal undoes both registrations, and the next build falls back to the plain count.
    RemoveToolSphereSet(CurScene(), &set);
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    EXPECT_EQ(CurPicture().numberoffigures, plain);
}
