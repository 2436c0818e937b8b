#include "mainwindow/captioncommands.h"

#include "MainWindowTestHelpers.h"
#include "molecule/Molecules.h"

namespace {

std::vector<std::string> AtomCaptions() {
    std::vector<std::string> r;
    for (int i = 0; i < AtomsCount; ++i) r.push_back(atoms[i]->caption.ftext);
    return r;
}

std::vector<std::string> BondCaptions() {
    std::vector<std::string> r;
    for (int i = 0; i < BondsCount; ++i) r.push_back(bonds[i]->caption.ftext);
    return r;
}

using VS = std::vector<std::string>;

TEST(CaptionCommands, NumbersTypesAndNames) {
    mwtest::LoadCurrent("C 0 0 0\nC 1.5 0 0\nH -1 0 0\n");
    SetAtomNumbersAsCaptions();
    EXPECT_EQ(AtomCaptions(), (VS{"1", "2", "3"}));
    SetAtomTypesAsCaptions();
    EXPECT_EQ(AtomCaptions(), (VS{"C", "C", "H"}));
    SetAtomTypesNumbersAsCaptions();
    EXPECT_EQ(AtomCaptions(), (VS{"C1", "C2", "H3"}));
    SetAtomTypeGroupNumbersAsCaptions();
    EXPECT_EQ(AtomCaptions(), (VS{"C1", "C2", "H1"}));
    SetBondNumbersAsCaptions();
    EXPECT_EQ(BondCaptions(), (VS{"1", "2"}));
    SetBondTypesAsCaptions();
    for (const auto& c : BondCaptions()) EXPECT_EQ(c.size(), 1u);
    ClearAllLabels();
    EXPECT_EQ(AtomCaptions(), (VS{"", "", ""}));
    EXPECT_EQ(BondCaptions(), (VS{"", ""}));
}

TEST(CaptionCommands, ClearingExceptSelectedKeepsBondsOfTwoSelectedAtoms) {
    mwtest::LoadCurrent("C 0 0 0\nC 1.5 0 0\nH -1 0 0\n");
    SetAtomNumbersAsCaptions();
    SetBondNumbersAsCaptions();
    ASSERT_TRUE(BondExist(0, 1));
    AddSelected(0, true, false);
    AddSelected(1, true, false);
    ClearLabelsExceptSelected();
    EXPECT_EQ(AtomCaptions(), (VS{"1", "2", ""}));
    for (int i = 0; i < BondsCount; ++i) {
        const bool both = (bonds[i]->Atom1 <= 1 && bonds[i]->Atom2 <= 1);
        EXPECT_EQ(bonds[i]->caption.ftext.empty(), !both);
    }
    SetCaptionOnSelectedAtoms("x");
    EXPECT_EQ(AtomCaptions(), (VS{"x", "x", ""}));
}

TEST(CaptionCommands, RestoreAfterAtomsWereAddedRestoresWhatWasSaved) {
    mwtest::LoadCurrent(mwtest::kWater);
    atoms[0]->caption.ftext = "a";
    atoms[2]->caption.ftext = "c";
    SaveAtomicCaptionsAndShowNumbers();
    EXPECT_EQ(AtomCaptions(), (VS{"1", "2", "3"}));
    AddAtom(TVect{5, 5, 5}, 1);
    atoms[3]->caption.ftext = "new";
    RestoreAtomicCaptions();
    EXPECT_EQ(AtomCaptions(), (VS{"a", "", "c", "new"}));
    EXPECT_TRUE(FSavedCaptions.empty());
    // Fewer atoms than saved: the saved texts of the atoms still there.
    SaveAtomicCaptions();
    RemoveAtom(3);
    RemoveAtom(2);
    RestoreAtomicCaptions();
    EXPECT_EQ(AtomCaptions(), (VS{"a", ""}));
}

TEST(CaptionCommands, RestoringHiddenShowsHydrogensHiddenOnCarbons) {
    mwtest::LoadCurrent(mwtest::kWater);
    SetShowHydrogens(false);
    SetHideHydrogensWithCarbons(true);
    SetShowDummies(false);
    RestoreHiddenAll();
    EXPECT_TRUE(SceneParams.ShowHydrogens);
    EXPECT_FALSE(SceneParams.HideHidrogensWithCarbons);
    EXPECT_TRUE(SceneParams.ShowDummies);
    SetShowVanDerWaalsSpheres(true);
    for (int i = 0; i < AtomsCount; ++i) EXPECT_TRUE(atoms[i]->ShowVanSphere);
}

} // namespace

namespace {

TEST(CaptionCommands, PropertyCommandsNeedTheirSelection) {
    mwtest::LoadCurrent(mwtest::kWater);
    int b = 0;
    EXPECT_EQ(SeveralAtomsPropsRefusal(), "At least 1 atom must be selected.");
    EXPECT_EQ(OneAtomPropsRefusal(), "One atom must be selected (or an atom must be double left-clicked).");
    EXPECT_EQ(BondPropsRefusal(b), "Two atoms must be selected (or a bond must be double left-clicked).");
    AddSelected(1, true, false);
    AddSelected(2, true, false);
    EXPECT_EQ(SeveralAtomsPropsRefusal(), "");
    EXPECT_EQ(BondPropsRefusal(b), "There is no bond between selected atoms");
    selected.DeselectAll();
    AddSelected(0, true, false);
    EXPECT_EQ(OneAtomPropsRefusal(), "");
    AddSelected(2, true, false);
    EXPECT_EQ(BondPropsRefusal(b), "");
    EXPECT_EQ(b, FindBond(0, 2));
}

} // namespace
