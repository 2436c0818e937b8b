// Crystal tools that build new cells and edit disorder groups, on a real silicon CIF and a small
// disordered fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "explorer_requests.h"
#include "test_data.h"
#include "explorer/crystal_cell_tools.h"
#include "explorer/results_tree.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "molecule/work_molecule.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/result_records.h"
#include "results/step_geometry.h"
#include "scene/shown_vectors.h"
#include "installed_molecule.h"

namespace {

// Each turn of the event loop moves the clock on, so the lattice tools' pauses pass at once.
struct TClockTurningPump final : qv::EventPump {
    qv::FakeClock clock;
    // The clock moves nowhere else, and by 100 a turn, so code that waits on it gets on by calling
    // ProcessMessages.
    void ProcessMessages() override { clock.Advance(100); }
    bool Terminating() const override { return false; }
};

// Members are destroyed in reverse order, so scope goes before the notifier it was given and tree
// goes before the data it was built on. Keep that order when members are added.
struct CrystToolsTest : ::testing::Test {
    qv::HeadlessNotifier notes;
    std::unique_ptr<qv::ScopedNotifier> scope;
    TResultData data;
    std::unique_ptr<TResultDataTree> tree;
    // The text handler set in Open captures this and reads the string when the question comes, so
    // a test can change it between clicks without registering a new handler.
    std::string answer;
    TClockTurningPump turning;

    void SetUp() override {
        notes.quiet = true;
        scope = std::make_unique<qv::ScopedNotifier>(notes);
        InitCurrentMolecule();
        qv::SetClock(&turning.clock);
        qv::SetEventPump(&turning);
    }
    // The clock and the pump belong to the fixture and die with it, so both global pointers are
    // cleared first; otherwise they would point at dead objects.
    void TearDown() override {
        qv::SetEventPump(nullptr);
        qv::SetClock(nullptr);
    }

    // The handlers go onto tree->Hooks, so the tree has to be built before they are registered.
    // They are in place before the first geometry is selected. The function returns void because
    // ASSERT_GT leaves it without a value.
    void Open(const std::string& path) {
        data.ReadFromFile(path, WatchFileType(path));
        ASSERT_GT(data.fjobscount, 0) << path;
        tree = std::make_unique<TResultDataTree>(data, CurrentMolecule(), CurPicture(), CurScene());
        qvtest::OnQuestion<TTextQuestion>(tree->Hooks, [this](TTextQuestion& q) {
            q.Text = answer;
            return true;
        });
        // The redefinition matrix and the slab dialog keep their proposals.
        qvtest::OnQuestion<TRedefMatrixQuestion>(tree->Hooks, [](TRedefMatrixQuestion&) { return true; });
        qvtest::OnQuestion<TSlabParamsQuestion>(tree->Hooks, [](TSlabParamsQuestion&) { return true; });
        tree->UpdateWithData(0);
        FocusMainOf(0);
    }
    // Counts Main nodes in tree order, not job numbers: && stops at other kinds, so seen goes up
    // only on a Main node and job 0 is the first one met. Running out of nodes fails the test.
    void FocusMainOf(int job) {
        int seen = 0;
        for (TTreeNode* n : tree->Nodes())
            if (n->Data->Kind() == TNodeKind::Main && seen++ == job) return tree->datatreeChange(n);
        FAIL() << "no geometry node " << job;
    }
    // The tools append their job, so the newest one is at fjobscount - 1. At least one job has to
    // exist, or the index would be -1.
    TStepGeometry& LastMain() { return *data.Job(data.fjobscount - 1)->GetMainGeometry(); }
    int LastAtoms() { return data.Job(data.fjobscount - 1)->fatoms.fcount; }
    // The empty case is handled apart because back() on an empty vector is undefined.
    std::string LastMessage() const { return notes.messages.empty() ? "" : notes.messages.back().text; }
};

// ASE 3.22.1 numbers for silicon (a = 5.4307): 24 atoms and 51.08251 A^2 in the (1 1 1) cell of
// three layers, 8 atoms in the (0 0 1) cell; a 2x2x1 supercell has 32 atoms, a = b = 10.8614.
TEST_F(CrystToolsTest, SiliconSlabsAndRedefinitionAddCrystalJobs) {
    QV_REQUIRE_TESTDATA("cif/obabel__test05.cif");
    Open(qvtest::TestDataFile("cif/obabel__test05.cif").string());
    const int jobs = data.fjobscount;
    // Set to true beforehand, so that the check after each build can tell a restored flag from one
    // left off.
    PossibleBondsData.CalculateBonds = true;
    struct Case {
        std::string text;
        int atoms;
        double a;
    };
    // 7.68017 is 5.4307 times the square root of 2, the face diagonal of the cubic cell. The
    // reversed normal -1 -1 -1 must give the same cell size and atom count as 1 1 1.
    for (const Case& c : {Case{"1 1 1", 24, 7.68017}, Case{"-1 -1 -1", 24, 7.68017}, Case{"0 0 1", 8, 7.68017}}) {
        answer = c.text;
        FocusMainOf(0);
        BuildSlabClick(*tree);
        ASSERT_EQ(data.fjobscount, jobs + 1) << c.text << ": " << LastMessage();
        EXPECT_EQ(LastAtoms(), c.atoms) << c.text;
        EXPECT_NEAR(LastMain().FCrystalData->fcellabc.a, c.a, 1e-4) << c.text;
        // The slab question is accepted with its proposal unchanged, and c is expected to be 30 in
        // each of the three orientations.
        EXPECT_NEAR(LastMain().FCrystalData->fcellabc.c, 30, 1e-6) << c.text;
        EXPECT_EQ(data.Job(data.fjobscount - 1)->fname, "Crystal coordinates");
        EXPECT_TRUE(PossibleBondsData.CalculateBonds) << "bond perception restored";
        // The built job is removed so that the next case starts from the same count and again
        // expects jobs + 1. The tree is refreshed to match, and the next turn selects a node anew.
        data.DeleteJob(data.fjobscount - 1);
        tree->UpdateWithData(0);
    }
    FocusMainOf(0);
    // Registered after the accepting handler from Open; the 32 atoms expected below need this one
    // to give the answer.
    qvtest::OnQuestion<TRedefMatrixQuestion>(tree->Hooks, [](TRedefMatrixQuestion& q) {
        // The matrix is reset first, so the three diagonal entries are the ones set. Its
        // determinant is 2 * 2 * 1 = 4, which turns the 8 atoms of the silicon cell into 32 and
        // makes a and b 2 * 5.4307 = 10.8614.
        q.Matrix = TRotMatrixInt{};
        q.Matrix.ax = 2;
        q.Matrix.by = 2;
        q.Matrix.cz = 1;
        return true;
    });
    RedefineLatticeClick(*tree);
    ASSERT_EQ(data.fjobscount, jobs + 1) << LastMessage();
    EXPECT_EQ(LastAtoms(), 32);
    EXPECT_NEAR(LastMain().FCrystalData->fcellabc.a, 10.8614, 1e-6);
    EXPECT_NEAR(LastMain().FCrystalData->fcellabc.b, 10.8614, 1e-6);
    EXPECT_NEAR(LastMain().FCrystalData->fcellabc.c, 5.4307, 1e-6);
    EXPECT_TRUE(PossibleBondsData.CalculateBonds);
}

TEST_F(CrystToolsTest, BondPerceptionComesBackWhenTheBuildIsLeftByAnError) {
    QV_REQUIRE_TESTDATA("cif/obabel__test05.cif");
    Open(qvtest::TestDataFile("cif/obabel__test05.cif").string());
    PossibleBondsData.CalculateBonds = true;
    // The events processed during the pause before the new job raise.
    struct TRaisingPump final : qv::EventPump {
        bool offwhilebuilding = false;
        void ProcessMessages() override {
            // The flag is sampled before the throw, at a moment when the build is still under way.
            // The exception then leaves the build past any code that would restore the flag on a
            // normal return.
            offwhilebuilding = !PossibleBondsData.CalculateBonds;
            throw std::runtime_error("stopped");
        }
        bool Terminating() const override { return false; }
    } pump;
    // Installed after Open, so that loading the file runs with the ordinary pump and only the
    // build meets the exception.
    qv::SetEventPump(&pump);
    answer = "1 1 1";
    EXPECT_THROW(BuildSlabClick(*tree), std::runtime_error);
    // The raising pump is a local object, so the global pointer is moved off it before the test
    // ends. EXPECT_THROW does not leave the function on failure, so this line is reached either
    // way.
    qv::SetEventPump(&turning);
    // Without this check the next one would also pass for a build that never switched perception
    // off.
    EXPECT_TRUE(pump.offwhilebuilding);
    EXPECT_TRUE(PossibleBondsData.CalculateBonds);
}

TEST_F(CrystToolsTest, RefusalsLeaveTheResultsAsTheyWere) {
    QV_REQUIRE_TESTDATA("cif/obabel__test05.cif");
    Open(qvtest::TestDataFile("cif/obabel__test05.cif").string());
    const int jobs = data.fjobscount;
    struct Case {
        std::string text, message;
    };
    // The first text holds a word that is no number and the second has too few numbers. 0 0 0
    // parses but gives no direction, and 49 is the first magnitude above the limit of 48.
    for (const Case& c :
         {Case{"1 x 1", "String error"}, Case{"1 1", "String error"},
          Case{"0 0 0", "Unfortunately, Quorvanta was unable to find proper A and B axes perpendicular to the new C axis."},
          Case{"49 1 1", "Miller indices above 48 in magnitude are not supported."}}) {
        answer = c.text;
        BuildSlabClick(*tree);
        EXPECT_EQ(LastMessage(), c.message) << c.text;
    }
    struct MatCase {
        TRotMatrixInt m;
        std::string message;
    };
    // left swaps two axes, so its determinant is -1 and the cell would change hands. flat has two
    // equal rows or columns, so its determinant is 0. big would be a valid cell of determinant 49,
    // and is refused for the size of its entry alone.
    TRotMatrixInt left{}, flat{}, big{};
    left.ay = left.bx = left.cz = 1;
    flat.ax = flat.bx = flat.cz = 1;
    big.ax = 49;
    big.by = big.cz = 1;
    for (const MatCase& c :
         {MatCase{left, "These lattice vectors redefining is incorrect since it leads to enantiomers formation."},
          MatCase{flat, "The new lattice vectors do not span a cell."},
          MatCase{big, "Matrix entries above 48 in magnitude are not supported."}}) {
        // The handler refers to the loop variable, which holds because the click that asks for the
        // matrix comes in the same turn.
        qvtest::OnQuestion<TRedefMatrixQuestion>(tree->Hooks, [&](TRedefMatrixQuestion& q) {
            q.Matrix = c.m;
            return true;
        });
        RedefineLatticeClick(*tree);
        EXPECT_EQ(LastMessage(), c.message);
    }
    EXPECT_EQ(data.fjobscount, jobs);
}

TEST(CrystCoordsJob, DescriptionHoldsTheLatticeVectorsWithTwelveDecimals) {
    TResultData data;
    TMolData mol;
    mol.AddAtom(6, TVect{0, 0, 0});
    mol.AddAtom(6, TVect{1.54, 0, 0});
    // The angles are in radians. Three different edges make each lattice vector recognisable in
    // the description lines below.
    const TCrystABCParams cell{3, 4, 5, M_PI / 2, M_PI / 2, M_PI / 2};
    AddCrystCoordsJob(data, cell, mol);
    // The same job is added twice and the second is examined, so a result that depended on being
    // the first job would show up.
    AddCrystCoordsJob(data, cell, mol);
    ASSERT_EQ(data.fjobscount, 2);
    TStepGeometry& g = *data.Job(1)->GetMainGeometry();
    EXPECT_EQ(data.Job(1)->fname, "Crystal coordinates");
    EXPECT_TRUE(g.FHasCrystalData);
    ASSERT_EQ(g.Description.Count(), 4);
    EXPECT_EQ(g.Description.GetLine(0), "Lattice vectors:");
    EXPECT_EQ(g.Description.GetLine(1), "3.000000000000   0.000000000000   0.000000000000");
    EXPECT_EQ(g.Description.GetLine(3), "0.000000000000   0.000000000000   5.000000000000");
    // Two carbons 1.54 angstrom apart are at single bond length, so bond perception on the new job
    // has to find exactly one bond, although mol was given none.
    EXPECT_EQ(g.BondsCount(), 1);
}

TEST(CellWrapping, AtomsOnTheFarFaceStayAndBeyondItGo) {
    TRotMatrix tocart = TCrystABCParams{10, 10, 10, M_PI / 2, M_PI / 2, M_PI / 2}.ComputeFracToCartMatrix();
    TRotMatrix tofrac = UnderAnyMatrix(tocart);
    struct Case {
        double x;
        bool kept;
    };
    // Both faces belong to the cell: 1.0 is at 10 angstrom and stays, 1.001 is at 10.01 and goes,
    // -0.001 is at -0.01 and goes. y and z sit in the middle, so x alone decides.
    for (const Case& c : {Case{1.0, true}, Case{1.001, false}, Case{0.0, true}, Case{-0.001, false}}) {
        TMolData m;
        m.AddAtom(6, TVect{c.x * 10, 5, 5});
        EXPECT_EQ(KeepAtomsInsideCell(m, tofrac, tocart).FAtomsCount, c.kept ? 1 : 0) << c.x;
    }
}

TEST_F(CrystToolsTest, DisorderGroupsFromFileOccupanciesAndLabels) {
    Open(qvtest::FixtureFile("crystal/disorder_groups.cif").string());
    // This reference is still used after two jobs have been added, so adding jobs must leave the
    // geometry of job 0 where it is.
    TStepGeometry& src = *data.Job(0)->GetMainGeometry();
    ASSERT_TRUE(src.FAddCrystalData->CIFUnAtomsProps);

    // Groups 1 (C, C, H) and 2 (O) beside the common N: two jobs, unequal formulas noted.
    BuildCellsByDisorderGroupsClick(*tree);
    ASSERT_EQ(data.fjobscount, 3);
    EXPECT_EQ(data.Job(1)->GetMainGeometry()->Name, "Fragment 1");
    EXPECT_EQ(data.Job(2)->GetMainGeometry()->Name, "Fragment 2");
    EXPECT_EQ(data.Job(1)->fatoms.fcount, 8); // 4 atoms, 2 operations
    // The common N and the O of group 2, each under 2 operations.
    EXPECT_EQ(data.Job(2)->fatoms.fcount, 4);
    EXPECT_TRUE(data.Job(2)->GetMainGeometry()->FHasCrystalData);
    EXPECT_EQ(LastMessage(), "Note: the cells built by disorder groups do not have equal numbers atoms or atom types.");

    // Occupancies 0.5, 0.5, 0.25, 1.0, 0.5: groups 1, 1, 2, none, 1.
    TCIFAtomsPropsRec props = *src.FAddCrystalData->CIFUnAtomsProps;
    std::string message;
    ASSERT_TRUE(DisorderGroupsFromOccupancies(props, message));
    // Group numbers follow the first appearance of an occupancy: 0.5 opens group 1 and 0.25 group
    // 2, and the last atom returns to group 1. Full occupancy gives 0 with its flag off.
    EXPECT_EQ(props.DisordGroups, (std::vector<int>{1, 1, 2, 0, 1}));
    EXPECT_EQ(props.HasDisordGroups, (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(props.DisordGroupsNames, "Disorder groups from occupancies");
    TCIFAtomsPropsRec ones;
    ones.Occs = {1.0, 1.0};
    ones.HasOccs = {true, true};
    EXPECT_FALSE(DisorderGroupsFromOccupancies(ones, message));
    EXPECT_EQ(message, "No occupancy values found (except 1.0).");
    TCIFAtomsPropsRec none;
    EXPECT_FALSE(DisorderGroupsFromOccupancies(none, message));
    EXPECT_EQ(message, "Occupancies not found in file.");

    // Labels on the expanded atoms (unique atom i and its inversion image i + 5).
    struct Case {
        std::vector<std::string> captions;
        std::string message;
    };
    // Five unique atoms under two operations, one caption for each expanded atom.
    const std::vector<std::string> blank(10, "");
    auto with = [&](std::vector<std::pair<int, std::string>> set) {
        std::vector<std::string> c = blank;
        for (auto& [i, t] : set) c[static_cast<size_t>(i)] = t;
        return c;
    };
    // Messages count atoms from 1, so index 4 is atom 5. Index 5 is the inversion image of index
    // 0, hence "atom 6 (1 in asymmetric cell)". 100001 is one above the largest accepted group
    // number.
    const Case bad[] = {
        {with({{4, "A1"}}), "Incorrect label on atom 5 (A1)"},
        {with({{0, "-1"}}), "Negative numbers of group nums found, error."},
        {with({{0, "100001"}}), "Too big numbers of group nums found, error."},
        {with({{0, "1"}, {5, "2"}}),
         "Inconsistency found for atom 6 (1 in asymmetric cell) - different numbers of groups"},
        {std::vector<std::string>(3, ""), "The number of atoms differs from the data from .cif file."},
    };
    for (const Case& c : bad) {
        TCIFAtomsPropsRec p;
        EXPECT_FALSE(DisorderGroupsFromLabels(*src.FAddCrystalData, c.captions, p, message));
        EXPECT_EQ(message, c.message);
    }
    TCIFAtomsPropsRec p;
    // Atoms 0 and 5 agree once the spaces are trimmed. A label on an image alone is enough: index
    // 7 stands for unique atom 7 - 5 = 2, which gets 100000, the largest number allowed.
    ASSERT_TRUE(DisorderGroupsFromLabels(*src.FAddCrystalData, with({{0, "3"}, {5, " 3 "}, {7, "100000"}}), p, message));
    EXPECT_EQ(p.DisordGroups, (std::vector<int>{3, 0, 100000, 0, 0}));
    EXPECT_EQ(p.HasDisordGroups, (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(CrystToolsTest, DisorderGroupsOutOfRangeAreRefused) {
    Open(qvtest::FixtureFile("crystal/disorder_groups.cif").string());
    TAddCrystalData& c = *data.Job(0)->GetMainGeometry()->FAddCrystalData;
    std::vector<TMolData> mols;
    std::vector<std::vector<int>> un;
    std::string message;
    // The loaded properties are changed in place, so each step builds on the one before. Clearing
    // the list comes last because the earlier steps write to element 2.
    c.CIFUnAtomsProps->DisordGroups[2] = 100001;
    EXPECT_FALSE(SplitByDisorderGroups(c, mols, un, message));
    EXPECT_EQ(message, "Too big numbers of group nums found, error.");
    c.CIFUnAtomsProps->DisordGroups[2] = -3;
    EXPECT_FALSE(SplitByDisorderGroups(c, mols, un, message));
    EXPECT_EQ(message, "Negative numbers of group nums found, error.");
    c.CIFUnAtomsProps->DisordGroups.clear();
    EXPECT_FALSE(SplitByDisorderGroups(c, mols, un, message));
    EXPECT_EQ(message, "Disorder groups not found");
}

} // namespace

namespace {

TEST_F(CrystToolsTest, PictureCommandsWrapDeleteAndConvertTheCurrentMolecule) {
    QV_REQUIRE_TESTDATA("cif/obabel__test05.cif");
    Open(qvtest::TestDataFile("cif/obabel__test05.cif").string());
    ASSERT_EQ(CurrentMolecule().AtomsCount, 8);
    // Adds two copies of atom 2, moved by +a and by -c. Wrapped into the cell, both fall on atom 2
    // itself; left in place, both lie outside, so either command has to bring 10 atoms back to 8.
    auto withimages = [] {
        std::unique_ptr<TMolData> m = CurrentMolecule().GetCurMolData();
        m->AddAtom(14, SumVects(m->FAtoms[2].Pos, TVect{5.4307, 0, 0}));    // an image one a away
        m->AddAtom(14, SumVects(m->FAtoms[2].Pos, TVect{0, 0, -5.4307}));   // one c back
        CurrentMolecule().ApplyMolData(*m);
    };
    withimages();
    ASSERT_EQ(CurrentMolecule().AtomsCount, 10);
    PlaceAtomsIntoFirstCellClick(*tree);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 8);
    withimages();
    DeleteAtomsOutsideCellClick(*tree);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 8);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCoordsCount - 1), "Delete atoms outside the cell");

    // Copied by value, since the conversion overwrites the atom's position. The cell is cubic, so
    // the fractional x is simply x / 5.4307, and converting back must restore the start.
    const TVect before = CurrentMolecule().atoms[4]->pos;
    RecountCartesianToFractionalOnImageClick(*tree);
    EXPECT_NEAR(CurrentMolecule().atoms[4]->pos.x, before.x / 5.4307, 1e-9);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCoordsCount - 1), "Recount Cartesian coordinates to fractional");
    RecountFractionalToCartesianOnImageClick(*tree);
    EXPECT_NEAR(CurrentMolecule().atoms[4]->pos.x, before.x, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[4]->pos.z, before.z, 1e-9);
}

// Every command of the cell tools runs by its item name, none says "not available".
TEST_F(CrystToolsTest, EveryCellToolItemHasItsCommand) {
    QV_REQUIRE_TESTDATA("cif/obabel__test05.cif");
    Open(qvtest::TestDataFile("cif/obabel__test05.cif").string());
    answer = "1 1 1";
    for (const char* name :
         {"Redefinelattice1", "CleaveSurface1", "Buildindividualcellsbydisordergroups1",
          "Checkdisordergroupsbyoccupancies1", "Checkdisordergroupsbylabelsonatoms1",
          "Deleteatomswithfractionalcoordinateslessthan0orbiggerthen11",
          "Placeallatomsintofirstcelleg14fractionalcoordinatewillbecome041",
          "Removeduplicatedatomsbutkeepingonlywholemolecules1",
          "RecounttheCartesiancoordinatesofatomsonimagetofractional1",
          "RecountthefractionalcoordinatestoCartesianones1"}) {
        // An earlier command may have added a job or moved the selection, so each one starts from
        // the first geometry.
        FocusMainOf(0);
        // Cleared so that a message found below belongs to this command. Other messages, such as a
        // refusal, do not fail the test.
        notes.Clear();
        tree->MenuItemClick(name, 0);
        for (const auto& m : notes.messages)
            EXPECT_EQ(m.text.find("not available"), std::string::npos) << name << ": " << m.text;
    }
}

} // namespace
