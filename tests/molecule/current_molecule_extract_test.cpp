// Hidden atoms and extraction mode.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"

using namespace curmoltest;

TEST(Extraction, GrowingAlongBondsTakesTheWholeMoleculeAndStops) {
    LoadCurrent(moltest::kWaterDimer);
    AddSelected(3, true, false); // the second oxygen
    EnableExtractionMode();
    EXPECT_TRUE(ExtractModeData.ExtractionMode);
    EXPECT_EQ(selected.selnum, 0);
    EXPECT_EQ(ExtractModeData.GetExtrAtomsAsIntArray(), std::vector<int>{3});
    ExtractModeData.ExpandExtraction(false);
    auto grown = ExtractModeData.GetExtrAtomsAsIntArray();
    std::sort(grown.begin(), grown.end());
    EXPECT_EQ(grown, (std::vector<int>{3, 4, 5}));
    ExtractModeData.ExpandExtraction(false, 999999999);
    EXPECT_EQ(ExtractModeData.SelectionsCount, 3);
    ExtractModeData.CheckLastExtractionFilled(); // the last two steps are equal
    EXPECT_EQ(ExtractModeData.SelectionsCount, 2);
    ApplyExtractedMolecule();
    EXPECT_EQ(AtomsCount, 3);
    EXPECT_EQ(atoms[0]->typ, 8);
    EXPECT_EQ(BondsCount, 2);
    DisableExtractionMode();
    EXPECT_FALSE(ExtractModeData.ExtractionMode);
    EXPECT_EQ(ExtractModeData.FSavedBigMol, nullptr);
}

TEST(Extraction, BlockedElementsShowAsDummiesOrAreLeftOut) {
    InitCurrentMolecule();
    // O-Na-O chain: growth from the first oxygen stops at sodium.
    AddAtom(TVect{0, 0, 0}, 8);
    AddAtom(TVect{2, 0, 0}, 11);
    AddAtom(TVect{4, 0, 0}, 8);
    AddBond(0, 1, btSingle);
    AddBond(1, 2, btSingle);
    for (bool asdummies : {true, false}) {
        DisableExtractionMode();
        DeselectAll();
        AddSelected(0, true, false);
        EnableExtractionMode();
        ExtractModeData.HasNonExtractedAtomTypes = true;
        ExtractModeData.NonExtractedAtomTypes[11] = true;
        ExtractModeData.ShowBlockedAtomsAsDummies = asdummies;
        ExtractModeData.ExpandExtraction(false, 999999999);
        const auto& step = ExtractModeData.Selections[ExtractModeData.SelectionsCount];
        if (asdummies) {
            ASSERT_EQ(step.atoms.size(), 2u);
            EXPECT_EQ(step.atoms[1].num, 1);
            EXPECT_TRUE(step.atoms[1].shownasdummyme);
        } else {
            ASSERT_EQ(step.atoms.size(), 1u);
            EXPECT_EQ(step.atoms[0].num, 0);
        }
    }
    ExtractModeData.HasNonExtractedAtomTypes = false;
    ExtractModeData.NonExtractedAtomTypes[11] = false;
    DisableExtractionMode();
}

TEST(Extraction, InvertingTwiceGivesTheSameAtoms) {
    LoadCurrent(moltest::kWaterDimer);
    SetSelectedFromArray({4, 1});
    EnableExtractionMode();
    ExtractModeData.AddReverseExtraction();
    EXPECT_EQ(ExtractModeData.GetExtrAtomsAsIntArray(), (std::vector<int>{0, 2, 3, 5}));
    ExtractModeData.AddReverseExtraction();
    EXPECT_EQ(ExtractModeData.GetExtrAtomsAsIntArray(), (std::vector<int>{1, 4}));
    ExtractModeData.RestoreExtraction();
    EXPECT_EQ(ExtractModeData.SelectionsCount, 2);
    DisableExtractionMode();
}

TEST(Extraction, StepsAreBounded) {
    LoadCurrent(kWater);
    AddSelected(0, true, false);
    EnableExtractionMode();
    for (int i = 1; i < TExtractModeData::MaxSelections; ++i) ExtractModeData.GrowSelectionsCount();
    EXPECT_EQ(ExtractModeData.SelectionsCount, TExtractModeData::MaxSelections);
    EXPECT_THROW(ExtractModeData.GrowSelectionsCount(), EQuorvantaError);
    EXPECT_EQ(ExtractModeData.SelectionsCount, TExtractModeData::MaxSelections);
    DisableExtractionMode();
    InitCurrentMolecule();
    EnableExtractionMode(); // nothing selected: nothing happens
    EXPECT_FALSE(ExtractModeData.ExtractionMode);
}

TEST(Visibility, HydrogensOnCarbonAndHiddenAtoms) {
    LoadCurrent(moltest::kEthanol);
    SceneParams.HideHidrogensWithCarbons = true;
    EXPECT_FALSE(AtomIsVisible(4)); // on carbon
    EXPECT_TRUE(AtomIsVisible(3));  // on oxygen
    SceneParams.HideHidrogensWithCarbons = false;
    EXPECT_FALSE(AtomIsVisible(-1));
    EXPECT_FALSE(AtomIsVisible(AtomsCount));
    AddSelected(0, true, false);
    HideSelectedAtoms();
    EXPECT_FALSE(AtomIsVisible(0));
    RestoreHiddenAtoms();
    EXPECT_TRUE(AtomIsVisible(0));
    atoms[1]->FSpecHide = true;
    EXPECT_TRUE(AtomIsVisible_OrNotDrawn(1));
    EXPECT_FALSE(AtomIsVisible(1));
    SceneParams.ShowHydrogens = false;
    EXPECT_FALSE(AtomIsVisible(3));
    SceneParams = TSceneParams{};
}
