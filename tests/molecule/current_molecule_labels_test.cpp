// Automatic atom labels and collapsed groups.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "installed_molecule.h"

using namespace curmoltest;

namespace {

// The rules stand in for those of the display scheme in force while the guard lives.
struct LabelsSchemeGuard {
    // Being a member initialiser, this copy is taken before the constructor body clears the rules.
    TAutoLabelRules saved = CurrentMolecule().SchemeLabels.Auto;
    // A reference, so edits made through the guard reach the current molecule directly.
    TAutoLabelRules& rules = CurrentMolecule().SchemeLabels.Auto;
    LabelsSchemeGuard() { rules = {}; }
    // Only the rules are put back. Captions and hide flags already written to atoms stay as they
    // are until labels are updated again.
    ~LabelsSchemeGuard() { CurrentMolecule().SchemeLabels.Auto = saved; }
};

// Gives one caption per atom in index order, with an empty string where there is no label, so
// results can be indexed by atom number.
std::vector<std::string> labelsTexts() {
    std::vector<std::string> r;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) r.push_back(CurrentMolecule().atoms[i]->caption.ftext);
    return r;
}

// Counts atoms by FSpecHide, the flag set on atoms that have been folded into a neighbour's label.
int labelsHiddenCount() {
    int n = 0;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) n += CurrentMolecule().atoms[i]->FSpecHide ? 1 : 0;
    return n;
}

} // namespace

TEST(AutoLabels, HydrogensFoldIntoCarbonsOnly) {
    LabelsSchemeGuard guard;
    LoadCurrent(moltest::kEthanol);
    TAutoLabelRules& s = guard.rules;
    s.AutoLabelsOnAtoms = true;
    s.AddHydrogensToLabels = true;
    s.AddHydrogensToCarbonsOnly = true;
    s.AddAtomToLabelsTypes = {1};
    // Changing the rules does not touch the atoms by itself; this call rewrites captions and hide
    // flags from them.
    CurrentMolecule().UpdateLabelsOnAtoms_Visibility();
    const auto l = labelsTexts();
    EXPECT_EQ(l[0], "CH3");
    EXPECT_EQ(l[1], "CH2");
    EXPECT_EQ(l[2], "O");
    EXPECT_EQ(l[3], "H"); // the hydroxyl hydrogen keeps its own label
    // Three hydrogens went into CH3 and two into CH2, which leaves only the hydroxyl one shown.
    EXPECT_EQ(labelsHiddenCount(), 5);

    s.AddHydrogensToCarbonsOnly = false;
    CurrentMolecule().UpdateLabelsOnAtoms_Visibility();
    EXPECT_EQ(labelsTexts()[2], "OH");
    EXPECT_EQ(labelsHiddenCount(), 6);
    EXPECT_FALSE(CurrentMolecule().AtomIsVisible(3));

    s.AutoLabelsOnAtoms = false;
    CurrentMolecule().UpdateLabelsOnAtoms_Visibility();
    // Switching labels off has to undo the earlier pass as well, clearing captions and bringing
    // the folded hydrogens back.
    EXPECT_EQ(labelsTexts()[0], "");
    EXPECT_EQ(labelsHiddenCount(), 0);
}

TEST(AutoLabels, FormulaGroupsCollapseIntoOneLabel) {
    LabelsSchemeGuard guard;
    InitCurrentMolecule();
    // F3C-CH2-CF3 (hydrogens left out): two terminal CF3 groups.
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{1.5, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{3, 0, 0}, 6);
    CurrentMolecule().AddBond(0, 1, btSingle);
    CurrentMolecule().AddBond(1, 2, btSingle);
    for (int c : {0, 2})
        for (int k = 0; k < 3; ++k) {
            // Steps of 2.1 radians are close to a third of a turn, which spreads the fluorines
            // around the chain axis. They point outwards: x is -0.5 for carbon 0 and 3.5 for
            // carbon 2.
            CurrentMolecule().AddAtom(TVect{c * 1.5 + (c ? 0.5 : -0.5), std::cos(k * 2.1), std::sin(k * 2.1)}, 9);
            CurrentMolecule().AddBond(c, CurrentMolecule().AtomsCount - 1, btSingle);
        }
    TAutoLabelRules& s = guard.rules;
    s.AutoLabelsOnAtoms = true;
    s.HideCertainFragments = true;
    s.CertainFrasgmentsToHide = {"CF3"};
    CurrentMolecule().UpdateLabelsOnAtoms_Visibility();
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "CF3");
    EXPECT_EQ(CurrentMolecule().atoms[2]->caption.ftext, "CF3");
    EXPECT_EQ(CurrentMolecule().atoms[1]->caption.ftext, "C");
    // Each group's label sits on its carbon and its three fluorines are hidden, so two groups hide
    // six atoms.
    EXPECT_EQ(labelsHiddenCount(), 6);
}

TEST(AutoLabels, GroupInARingDoesNotMatch) {
    InitCurrentMolecule();
    // A CF2 unit with two bonds into the rest of the molecule is not a CF3 group.
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{1.5, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{0.7, 1.3, 0}, 6);
    CurrentMolecule().AddBond(0, 1, btSingle);
    CurrentMolecule().AddBond(1, 2, btSingle);
    CurrentMolecule().AddBond(0, 2, btSingle);
    for (int k = 0; k < 3; ++k) {
        CurrentMolecule().AddAtom(TVect{-1, double(k), 0}, 9);
        CurrentMolecule().AddBond(0, CurrentMolecule().AtomsCount - 1, btSingle);
    }
    // Atom 0 does carry three fluorines, so composition alone would fit; the bonds to both atom 1
    // and atom 2 are what rule it out.
    EXPECT_TRUE(CurrentMolecule().FindSubFragmentsInMolecule("CF3").empty());
}

TEST(AutoLabels, FormulaTexts) {
    // Counts are indexed by atomic number, and the number after a bracket multiplies everything
    // inside it: (OH)2 gives two oxygens and two hydrogens.
    const auto a = GetBruttoArrayFromString("Ca(OH)2");
    EXPECT_EQ(a.farr[20], 1);
    EXPECT_EQ(a.farr[8], 2);
    EXPECT_EQ(a.farr[1], 2);
    const auto b = GetBruttoArrayFromString("C(CH3)3");
    // One carbon outside the bracket and three inside make 4; the hydrogens are 3 times 3.
    EXPECT_EQ(b.farr[6], 4);
    EXPECT_EQ(b.farr[1], 9);
    // The name in square brackets is only a display name and adds nothing to the counts.
    const auto c = GetBruttoArrayFromString("CF3[Tf]");
    EXPECT_EQ(c.farr[6], 1);
    EXPECT_EQ(c.farr[9], 3);
    EXPECT_EQ(GetFragNameFromString("C2H5[Et]"), "Et");
    EXPECT_EQ(GetFragNameFromString("CF3"), "CF3");
    EXPECT_THROW(GetBruttoArrayFromString("Qq2"), EQuorvantaError);
}

TEST(AutoLabels, RefreshedAfterApplyingAndAfterUndo) {
    LabelsSchemeGuard guard;
    TAutoLabelRules& s = guard.rules;
    s.AutoLabelsOnAtoms = true;
    s.AddHydrogensToLabels = true;
    s.AddAtomToLabelsTypes = {1};
    // The rules are set before loading and no update is called here, so loading itself must
    // produce the labels.
    LoadCurrent(moltest::kEthanol);
    EXPECT_EQ(labelsTexts()[0], "CH3");
    EXPECT_EQ(labelsHiddenCount(), 6);
    CurrentMolecule().AtomsChanged(true, "Open");
    // The move gives the log a second snapshot, so that there is an earlier one to step back to.
    CurrentMolecule().atoms[0]->pos.x += 0.1;
    CurrentMolecule().AtomsChanged(false, "Move");
    CurrentMolecule().CurMolState.MolLog.GoToPrevCoord();
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    // Going back must leave the atoms labelled and folded as before, without a separate label
    // update.
    EXPECT_EQ(labelsTexts()[2], "OH");
    EXPECT_EQ(labelsHiddenCount(), 6);
}
