/*
 * Checks the element picker's buttons and the clicks that add the chosen element to the current
 * molecule. PressElement stores the choice, AddAtomCommand opens the window, and InsertAtom then
 * uses the choice either in empty space or on an atom. The choice belongs to a shared window and
 * can outlast a test, so the test that needs no choice sets it back to 0 first. The picker and the
 * fragment window both take clicks on the picture, so opening the picker closes the other.
 */
#include "../cur_mol_test_helpers.h"
#include "foundation/ui/light_button.h"
#include "molecule/chem_data.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "molecule/ui/select_atom_form.h"
#include "molecule/ui/fragments_editor.h"
#include "installed_molecule.h"

#include <QPushButton>

namespace selectatom_test {

TEST(AtomPicker, ButtonsCarryTheirElements) {
    Tselectatomform& f = selectatomform();
    for (int e : {0, 1, 6, 26, 49, 57, 58, 92, 105}) {
        TLightButton* b = f.ElementButton(e);
        ASSERT_NE(b, nullptr) << e;
        EXPECT_EQ(b->Caption().toStdString(), AtomTypeName(e));
        EXPECT_EQ(b->property("tag").toInt(), e);
    }
    EXPECT_EQ(f.ElementButton(49)->width(), 33);
    EXPECT_EQ(f.ElementButton(10)->width(), 3 * 28);
    // The lanthanides and actinides are at least 20 wide and as wide as their widest symbol needs.
    EXPECT_GE(f.ElementButton(58)->width(), 20);
    // Thorium's button is compared with cerium's: the two rows use one common width, so their
    // columns line up.
    EXPECT_EQ(f.ElementButton(90)->width(), f.ElementButton(58)->width());
    // Pm, Gd, Md and No are measured in the font in use, with 4 pixels to spare, because a fixed
    // width could cut the wider symbols.
    for (int e : {61, 64, 101, 102})
        EXPECT_LE(f.ElementButton(e)->fontMetrics().horizontalAdvance(f.ElementButton(e)->Caption()) + 4,
                  f.ElementButton(e)->width()) << e;
    EXPECT_EQ(f.ElementButton(0)->Color(), QColor(0, 255, 255));
    // 4024785 is 0x3D69D1 with red in the lowest byte, so red is D1, green 69 and blue 3D.
    EXPECT_EQ(f.ElementButton(3)->Color(), QColor(0xD1, 0x69, 0x3D)); // 4024785 stored as BGR
}

TEST(AtomPicker, EmptySpaceBeforeAnyChoiceAddsDummyThenChosenElementReplacesHydrogen) {
    curmoltest::LoadCurrent(curmoltest::kMethane);
    // The status line's text goes through the molecule's changes.
    auto status = [] { return CurrentMolecule().Changes.Status.value_or("?"); };
    Tselectatomform& f = selectatomform();
    f.FSelectedAtom = 0;
    AddAtomCommand(CurrentMolecule());
    EXPECT_EQ(status(), "Left-click on the molecule to add an atom");
    ASSERT_TRUE(f.isVisible());
    ASSERT_TRUE(f.TakesPictureClicks());
    f.InsertAtom(-1, TInsertionPlace{10, 10});
    // Methane's five atoms and the new one, which is appended at index 5.
    ASSERT_EQ(CurrentMolecule().AtomsCount, 6);
    EXPECT_EQ(CurrentMolecule().atoms[5]->typ, 0);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Add atom");

    // Carbon on the first hydrogen: it takes the hydrogen's place at the C-C length.
    f.PressElement(atC);
    EXPECT_TRUE(f.ElementButton(atC)->Down());
    EXPECT_FALSE(f.ElementButton(atH)->Down());
    // The direction is taken before the insertion, because the hydrogen is replaced and index 1
    // may then belong to another atom.
    const TVect dir = SubstrVects(CurrentMolecule().atoms[1]->pos, CurrentMolecule().atoms[0]->pos);
    f.InsertAtom(1, TInsertionPlace{0, 0});
    // The new carbon is searched for by type, as its index is not known. Index 0 is the original
    // carbon and is passed over, so newc stays -1 if nothing was added and the check below stops
    // the test before it is used as an index.
    int carbons = 0, newc = -1;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i)
        if (CurrentMolecule().atoms[i]->typ == atC) ++carbons, newc = i == 0 ? newc : i;
    EXPECT_EQ(carbons, 2);
    ASSERT_GE(newc, 0);
    const TVect newdir = SubstrVects(CurrentMolecule().atoms[newc]->pos, CurrentMolecule().atoms[0]->pos);
    // The tolerance of 0.1 still tells a C-C bond from a C-H bond of about 1.09.
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[newc]->pos, CurrentMolecule().atoms[0]->pos), 1.54, 0.1);
    EXPECT_NEAR(VectsAngle(newdir, dir), 0.0, 1e-4);

    f.close();
    EXPECT_FALSE(f.TakesPictureClicks());
    EXPECT_EQ(status(), "");
}

TEST(AtomPicker, AddAtomClosesTheFragmentWindowAndIsIgnoredWhileOpen) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    AddFragmentCommand(CurrentMolecule());
    ASSERT_TRUE(frageditform().isVisible());
    AddAtomCommand(CurrentMolecule());
    EXPECT_FALSE(frageditform().isVisible());
    EXPECT_TRUE(selectatomform().isVisible());
    selectatomform().PressElement(atN);
    AddAtomCommand(CurrentMolecule()); // already open: the choice stays
    EXPECT_EQ(selectatomform().FSelectedAtom, atN);
    // The window is shared, so it is closed here to keep it from staying open into later tests.
    selectatomform().close();
}

} // namespace selectatom_test
