// Crystal views of the results window headless: cell offsets per view mode, symmetry copies
// with their numbers, cell edges, floating boxes and their crop modes, the subcells and
// boundaries windows' state, crystal files read back, the cell rebuild, and every item of the
// crystal tools menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "explorer_requests.h"
#include "../support/test_data.h"
#include "explorer/results_tree.h"
#include "foundation/safe_save.h"
#include "results/parser_list.h"
#include "results/file_kind.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/random.h"
#include "results/job_data.h"
#include "results/reader_settings.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/shown_vectors.h"
#include "test_data.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace crystviewtest {

// A cubic cell of 10 angstrom: operations and atom rows of a CIF block.
std::vector<std::string> CifBlock(const std::vector<std::string>& ops, const std::vector<std::string>& atomrows,
                                  double a = 10) {
    // One length serves all three edges, and std::to_string writes it with six decimals, so 10
    // becomes 10.000000.
    const std::string len = std::to_string(a);
    std::vector<std::string> l = {"data_test",          "_cell_length_a " + len, "_cell_length_b " + len,
                                  "_cell_length_c " + len, "_cell_angle_alpha 90", "_cell_angle_beta 90",
                                  "_cell_angle_gamma 90"};
    // With no operations the whole loop is left out, as a loop header without values is not valid
    // CIF.
    if (!ops.empty()) {
        l.push_back("loop_");
        l.push_back("_symmetry_equiv_pos_as_xyz");
        for (const auto& o : ops) l.push_back("'" + o + "'");
    }
    // These headers fix the column order of the atom rows: label, then x, y and z as fractions.
    for (const char* h : {"loop_", "_atom_site_label", "_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z"})
        l.push_back(h);
    for (const auto& r : atomrows) l.push_back(r);
    return l;
}

// Loads crystal text or files into data, builds a tree on them and drives it by menu item names.
// The notifier is a shared object held by reference, so its messages outlast a test unless
// cleared. tree is declared after data and so is destroyed before it.
struct TCrystFixture : ::testing::Test {
    TResultData data;
    std::unique_ptr<TResultDataTree> tree;
    qv::HeadlessNotifier& notes = qv::GetHeadlessNotifier();
    std::vector<std::string> status;
    std::vector<int> hints;

    // The current molecule, the scene's vectors and the notifier are shared between tests, so they
    // are reset here. The fixed seed makes anything drawn from the shared generator repeat from
    // run to run.
    void SetUp() override {
        InitCurrentMolecule();
        CurScene().ShownVectors.Clear();
        notes.quiet = true;
        notes.Clear();
        qv::GetRandom().Seed(1);
    }
    void Load(const std::vector<std::string>& lines, TJobFileType kind = jftCIF) {
        TParserList l;
        for (const auto& s : lines) l.Add(s);
        // The last argument is the index of the final line, inclusive, hence Count() - 1.
        data.AddFromList(l, kind, 0, l.Count() - 1);
        Build();
    }
    void LoadFile(const std::string& path) {
        data.ReadFromFile(path, WatchFileType(path));
        Build();
    }
    // Replaces the tree, and with it any handler a test had put on the old one, so tests register
    // theirs after Load. The two recorders go in before the first selection, so status and hints
    // also hold what that selection sends.
    void Build() {
        tree = std::make_unique<TResultDataTree>(data, CurrentMolecule(), CurPicture(), CurScene());
        using qvtest::OnRequest;
        OnRequest<TStatusTextRequest>(tree->Hooks, [this](const TStatusTextRequest& r) { status.push_back(r.Text); });
        OnRequest<TSpecialHintRequest>(tree->Hooks, [this](const TSpecialHintRequest& r) { hints.push_back(r.Number); });
        tree->UpdateWithData(0);
        Focus(0);
    }
    // Finds the node by its job number, unlike a count of nodes in tree order, so it stays right
    // when jobs are added. Selecting the node is what brings that geometry into the current
    // molecule.
    void Focus(int jobnum) {
        for (TTreeNode* n : tree->Nodes())
            if (n->Data && n->Data->Kind() == TNodeKind::Main && n->Data->fjobnum == jobnum) {
                tree->datatreeChange(n);
                return;
            }
        FAIL() << "no geometry node of job " << jobnum;
    }
    TStepGeometry& Geom(int jobnum = 0) { return *data.Job(jobnum)->GetMainGeometry(); }
    void Click(const std::string& name, int tag = 0) { tree->MenuItemClick(name, tag); }
    bool SaidNotAvailable() const {
        for (const auto& m : notes.messages)
            if (m.text.find("not available") != std::string::npos) return true;
        return false;
    }
};

TEST_F(TCrystFixture, BlockModesGiveTheirCellOffsetsForOneToThreeVectors) {
    Load(CifBlock({"x,y,z"}, {"C1 0.1 0.2 0.3"}));
    TCrystView& c = tree->Cryst;
    struct TCase {
        int vects, mode;
        size_t cells;
        TVectorInt first, last;
    };
    // The count is the block's width raised to the number of lattice vectors: 3 * 3 * 3 = 27, but
    // 3 * 3 = 9 for two vectors, with z held at 0. The double block runs from 0 to 1 while the odd
    // ones are centred on 0. No vectors give no cells.
    const TCase cases[] = {{3, cvmDupl2, 8, {0, 0, 0}, {1, 1, 1}},   {3, cvmDupl3, 27, {-1, -1, -1}, {1, 1, 1}},
                           {3, cvmDupl5, 125, {-2, -2, -2}, {2, 2, 2}}, {2, cvmDupl3, 9, {-1, -1, 0}, {1, 1, 0}},
                           {1, cvmDupl3, 3, {-1, 0, 0}, {1, 0, 0}},   {3, 503, 343, {-3, -3, -3}, {3, 3, 3}},
                           {3, cvmCell, 1, {0, 0, 0}, {0, 0, 0}},     {0, cvmDupl3, 0, {}, {}}};
    for (const TCase& t : cases) {
        // The vector count is written before the mode is set, because setting the mode is what
        // fills the list of cells.
        Geom().FCrystalData->flatticevectscount = t.vects;
        c.SetCrystViewMode(t.mode);
        const auto& cells = c.FChosenCrystSubCells.cells;
        ASSERT_EQ(cells.size(), t.cells) << t.vects << " vectors, mode " << t.mode;
        // The case without vectors ends here, as front() and back() need at least one cell.
        if (cells.empty()) continue;
        EXPECT_EQ(cells.front().x, t.first.x);
        EXPECT_EQ(cells.front().y, t.first.y);
        EXPECT_EQ(cells.front().z, t.first.z);
        EXPECT_EQ(cells.back().x, t.last.x);
        EXPECT_EQ(cells.back().y, t.last.y);
        EXPECT_EQ(cells.back().z, t.last.z);
    }
    // Duplication follows the offsets: a 3x3x3 block of one atom is 27 atoms, 10 angstrom apart.
    Geom().FCrystalData->flatticevectscount = 3;
    // The count had to go back to 3 first: the last case left it at 0, which gives no cells to
    // duplicate.
    Click("Showduplicated3cell1");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 27);
    EXPECT_TRUE(tree->CrystToolsPopup.Find("Showduplicated3cell1")->Checked);
    EXPECT_FALSE(tree->CrystToolsPopup.Find("Showallatoms1")->Checked);
}

TEST_F(TCrystFixture, SymmetryCopiesAreNumberedAndTheCellContentTakesTheNumbersBack) {
    // 4 unique atoms, 4 operations: 16 generated positions, copies 1..4.
    Load(CifBlock({"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z"},
                  {"C1 0.1 0.2 0.3", "N1 0.3 0.1 0.2", "O1 0.2 0.3 0.1", "S1 0.15 0.35 0.25"}));
    // The loaded geometry keeps the generated positions beside the cell content, 4 atoms times 4
    // operations, and the view opened next shows exactly these.
    ASSERT_EQ(Geom().FAddCrystalData->CIFDuplicatedAtoms->FAtomsCount, 16);
    Click("Shownonnormalizedcoordinates1");
    ASSERT_EQ(CurrentMolecule().AtomsCount, 16);
    // The copies come operation by operation, four atoms each, so atoms 0 to 3 read "1", atoms 4
    // to 7 read "2" and the last four read "4".
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CurrentMolecule().atoms[static_cast<size_t>(i)]->caption.ftext, std::to_string(i / 4 + 1));
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Transl. vector: [0;0;0]");
    // Captions belong to the symmetry view; going back to the cell content must not leave its
    // numbers behind.
    Click("Showallatoms1");
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_EQ(CurrentMolecule().atoms[static_cast<size_t>(i)]->caption.ftext, "");
    // The asymmetric unit.
    Click("Showuniqueatoms1");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 4);
}

// Copies that the symmetry puts on one position show one caption with their numbers joined, so
// that none prints over another; the view is fitted to the copies.
TEST_F(TCrystFixture, SymmetryCopiesOnOnePositionShareOneCaptionAndTheViewIsFitted) {
    // Fe on the z axis: copies 1 and 2 at z, 3 and 4 at -z; S in a general position.
    Load(CifBlock({"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z"}, {"Fe1 0 0 0.3", "S1 0.1 0.2 0.3"}));
    int fits = 0;
    // Registered after Load, so the count covers the click below and not a fit asked for while the
    // file was opened.
    qvtest::OnRequest<TFitToWindowRequest>(tree->Hooks, [&fits](const TFitToWindowRequest&) { ++fits; });
    Click("Shownonnormalizedcoordinates1");
    ASSERT_EQ(CurrentMolecule().AtomsCount, 8);
    std::vector<std::string> captions;
    for (int i = 0; i < 8; ++i) captions.push_back(CurrentMolecule().atoms[static_cast<size_t>(i)]->caption.ftext);
    // Atoms alternate Fe, S through the four copies. Fe of copy 1 carries "1,2" and Fe of copy 2,
    // at the same place, is left blank; copies 3 and 4 do the same at -z. S never coincides, so it
    // keeps a number on each copy.
    EXPECT_EQ(captions, (std::vector<std::string>{"1,2", "1", "", "2", "3,4", "3", "", "4"}));
    EXPECT_EQ(fits, 1);
}

TEST_F(TCrystFixture, LatticeVectorsAndCellEdgesFollowTheSwitchesAndTheBlock) {
    Load(CifBlock({"x,y,z"}, {"C1 0.1 0.2 0.3"}));
    Click("Showlatticevectors1");
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 3);
    EXPECT_EQ(CurScene().ShownVectors.Vector(0).caption, "a");
    Click("Showcrystalcell1");
    Click("Showduplicated3cell1");
    // Three lattice arrows stay as they are, while each of the 27 cells draws its own 12 edges: 3
    // + 324 = 327 vectors.
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 3 + 27 * 12);
    // Two vectors: two arrows "a" and "b".
    Click("Showlatticevectors1");
    // Both switches are turned off before the vector count changes, so the next click turns the
    // arrows on afresh and the total holds nothing but arrows.
    Click("Showcrystalcell1");
    Geom().FCrystalData->flatticevectscount = 2;
    Click("Showlatticevectors1");
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 2);
}

TEST(CrystSavedBlock, CropModesKeepAtomsOrWholeMolecules) {
    InitCurrentMolecule();
    // Two molecules of two bonded atoms each in a 10 angstrom cubic cell; the box x in [0, 0.5).
    TMolData mol;
    mol.AddAtom(6, {1, 5, 5});   // inside
    mol.AddAtom(6, {4.9, 5, 5}); // inside, bonded to the first
    mol.AddAtom(8, {4.5, 1, 1}); // inside
    mol.AddAtom(8, {5.5, 1, 1}); // outside (x = 0.55), bonded to the third
    mol.AddBond(btSingle, 0, 1);
    mol.AddBond(btSingle, 2, 3);
    TLatticeVects lv;
    lv.vects = {TVect{10, 0, 0}, TVect{0, 10, 0}, TVect{0, 0, 10}};
    TSavedCrystMol555Data block;
    // With true, bonded atoms are grouped into molecules, which the crop modes can then keep or
    // drop as a whole.
    block.InitFrom(mol, lv, true);
    ASSERT_EQ(block.FMolsCount, 2);
    const TSavedCrystMol555Data::TMolRec& m0 = block.FMolsArr[0];
    // The centre is the mean of the two atoms in fractions of the cell: (0.1 + 0.49) / 2 = 0.295.
    EXPECT_NEAR(m0.CentPos.x, 0.295, 1e-12);
    // Mode 0 takes single atoms: 0.1, 0.49 and 0.45 are in, 0.55 is out. Mode 2 keeps both
    // molecules whole, as each has an atom inside. Modes 1 and 3 keep the first alone: the second
    // has an atom outside, and its centre is at exactly 0.5, which the open upper bound excludes.
    const int counts[4] = {3, 2, 4, 2};
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(block.GetCroppedMolData(0, 0.5, 0, 1, 0, 1, mode)->FAtomsCount, counts[mode]) << "mode " << mode;
    // Closed below, open above.
    EXPECT_EQ(block.GetCroppedMolData(0.1, 0.45, 0, 1, 0, 1, 0)->FAtomsCount, 1);
    // Without grouping every atom is a molecule of its own.
    block.InitFrom(mol, lv, false);
    EXPECT_EQ(block.FMolsCount, 4);
    // Each atom is now its own centre, so the mode that gave 2 above gives the same 3 as the atom
    // mode.
    EXPECT_EQ(block.GetCroppedMolData(0, 0.5, 0, 1, 0, 1, 3)->FAtomsCount, 3);
}

TEST_F(TCrystFixture, FloatingBoxReachingBeyondTheSavedBlockGetsItsAtoms) {
    Load(CifBlock({"x,y,z"}, {"C1 0.5 0.5 0.5"}, 5));
    Click("Showsubcellwithfloatingboundaries1");
    EXPECT_EQ(tree->Cryst.FCrystViewMode, cvmFloat);
    // The starting box is one cell wide and holds its single atom; opening the view also switches
    // the cell edges on.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 1);
    EXPECT_TRUE(tree->CrystToolsPopup.Find("Showcrystalcell1")->Checked);
    TCrystFloatBoundariesModel& f = tree->Cryst.FloatBounds;
    // The 5x5x5 block spans -2..3; a box from 3 to 5 along x holds two cells beyond it.
    f.Edits = {"3", "5", "0", "1", "0", "1"};
    ASSERT_TRUE(tree->Cryst.FloatBoundsApplyChanges());
    // Atoms sit at half cells, so the box from 3 to 5 holds those at 3.5 and 4.5, both past the
    // end of the block at 3.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
    f.Edits = {"-4", "-1", "0", "1", "0", "1"};
    ASSERT_TRUE(tree->Cryst.FloatBoundsApplyChanges());
    // The atoms at -3.5, -2.5 and -1.5: two from below the saved block and one from within it.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    // Too far, or no number: said, nothing changes.
    notes.Clear();
    f.Edits = {"0", "40", "0", "1", "0", "1"};
    EXPECT_FALSE(tree->Cryst.FloatBoundsApplyChanges());
    f.Edits = {"0", "x", "0", "1", "0", "1"};
    EXPECT_FALSE(tree->Cryst.FloatBoundsApplyChanges());
    // One message for each refusal. The picture still shows the three atoms of the last accepted
    // box.
    EXPECT_EQ(notes.messages.size(), 2u);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    // Scroll bars cover -1 to 2.
    f.SetScroll(0, 0);
    // The first argument picks the edit field, here the lower x bound, and the second is the bar's
    // position: 0 reads -1 and 120 reads 2. The bar writes its value back as text with three
    // decimals.
    EXPECT_EQ(f.Edits[0], "-1.000");
    f.SetScroll(1, 120);
    EXPECT_EQ(f.Edits[1], "2.000");
    // Closing restores the cell switch and keeps the box's atoms.
    f.Edits = {"0", "2", "0", "1", "0", "1"};
    tree->Cryst.FloatBoundsApplyChanges();
    // Opening the box had switched the cell edges on; closing it puts the switch back to off, as
    // it was before, and returns the mode to the plain cell without reloading its single atom.
    tree->Cryst.FloatBoundsClose();
    EXPECT_EQ(tree->Cryst.FCrystViewMode, cvmCell);
    EXPECT_FALSE(tree->CrystToolsPopup.Find("Showcrystalcell1")->Checked);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
}

TEST_F(TCrystFixture, InitialFloatingBoxIsCentredOnANarrowSelectionAndKeepsAWideOne) {
    Load(CifBlock({"x,y,z"}, {"C1 0.1 0.2 0.3", "C2 0.3 0.2 0.3"}));
    double b[6];
    // The six values come in pairs, lower then upper, for x, y and z. With nothing selected the
    // box is the unit cell.
    tree->Cryst.InitialFloatingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_DOUBLE_EQ(b[0], 0);
    EXPECT_DOUBLE_EQ(b[1], 1);
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    // The selected atoms lie at x = 0.1 and 0.3, a span below one cell, so the box is one cell
    // wide around their middle: 0.2 - 0.5 = -0.3 to 0.2 + 0.5 = 0.7. In y both are at 0.2, which
    // gives -0.3 again.
    tree->Cryst.InitialFloatingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_NEAR(b[0], -0.3, 1e-9);
    EXPECT_NEAR(b[1], 0.7, 1e-9);
    EXPECT_NEAR(b[2], -0.3, 1e-9);
    CurrentMolecule().atoms[1]->pos = TVect{25, 2, 3};
    // Moved to 25 angstrom, the second atom is at 2.5. The span of 2.4 cells exceeds one, so the
    // box runs exactly from 0.1 to 2.5.
    tree->Cryst.InitialFloatingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_NEAR(b[0], 0.1, 1e-9);
    EXPECT_NEAR(b[1], 2.5, 1e-9);
}

TEST_F(TCrystFixture, SubcellsWindowListsOffsetsAndShowsTheCheckedOnes) {
    Load(CifBlock({"x,y,z"}, {"C1 0.1 0.2 0.3"}));
    Click("Showcustomsubcells1");
    TChooseCrystSubcellsModel& m = tree->Cryst.Subcells;
    // Offsets start at 0 and run up to 2 on each axis, unlike the centred block of the 3x3x3 view.
    ASSERT_EQ(m.FCells.size(), 27u);
    EXPECT_EQ(m.ItemText(0), "[0;0;0]");
    EXPECT_EQ(m.ItemText(26), "[2;2;2]");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 27);
    m.SetCellSizeIndex(4);
    // 216 is 6 * 6 * 6. Setting the count on the first axis alone then leaves 1 * 6 * 6 = 36.
    EXPECT_EQ(m.FCells.size(), 216u);
    m.SetCountIndex(0, 0);
    EXPECT_EQ(m.FCells.size(), 36u);
    // assign keeps the length, so there is still one flag for each listed cell. With none checked
    // the picture has to become empty instead of falling back to the plain cell.
    m.Checked.assign(m.Checked.size(), false);
    tree->Cryst.UpdateVisibleCellsFromChecked();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
}

TEST_F(TCrystFixture, WrappedSwitchOffWithoutSymmetryPositionsDuplicatesTheCellContent) {
    // A POSCAR cell has lattice vectors and no symmetry-generated positions.
    Load({"test", "1.0", "4 0 0", "0 4 0", "0 0 4", "Na Cl", "1 1", "Direct", "0.0 0.0 0.0", "0.5 0.5 0.5", ""},
         jftVaspCar);
    ASSERT_TRUE(Geom().FHasCrystalData);
    // This absence is the point of the test: the unwrapped switch normally takes its atoms from
    // these positions.
    ASSERT_FALSE(Geom().FAddCrystalData->CIFDuplicatedAtoms);
    ASSERT_EQ(data.Job(0)->fatoms.fcount, 2);
    Click("Usenormalizedcoordinatesforduplication1");
    // The switch starts on, so one click turns it off; checked here because the count below would
    // be the same with it on.
    ASSERT_FALSE(tree->CrystToolsPopup.Find("Usenormalizedcoordinatesforduplication1")->Checked);
    Click("Showduplicated2cell1");
    // Without generated positions the 2 atoms of the cell are repeated instead, 8 cells times 2.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 16);
}

TEST_F(TCrystFixture, NumberInCellCaptionsTheSourceAtomAndClearsWhenOff) {
    Load(CifBlock({"x,y,z"}, {"C1 0.1 0.2 0.3", "O1 0.6 0.2 0.3"}));
    Click("Numberincell1");
    Click("Showduplicated2cell1");
    ASSERT_EQ(CurrentMolecule().AtomsCount, 16);
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "1");
    // Atoms follow cell by cell, so atom 3 is the second atom of the second cell and carries 2,
    // its number in the source cell, not its number in the picture.
    EXPECT_EQ(CurrentMolecule().atoms[3]->caption.ftext, "2");
    Click("Numberincell1");
    EXPECT_EQ(CurrentMolecule().atoms[3]->caption.ftext, "");
}

TEST_F(TCrystFixture, StructuralParametersCarryTheFileTextAndOptionallyTheComputedValue) {
    // The atoms are 0.1 of a 10 angstrom edge apart, so the computed distance is 1 while the file
    // states 1.001(2). The difference tells the two sources apart in the caption.
    std::vector<std::string> l = CifBlock({"x,y,z"}, {"C1 0.1 0.1 0.1", "O1 0.2 0.1 0.1"});
    for (const char* s : {"_geom_special_details ?", "loop_", "_geom_bond_atom_site_label_1",
                          "_geom_bond_atom_site_label_2", "_geom_bond_distance", "_geom_bond_site_symmetry_2",
                          "C1 O1 1.001(2) ."})
        l.push_back(s);
    Load(l);
    ASSERT_TRUE(Geom().FAddCrystalData->HasStructParams);
    Click("Showallbonddistances1");
    ASSERT_EQ(CurrentMolecule().ShownVaries.Count(), 1);
    EXPECT_EQ(CurrentMolecule().ShownVaries.Entry(0).variinfo.FCaption, "1.001(2)");
    Click("ShowparameterscomputedasusualbyCartesiancoordinatestogetherwithparametersfromthefile1");
    ASSERT_EQ(CurrentMolecule().ShownVaries.Count(), 1);
    // rfind with position 0 tests for a prefix: the file's text, a bar, then the computed value
    // starting with 1. Its number of decimals is left open.
    EXPECT_EQ(CurrentMolecule().ShownVaries.Entry(0).variinfo.FCaption.rfind("1.001(2)|1", 0), 0u) << CurrentMolecule().ShownVaries.Entry(0).variinfo.FCaption;
}

TEST_F(TCrystFixture, EveryCrystalItemHasItsHandler) {
    Load(CifBlock({"x,y,z", "-x,-y,-z"}, {"C1 0.1 0.2 0.3", "O1 0.3 0.2 0.1"}));
    const std::string dir = qvtest::TempDir("crystitems").string();
    // Save commands ask for a file name; answering with the proposed name in a temporary directory
    // lets them run to the end.
    qvtest::OnQuestion<TCrystSaveFileQuestion>(tree->Hooks, [&](TCrystSaveFileQuestion& q) {
        q.FileName = dir + "/" + q.DefaultName;
        return true;
    });
    qvtest::OnRequest<TCellParamsRequest>(tree->Hooks, [](const TCellParamsRequest&) {});
    qvtest::OnRequest<TFragmentsExtractorRequest>(tree->Hooks, [](const TFragmentsExtractorRequest&) {});
    std::vector<const TMenuItemState*> items;
    // A std::function, because the lambda has to call itself. Entries with a submenu are walked
    // but not collected, so the list holds just the items that can be clicked.
    std::function<void(const TMenuItemState&)> walk = [&](const TMenuItemState& m) {
        for (const TMenuItemState& i : m.Items) {
            if (i.Items.empty()) items.push_back(&i);
            walk(i);
        }
    };
    // items keeps pointers into this copy, so it must outlive the loop. Clicks change the state of
    // the live menu, and the copy keeps the walk apart from that.
    const TMenuItemState menu = tree->CrystToolsPopup;
    walk(menu);
    for (const TMenuItemState* i : items) {
        if (i->Name == "Hekp1" || i->Name == "Showgallery1") continue;
        // Earlier items may have added a job, changed the view or altered the selection. Each item
        // therefore starts from job 0, the plain view, one selected atom and no messages.
        Focus(0);
        Click("Showallatoms1");
        CurrentMolecule().selected.DeselectAll();
        CurrentMolecule().AddSelected(0, true, false);
        notes.Clear();
        Click(i->Name, i->Tag);
        EXPECT_FALSE(SaidNotAvailable()) << i->Name;
    }
}

TEST_F(TCrystFixture, SavedCifAndPoscarReadBackAsTheSameCell) {
    QV_REQUIRE_TESTDATA("cif/aiidacry17__pyrite.cif");
    LoadFile(qvtest::TestDataFile("cif/aiidacry17__pyrite.cif").string());
    const std::string dir = qvtest::TempDir("crystsave").string();
    const int natoms = data.Job(0)->fatoms.fcount;
    ASSERT_EQ(natoms, 12);
    // Format 0 writes CIF and 1 writes POSCAR; both are read back through the ordinary file reader
    // into a separate result set.
    for (int format = 0; format < 2; ++format) {
        const std::string file = dir + (format == 0 ? "/pyrite.cif" : "/POSCAR");
        TMainNodeData* node = tree->SelectedGeometryNode();
        tree->Cryst.SaveCrystData(*node, file, format);
        TResultData back;
        back.ReadFromFile(file, format == 0 ? jftCIF : jftVaspCar);
        ASSERT_EQ(back.fjobscount, 1) << file;
        const TStepGeometry& g = *back.Job(0)->GetMainGeometry();
        EXPECT_EQ(back.Job(0)->fatoms.fcount, natoms) << file;
        ASSERT_TRUE(g.FHasCrystalData);
        for (int v = 0; v < 3; ++v) {
            const TVect a = g.FCrystalData->flatticevects.vects[static_cast<size_t>(v)];
            // Lengths are compared instead of components, since a file may bring the same cell
            // back in another orientation.
            EXPECT_NEAR(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 5.38, 1e-6) << file;
        }
        // Iron first: the same elements in the same amounts.
        int fe = 0;
        // Each comparison adds 1 for an atom of element 26, iron, so the sum has to be the 4 iron
        // atoms among the 12.
        for (int i = 0; i < natoms; ++i) fe += back.Job(0)->fatoms.GetItem(i) == 26;
        EXPECT_EQ(fe, 4) << file;
    }
}

// Peers: ASE and Open Babel read our files as the same cell and atoms, when they are installed.
TEST_F(TCrystFixture, SavedFilesAreReadByAseAndOpenBabel) {
    Load(CifBlock({"x,y,z", "-x,-y,-z"}, {"Na1 0.1 0.2 0.3", "Cl1 0.35 0.25 0.15"}, 6));
    const std::string dir = qvtest::TempDir("crystpeers").string();
    TMainNodeData* node = tree->SelectedGeometryNode();
    tree->Cryst.SaveCrystData(*node, dir + "/t.cif", 0);
    tree->Cryst.SaveCrystData(*node, dir + "/POSCAR", 1);
    // Records whether at least one of the two programs was found, so a run that compared nothing
    // does not pass as a check.
    bool any = false;
    if (std::system("/usr/bin/python3 -c 'import ase' >/dev/null 2>&1") == 0) {
        any = true;
        for (const char* f : {"/t.cif", "/POSCAR"}) {
            // The Python line reports through its exit status: 0 when there are 4 atoms, the first
            // edge is 6 and the elements are two Cl and two Na. Sorting the symbols makes the atom
            // order irrelevant.
            const std::string cmd = "/usr/bin/python3 -c \"import ase.io; a = ase.io.read('" + dir + f +
                                    "'); import sys; sys.exit(0 if len(a) == 4 and abs(a.cell.lengths()[0] - 6) < 1e-6 "
                                    "and sorted(a.get_chemical_symbols()) == ['Cl','Cl','Na','Na'] else 1)\"";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << "ase " << f;
        }
    }
    if (std::system("obabel -V >/dev/null 2>&1") == 0) {
        any = true;
        // The first line of an XYZ file is the atom count, and grep -x accepts it only if the
        // whole line is 4. The pipeline's status is that of grep, its last command.
        const std::string cmd = "obabel " + dir + "/t.cif -oxyz 2>/dev/null | head -1 | grep -qx 4";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "obabel";
    }
    QV_REQUIRE_PROGRAM(any, "python3-ase or obabel (Debian packages python3-ase, openbabel)");
}

// The cell files are titled by the formula in Hill order (the CIF's data block, the POSCAR's first
// line), and the menu that saves them reads "Save .cif or vasp file".
TEST_F(TCrystFixture, CellFilesTitledInHillOrder) {
    Load(CifBlock({"x,y,z", "-x,-y,-z"}, {"Na1 0.1 0.2 0.3", "Cl1 0.35 0.25 0.15"}, 6));
    TStepGeometry& g = *tree->SelectedGeometryNode()->FGeom;
    // Without carbon, Hill order is alphabetical, so Cl comes before Na although the input lists
    // Na first. Two atoms under two operations make Cl2Na2, and the 14 characters reach into the
    // next line to show that the title ends there.
    EXPECT_EQ(CrystalGeometryFileText(g, 0).substr(0, 14), "data_Cl2Na2\n_s");
    EXPECT_EQ(CrystalGeometryFileText(g, 1).substr(0, 7), "Cl2Na2\n");
    const TMenuItemState menu = tree->CrystToolsPopup;
    const auto save = std::find_if(menu.Items.begin(), menu.Items.end(), [](const TMenuItemState& i) {
        return i.Name == "Savefilewithcrystallographydata1";
    });
    ASSERT_NE(save, menu.Items.end());
    EXPECT_EQ(save->Caption, "Save .cif or vasp file");
}

// A cell whose atoms all lack an element (a POSCAR that names none) has nothing to write: the
// save says so and leaves no file without atoms, which no reader could open.
TEST_F(TCrystFixture, CellOfDummyAtomsIsNotSaved) {
    Load({"no names", "1.0", "4 0 0", "0 4 0", "0 0 4", "1 1", "Direct", "0.0 0.0 0.0", "0.5 0.5 0.5", ""}, jftVaspCar);
    // The line of element names is missing, yet the two positions are still read, so the refusal
    // below comes from the missing elements and not from an empty cell.
    ASSERT_EQ(data.Job(0)->fatoms.fcount, 2);
    const std::string file = qvtest::TempDir("crystdummies").string() + "/POSCAR";
    // A name is given, so the absence of the file cannot be put down to a cancelled dialog.
    qvtest::OnQuestion<TCrystSaveFileQuestion>(tree->Hooks, [&](TCrystSaveFileQuestion& q) {
        q.FileName = file;
        return true;
    });
    Click("Saveposcarfile1");
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_NE(notes.messages[0].text.find("no atom"), std::string::npos) << notes.messages[0].text;
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(TCrystFixture, PoscarCellIsRefusedForCifUntilRebuiltFromTheMolecule) {
    Load({"test", "1.0", "4 0 0", "0 4 0", "0 0 4", "Na Cl", "1 1", "Direct", "0.0 0.0 0.0", "0.5 0.5 0.5", ""},
         jftVaspCar);
    const std::string dir = qvtest::TempDir("crystrebuild").string();
    qvtest::OnQuestion<TCrystSaveFileQuestion>(tree->Hooks, [&](TCrystSaveFileQuestion& q) {
        q.FileName = dir + "/x.cif";
        return true;
    });
    // Taking the cell parameters away is what makes the CIF save refuse and point to the rebuild
    // command.
    Geom().FCrystalData->fhasabc = false;
    Click("Saveciffile2");
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_NE(notes.messages[0].text.find("rebuild cif data"), std::string::npos);
    Click("Rebuildcifdatafromcurrentmolecule1");
    ASSERT_EQ(data.fjobscount, 2);
    EXPECT_EQ(data.Job(1)->fname, "Crystal coordinates");
    EXPECT_TRUE(Geom(1).FCrystalData->fhasabc);
    EXPECT_EQ(Geom(1).Description.Count(), 4);
    notes.Clear();
    // Saving acts on the selected geometry, so the rebuilt job is selected first; job 0 would be
    // refused again.
    Focus(1);
    Click("Saveciffile2");
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(dir + "/x.cif"));
    // The POSCAR cell itself saves as POSCAR without a rebuild; it reads back as the same two atoms.
    std::string filter;
    // The answer now names a POSCAR file, and the filter is recorded to show that the dialog is
    // set up for that format.
    qvtest::OnQuestion<TCrystSaveFileQuestion>(tree->Hooks, [&](TCrystSaveFileQuestion& q) {
        filter = q.Filter;
        q.FileName = dir + "/POSCAR";
        return true;
    });
    Focus(0);
    Click("Saveposcarfile1");
    EXPECT_EQ(filter, "poscar files|*.*");
    TResultData back;
    back.ReadFromFile(dir + "/POSCAR", jftVaspCar);
    ASSERT_EQ(back.fjobscount, 1);
    EXPECT_EQ(back.Job(0)->fatoms.fcount, 2);
    // Two vectors: the three-vector message and no job.
    Focus(1);
    Geom(1).FCrystalData->flatticevectscount = 2;
    Click("Rebuildcifdatafromcurrentmolecule1");
    // Still two jobs: a cell with two lattice vectors is turned down before a job is added.
    EXPECT_EQ(data.fjobscount, 2);
    EXPECT_NE(notes.messages.back().text.find("is not 3"), std::string::npos);
}

// The POSCAR text's lattice vectors, its atom count and its fractional coordinates.
struct TPoscarCell {
    TVect vects[3];
    int count = 0;
    std::vector<TVect> frac;
};
TPoscarCell ReadPoscarText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    TPoscarCell p;
    for (int v = 0; v < 3; ++v) {
        std::istringstream row(lines[static_cast<size_t>(2 + v)]);
        row >> p.vects[v].x >> p.vects[v].y >> p.vects[v].z;
    }
    std::istringstream counts(lines[6]);
    for (int n = 0; counts >> n;) p.count += n;
    for (size_t l = 8; l < lines.size(); ++l) {
        TVect f;
        std::istringstream row(lines[l]);
        // A row that does not begin with three numbers, such as a blank last line, is passed over.
        if (row >> f.x >> f.y >> f.z) p.frac.push_back(f);
    }
    return p;
}

// The shortest distance between two atoms of the cell, each pair at its nearest periodic image.
double ShortestPeriodicDistance(const TPoscarCell& p) {
    // Stays at this huge value for fewer than two atoms, as there is then no pair to measure.
    double best = 1e300;
    for (size_t i = 0; i < p.frac.size(); ++i)
        for (size_t j = i + 1; j < p.frac.size(); ++j) {
            const double d[3] = {p.frac[i].x - p.frac[j].x, p.frac[i].y - p.frac[j].y, p.frac[i].z - p.frac[j].z};
            TVect c{0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                // Removing the nearest whole number brings each difference into -0.5 to 0.5: atoms
                // at 0.95 and 0.05 differ by 0.9, which becomes -0.1. The lattice vectors then
                // turn the fractions into a Cartesian vector.
                const double w = d[k] - std::round(d[k]);
                c = TVect{c.x + w * p.vects[k].x, c.y + w * p.vects[k].y, c.z + w * p.vects[k].z};
            }
            best = std::min(best, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z));
        }
    return best;
}

// "Rebuild cif data ... by current molecule" makes one cell of what the view shows: a duplicated
// cell has its block's lattice (2x2x2 of a P2(1) cell of 100 atoms: 800 atoms in 2a, 2b, 2c), each
// site holding one atom. A view that is no block of whole cells (a floating box, custom subcells
// with a gap) keeps the cell, and the atoms its repeats put on one site are written once.
TEST_F(TCrystFixture, CellRebuiltFromTheShownMoleculeHoldsEachSiteOnce) {
    const char* file = "cif/chemfiles__1544173.cif";
    QV_REQUIRE_TESTDATA(file);
    struct TCase {
        const char* view;
        std::function<void(TResultDataTree&)> show;
        // The atom count expected after the rebuild, and the factor by which each edge of the cell
        // grows.
        int atoms, times;
        bool inside; // every fraction in [0, 1)
    };
    const auto click = [](const char* item) { return [item](TResultDataTree& t) { t.MenuItemClick(item, 0); }; };
    const std::vector<TCase> cases = {
        {"2x2x2", click("Showduplicated2cell1"), 800, 2, true},
        {"3x3x3", click("Showduplicated3cell1"), 2700, 3, true},
        {"2x2x2 of the symmetry positions",
         [](TResultDataTree& t) {
             // This switch is turned off first, so the block is built from positions that may lie
             // outside the cell. That is why this case does not ask for fractions between 0 and 1.
             t.MenuItemClick("Usenormalizedcoordinatesforduplication1", 0);
             t.MenuItemClick("Showduplicated2cell1", 0);
         },
         800, 2, false},
        {"floating box of one and a half cells",
         [](TResultDataTree& t) {
             t.MenuItemClick("Showsubcellwithfloatingboundaries1", 0);
             // One and a half cells cannot be a lattice block, so the original cell is kept and
             // the extra half cell's atoms fall on sites already filled: 100 atoms, factor 1.
             t.Cryst.FloatBounds.Edits = {"0", "1.5", "0", "1", "0", "1"};
             ASSERT_TRUE(t.Cryst.FloatBoundsApplyChanges());
         },
         100, 1, true},
        {"custom subcells with a gap",
         [](TResultDataTree& t) {
             t.MenuItemClick("Showcustomsubcells1", 0);
             // Number 13 of the 27 listed cells is the middle one, [1;1;1], so the 26 left do not
             // fill a block.
             t.Cryst.Subcells.Checked[13] = false;
             t.Cryst.UpdateVisibleCellsFromChecked();
         },
         100, 1, false},
    };
    for (const TCase& c : cases) {
        // Loading adds to the jobs already there, so the previous case is dropped first; the
        // counts below expect one loaded job and one rebuilt job.
        data.Clear();
        LoadFile(qvtest::TestDataFile(file).string());
        ASSERT_EQ(data.Job(0)->fatoms.fcount, 100);
        // A copy, taken before the view changes, so that the rebuilt edges are compared with the
        // cell as loaded.
        const TCrystABCParams cell = Geom().FCrystalData->fcellabc;
        c.show(*tree);
        // More atoms than the cell holds proves that the view really contains repeats for the
        // rebuild to deal with.
        ASSERT_GT(CurrentMolecule().AtomsCount, 100) << c.view;
        Click("Rebuildcifdatafromcurrentmolecule1");
        ASSERT_EQ(data.fjobscount, 2) << c.view;
        TStepGeometry& g = Geom(1);
        EXPECT_EQ(data.Job(1)->fatoms.fcount, c.atoms) << c.view;
        const TCrystABCParams& rebuilt = g.FCrystalData->fcellabc;
        EXPECT_NEAR(rebuilt.a, c.times * cell.a, 1e-9) << c.view;
        EXPECT_NEAR(rebuilt.b, c.times * cell.b, 1e-9) << c.view;
        EXPECT_NEAR(rebuilt.c, c.times * cell.c, 1e-9) << c.view;
        // Repeating a cell along its own axes lengthens the edges and leaves the angles alone.
        EXPECT_NEAR(rebuilt.beta, cell.beta, 1e-12) << c.view;
        const TPoscarCell poscar = ReadPoscarText(CrystalGeometryFileText(g, 1));
        EXPECT_EQ(poscar.count, c.atoms) << c.view;
        ASSERT_EQ(poscar.frac.size(), static_cast<size_t>(c.atoms)) << c.view;
        EXPECT_NEAR(std::sqrt(ScalMult(poscar.vects[1], poscar.vects[1])), c.times * cell.b, 1e-6) << c.view;
        // Two atoms written on one site would give a distance near 0. The periodic distance also
        // finds a pair that meets across a cell face.
        EXPECT_GT(ShortestPeriodicDistance(poscar), 0.5) << c.view;
        if (c.inside)
            for (const TVect& f : poscar.frac)
                ASSERT_TRUE(f.x > -1e-9 && f.x < 1 && f.y > -1e-9 && f.y < 1 && f.z > -1e-9 && f.z < 1)
                    << c.view << ": " << f.x << " " << f.y << " " << f.z;
        // The CIF reads back with every atom: none shares its site with another.
        const std::string cif = qvtest::TempDir("crystrebuilt").string() + "/rebuilt.cif";
        // The count is checked once more through the CIF reader, a path that does not use the
        // small POSCAR reader above.
        SafeSaveBytes(cif, CrystalGeometryFileText(g, 0));
        TResultData back;
        back.ReadFromFile(cif, jftCIF);
        ASSERT_EQ(back.fjobscount, 1) << c.view;
        EXPECT_EQ(back.Job(0)->fatoms.fcount, c.atoms) << c.view;
    }
}

TEST_F(TCrystFixture, CrystalJobFromAnAsymmetricUnitUsesTheParentsOperations) {
    Load(CifBlock({"x,y,z", "-x,-y,-z"}, {"C1 0.1 0.2 0.3"}));
    TMolData unit;
    unit.AddAtom(8, {0.2, 0.2, 0.2});
    unit.AddAtom(8, {0, 0, 0}); // its own inversion image: kept once
    tree->Cryst.BuildCrystCifData(Geom(), unit);
    ASSERT_EQ(data.fjobscount, 2);
    // The first atom and its inversion image make 2, and the atom at the origin adds 1 because it
    // is its own image.
    EXPECT_EQ(data.Job(1)->fatoms.fcount, 3);
    EXPECT_EQ(data.Job(1)->FRole, TJobRole::Addition);
    EXPECT_EQ(Geom(1).Description.GetLine(1), "10.000000000000   0.000000000000   0.000000000000");
}

// "Show unit cell content (wrapped coordinates)" shows every atom in the cell: each fractional
// coordinate along the periodic directions in [0, 1) (CRYSTAL prints MgO's oxygen at -1/2,
// -1/2, -1/2), an atom moved only by whole cells, and a slab or a polymer kept whole across the
// directions CRYSTAL makes 500 angstrom long.
TEST_F(TCrystFixture, TheCellContentIsWrappedIntoTheCell) {
    struct TCase {
        const char* file;
        // The number of leading axes that are periodic: 3 for a crystal, 2 for a slab, 1 for a
        // polymer. The remaining axes must show no shift at all.
        int periodic;
    };
    for (const TCase& t : {TCase{"crystal/pycrystal__raman.out", 3}, TCase{"crystal/phonopy__NaCl-CRYSTAL--crystal.o", 3},
                           TCase{"crystal/nomadcry__w221_sr_pbe0.cryst.out", 2},
                           TCase{"crystal/nomadcry__test_nano05.out", 1}}) {
        QV_REQUIRE_TESTDATA(t.file);
        data.Clear();
        LoadFile(qvtest::TestDataFile(t.file).string());
        TStepGeometry& g = *tree->Cryst.CrystNode()->FGeom;
        const TCrystalData& cd = g.FCrystalData.Read();
        const TRotMatrix tofrac = GetCartToFracRotMatrixFromLatVects(cd.flatticevects);
        // The positions as read from the file, in the same order as the shown atoms, so the two
        // can be compared index by index.
        std::unique_ptr<TMolData> read(g.GetMolData_WithoutBonds());
        const TMolecule& shown = CurrentMolecule();
        ASSERT_EQ(shown.AtomsCount, read->FAtomsCount) << t.file;
        int moved = 0;
        for (int i = 0; i < shown.AtomsCount; ++i) {
            const TVect p = shown.atoms[static_cast<size_t>(i)]->pos;
            const TVect f = RotateVect(SubstrVects(p, cd.fLatticeOrigin), tofrac);
            // The shift between the read and the shown position in units of the cell. It is a
            // difference, so the lattice origin drops out here, while the position itself needs it
            // subtracted.
            const TVect cells = RotateVect(SubstrVects(p, read->FAtoms[static_cast<size_t>(i)].Pos), tofrac);
            const double fk[3] = {f.x, f.y, f.z}, ck[3] = {cells.x, cells.y, cells.z};
            for (int k = 0; k < 3; ++k) {
                const std::string what = std::string(t.file) + ", atom " + std::to_string(i + 1) + ", axis " + std::to_string(k);
                EXPECT_NEAR(ck[k], std::round(ck[k]), 1e-9) << what << ": moved by whole cells only";
                if (k < t.periodic) {
                    EXPECT_GE(fk[k], -1e-9) << what;
                    // The bound sits slightly below 1, so an atom that rounding leaves at
                    // 0.9999999999 counts as not wrapped; it belongs at 0.
                    EXPECT_LT(fk[k], 1 - 1e-9) << what;
                } else {
                    EXPECT_EQ(std::round(ck[k]), 0) << what << ": not periodic";
                }
                moved += std::round(ck[k]) != 0;
            }
        }
        // Guards the checks above: a file with its atoms already inside the cell would pass them
        // without any wrapping.
        EXPECT_GT(moved, 0) << t.file << " has atoms outside its cell";
    }
}

TEST(CrystCellParams, TextsAndEditedValues) {
    TCrystABCParams abc;
    abc.a = 5.38, abc.b = 5.38, abc.c = 7;
    // acos(0) is a quarter turn in radians, so alpha and beta are 90 degrees, and gamma is 180 * 2
    // / 3 = 120 degrees.
    abc.alpha = abc.beta = std::acos(0.0);
    abc.gamma = 2 * std::acos(0.0) * 2 / 3;
    const auto t = TCrystView::CellParamTexts(true, abc);
    EXPECT_EQ(t[0], "5.38");
    EXPECT_EQ(t[3], "90");
    EXPECT_EQ(t[5], "120");
    // Missing parameters are shown as a dash, not as the numbers that happen to be stored.
    EXPECT_EQ(TCrystView::CellParamTexts(false, abc)[2], "-");
    // Without parameters the geometry's own vectors; tiny components read "0".
    TLatticeVects own;
    own.vects = {TVect{3, 1e-15, 0}, TVect{0, 4, 0}, TVect{0, 0, 5}};
    const auto v = TCrystView::LatticeVectorTexts(false, TCrystABCParams{}, own);
    EXPECT_EQ(v[0][0], "3");
    EXPECT_EQ(v[0][1], "0");
    // With parameters present the vectors come from them and own is ignored: the x part of b is
    // 5.38 * cos(120 degrees) = -2.69, where own has 0.
    EXPECT_EQ(TCrystView::LatticeVectorTexts(true, abc, own)[1][0], "-2.69");
    // Edited values: all zero refused, otherwise stored with the angles in radians.
    qv::HeadlessNotifier& notes = qv::GetHeadlessNotifier();
    notes.quiet = true;
    notes.Clear();
    TStepGeometry g(nullptr);
    EXPECT_FALSE(TCrystView::SetNewABCParams(g, {"0", "0", "0", "0", "0", "0"}));
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "Cell ABC parameters are empty!");
    EXPECT_TRUE(TCrystView::SetNewABCParams(g, {"4", "4", "4", "90", "90", "90"}));
    EXPECT_NEAR(g.FCrystalData->flatticevects.vects[2].z, 4, 1e-12);
    EXPECT_EQ(g.FCrystalData->flatticevectscount, 3);
    // Text that is no number is raised as an exception, while all zeros is answered with a message
    // and false.
    EXPECT_THROW(TCrystView::SetNewABCParams(g, {"4", "x", "4", "90", "90", "90"}), std::exception);
}

TEST(CrystFracEqualAtoms, GridGivesThePairsOfTheFullComparison) {
    // A fixed seed, so a mismatch can be repeated with the same atoms.
    std::mt19937 gen(7);
    // Reaches beyond 0 and 1 on both sides, so some atoms match only after whole cells are taken
    // off.
    std::uniform_real_distribution<double> u(-0.2, 1.2);
    for (double mindist : {0.01, 0.05, 0.3, 0.6}) {
        for (bool checkz : {true, false}) {
            TMolData m;
            for (int i = 0; i < 400; ++i) m.AddAtom(1 + i % 2, {u(gen), u(gen), u(gen)});
            // Near copies across the cell faces.
            for (int i = 0; i < 40; ++i) {
                // Copied by value, because AddAtom may grow the array and leave a reference into
                // it dangling.
                const TVect p = m.FAtoms[static_cast<size_t>(i)].Pos;
                // Each copy is whole cells away from its atom apart from mindist / 3 along x, so
                // it counts as equal. z is moved by a cell only when checkz is set, which leaves
                // it unchanged in the other case.
                m.AddAtom(m.FAtoms[static_cast<size_t>(i)].AtomType, {p.x + 1.0 + mindist / 3, p.y - 1, p.z + (checkz ? 1 : 0)});
            }
            TMolData copy(m);
            const auto got = copy.GetFracEqualAtomsNums(mindist, checkz);
            ASSERT_TRUE(got);
            for (int i = 0; i < copy.FAtomsCount; ++i) {
                // The plain comparison to match: the lowest earlier atom of the same element
                // within mindist, or -1 if there is none. The loop stops at the first hit, so the
                // grid search must also return the lowest index and not just some equal atom.
                int want = -1;
                for (int j = 0; j < i && want < 0; ++j)
                    if (copy.FAtoms[static_cast<size_t>(j)].AtomType == copy.FAtoms[static_cast<size_t>(i)].AtomType &&
                        FracCoordsEqual(copy.FAtoms[static_cast<size_t>(i)].Pos, copy.FAtoms[static_cast<size_t>(j)].Pos,
                                        mindist, checkz))
                        want = j;
                ASSERT_EQ((*got)[static_cast<size_t>(i)], want) << "atom " << i << " mindist " << mindist;
            }
        }
    }
}

} // namespace crystviewtest
