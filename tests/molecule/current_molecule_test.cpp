// The current molecule: building, removing, names, copies in and out, and the selection.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "molecule/work_molecule.h"
#include "installed_molecule.h"

using namespace curmoltest;

namespace {

// Builds small molecules in the shared current molecule and checks that its atoms, bonds,
// captions, names and selection stay in step when it is changed, copied out, replaced or parked.
// Atoms are referred to by index, so removing one has to renumber both the bonds and the
// selection. The selection is an ordered list: the order of picking decides which distance, angle
// or torsion it describes and how atoms are laid out in copies. Each test starts by emptying or
// loading the molecule, because the object outlives the test.
void curmolFourAtoms() {
    InitCurrentMolecule();
    for (int i = 0; i < 4; ++i) CurrentMolecule().AddAtom(TVect{double(i), 0, 0}, 6);
}

// Keeps both the storage order of the bonds and the order of their two ends, so tests can check
// either.
std::vector<std::pair<int, int>> curmolBondList() {
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < CurrentMolecule().BondsCount; ++i) r.emplace_back(CurrentMolecule().bonds[i]->Atom1, CurrentMolecule().bonds[i]->Atom2);
    return r;
}

} // namespace

TEST(CurrentMolecule, AddBondOrdersAtomsAndRefusesInvalidBonds) {
    curmolFourAtoms();
    CurrentMolecule().AddBond(3, 1, btSingle);
    // The lower index is stored first, so a bond asked for as 3-1 is kept as 1-3.
    EXPECT_EQ(curmolBondList(), (std::vector<std::pair<int, int>>{{1, 3}}));
    // This request and the four after it are ignored without an exception: an atom bonded to
    // itself, a negative index, index 4 among atoms 0 to 3, no bond type, and a pair already
    // bonded.
    CurrentMolecule().AddBond(2, 2, btSingle);
    CurrentMolecule().AddBond(-1, 0, btSingle);
    CurrentMolecule().AddBond(0, 4, btSingle);
    CurrentMolecule().AddBond(0, 1, btNoBond);
    CurrentMolecule().AddBond(1, 3, btDouble); // already bonded
    EXPECT_EQ(CurrentMolecule().BondsCount, 1);
    // With the last argument false the same pair is stored twice, so callers that skip the check
    // must make sure that pairs are unique.
    CurrentMolecule().AddBond(1, 3, btDouble, false); // no duplicate check asked
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
}

TEST(CurrentMolecule, RemoveAtomRenumbersBondsAndSelection) {
    curmolFourAtoms();
    CurrentMolecule().AddBond(0, 1, btSingle);
    CurrentMolecule().AddBond(2, 3, btSingle);
    CurrentMolecule().AddSelected(3, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    // Bond 0-1 and the selection entry for atom 1 go with the atom. Higher indices drop by one, so
    // bond 2-3 becomes 1-2 and selected atom 3 becomes 2.
    CurrentMolecule().RemoveAtom(1);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(curmolBondList(), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), std::vector<int>{2});
}

TEST(CurrentMolecule, BulkRemovalCompactsAtomsAndBonds) {
    curmolFourAtoms();
    CurrentMolecule().AddBond(0, 1, btSingle);
    CurrentMolecule().AddBond(1, 2, btSingle);
    CurrentMolecule().AddBond(2, 3, btSingle);
    CurrentMolecule().atoms[3]->caption.ftext = "last";
    CurrentMolecule().RemoveAtomsNoCheckSel({1});
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    // Bonds 0-1 and 1-2 both lose an end and disappear; only 2-3 survives, renumbered to 1-2.
    EXPECT_EQ(curmolBondList(), (std::vector<std::pair<int, int>>{{1, 2}}));
    // The caption has to travel with its atom from index 3 to index 2.
    EXPECT_EQ(CurrentMolecule().atoms[2]->caption.ftext, "last");
}

TEST(CurrentMolecule, ArraysGrowPastTheirStartLength) {
    InitCurrentMolecule();
    for (int i = 0; i < 2500; ++i) CurrentMolecule().AddAtom(TVect{i * 2.0, 0, 0}, 1);
    // The pairs are distinct by construction, so the duplicate check is not needed.
    for (int i = 0; i + 1 < 2500; ++i) CurrentMolecule().AddBond(i, i + 1, btSingle, false);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2500);
    EXPECT_EQ(CurrentMolecule().BondsCount, 2499);
    // The array may be longer than the number of atoms in use, so loops must run to AtomsCount and
    // not to its size.
    EXPECT_GE(CurrentMolecule().atoms.size(), 2500u);
}

TEST(CurrentMolecule, NamesCountWithinEachElement) {
    InitCurrentMolecule();
    for (int t : {6, 1, 6, 8, 1}) CurrentMolecule().AddAtom(TVect{}, t);
    CurrentMolecule().AddAtom(TVect{}, -5); // a negative element becomes the dummy atom
    CurrentMolecule().SetAtomsNames();
    std::vector<std::string> names;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) names.push_back(CurrentMolecule().atoms[i]->Name);
    // Numbers run separately for each element in atom order: the third atom is only the second
    // carbon, hence C2.
    EXPECT_EQ(names, (std::vector<std::string>{"C1", "H1", "C2", "O1", "H2", "X1"}));
    EXPECT_EQ(CurrentMolecule().GetCurMolName(), GetBruttoName(CurrentMolecule().GetCurBruttoAsAtomsArr(), false));
}

TEST(CurrentMolecule, ApplyMolDataKeepsAtomObjectsWhenElementsMatch) {
    LoadCurrent(moltest::kEthanol);
    const int snapshots = CurrentMolecule().CurMolState.MolLog.FCoordsCount;
    CurrentMolecule().atoms[0]->caption.ftext = "keep";
    CurrentMolecule().AddSelected(2, true, false);
    // Kept only to compare addresses, which shows whether the atom object itself survived and not
    // just its values.
    const TAtom* first = CurrentMolecule().atoms[0].get();

    // Same elements and bonds: only the coordinates move.
    auto m = CurrentMolecule().GetCurMolData();
    m->MoveCoords(TVect{1, 0, 0});
    CurrentMolecule().ApplyMolData(*m);
    EXPECT_EQ(CurrentMolecule().atoms[0].get(), first);
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "keep");
    // A shift of 1 along x takes the starting 1.1879 to 2.1879.
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.x, 2.1879, 1e-9);

    // Same elements, other bonds: objects, captions and selection stay.
    m->ClearBonds();
    // Here the bond type comes first, unlike in the current molecule's AddBond, where it follows
    // the two atoms.
    m->AddBond(btSingle, 0, 1);
    CurrentMolecule().ApplyMolData(*m);
    EXPECT_EQ(CurrentMolecule().atoms[0].get(), first);
    EXPECT_EQ(CurrentMolecule().BondsCount, 1);
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), std::vector<int>{2});

    // Another element: the molecule is rebuilt and renamed.
    m->Atom(0).AtomType = 7;
    CurrentMolecule().ApplyMolData(*m);
    // Element 7 in place of carbon makes the old atoms unusable, so the name is made anew and the
    // caption is lost. Pointers to atoms must not be kept across such a call.
    EXPECT_EQ(CurrentMolecule().atoms[0]->Name, "N1");
    EXPECT_TRUE(CurrentMolecule().atoms[0]->caption.ftext.empty());
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, snapshots); // applying never records a snapshot
}

TEST(CurrentMolecule, CopiesOutLeaveHiddenBondsOut) {
    LoadCurrent(kWater);
    ASSERT_EQ(CurrentMolecule().BondsCount, 2);
    CurrentMolecule().bonds[0]->FHide = true;
    // One of water's two bonds is hidden, so the copy carries only the other.
    EXPECT_EQ(CurrentMolecule().GetCurMolData()->BondsCount(), 1);
    CurrentMolecule().AddSelected(2, true, false);
    CurrentMolecule().AddSelected(0, true, false);
    auto adv = CurrentMolecule().GetCurMolDataAsAdvData();
    // The selection is copied in the order of picking, 2 before 0, and is not sorted.
    EXPECT_EQ(adv->GetSelectedAtoms(), (std::vector<int>{2, 0}));
    auto sel = CurrentMolecule().GetSelectedMolData();
    ASSERT_EQ(sel->AtomsCount(), 2);
    // The copy is laid out in picking order too: its atom 0 is the former atom 2, a hydrogen.
    EXPECT_EQ(sel->Atom(0).AtomType, 1);
    EXPECT_EQ(sel->BondsCount(), 0);
}

TEST(CurrentMolecule, BackupSlotParksAndRestoresTheMolecule) {
    LoadCurrent(kWater);
    CurrentMolecule().AddSelected(1, true, false);
    CurrentMolecule().SaveMolecule();
    // Saving moves the molecule and its selection into the slot and leaves an empty one to work
    // on.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
    CurrentMolecule().AddAtom(TVect{}, 6);
    CurrentMolecule().RestoreMolecule();
    // The carbon added in the meantime is dropped: restoring replaces the working molecule and
    // does not merge into it.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 8);
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), std::vector<int>{1});
    // Restoring also marks the slot as free again.
    EXPECT_FALSE(CurrentMolecule().CurMolState.FMoleculeSaved);
}

// ---- Selection

TEST(Selection, ThreePickedAtomsGiveTheAngleAtTheSecond) {
    InitCurrentMolecule();
    // The points lie on the parabola y = x * x, where no three are in line, so the angle is
    // neither 0 nor 180 degrees.
    for (int i = 0; i < 10; ++i) CurrentMolecule().AddAtom(TVect{double(i), double(i * i), 0}, 6);
    for (int a : {5, 2, 9}) CurrentMolecule().AddSelected(a, true, false);
    TVariInfo v;
    ASSERT_TRUE(CurrentMolecule().selected.GetVari(v));
    EXPECT_EQ(v.typ, vtAngle);
    EXPECT_EQ(v.num1, 5);
    // The second atom picked is the vertex, although it has the lowest index of the three.
    EXPECT_EQ(v.num2, 2);
    EXPECT_EQ(v.num3, 9);
    // The current parameter and its value are kept up to date as atoms are picked, with no further
    // call needed.
    EXPECT_TRUE(CurrentMolecule().hascurvari);
    EXPECT_NEAR(CurrentMolecule().curvalue, CurrentMolecule().AtomsAngle(5, 2, 9), 1e-12);
}

TEST(Selection, PickingASelectedAtomDeselectsOnlyWhenAllowed) {
    InitCurrentMolecule();
    for (int i = 0; i < 4; ++i) CurrentMolecule().AddAtom(TVect{double(i), 0, 0}, 6);
    for (int a : {0, 1, 2}) CurrentMolecule().AddSelected(a, true, false);
    // With the last argument false a repeated pick changes nothing, not even the order; with true
    // it removes the atom.
    CurrentMolecule().AddSelected(1, true, false);
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), (std::vector<int>{0, 1, 2}));
    CurrentMolecule().AddSelected(1, true, true);
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), (std::vector<int>{0, 2}));
}

TEST(Selection, RectangleModesCombineInTheirOrder) {
    InitCurrentMolecule();
    for (int i = 0; i < 8; ++i) CurrentMolecule().AddAtom(TVect{double(i), 0, 0}, 6);
    // S is the selection beforehand, N the atoms caught by the rectangle, and expected the
    // resulting list including its order.
    struct Case {
        std::vector<int> S, N;
        TRectSelMode mode;
        std::vector<int> expected;
    };
    // Inverting drops atom 3, which is in both lists, and adds 4. Keeping leaves the common atoms
    // in the order of the old selection, {4, 7}, while making a new selection takes the order of
    // the rectangle, {6, 5}.
    const Case cases[] = {
        {{1, 2, 3}, {3, 4}, rsmInverseSel, {1, 2, 4}},
        {{4, 1, 7}, {7, 4}, rsmKeepSel, {4, 7}},
        {{1, 2}, {2, 5}, rsmAddSel, {1, 2, 5}},
        {{1, 2, 3}, {2}, rsmDeSel, {1, 3}},
        {{1, 2}, {6, 5}, rsmMakeSel, {6, 5}},
    };
    for (const auto& c : cases) {
        // The call below changes the selection in place, so every case starts again from its own
        // list.
        CurrentMolecule().SetSelectedFromArray(c.S);
        CurrentMolecule().selected.AnyAddSelected(c.N, c.mode);
        EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), c.expected) << int(c.mode);
    }
}

TEST(Selection, BulkAdditionsKeepWhiteFlagsConsistent) {
    InitCurrentMolecule();
    for (int i = 0; i < 6; ++i) CurrentMolecule().AddAtom(TVect{double(i), 0, 0}, 6);
    CurrentMolecule().AddSelected(0, false, false); // a gray entry
    CurrentMolecule().selected.SetSelCapacity(1);   // stale entries beyond must not leak their flags
    CurrentMolecule().selected.AnyAddSelected({3, 4}, rsmAddSel);
    ASSERT_EQ(CurrentMolecule().selected.selnum, 3);
    // Entries of selatoms count from 1, so with three selected the valid ones are 1 to 3.
    EXPECT_FALSE(CurrentMolecule().selected.selatoms[1].whiteselect); // kept its kind
    EXPECT_TRUE(CurrentMolecule().selected.selatoms[2].whiteselect);
    EXPECT_TRUE(CurrentMolecule().selected.selatoms[3].whiteselect);
    // The atom carries the opposite of the list flag: whiteselect false in the list means
    // GraySelection true on the atom.
    EXPECT_TRUE(CurrentMolecule().atoms[0]->GraySelection);
    EXPECT_FALSE(CurrentMolecule().atoms[3]->GraySelection);
    CurrentMolecule().selected.AddSelectedCheckAlready({3, 5});
    // Atom 3 is already in the list and is skipped, so only 5 is appended, landing in entry 4.
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_TRUE(CurrentMolecule().selected.selatoms[4].whiteselect);
}

TEST(Selection, ParameterNeedsTwoTocurmolFourAtoms) {
    InitCurrentMolecule();
    for (int i = 0; i < 6; ++i) CurrentMolecule().AddAtom(TVect{double(i), 0, 0}, 6);
    CurrentMolecule().AddSelected(0, true, false);
    EXPECT_THROW(
        {
            try {
                CurrentMolecule().selected.GetVariOrExcept();
            } catch (const EQuorvantaError& e) {
                EXPECT_STREQ(e.what(), "2,3 or 4 atoms must be selected.");
                // Rethrown so that the outer check still sees the exception and its type after the
                // text has been compared.
                throw;
            }
        },
        EQuorvantaError);
    // One atom is too few and five are one too many, so both sides of the permitted range are
    // covered.
    CurrentMolecule().SetSelectedFromArray({0, 1, 2, 3, 4});
    EXPECT_THROW(CurrentMolecule().selected.GetVariOrExcept(), EQuorvantaError);
    EXPECT_FALSE(CurrentMolecule().hascurvari);
}

TEST(Selection, ExpandingMethaneCentrePutsHydrogensFirst) {
    LoadCurrent(kMethane);
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().ExpandSelection();
    // Neighbours go in front of the atom they were reached from, so the carbon ends up last.
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST(Selection, SelectedFlagsFollowTheList) {
    LoadCurrent(kWater);
    CurrentMolecule().AddSelected(2, true, false);
    // The Selected flags on atoms are a copy of the list and are refreshed by this call, which is
    // why it is repeated after deselecting.
    CurrentMolecule().UpdateAtomsSelectionProps(true);
    EXPECT_TRUE(CurrentMolecule().atoms[2]->Selected);
    EXPECT_FALSE(CurrentMolecule().atoms[0]->Selected);
    CurrentMolecule().DeselectAll();
    CurrentMolecule().UpdateAtomsSelectionProps(true);
    EXPECT_FALSE(CurrentMolecule().atoms[2]->Selected);
}

TEST(SceneObjects, BondOrdersToTypesAndBondEnds) {
    // The type comes from ranges and not from rounding: 1.2 is already aromatic, while rounding
    // would make it single.
    EXPECT_EQ(BondOrderToType(0.55), btHBond);
    EXPECT_EQ(BondOrderToType(1.0), btSingle);
    EXPECT_EQ(BondOrderToType(1.2), btAromatic);
    EXPECT_EQ(BondOrderToType(1.65), btDouble);
    EXPECT_EQ(BondOrderToType(2.5), btTriple);
    LoadCurrent(kWater);
    int other = -1;
    // On success the other end of the bond is written to the second argument.
    EXPECT_TRUE(CurrentMolecule().bonds[0]->IsWithAtom(0, other));
    EXPECT_NE(other, 0);
    EXPECT_FALSE(CurrentMolecule().bonds[0]->IsWithAtom(7, other));
    // A bond stores only atom indices, so it needs the molecule to look up their elements.
    EXPECT_TRUE(CurrentMolecule().bonds[0]->HasHydrogenAtom(CurrentMolecule()));
    EXPECT_FALSE(CurrentMolecule().bonds[0]->HasDummyAtom(CurrentMolecule()));
    TCaptionData c;
    c.ftext = "x";
    EXPECT_TRUE(CurrentMolecule().atoms[0]->SetCaption(c));
    // The result tells whether anything changed, so setting an equal caption again gives false.
    EXPECT_FALSE(CurrentMolecule().atoms[0]->SetCaption(c));
    EXPECT_EQ(CurrentMolecule().GetCurMolDataAsSource()->AtomsCount(), 3);
}
