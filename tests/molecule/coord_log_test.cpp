// Undo history: snapshot count, redo cut-off, names, captions and the cost of big structures.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "installed_molecule.h"

#include <functional>

using namespace curmoltest;

namespace {

// One edit: atom 0 moves to x = k, recorded under the name "Edit k".
void undoEdit(int k) {
    CurrentMolecule().atoms[0]->pos.x = k;
    CurrentMolecule().AtomsChanged(false, "Edit " + std::to_string(k));
}

} // namespace

TEST(UndoHistory, FiftyEditsKeepFortyNineSnapshots) {
    LoadCurrent(kWater);
    for (int k = 1; k <= 50; ++k) undoEdit(k);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, 49);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, 48);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(0), "Edit 2"); // the first change's snapshot is gone
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(48), "Edit 50");
    EXPECT_FALSE(CurrentMolecule().CurMolState.MolLog.NextCoordAvailable());
    EXPECT_TRUE(CurrentMolecule().CurMolState.MolLog.PrevCoordAvailable());
}

TEST(UndoHistory, UndoAndRedoNameTheChangeAndRestoreTheState) {
    LoadCurrent(kWater);
    CurrentMolecule().AtomsChanged(true, "Open file");
    for (int k = 1; k <= 3; ++k) undoEdit(k);
    ASSERT_TRUE(CurrentMolecule().CurMolState.MolLog.GoToPrevCoord());
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord + 1), "Edit 3");
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[0]->pos.x, 2);
    EXPECT_EQ(CurrentMolecule().atoms[0]->Name, "O1");
    ASSERT_TRUE(CurrentMolecule().CurMolState.MolLog.GoToNextCoord());
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Edit 3");
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[0]->pos.x, 3);
    EXPECT_FALSE(CurrentMolecule().CurMolState.MolLog.GoToNextCoord());
}

TEST(UndoHistory, ANewChangeDiscardsTheRedoList) {
    LoadCurrent(kWater);
    for (int k = 1; k <= 5; ++k) undoEdit(k);
    CurrentMolecule().CurMolState.MolLog.GoToPrevCoord();
    CurrentMolecule().CurMolState.MolLog.GoToPrevCoord();
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    undoEdit(10);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, 4);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(3), "Edit 10");
    EXPECT_FALSE(CurrentMolecule().CurMolState.MolLog.NextCoordAvailable());
}

TEST(UndoHistory, FullHistoryAfterUndoDropsOldestAndRedoSnapshots) {
    LoadCurrent(kWater);
    for (int k = 1; k <= 49; ++k) undoEdit(k);
    for (int i = 0; i < 3; ++i) CurrentMolecule().CurMolState.MolLog.GoToPrevCoord();
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    const double shown = CurrentMolecule().atoms[0]->pos.x; // 46
    undoEdit(100);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, 46);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(0), "Edit 2");
    ASSERT_TRUE(CurrentMolecule().CurMolState.MolLog.GoToPrevCoord());
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[0]->pos.x, shown);
}

TEST(UndoHistory, HiddenThingsAreNotStoredAndCaptionsAre) {
    LoadCurrent(kWater);
    TCaptionData cap;
    cap.ftext = "O-label";
    cap.fSizeKoef = 0.9;
    CurrentMolecule().atoms[0]->SetCaption(cap);
    CurrentMolecule().atoms[1]->FHide = true;
    CurrentMolecule().bonds[1]->FHide = true;
    CurrentMolecule().AddSelected(2, true, false);
    CurrentMolecule().AtomsChanged(false, "Label");
    CurrentMolecule().atoms[0]->caption.ftext = "changed";
    CurrentMolecule().AtomsChanged(false, "Relabel");
    CurrentMolecule().CurMolState.MolLog.GoToPrevCoord();
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "O-label");
    EXPECT_FALSE(CurrentMolecule().atoms[1]->FHide);
    EXPECT_EQ(CurrentMolecule().BondsCount, 1);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
}

TEST(UndoHistory, EmptyHistoryAndEndsAreHarmless) {
    InitCurrentMolecule();
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_FALSE(CurrentMolecule().CurMolState.MolLog.GoToPrevCoord());
    EXPECT_FALSE(CurrentMolecule().CurMolState.MolLog.GoToNextCoord());
    CurrentMolecule().AddAtom(TVect{}, 6);
    CurrentMolecule().AtomsChanged(true, "Add atom");
    EXPECT_FALSE(CurrentMolecule().CurMolState.MolLog.GoToPrevCoord()); // a single snapshot has nothing before it
}

// A structure of many atoms with labels costs its positions per snapshot, and snapshots whose
// atoms did not change share them.
TEST(UndoHistory, SnapshotsOfBigStructuresStayCompact) {
    InitCurrentMolecule();
    const int n = 20000;
    for (int i = 0; i < n; ++i) CurrentMolecule().AddAtom(TVect{i * 1.5, 0, 0}, 6);
    for (int i = 0; i + 1 < n; ++i) CurrentMolecule().AddBond(i, i + 1, btSingle, false);
    for (int i = 0; i < n; i += 100) CurrentMolecule().atoms[i]->caption.ftext = "C" + std::to_string(i);
    CurrentMolecule().AtomsChanged(false, "First");
    const std::size_t one = CurrentMolecule().CurMolState.MolLog.MemoryBytes();
    EXPECT_LT(one, std::size_t(n) * 64); // 32 bytes an atom, 16 a bond, a few labels
    for (int k = 0; k < 10; ++k) CurrentMolecule().AtomsChanged(false, "Same state");
    EXPECT_LT(CurrentMolecule().CurMolState.MolLog.MemoryBytes(), one + 10 * 1024); // shared blocks
    CurrentMolecule().atoms[5]->pos.x += 1;
    CurrentMolecule().AtomsChanged(false, "Moved");
    EXPECT_LT(CurrentMolecule().CurMolState.MolLog.MemoryBytes(), 2 * one); // only the atom block is new
    CurrentMolecule().CurMolState.MolLog.GoToPrevCoord();
    CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    EXPECT_EQ(CurrentMolecule().atoms[100]->caption.ftext, "C100");
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[5]->pos.x, 7.5);
}

TEST(UndoHistory, SnapshotKeepsEveryLabelProperty) {
    LoadCurrent(kWater);
    TCaptionData red, blue;
    red.ftext = "a";
    red.fsurf.diffuse = fColor{1, 0, 0};
    blue.ftext = "b";
    blue.fsurf.diffuse = fColor{0, 0, 1};
    blue.fSizeKoef = 0.8;
    CurrentMolecule().atoms[0]->caption.Assign(red);
    CurrentMolecule().atoms[1]->caption.Assign(blue);
    CurrentMolecule().CurMolState.MolLog.RememberCurMolecule(CurrentMolecule(), "Labels");
    const TCoordLogRec& rec = CurrentMolecule().CurMolState.MolLog.FCoords.back();
    EXPECT_EQ(rec.AtomCaption(0).ftext, "a");
    EXPECT_EQ(rec.AtomCaption(0).fsurf.diffuse.red, 1);
    EXPECT_EQ(rec.AtomCaption(1).fsurf.diffuse.blue, 1);
    EXPECT_EQ(rec.AtomCaption(1).fSizeKoef, 0.8);
    EXPECT_EQ(rec.AtomCaption(2).ftext, "");
    EXPECT_EQ(rec.styles->size(), 3u);
}

// A structure applied from the results names its node; an edit keeps the node of the structure it
// changed; Undo and Redo bring back each snapshot's node and are counted apart from new snapshots.
TEST(UndoHistory, SnapshotsKeepTheResultsNodeTheirStructureWasShownFrom) {
    LoadCurrent(kWater);
    TCoordLog& log = CurrentMolecule().CurMolState.MolLog;
    CurrentMolecule().AtomsChanged(true, "Open file");
    EXPECT_EQ(log.CurShownNode(), std::nullopt);
    const TShownResultsNode step1{7, 0, 3, 0}, step6{7, 0, 3, 5};
    CurrentMolecule().AtomsChanged(true, "Apply geometry from file", step1);
    undoEdit(1);
    EXPECT_EQ(log.CurShownNode(), step1) << "an edit of step 1's structure";
    CurrentMolecule().AtomsChanged(true, "Apply geometry from file", step6);
    EXPECT_EQ(log.CurShownNode(), step6);
    const std::uint64_t moves = log.Moves();
    ASSERT_TRUE(log.GoToPrevCoord());
    EXPECT_EQ(log.CurShownNode(), step1);
    ASSERT_TRUE(log.GoToPrevCoord());
    EXPECT_EQ(log.CurShownNode(), step1);
    ASSERT_TRUE(log.GoToPrevCoord());
    EXPECT_EQ(log.CurShownNode(), std::nullopt);
    ASSERT_TRUE(log.GoToNextCoord());
    EXPECT_EQ(log.Moves(), moves + 4);
    // An edit after Undo keeps the node of the structure brought back, and is no move.
    undoEdit(2);
    EXPECT_EQ(log.CurShownNode(), step1);
    EXPECT_EQ(log.Moves(), moves + 4);
    EXPECT_FALSE(log.GoToNextCoord());
    EXPECT_EQ(log.Moves(), moves + 4) << "a move that cannot be made is none";
    // A fresh history keeps no node.
    log.Clear();
    CurrentMolecule().AtomsChanged(true, "Open file");
    EXPECT_EQ(log.CurShownNode(), std::nullopt);
}

// The snapshots of one user action make one step: the first adds an entry, the later ones take
// its place, keeping its name until one is given. Outside an action each snapshot is a step.
TEST(UndoHistory, OneActionIsOneStep) {
    LoadCurrent(kWater);
    TCoordLog& log = CurrentMolecule().CurMolState.MolLog;
    undoEdit(1);
    log.BeginAction();
    undoEdit(2);
    CurrentMolecule().AtomsChanged_NoAutoLabels(false);
    undoEdit(3);
    log.EndAction();
    EXPECT_EQ(log.FCoordsCount, 2);
    EXPECT_EQ(log.ModificationName(1), "Edit 3");
    log.BeginAction();
    undoEdit(4);
    CurrentMolecule().AtomsChanged_NoAutoLabels(false);
    log.EndAction();
    EXPECT_EQ(log.FCoordsCount, 3);
    EXPECT_EQ(log.ModificationName(2), "Edit 4") << "an unnamed snapshot keeps the step's name";
    // Undo gives the state before the whole action.
    ASSERT_TRUE(log.GoToPrevCoord());
    log.ApplyCurCoord(CurrentMolecule());
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[0]->pos.x, 3);
    // An action within another (an input in a modal window's loop) is a step of its own, and so is
    // what the outer one records after it.
    undoEdit(5);
    log.BeginAction();
    undoEdit(6);
    const TCoordLog::TActionStep outer = log.SetActionAside();
    log.BeginAction();
    undoEdit(7);
    log.EndAction();
    log.PutActionBack(outer);
    undoEdit(8);
    log.EndAction();
    EXPECT_EQ(log.FCoordsCount, 6);
    EXPECT_EQ(log.ModificationName(4), "Edit 7");
    EXPECT_EQ(log.ModificationName(5), "Edit 8");
    undoEdit(9);
    undoEdit(10);
    EXPECT_EQ(log.FCoordsCount, 8);
}

// A snapshot holds the shown parameters: Undo and Redo bring back those of its state.
TEST(UndoHistory, SnapshotsHoldTheShownParameters) {
    LoadCurrent(kWater);
    TMolecule& mol = CurrentMolecule();
    TCoordLog& log = mol.CurMolState.MolLog;
    mol.AtomsChanged(true, "Open file");
    mol.ShownVaries.AddVari(RangeVari(0, 1));
    mol.ShownVaries.AddVariWithText(AngleVari(1, 0, 2), "HOH");
    mol.AtomsChanged(false, "Show");
    mol.ShownVaries.Clear();
    mol.AtomsChanged(false, "Clear");
    ASSERT_TRUE(log.GoToPrevCoord());
    log.ApplyCurCoord(mol);
    ASSERT_EQ(mol.ShownVaries.Count(), 2);
    EXPECT_EQ(mol.ShownVaries.Entry(0).variinfo.vari.GetName(), "R(1-2)");
    EXPECT_EQ(mol.ShownVaries.Entry(1).variinfo.FCaption, "HOH");
    ASSERT_TRUE(log.GoToNextCoord());
    log.ApplyCurCoord(mol);
    EXPECT_EQ(mol.ShownVaries.Count(), 0);
}

// Removing atoms takes their shown parameters away and renumbers the others' atoms.
TEST(UndoHistory, ShownParametersGoWithTheirAtoms) {
    LoadCurrent(kWater);
    TMolecule& mol = CurrentMolecule();
    mol.ShownVaries.AddVari(RangeVari(0, 1));
    mol.ShownVaries.AddVari(RangeVari(0, 2));
    mol.InstantVaries.AddVari(AngleVari(1, 0, 2));
    mol.RemoveAtom(1);
    ASSERT_EQ(mol.ShownVaries.Count(), 1);
    EXPECT_EQ(mol.ShownVaries.Entry(0).variinfo.vari.GetName(), "R(1-2)");
    EXPECT_EQ(mol.InstantVaries.Count(), 0);
    mol.RemoveAtomsNoCheckSel({0});
    EXPECT_EQ(mol.ShownVaries.Count(), 0);
}

// The current snapshot holds the structure until an atom, a bond or a shown parameter changes;
// labels do not count.
TEST(UndoHistory, TheCurrentSnapshotHoldsTheStructureUntilItChanges) {
    LoadCurrent(kWater);
    TMolecule& mol = CurrentMolecule();
    const TCoordLog& log = mol.CurMolState.MolLog;
    EXPECT_FALSE(log.CurHoldsStructureOf(mol)) << "no snapshot yet";
    mol.AtomsChanged(true, "Open file");
    EXPECT_TRUE(log.CurHoldsStructureOf(mol));
    mol.atoms[0]->caption.ftext = "label";
    EXPECT_TRUE(log.CurHoldsStructureOf(mol));
    const std::vector<std::pair<const char*, std::function<void(TMolecule&)>>> changes = {
        {"an atom moved", [](TMolecule& m) { m.atoms[1]->pos.y += 1e-9; }},
        {"an element changed", [](TMolecule& m) { m.atoms[2]->typ = 9; }},
        {"a bond's type", [](TMolecule& m) { m.bonds[0]->Typ = 2; }},
        {"a shown parameter", [](TMolecule& m) { m.ShownVaries.AddVari(RangeVari(0, 1)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(mol);
        EXPECT_FALSE(log.CurHoldsStructureOf(mol));
        log.ApplyCurCoord(mol);
        EXPECT_TRUE(log.CurHoldsStructureOf(mol));
    }
}
