// Hidden atoms and extraction mode.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "installed_molecule.h"

using namespace curmoltest;

// Takes atoms of a larger molecule out into a molecule of their own, and checks which atoms count
// as visible. The selection seeds the first extraction step, expanding or inverting adds further
// steps, and applying replaces the current molecule with the atoms of the latest step. A selection
// therefore has to be made before the mode is enabled. The tests share one current molecule along
// with its settings, so they rebuild it and put changed settings back.
TEST(Extraction, GrowingAlongBondsTakesTheWholeMoleculeAndStops) {
    LoadCurrent(moltest::kWaterDimer);
    CurrentMolecule().AddSelected(3, true, false); // the second oxygen
    CurrentMolecule().EnableExtractionMode();
    EXPECT_TRUE(CurrentMolecule().ExtractModeData.ExtractionMode);
    // Entering the mode moves the selection into the first step: atom 3 is now held there and the
    // ordinary selection is empty.
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
    EXPECT_EQ(CurrentMolecule().ExtractModeData.GetExtrAtomsAsIntArray(), std::vector<int>{3});
    CurrentMolecule().ExtractModeData.ExpandExtraction(false);
    // Growth may append atoms in another order than their indices, so the result is sorted before
    // it is compared.
    auto grown = CurrentMolecule().ExtractModeData.GetExtrAtomsAsIntArray();
    std::sort(grown.begin(), grown.end());
    EXPECT_EQ(grown, (std::vector<int>{3, 4, 5}));
    // Atoms 3, 4 and 5 have no bonded neighbours left to take, yet a step is still added: seed,
    // first growth, then an equal third one.
    CurrentMolecule().ExtractModeData.ExpandExtraction(false, 999999999);
    EXPECT_EQ(CurrentMolecule().ExtractModeData.SelectionsCount, 3);
    CurrentMolecule().ExtractModeData.CheckLastExtractionFilled(); // the last two steps are equal
    EXPECT_EQ(CurrentMolecule().ExtractModeData.SelectionsCount, 2);
    CurrentMolecule().ApplyExtractedMolecule();
    // The three extracted atoms are renumbered from zero, so the oxygen that was atom 3 is now
    // atom 0.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 8);
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
    CurrentMolecule().DisableExtractionMode();
    EXPECT_FALSE(CurrentMolecule().ExtractModeData.ExtractionMode);
    EXPECT_EQ(CurrentMolecule().ExtractModeData.FSavedBigMol, nullptr);
}

TEST(Extraction, BlockedElementsShowAsDummiesOrAreLeftOut) {
    InitCurrentMolecule();
    // O-Na-O chain: growth from the first oxygen stops at sodium.
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 8);
    CurrentMolecule().AddAtom(TVect{2, 0, 0}, 11);
    CurrentMolecule().AddAtom(TVect{4, 0, 0}, 8);
    CurrentMolecule().AddBond(0, 1, btSingle);
    CurrentMolecule().AddBond(1, 2, btSingle);
    for (bool asdummies : {true, false}) {
        CurrentMolecule().DisableExtractionMode();
        CurrentMolecule().DeselectAll();
        CurrentMolecule().AddSelected(0, true, false);
        CurrentMolecule().EnableExtractionMode();
        // The table is indexed by atomic number, 11 being sodium, and must be filled before growth
        // runs. This switch goes with it.
        CurrentMolecule().ExtractModeData.HasNonExtractedAtomTypes = true;
        CurrentMolecule().ExtractModeData.NonExtractedAtomTypes[11] = true;
        CurrentMolecule().ExtractModeData.ShowBlockedAtomsAsDummies = asdummies;
        CurrentMolecule().ExtractModeData.ExpandExtraction(false, 999999999);
        // Steps are numbered from 1, so SelectionsCount is itself the index of the latest step and
        // not one past it.
        const auto& step = CurrentMolecule().ExtractModeData.Selections[CurrentMolecule().ExtractModeData.SelectionsCount];
        if (asdummies) {
            // Sodium joins the step as a dummy but growth does not pass through it, so atom 2
            // stays out and the size is 2.
            ASSERT_EQ(step.atoms.size(), 2u);
            EXPECT_EQ(step.atoms[1].num, 1);
            EXPECT_TRUE(step.atoms[1].shownasdummyme);
        } else {
            ASSERT_EQ(step.atoms.size(), 1u);
            EXPECT_EQ(step.atoms[0].num, 0);
        }
    }
    // The blocking settings live in the shared molecule object, so they are cleared by hand to
    // keep them from affecting later extractions.
    CurrentMolecule().ExtractModeData.HasNonExtractedAtomTypes = false;
    CurrentMolecule().ExtractModeData.NonExtractedAtomTypes[11] = false;
    CurrentMolecule().DisableExtractionMode();
}

TEST(Extraction, InvertingTwiceGivesTheSameAtoms) {
    LoadCurrent(moltest::kWaterDimer);
    CurrentMolecule().SetSelectedFromArray({4, 1});
    CurrentMolecule().EnableExtractionMode();
    CurrentMolecule().ExtractModeData.AddReverseExtraction();
    // The inverse is taken over all six atoms of the dimer and comes out in index order, which is
    // why the selection {4, 1} returns as {1, 4} after the second inversion.
    EXPECT_EQ(CurrentMolecule().ExtractModeData.GetExtrAtomsAsIntArray(), (std::vector<int>{0, 2, 3, 5}));
    CurrentMolecule().ExtractModeData.AddReverseExtraction();
    EXPECT_EQ(CurrentMolecule().ExtractModeData.GetExtrAtomsAsIntArray(), (std::vector<int>{1, 4}));
    CurrentMolecule().ExtractModeData.RestoreExtraction();
    // The seed and two inversions make three steps; restoring drops the last one and leaves two.
    EXPECT_EQ(CurrentMolecule().ExtractModeData.SelectionsCount, 2);
    CurrentMolecule().DisableExtractionMode();
}

TEST(Extraction, StepsAreBounded) {
    LoadCurrent(kWater);
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().EnableExtractionMode();
    // Enabling the mode has already used step 1, so the loop starts at 1 and makes one call fewer
    // than the limit.
    for (int i = 1; i < TExtractModeData::MaxSelections; ++i) CurrentMolecule().ExtractModeData.GrowSelectionsCount();
    EXPECT_EQ(CurrentMolecule().ExtractModeData.SelectionsCount, TExtractModeData::MaxSelections);
    EXPECT_THROW(CurrentMolecule().ExtractModeData.GrowSelectionsCount(), EQuorvantaError);
    // The refused call must leave the count unchanged, or it would index past the last step.
    EXPECT_EQ(CurrentMolecule().ExtractModeData.SelectionsCount, TExtractModeData::MaxSelections);
    CurrentMolecule().DisableExtractionMode();
    InitCurrentMolecule();
    CurrentMolecule().EnableExtractionMode(); // nothing selected: nothing happens
    EXPECT_FALSE(CurrentMolecule().ExtractModeData.ExtractionMode);
}

TEST(Visibility, HydrogensOnCarbonAndHiddenAtoms) {
    LoadCurrent(moltest::kEthanol);
    CurrentMolecule().SceneParams.HideHidrogensWithCarbons = true;
    EXPECT_FALSE(CurrentMolecule().AtomIsVisible(4)); // on carbon
    EXPECT_TRUE(CurrentMolecule().AtomIsVisible(3));  // on oxygen
    CurrentMolecule().SceneParams.HideHidrogensWithCarbons = false;
    // Indices on either side of the valid range answer false, so callers may ask without checking
    // first.
    EXPECT_FALSE(CurrentMolecule().AtomIsVisible(-1));
    EXPECT_FALSE(CurrentMolecule().AtomIsVisible(CurrentMolecule().AtomsCount));
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().HideSelectedAtoms();
    EXPECT_FALSE(CurrentMolecule().AtomIsVisible(0));
    CurrentMolecule().RestoreHiddenAtoms();
    EXPECT_TRUE(CurrentMolecule().AtomIsVisible(0));
    CurrentMolecule().atoms[1]->FSpecHide = true;
    // FSpecHide counts as "not drawn": this query ignores the flag, while the plain one treats the
    // atom as hidden.
    EXPECT_TRUE(CurrentMolecule().AtomIsVisible_OrNotDrawn(1));
    EXPECT_FALSE(CurrentMolecule().AtomIsVisible(1));
    CurrentMolecule().SceneParams.ShowHydrogens = false;
    EXPECT_FALSE(CurrentMolecule().AtomIsVisible(3));
    CurrentMolecule().SceneParams = TSceneParams{};
}
