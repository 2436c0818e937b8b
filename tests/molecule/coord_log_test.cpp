// Undo history: snapshot count, redo cut-off, names, captions and the cost of big structures.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"

using namespace curmoltest;

namespace {

// One edit: atom 0 moves to x = k, recorded under the name "Edit k".
void undoEdit(int k) {
    atoms[0]->pos.x = k;
    AtomsChanged(false, "Edit " + std::to_string(k));
}

} // namespace

TEST(UndoHistory, FiftyEditsKeepFortyNineSnapshots) {
    LoadCurrent(kWater);
    for (int k = 1; k <= 50; ++k) undoEdit(k);
    EXPECT_EQ(CurMolState.MolLog.FCoordsCount, 49);
    EXPECT_EQ(CurMolState.MolLog.FCurCoord, 48);
    EXPECT_EQ(CurMolState.MolLog.ModificationName(0), "Edit 2"); // the first change's snapshot is gone
    EXPECT_EQ(CurMolState.MolLog.ModificationName(48), "Edit 50");
    EXPECT_FALSE(CurMolState.MolLog.NextCoordAvailable());
    EXPECT_TRUE(CurMolState.MolLog.PrevCoordAvailable());
}

TEST(UndoHistory, UndoAndRedoNameTheChangeAndRestoreTheState) {
    LoadCurrent(kWater);
    AtomsChanged(true, "Open file");
    for (int k = 1; k <= 3; ++k) undoEdit(k);
    ASSERT_TRUE(CurMolState.MolLog.GoToPrevCoord());
    EXPECT_EQ(CurMolState.MolLog.ModificationName(CurMolState.MolLog.FCurCoord + 1), "Edit 3");
    CurMolState.MolLog.ApplyCurCoord();
    EXPECT_DOUBLE_EQ(atoms[0]->pos.x, 2);
    EXPECT_EQ(atoms[0]->Name, "O1");
    ASSERT_TRUE(CurMolState.MolLog.GoToNextCoord());
    EXPECT_EQ(CurMolState.MolLog.ModificationName(CurMolState.MolLog.FCurCoord), "Edit 3");
    CurMolState.MolLog.ApplyCurCoord();
    EXPECT_DOUBLE_EQ(atoms[0]->pos.x, 3);
    EXPECT_FALSE(CurMolState.MolLog.GoToNextCoord());
}

TEST(UndoHistory, ANewChangeDiscardsTheRedoList) {
    LoadCurrent(kWater);
    for (int k = 1; k <= 5; ++k) undoEdit(k);
    CurMolState.MolLog.GoToPrevCoord();
    CurMolState.MolLog.GoToPrevCoord();
    CurMolState.MolLog.ApplyCurCoord();
    undoEdit(10);
    EXPECT_EQ(CurMolState.MolLog.FCoordsCount, 4);
    EXPECT_EQ(CurMolState.MolLog.ModificationName(3), "Edit 10");
    EXPECT_FALSE(CurMolState.MolLog.NextCoordAvailable());
}

TEST(UndoHistory, FullHistoryAfterUndoDropsOldestAndRedoSnapshots) {
    LoadCurrent(kWater);
    for (int k = 1; k <= 49; ++k) undoEdit(k);
    for (int i = 0; i < 3; ++i) CurMolState.MolLog.GoToPrevCoord();
    CurMolState.MolLog.ApplyCurCoord();
    const double shown = atoms[0]->pos.x; // 46
    undoEdit(100);
    EXPECT_EQ(CurMolState.MolLog.FCoordsCount, 46);
    EXPECT_EQ(CurMolState.MolLog.ModificationName(0), "Edit 2");
    ASSERT_TRUE(CurMolState.MolLog.GoToPrevCoord());
    CurMolState.MolLog.ApplyCurCoord();
    EXPECT_DOUBLE_EQ(atoms[0]->pos.x, shown);
}

TEST(UndoHistory, HiddenThingsAreNotStoredAndCaptionsAre) {
    LoadCurrent(kWater);
    TCaptionData cap;
    cap.ftext = "O-label";
    cap.fSizeKoef = 0.9;
    atoms[0]->SetCaption(cap);
    atoms[1]->FHide = true;
    bonds[1]->FHide = true;
    AddSelected(2, true, false);
    AtomsChanged(false, "Label");
    atoms[0]->caption.ftext = "changed";
    AtomsChanged(false, "Relabel");
    CurMolState.MolLog.GoToPrevCoord();
    CurMolState.MolLog.ApplyCurCoord();
    EXPECT_EQ(atoms[0]->caption.ftext, "O-label");
    EXPECT_FALSE(atoms[1]->FHide);
    EXPECT_EQ(BondsCount, 1);
    EXPECT_EQ(selected.selnum, 0);
}

TEST(UndoHistory, EmptyHistoryAndEndsAreHarmless) {
    InitCurrentMolecule();
    CurMolState.MolLog.ApplyCurCoord();
    EXPECT_FALSE(CurMolState.MolLog.GoToPrevCoord());
    EXPECT_FALSE(CurMolState.MolLog.GoToNextCoord());
    AddAtom(TVect{}, 6);
    AtomsChanged(true, "Add atom");
    EXPECT_FALSE(CurMolState.MolLog.GoToPrevCoord()); // a single snapshot has nothing before it
}

// A structure of many atoms with labels costs its positions per snapshot, and snapshots whose
// atoms did not change share them.
TEST(UndoHistory, SnapshotsOfBigStructuresStayCompact) {
    InitCurrentMolecule();
    const int n = 20000;
    for (int i = 0; i < n; ++i) AddAtom(TVect{i * 1.5, 0, 0}, 6);
    for (int i = 0; i + 1 < n; ++i) AddBond(i, i + 1, btSingle, false);
    for (int i = 0; i < n; i += 100) atoms[i]->caption.ftext = "C" + std::to_string(i);
    AtomsChanged(false, "First");
    const std::size_t one = CurMolState.MolLog.MemoryBytes();
    EXPECT_LT(one, std::size_t(n) * 64); // 32 bytes an atom, 16 a bond, a few labels
    for (int k = 0; k < 10; ++k) AtomsChanged(false, "Same state");
    EXPECT_LT(CurMolState.MolLog.MemoryBytes(), one + 10 * 1024); // shared blocks
    atoms[5]->pos.x += 1;
    AtomsChanged(false, "Moved");
    EXPECT_LT(CurMolState.MolLog.MemoryBytes(), 2 * one); // only the atom block is new
    CurMolState.MolLog.GoToPrevCoord();
    CurMolState.MolLog.ApplyCurCoord();
    EXPECT_EQ(atoms[100]->caption.ftext, "C100");
    EXPECT_DOUBLE_EQ(atoms[5]->pos.x, 7.5);
}

TEST(UndoHistory, SnapshotKeepsEveryLabelProperty) {
    LoadCurrent(kWater);
    TCaptionData red, blue;
    red.ftext = "a";
    red.fsurf.diffuse = fColor{1, 0, 0};
    blue.ftext = "b";
    blue.fsurf.diffuse = fColor{0, 0, 1};
    blue.fSizeKoef = 0.8;
    atoms[0]->caption.Assign(red);
    atoms[1]->caption.Assign(blue);
    CurMolState.MolLog.RememberCurMolecule("Labels");
    const TCoordLogRec& rec = CurMolState.MolLog.FCoords.back();
    EXPECT_EQ(rec.AtomCaption(0).ftext, "a");
    EXPECT_EQ(rec.AtomCaption(0).fsurf.diffuse.red, 1);
    EXPECT_EQ(rec.AtomCaption(1).fsurf.diffuse.blue, 1);
    EXPECT_EQ(rec.AtomCaption(1).fSizeKoef, 0.8);
    EXPECT_EQ(rec.AtomCaption(2).ftext, "");
    EXPECT_EQ(rec.styles->size(), 3u);
}
