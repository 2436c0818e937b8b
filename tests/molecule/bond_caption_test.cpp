// Bond labels: the many bonds with the same style and no text share one record, which is copied
// when one bond's label changes; the style of the molecule and the undo history keep sharing.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "installed_molecule.h"

using namespace curmoltest;

TEST(BondCaption, SharedRecordIsCopiedWhenOneLabelChanges) {
    TBond a, b, plain;
    EXPECT_TRUE(a.Caption().IsNil());
    EXPECT_EQ(&a.Caption(), &plain.Caption()) << "no record of its own before a label is set";
    a.caption.SetText("");
    EXPECT_EQ(&a.Caption(), &plain.Caption()) << "clearing an empty label makes no record";

    auto style = std::make_shared<TCaptionData>();
    style->fSizeKoef = 1.5;
    a.caption.SetProps(style);
    b.caption.SetProps(style);
    EXPECT_EQ(&a.Caption(), &b.Caption());
    a.caption.SetText("1");
    EXPECT_EQ(a.Caption().ftext, "1");
    EXPECT_EQ(a.Caption().fSizeKoef, 1.5);
    EXPECT_TRUE(b.Caption().IsNil());
    EXPECT_TRUE(style->IsNil()) << "the shared record keeps no text";
    b.caption.Edit().fSizeKoef = 2;
    EXPECT_EQ(style->fSizeKoef, 1.5) << "an edit copies a shared record first";

    // A new style reaches a label with text without its text getting lost.
    auto other = std::make_shared<TCaptionData>();
    other->fSizeKoef = 0.7;
    a.caption.SetProps(other);
    b.caption.SetProps(other);
    EXPECT_EQ(a.Caption().ftext, "1");
    EXPECT_EQ(a.Caption().fSizeKoef, 0.7);
    EXPECT_EQ(&b.Caption(), other.get());
}

TEST(BondCaption, MoleculeStyleAndUndoKeepLabelsAndSharing) {
    LoadCurrent(kButane);
    ASSERT_GE(CurrentMolecule().BondsCount, 3);
    CurrentMolecule().bonds[1]->caption.SetText("b");
    CurrentMolecule().AtomsChanged(false, "Label");
    EXPECT_EQ(&CurrentMolecule().bonds[0]->Caption(), &CurrentMolecule().bonds[2]->Caption()) << "one style record for the bonds without text";
    EXPECT_EQ(CurrentMolecule().bonds[1]->Caption().ftext, "b");
    CurrentMolecule().bonds[2]->caption.SetText("c");
    CurrentMolecule().AtomsChanged(false, "Label");
    CurrentMolecule().CurMolState.MolLog.GoToPrevCoord();
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_EQ(CurrentMolecule().bonds[1]->Caption().ftext, "b");
    EXPECT_TRUE(CurrentMolecule().bonds[2]->Caption().IsNil());
    EXPECT_EQ(&CurrentMolecule().bonds[0]->Caption(), &CurrentMolecule().bonds[2]->Caption()) << "the bonds read back without text share again";
    EXPECT_TRUE(CurrentMolecule().bonds[1]->Caption().StyleEqual(CurrentMolecule().bonds[0]->Caption()));
}
