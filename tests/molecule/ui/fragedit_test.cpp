/*
 * Drives the fragment window through its two modes. In editing, changes are made in the tree and
 * reach the library only through the Apply button. In adding, the picked fragment is put into the
 * current molecule at a click. The library tree, the window and the molecule are shared objects
 * that outlive a test, so each test rebuilds the library before it opens the window, and the
 * indexes used below depend on the order of nodes built there.
 */
#include "../cur_mol_test_helpers.h"
#include "molecule/fragment_library.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "molecule/ui/fragments_editor.h"
#include "installed_molecule.h"

#include <QPushButton>
#include <QTreeWidget>

namespace fragedit_test {

// A bond names its type and then two zero-based indexes into atoms, so atoms and bonds must be
// kept in step. The adding test puts this fragment onto an atom, while Water, which leaves
// FirstBondType at its default, goes in as a free molecule.
PFragmentData Hydroxyl() {
    auto d = std::make_shared<TFragmentData>();
    d->FirstBondType = btSingle;
    d->atoms = {{atO, TVect{0, 0, 0}}, {atH, TVect{0.9, 0, 0.3}}};
    d->bonds = {{btSingle, 0, 1}};
    return d;
}

PFragmentData Water() {
    auto d = std::make_shared<TFragmentData>();
    d->atoms = {{atO, TVect{0, 0, 0}}, {atH, TVect{0.76, 0, 0.59}}, {atH, TVect{-0.76, 0, 0.59}}};
    d->bonds = {{btSingle, 0, 1}, {btSingle, 0, 2}};
    return d;
}

// All fragments: A (B (C)), OH, H2O.
void MakeLibrary() {
    // The library is global, so nodes left by an earlier test have to go first.
    fragments.Clear();
    fragments.fname = "All fragments";
    fragments.HasChanges = false;
    TFragmentNode* a = fragments.AddSubItem(nullptr, "A");
    // AddSubItem returns the new node, so the calls chain downwards: B goes into A and C into B. A
    // node without fragment data serves as a folder.
    a->AddSubItem(nullptr, "B")->AddSubItem(nullptr, "C");
    a->AddSubItem(Hydroxyl(), "OH in A");
    fragments.AddSubItem(Hydroxyl(), "OH");
    fragments.AddSubItem(Water(), "H2O");
}

// Lists direct children only, in their order, so a check on a whole tree needs one call per
// folder.
std::vector<std::string> Names(const TFragmentNode& n) {
    std::vector<std::string> r;
    for (int i = 0; i < n.SubItemsCount(); ++i) r.push_back(n.GetSubItem(i)->fname);
    return r;
}

TEST(FragmentEditor, ArrowsMoveNodesAndApplyRebuildsTheLibrary) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    MakeLibrary();
    // Kept only to compare addresses after Apply, where the same pointer proves that the record
    // was carried over and not copied.
    const TFragmentData* oh = fragments.GetSubItem(1)->fdata.get();
    Tfrageditform& f = frageditform();
    f.ShowForEditing(CurrentMolecule());
    EXPECT_EQ(f.windowTitle(), "Fragments Editor");
    EXPECT_EQ(f.CloseButton->text(), "Cancel");
    ASSERT_EQ(f.Tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = f.Tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "All fragments");
    f.Tree->setCurrentItem(root);
    f.MoveUp(false); // the root never moves
    EXPECT_EQ(f.Tree->topLevelItemCount(), 1);
    EXPECT_EQ(f.SelectedFragment(), nullptr);

    // B is the first child of A: up takes it out, before A.
    QTreeWidgetItem* a = root->child(0);
    f.Tree->setCurrentItem(a->child(0));
    f.MoveUp(false);
    EXPECT_EQ(root->child(0)->text(0), "B");
    // OH (last but one) down into the folder? H2O is no folder: it just goes after it.
    f.Tree->setCurrentItem(root->child(2));
    // With B moved out, the root holds B, A, OH, H2O, so index 2 is OH.
    ASSERT_EQ(f.Tree->currentItem()->text(0), "OH");
    EXPECT_EQ(f.SelectedFragment(), oh);
    // With true a node may enter a neighbouring folder, as H2O does below. Here the neighbour is a
    // fragment, so the two change places and the root becomes B, A, H2O, OH.
    f.MoveDown(true);
    EXPECT_EQ(root->child(3)->text(0), "OH");
    // H2O up into A (the previous sibling, a folder): its last child.
    f.Tree->setCurrentItem(root->child(2));
    f.MoveUp(true);
    EXPECT_EQ(a->child(a->childCount() - 1)->text(0), "H2O");
    // Delete B with C below it.
    f.Tree->setCurrentItem(root->child(0));
    // The root now holds B, A, OH, and index 0 takes C away together with B.
    f.DeleteSelected();
    f.ApplyButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(fragments.HasChanges);
    EXPECT_EQ(Names(fragments), (std::vector<std::string>{"A", "OH"}));
    EXPECT_EQ(Names(*fragments.GetSubItem(0)), (std::vector<std::string>{"OH in A", "H2O"}));
    EXPECT_EQ(fragments.GetSubItem(1)->fdata.get(), oh); // records reused
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3); // the preview gave the molecule back
}

TEST(FragmentEditor, CancelKeepsTheLibraryAndCreateSubdirNeedsAFolder) {
    MakeLibrary();
    Tfrageditform& f = frageditform();
    f.ShowForEditing(CurrentMolecule());
    QTreeWidgetItem* root = f.Tree->topLevelItem(0);
    // Index 1 is OH in the order A, OH, H2O. A fragment cannot hold a folder, so the count stays
    // at 3.
    f.Tree->setCurrentItem(root->child(1)); // a fragment
    f.CreateSubdir();
    EXPECT_EQ(root->childCount(), 3);
    f.Tree->setCurrentItem(root);
    f.CreateSubdir();
    EXPECT_EQ(root->childCount(), 4);
    // The new folder lives only in the tree, so closing without Apply drops it and leaves
    // HasChanges false.
    f.CloseButton->click();
    EXPECT_EQ(Names(fragments), (std::vector<std::string>{"A", "OH", "H2O"}));
    EXPECT_FALSE(fragments.HasChanges);
}

TEST(FragmentEditor, AddingModeDropsFragmentsOnSpaceAndOnAtoms) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    MakeLibrary();
    // The status line's text goes through the molecule's changes.
    auto status = [] { return CurrentMolecule().Changes.Status.value_or("?"); };
    AddFragmentCommand(CurrentMolecule());
    Tfrageditform& f = frageditform();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Left-click on the main molecule to add a fragment");
    EXPECT_EQ(status(), "Left-click on the molecule to add a fragment");
    EXPECT_EQ(f.CloseButton->text(), "Close");
    // isVisibleTo asks whether the button would show along with its window, so the answer is about
    // the button's own hiding.
    EXPECT_FALSE(f.ApplyButton->isVisibleTo(&f));
    ASSERT_EQ(f.Tree->topLevelItemCount(), 3); // the root's children, without the root
    ASSERT_TRUE(f.TakesPictureClicks());

    f.Tree->setCurrentItem(f.Tree->topLevelItem(0)); // a folder: nothing
    // An atom index of -1 stands for a click on empty space, where the place is what counts. Atoms
    // are counted after EndPreview, so the numbers cover what stays in the molecule.
    f.InsertFragment(-1, TInsertionPlace{5, 5});
    f.EndPreview();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);

    f.Tree->setCurrentItem(f.Tree->topLevelItem(2)); // H2O: a free molecule
    f.InsertFragment(-1, TInsertionPlace{5, 5});
    f.EndPreview();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 6);
    EXPECT_EQ(status(), "Hint: to dock two molecules, choose \"Edit/Unite two groups\".");
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Add fragment");

    f.Tree->setCurrentItem(f.Tree->topLevelItem(1)); // OH on the first hydrogen: replaces it
    f.InsertFragment(1, TInsertionPlace{0, 0});
    f.EndPreview();
    // Six atoms lose the replaced hydrogen and gain O and H: 6 - 1 + 2 = 7.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 7);
    int oxygens = 0;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) oxygens += CurrentMolecule().atoms[i]->typ == atO;
    // One oxygen from each of the two waters and one from the OH group.
    EXPECT_EQ(oxygens, 3);

    f.close();
    EXPECT_FALSE(f.TakesPictureClicks());
    // An empty text, and not the "?" that stands for no status at all, shows that closing really
    // cleared the line.
    EXPECT_EQ(status(), "");
}

} // namespace fragedit_test
