// Bond labels: the many bonds with the same style and no text share one record, which is copied
// when one bond's label changes; the style of the molecule and the undo history keep sharing.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "installed_molecule.h"
#include "molecule/molecule_stamp.h"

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

// The molecule's stamp writes a label shared by a run of bonds once: it still follows each bond's
// label, and the same labels give the same stamp whether the bonds share a record or not.
TEST(BondCaption, MoleculeStampFollowsEachBondLabelWhateverTheRecordsShared) {
    LoadCurrent(kButane);
    TMolecule& mol = CurrentMolecule();
    ASSERT_GE(mol.BondsCount, 3);
    const auto stamp = [&mol] {
        TStamp s;
        AddToStamp(s, mol);
        return s.Value();
    };
    mol.SetDefaultBondsCapInfo();
    const std::uint64_t shared = stamp();
    for (int i = 0; i < mol.BondsCount; ++i) mol.bonds[i]->caption.Edit();
    ASSERT_FALSE(mol.bonds[1]->caption.SharesRecord(mol.bonds[0]->caption));
    EXPECT_EQ(stamp(), shared) << "a copy of the label for each bond";

    mol.bonds[1]->caption.SetText("b");
    EXPECT_NE(stamp(), shared) << "a text amid the run";
    mol.bonds[1]->caption.SetText("");
    EXPECT_EQ(stamp(), shared);
    mol.SetDefaultBondsCapInfo();
    TCaptionData& own = mol.bonds[0]->caption.Edit();
    const double size = own.fSizeKoef;
    own.fSizeKoef = size + 0.5;
    EXPECT_NE(stamp(), shared) << "the style of the bond before a shared run";
    own.fSizeKoef = size;
    EXPECT_EQ(stamp(), shared);
    mol.bonds[2]->caption.Edit().ffont.bold = !mol.bonds[2]->Caption().ffont.bold;
    EXPECT_NE(stamp(), shared) << "the style of a bond after its own copy";
}
