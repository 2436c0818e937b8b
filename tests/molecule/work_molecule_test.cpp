// Working copies with selection and per-atom data; sphere overlaps; fragment enumerations.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "molecule/work_molecule.h"

TEST(AdvMolData, PerAtomRecordsFollowTheAtoms) {
    TAdvMolData m;
    m.AddAtom(6, TVect{});
    m.AddAtom(8, TVect{1, 0, 0});
    m.FAtomsAddData[1].SetCaption("O1");
    // Growing the atoms grows their records too, and new ones start with OldNum -1, no caption and
    // a zero value.
    m.SetAtomsCount(4);
    ASSERT_EQ(m.FAtomsAddData.size(), 4u);
    EXPECT_EQ(m.FAtomsAddData[3].OldNum, -1);
    EXPECT_TRUE(m.FAtomsAddData[3].caption.empty());
    EXPECT_EQ(m.FAtomsAddData[3].value, 0);
    m.FAtomsAddData[3].SetCaption("last");
    m.SetSelectedAtoms({3, 0, 1});
    // Deleting atom 0 removes it from the selection and lowers the higher indexes, so {3, 0, 1}
    // becomes {2, 0} with its order kept. The records shift in the same way.
    m.DeleteAtom(0);
    EXPECT_EQ(m.GetSelectedAtoms(), (std::vector<int>{2, 0}));
    EXPECT_EQ(m.FAtomsAddData[0].caption, "O1");
    EXPECT_EQ(m.FAtomsAddData[2].caption, "last");
    EXPECT_EQ(m.FindAtomByCaption("O1"), 0);
    // Captions are matched by exact case, and -1 means not found.
    EXPECT_EQ(m.FindAtomByCaption("o1"), -1);
    // Two of the three atoms go, and the selection is emptied because its indexes no longer name
    // anything.
    m.DeleteSelectedAtoms();
    EXPECT_EQ(m.AtomsCount(), 1);
    EXPECT_TRUE(m.GetSelectedAtoms().empty());
}

TEST(AdvMolData, FragmentOfOneEthaneCarbon) {
    TMolData e = moltest::MolFromText(curmoltest::kButane);
    // The bond table is set before the bonds are counted, and the bonds before the molecule is
    // assigned, since the fragment's edge follows from them.
    moltest::UseShippedBondTable();
    e.CountBonds(true, false, false);
    TAdvMolData m;
    m.AssignMolData(e);
    m.SetSelectedAtoms({0});
    const TFragment f = m.GetFragmentFromSelected();
    // The carbon, its three hydrogens and the other carbon as a dummy placed first.
    ASSERT_EQ(f.AtomsCount(), 5);
    EXPECT_EQ(f.Atom(0).AtomType, 0);
    int carbons = 0, hydrogens = 0;
    for (int i = 0; i < f.AtomsCount(); ++i) {
        carbons += f.Atom(i).AtomType == 6;
        hydrogens += f.Atom(i).AtomType == 1;
    }
    // One selected atom keeps its type and its four neighbours become type 0, which makes five
    // atoms and four bonds.
    EXPECT_EQ(carbons, 1);
    EXPECT_EQ(hydrogens, 0); // hydrogens are not selected: they are kept as dummies
    EXPECT_EQ(f.BondsCount(), 4);
    // Oriented from the dummy towards the carbon: the carbon at the origin, the dummy on -z.
    EXPECT_LT(f.Atom(0).Pos.z, -1);
    // Taking a fragment leaves the selection in place, so it can be taken again; only an empty
    // selection gives an empty fragment.
    EXPECT_TRUE(m.GetFragmentFromSelected().AtomsCount() > 0);
    m.ClearSelection();
    EXPECT_EQ(m.GetFragmentFromSelected().AtomsCount(), 0);
}

TEST(AdvMolData, UnitingNeedsTwoSelectedAtoms) {
    TAdvMolData m;
    m.AssignMolData(moltest::MolFromText(curmoltest::kWater));
    m.AddBond(btSingle, 0, 1);
    // One atom is short of the pair needed, so the call must leave the atom count alone.
    m.SetSelectedAtoms({1});
    const TAdvMolData before = m;
    m.UniteTwoGroups();
    EXPECT_EQ(m.AtomsCount(), before.AtomsCount());
}

TEST(AdvMolData, SpheresOverlap) {
    TMolDataWithRads m;
    m.AddAtom(6, TVect{});
    m.AddAtom(6, TVect{1.5, 0, 0});
    // Sizes the radius list to the atoms, after which it is filled by hand.
    m.UpdateRadsCount();
    m.FAtomRads = {1, 1};
    // The radii add up to 2, more than the distance of 1.5, so both spheres are marked; at 2.5
    // neither is.
    EXPECT_EQ(m.CheckAtomsIntersect(false), (std::vector<bool>{true, true}));
    m.Atom(1).Pos.x = 2.5;
    EXPECT_EQ(m.CheckAtomsIntersect(false), (std::vector<bool>{false, false}));
    // The radius has to go with the atom, or the lists would no longer match.
    m.RemoveAtom(1);
    EXPECT_EQ(m.CheckAtomsIntersect(false), std::vector<bool>{false});
    EXPECT_EQ(m.GetMaxRad(), 1);
}

TEST(AdvMolData, EnumeratedAtomSubsetsAndBondSets) {
    TAdvMolData m;
    m.AssignMolData(moltest::MolFromText(curmoltest::kWater));
    // The bonds are added by hand because the enumeration depends on which atoms are connected.
    m.AddBond(btSingle, 0, 1);
    m.AddBond(btSingle, 0, 2);
    std::int64_t n = 0;
    m.StartEnumeratingFragmentsBoolAt(n);
    // Three atoms give 2 * 2 * 2 = 8 subsets. The empty one is counted here but not returned
    // below, which leaves 7.
    EXPECT_EQ(n, 8);
    int subsets = 0, connected = 0;
    while (auto f = m.NextEnumFragmentBoolAtSafe(true)) {
        // A subset that falls apart still comes back, but as a fragment without atoms, so the end
        // of the loop is marked by null alone.
        ++subsets;
        if (f->AtomsCount() > 0) ++connected;
    }
    EXPECT_EQ(subsets, 7);
    EXPECT_EQ(connected, 6); // the two hydrogens alone are two molecules

    m.StartEnumeratingFragmentsRemBonds(n);
    int sets = 0;
    while (auto list = m.NextEnumFragmentsRemBonds()) {
        ++sets;
        EXPECT_GE(list->Count(), 1);
    }
    // Two bonds, each kept or removed, give 2 * 2 = 4 sets.
    EXPECT_EQ(sets, 4); // no bond, either bond, both bonds
    // Asking again after the end gives null once more.
    EXPECT_EQ(m.NextEnumFragmentsRemBonds(), nullptr);
}

TEST(AdvMolData, EffectiveLengthStopsWhenAsked) {
    TAdvMolData m;
    double len = -1;
    EXPECT_FALSE(m.CalculateEffMolLen({}, len));
    m.AddAtom(6, TVect{});
    int calls = 0;
    // The callback stops the work by returning true, here on its third call. The result is then
    // false and len keeps its old value, as it does for an empty molecule.
    EXPECT_FALSE(m.CalculateEffMolLen([&](double) { return ++calls == 3; }, len));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(len, -1);
}

TEST(AdvMolData, CollisionBoxOfOneSphere) {
    TMolDataWithRads m;
    m.AddAtom(6, TVect{1, 1, 1});
    m.UpdateRadsCount();
    m.FAtomRads = {0.5};
    TVect beg;
    TRotMatrix rot;
    double a = 0, b = 0, c = 0;
    double last = 0;
    // Returning false lets the search run on, and the last progress value seen must be close to 1.
    EXPECT_TRUE(m.ComputeCollDiam(beg, rot, a, b, c, [&](double f) {
        last = f;
        return false;
    }));
    // A sphere of radius 0.5 fits a cube of side 1 at any orientation, so the sides are known
    // although the rotation is not.
    EXPECT_NEAR(a, 1, 1e-9);
    EXPECT_NEAR(b, 1, 1e-9);
    EXPECT_NEAR(c, 1, 1e-9);
    EXPECT_NEAR(last, 1, 1e-3);
    // The minimum corner is half a box from the centre.
    EXPECT_NEAR(CoordsRange(beg, TVect{1, 1, 1}), std::sqrt(3.0) / 2, 1e-9);
}

TEST(AdvMolData, StoppedCollisionBoxSearchChangesNothing) {
    TMolDataWithRads m;
    m.AddAtom(6, TVect{0, 0, 0});
    m.AddAtom(8, TVect{1.2, 0, 0});
    m.FAtomRads = {1.7, 1.52};
    TVect beg{7, 7, 7};
    TRotMatrix rot = BlankMatrix();
    // Negative lengths cannot be results, so a value written by the stopped search would show.
    double a = -1, b = -2, c = -3;
    int calls = 0;
    // The stop must work the same with one thread and with several.
    for (int threads : {1, 3}) {
        calls = 0;
        EXPECT_FALSE(m.ComputeCollDiam(beg, rot, a, b, c, [&](double) { return ++calls == 5; }, threads));
        EXPECT_EQ(a, -1);
        EXPECT_EQ(b, -2);
        EXPECT_EQ(c, -3);
        EXPECT_EQ(beg.x, 7);
    }
}
