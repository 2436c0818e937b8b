/*
 * Runs the structure commands on a window core without a window and checks the message or text
 * they give, the molecule and undo step they leave, and the vectors and planes of the scene. The
 * commands take their operands from shared state, namely the selected atoms and the current scene,
 * so a test sets these up before it calls one. Text windows and status lines come back through a
 * hook that copies them into the fixture, while refusals mostly arrive as messages in the headless
 * notifier. Loading a molecule clears the scene's vectors and records the step "Open", the
 * baseline for undo checks.
 */
#include "mainwindow/atom_order.h"
#include "mainwindow/edit_commands.h"
#include "results/options.h"
#include "mainwindow/orient_commands.h"
#include "mainwindow/command_helpers.h"
#include "mainwindow/symmetry_copies.h"
#include "mainwindow/vector_commands.h"
#include "mainwindow/vector_measures.h"

#include "core_notes.h"
#include "main_window_test_helpers.h"
#include "foundation/number_format.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/random.h"
#include "render/draw_frame.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_core_objects.h"
#include "scene/shown_vectors.h"
#include "installed_molecule.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// The current molecule with an undo history, recorded messages, the status line and the text
// and principal-axes windows the core was asked to show.
class StructCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
        InitShowPutingArrays(core.Picture); // the commands rebuild the core's scene
        // Copies the contents of three kinds of note into the fixture and ignores the others. The
        // fields keep their last values, so a test that expects no new window must clear lines
        // before the command. The hook may hold this because core is a member of the same fixture.
        core.Hooks.Show = [this](const TMainWindowNote& n) {
            if (const auto* st = std::get_if<TStatusNote>(&n)) status = st->Text;
            if (const auto* t = std::get_if<TTextWindowNote>(&n)) {
                lines = t->Lines;
                width = t->Width;
                height = t->Height;
                helpurl = t->HelpUrl;
            }
            if (std::holds_alternative<TPrAxesNote>(n)) ++praxes;
        };
        Load(mwtest::kWater);
    }
    // The notifier is shared by the whole program, so its quiet flag is put back for later tests.
    // The scene is cleared here while core still exists, as the members are destroyed after
    // TearDown.
    void TearDown() override {
        CurScene().ShownVectors.Clear();
        CurScene().ConstantShownVectors.Clear();
        qv::GetHeadlessNotifier().quiet = false;
    }
    // The order matters: "Open" is recorded after the molecule is in place, and the notifier is
    // cleared last so that a message from loading cannot pass for one of the command under test.
    void Load(const std::string& text) {
        mwtest::LoadCurrent(text);
        CurScene().ShownVectors.Clear();
        CurScene().ConstantShownVectors.Clear();
        CurrentMolecule().AtomsChanged(true, "Open");
        qv::GetHeadlessNotifier().Clear();
    }
    // Gives an empty string when there are no messages, as back() on an empty list is undefined.
    static std::string LastMessage() {
        const auto& m = qv::GetHeadlessNotifier().messages;
        return m.empty() ? std::string() : m.back().text;
    }
    // Replaces the selection instead of adding to it.
    static void Select(std::initializer_list<int> nums) {
        CurrentMolecule().selected.DeselectAll();
        for (int a : nums) CurrentMolecule().AddSelected(a, true, false);
    }
    // Names the log entry at the current position. A command that records nothing leaves the
    // earlier name here, which is how the tests see that a refusal added no undo step.
    static std::string LastStep() { return CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord); }
    static void AddPlane(TVect a, TVect b, TVect c, TVect d) { CurScene().ShownVectors.AddCustomNonStPlane(CurPicture(), a, b, c, d); }
    // The second argument is a displacement, not an end point: from (5;3;4) with (-1;0;0) the
    // vector ends at (4;3;4).
    static void AddVector(TVect pos, TVect vect) { CurScene().ShownVectors.AddVector(CurPicture(), pos, vect, vtDispl); }
    static TVect V(double x, double y, double z) { return Vector(x, y, z); }
    // The XY plane square of side 2 around the origin, lifted to height z.
    static void AddXYPlane(double z) { AddPlane(V(-1, -1, z), V(1, -1, z), V(1, 1, z), V(-1, 1, z)); }
    TMainWindowCore core;
    // Must be declared after core, which it takes by reference. Members are destroyed in reverse
    // order, so this one goes while core is still there.
    TInstallCoreObjects install{core};
    std::vector<std::string> lines;
    int width = 0, height = 0, praxes = 0;
    std::string helpurl, status = "untouched";
};

// ---- Measurements

TEST_F(StructCommandsTest, MeasurementsRefuseWithTheSceneCounts) {
    AddXYPlane(0);
    AddVector(V(0, 0, 0), V(1, 0, 0));
    AddVector(V(0, 0, 1), V(1, 0, 0));
    Select({0});
    // One plane, two vectors, one selected atom: the plane command measures, the vector command refuses.
    Distancebetweenaplaneandaselectedatom1Click(core);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Plane coordinates: [-1;-1;0]; [1;-1;0]; [1;1;0]; [-1;1;0]");
    EXPECT_EQ(lines[1], "Selected atom coordinates: [0;0;0]");
    EXPECT_EQ(lines[3], "Distance between the plane and selected atom: 0 angs.");
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 400);
    EXPECT_NE(helpurl.find("help/paramscalculator.html"), std::string::npos);
    // Emptied so that a list still empty after the refusal shows that no text window was asked
    // for.
    lines.clear();
    Distancebetweenavectorandaselectedatom1Click(core);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(LastMessage(), "Current scene contains 1 plane, 2 vectors  and 1 selected atom. To compute the distance, the "
                             "scene must contain one vector and one selected atom.");

    // Each row builds a scene with the wrong number of objects for its command. The message must
    // repeat the counts, with the singular for 1 and the plural for 0 and 3.
    const struct {
        int planes, vectors;
        void (*command)(TMainWindowCore&);
        std::string text;
    } cases[] = {
        {0, 1, Angleanddistancebetweenaplaneandavector1Click,
         "Current scene contains 0 planes and 1 vector. To compute the angle, the scene must contain one plane and one vector."},
        {1, 0, Angleanddistancebetweentwoplanes1Click,
         "Current scene contains 1 plane and 0 vectors. To compute the angle, the scene must contain two planes."},
        {3, 1, Angleanddistancebetweentwovectors1Click,
         "Current scene contains 3 planes and 1 vector. To compute the angle, the scene must contain two vectors."},
    };
    for (const auto& c : cases) {
        CurScene().ShownVectors.Clear();
        for (int i = 0; i < c.planes; ++i) AddXYPlane(i);
        for (int i = 0; i < c.vectors; ++i) AddVector(V(0, 0, i), V(1, 0, 0));
        c.command(core);
        EXPECT_EQ(LastMessage(), c.text);
    }
    // The scene of the last row, three planes and one vector, is still there, so those counts
    // return in this message beside the zero selected atoms.
    Select({});
    Distancebetweenaplaneandaselectedatom1Click(core);
    EXPECT_EQ(LastMessage(), "Current scene contains 3 planes, 1 vector  and 0 selected atoms. To compute the distance, the "
                             "scene must contain one plane and one selected atom.");
}

TEST_F(StructCommandsTest, PlaneAndVector) {
    AddXYPlane(0);
    AddVector(V(0, 0, 0), V(1, 0, 0)); // in the plane
    Angleanddistancebetweenaplaneandavector1Click(core);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Vector coordinates: [0;0;0]; [1;0;0]");
    EXPECT_EQ(lines[3], "Angle between the plane and the vector: 0 deg.");
    EXPECT_EQ(lines[5], "Exact distance between the plane and the vector: 0 angs.");
    EXPECT_EQ(lines[7], "Approx distance between the plane and the vector: 0 angs.");
    // Changing the shown vector in place is enough, since the command reads the scene again at
    // each call. The angle is taken to the plane itself and not to its normal, so a vector along
    // the normal gives 90 degrees.
    CurScene().ShownVectors.FVectors[0].vect = V(0, 0, 2); // along the normal
    Angleanddistancebetweenaplaneandavector1Click(core);
    EXPECT_EQ(lines[3], "Angle between the plane and the vector: 90 deg.");
    EXPECT_EQ(lines[5], "Exact distance between the plane and the vector: not available (they are not parallel).");
    EXPECT_EQ(lines[7], "Approx distance between the plane and the vector: not available (they are perpendicular).");
    // Parallel, 1.5 above.
    CurScene().ShownVectors.FVectors[0].pos1 = V(3, 0, 1.5);
    // The start (3;0;1.5) lies outside the drawn square, which ends at x = 1. The result is still
    // the height 1.5, because the plane counts as unbounded; to the edge of the square it would be
    // sqrt(4 + 2.25) = 2.5.
    CurScene().ShownVectors.FVectors[0].vect = V(0, 2, 0);
    Angleanddistancebetweenaplaneandavector1Click(core);
    EXPECT_EQ(lines[5], "Exact distance between the plane and the vector: 1.5 angs.");
}

TEST_F(StructCommandsTest, TwoPlanesAndTwoVectors) {
    AddXYPlane(0);
    AddXYPlane(2);
    Angleanddistancebetweentwoplanes1Click(core);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Plane 2 coordinates: [-1;-1;2];[1;-1;2];[1;1;2];[-1;1;2]");
    EXPECT_EQ(lines[3], "Angle between the planes: 0 deg.");
    EXPECT_EQ(lines[5], "Exact distance between the planes: 2 angs.");
    EXPECT_EQ(lines[7], "Approx distance between the planes: 2 angs.");
    // Plane 2 upright (XZ plane): perpendicular.
    CurScene().ShownVectors.Clear();
    AddXYPlane(0);
    // The corners all have y = 0, so the normal lies along Y, at right angles to the Z normal of
    // the first plane.
    AddPlane(V(-1, 0, -1), V(1, 0, -1), V(1, 0, 1), V(-1, 0, 1));
    Angleanddistancebetweentwoplanes1Click(core);
    EXPECT_EQ(lines[3], "Angle between the planes: 90 deg.");
    EXPECT_EQ(lines[5], "Exact distance between the planes: not available (planes are not parallel).");
    EXPECT_EQ(lines[7], "Approx distance between the planes: not available (planes are perpendicular).");

    AddVector(V(0, 0, 0), V(2, 0, 0));
    // The offset between the starts is (5;3;4). Its X part runs along the vectors and drops out,
    // leaving sqrt(9 + 16) = 5. Opposite directions are reported as 180 degrees, not folded to 0,
    // and still count as parallel for the exact distance.
    AddVector(V(5, 3, 4), V(-1, 0, 0)); // opposite, on a parallel line 5 away
    Angleanddistancebetweentwovectors1Click(core);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Vector 1 coordinates: [0;0;0]; [2;0;0]");
    EXPECT_EQ(lines[1], "Vector 2 coordinates: [5;3;4]; [4;3;4]");
    EXPECT_EQ(lines[3], "Angle between the vectors: 180 deg.");
    EXPECT_EQ(lines[5], "Exact distance between the vectors: 5 angs.");
    EXPECT_EQ(lines[7], "Approx distance between the vectors: 5 angs.");
    CurScene().ShownVectors.FVectors[1].vect = V(0, 1, 0);
    Angleanddistancebetweentwovectors1Click(core);
    EXPECT_EQ(lines[3], "Angle between the vectors: 90 deg.");
    EXPECT_EQ(lines[7], "Approx distance between the vectors: not available (vectors are perpendicular).");
}

TEST_F(StructCommandsTest, DegenerateObjectsAreNamedAndNothingIsComputed) {
    // The direction of a plane comes from its first three corners, so the fourth one, though off
    // the line, does not help.
    AddPlane(V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(0, 1, 0)); // first three corners on one line
    AddVector(V(0, 0, 0), V(0, 0, 0));
    Select({1});
    const int atomsbefore = CurrentMolecule().AtomsCount;
    // The vector in the scene has no direction either. The second command uses both objects, and
    // the plane is the one it names.
    for (auto cmd : {Distancebetweenaplaneandaselectedatom1Click, Angleanddistancebetweenaplaneandavector1Click}) {
        lines.clear();
        cmd(core);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(LastMessage(), "The plane has no direction: its first three corners lie on one line. Nothing was computed.");
    }
    Distancebetweenavectorandaselectedatom1Click(core);
    EXPECT_EQ(LastMessage(), "The vector has no direction: its length is zero. Nothing was computed.");
    Projectselectedatomonplane1Click(core);
    EXPECT_NE(LastMessage().find("The last plane has no direction"), std::string::npos);
    // The message of the reflection is not looked at. The atom count and the last step below show
    // that neither the projection, the reflection nor the rotation added an atom or recorded a
    // step.
    Duplicateatomsreflectingthemfromplane1Click(core);
    DuplicateAtomsRotatingAroundVector(CurrentMolecule(), CurScene(), 120, 2);
    EXPECT_EQ(LastMessage(), "The vector has no direction: its length is zero. Nothing was computed.");
    EXPECT_EQ(CurrentMolecule().AtomsCount, atomsbefore);
    EXPECT_EQ(LastStep(), "Open");
    // Two selected atoms at one place give no axis either.
    Load("C 1 1 1\nC 1 1 1\n");
    Select({0, 1});
    AlignTwoSelectedAtomsAlongAxis(core, 0);
    EXPECT_NE(LastMessage().find("lie at one place"), std::string::npos);
    // The refusal comes before the shift that would put the first atom at the origin, so the atom
    // is still at x = 1.
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[0]->pos.x, 1);
}

TEST_F(StructCommandsTest, AllDistancesStopAt121Atoms) {
    std::string text;
    for (int i = 0; i < 121; ++i) text += "Ar " + IntToStr(i * 5) + " 0 0\n";
    Load(text);
    std::vector<int> first120;
    for (int i = 0; i < 120; ++i) first120.push_back(i);
    CurrentMolecule().selected.AddSelected(first120);
    // The list is emptied before both calls, so that its count afterwards comes from the command
    // alone.
    CurrentMolecule().InstantVaries.Clear();
    Showallinteratomicdistances1Click(core);
    // One distance for each pair, without doubles: 120 * 119 / 2 = 7140.
    EXPECT_EQ(CurrentMolecule().InstantVaries.Count(), 120 * 119 / 2);
    // Index 120 is the 121st atom and takes the selection over the limit. Nothing may be listed
    // then, not even the first 120 atoms' pairs.
    CurrentMolecule().AddSelected(120, true, false);
    CurrentMolecule().InstantVaries.Clear();
    Showallinteratomicdistances1Click(core);
    EXPECT_EQ(LastMessage(), "Too many atoms!");
    EXPECT_EQ(CurrentMolecule().InstantVaries.Count(), 0);
}

// ---- Orientation

TEST_F(StructCommandsTest, AlignTwoAtomsAlongEachAxis) {
    // Exactly two atoms are wanted; a third is refused instead of being ignored.
    Select({0, 1, 2});
    AlignTwoSelectedAtomsAlongAxis(core, 0);
    EXPECT_EQ(LastMessage(), "Two atoms must be selected");
    const char* names[3] = {"Align the atoms along X axis", "Align the atoms along Y axis", "Align the atoms along Z axis"};
    for (int axis = 0; axis < 3; ++axis) {
        // From C to O the step is (1;2;2), of length 3. After the command C is at the origin and O
        // at +3 on the chosen axis, so the move keeps their distance and the sign is fixed too.
        Load("C 1 2 3\nO 2 4 5\nH 0 2 3\n");
        Select({0, 1});
        const int snapshot = CurrentMolecule().CurMolState.MolLog.FCurCoord;
        const double d = CurrentMolecule().AtomsRange(0, 1);
        AlignTwoSelectedAtomsAlongAxis(core, axis);
        const TVect p1 = CurrentMolecule().atoms[1]->pos;
        const double c[3] = {p1.x, p1.y, p1.z};
        EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.VectRad(), 0, 1e-12);
        EXPECT_NEAR(c[axis], d, 1e-9) << axis;
        EXPECT_EQ(LastStep(), names[axis]);
        EXPECT_EQ(CurrentMolecule().selected.selnum, 2);
        EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, snapshot + 1) << "one step of its own";
    }
    // Already on +X: only the shift.
    Load("C 1 0 0\nO 3 0 0\nH 1 1 0\n");
    Select({0, 1});
    // The step from C to O is (2;0;0), so no turn is needed and the cross product with X, which
    // could serve as a turning axis, is zero. The shift by -1 in x takes H from (1;1;0) to
    // (0;1;0).
    AlignTwoSelectedAtomsAlongAxis(core, 0);
    EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.x, 0, 1e-12);
    EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.y, 1, 1e-12);
}

TEST_F(StructCommandsTest, OriginCommands) {
    Select({1});
    Movecoordinatecentertoselectedatom1Click(core);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.VectRad(), 0, 1e-12);
    EXPECT_EQ(LastStep(), "Move coordinates center to selected atom");
    // With nothing selected the centre of mass is that of the whole molecule, which is what
    // MassCenter gives below.
    Select({});
    Movecoordinatecentertothecenterofmassofallorselectedatoms1Click(core);
    TVect c;
    auto mol = CurrentMolecule().GetCurMolData();
    c = mol->MassCenter();
    EXPECT_NEAR(c.VectRad(), 0, 1e-9);
    EXPECT_EQ(LastStep(), "Move coordinates center to the center of mass");
    // An empty molecule: nothing happens.
    InitCurrentMolecule();
    // Without atoms the total mass is zero, so there is no centre to divide out and move to.
    Movecoordinatecentertothecenterofmassofallorselectedatoms1Click(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    Load(mwtest::kWater);
    Select({0, 1});
    MoveXYZaxesto3selectedatoms1Click(core);
    EXPECT_EQ(LastMessage(), "Three atoms must be selected");
}

TEST_F(StructCommandsTest, PlaneOntoXYAndVectorOntoZ) {
    Load("C 0 0 5\nC 1 0 6\nC 0 1 5\n");
    // All corners and all atoms satisfy z = x + 5. The atoms can reach z = 0 only if the command
    // shifts the molecule as well as turning it, since this plane does not pass through the
    // origin.
    AddPlane(V(0, 0, 5), V(1, 0, 6), V(0, 1, 5), V(1, 1, 6));
    AddVector(V(0, 0, 0), V(1, 0, 0)); // not used, removed too
    Rotatethemoleculesothattheplaneliesonxy1Click(core);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(CurrentMolecule().atoms[i]->pos.z, 0, 1e-9);
    EXPECT_EQ(LastStep(), "Rotate the molecule so that the plane lies on XY");
    EXPECT_TRUE(CurScene().ShownVectors.Empty());
    // The first call removed the plane together with the vector, so the second finds none.
    Rotatethemoleculesothattheplaneliesonxy1Click(core);
    EXPECT_EQ(LastMessage(), "The scene must contain one plane.");

    Load("C 1 1 1\nO 2 2 2\n");
    // The vector starts at C and points to O, so C goes to the origin and O up the Z axis by their
    // distance, sqrt(1 + 1 + 1).
    AddVector(V(1, 1, 1), V(1, 1, 1));
    Rotatethemoleculesothatthevectorliesonz1Click(core);
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.VectRad(), 0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.z, std::sqrt(3.0), 1e-9);
    EXPECT_EQ(LastStep(), "Rotate the molecule so that the vector lies on Z");
    EXPECT_TRUE(CurScene().ShownVectors.Empty());
}

TEST_F(StructCommandsTest, PrincipalAxesSuperposeAndUnite) {
    // The options are shared by the whole program, so the value is kept here and put back after
    // the two calls. With the option off no window note is sent; with it on, one is.
    const bool option = Options.FShowPrAxesAfterSetting;
    Options.FShowPrAxesAfterSetting = false;
    Setprincipalaxes1Click(core);
    EXPECT_EQ(praxes, 0);
    Options.FShowPrAxesAfterSetting = true;
    Setprincipalaxes1Click(core);
    EXPECT_EQ(praxes, 1);
    Options.FShowPrAxesAfterSetting = option;
    EXPECT_EQ(LastStep(), "Set principal axes");
    EXPECT_EQ(status.rfind("Ixx=", 0), 0u);
    EXPECT_NE(status.find(";  Iyy="), std::string::npos);
    EXPECT_NE(status.find("  (AMU-angs^2)"), std::string::npos);

    // Two waters: the second moves so that its selected atoms' centre meets the first one's.
    Load(std::string(mwtest::kWater) + "O 5 5 5\nH 5.7591 5 5.5877\nH 4.2409 5 5.5877\n");
    // The two oxygens are the fragments' selected atoms. The second water moves by (-5;-5;-5),
    // bonded hydrogens included, so its first hydrogen goes from x = 5.7591 to 0.7591.
    Select({0, 3});
    Superposeselectedfragments1Click(core);
    EXPECT_NEAR(CurrentMolecule().atoms[3]->pos.VectRad(), 0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[4]->pos.x, 0.7591, 1e-9);
    EXPECT_EQ(LastStep(), "Add fragment");
    // Both atoms are in the first water, so there is no second fragment to move. This refusal goes
    // to the status line and not to the notifier, which is why status is emptied first.
    Select({0, 1});
    status.clear();
    Superposeselectedfragments1Click(core);
    EXPECT_EQ(status, "Two bonded fragments must be selected.");

    Load(std::string(mwtest::kWater) + "C 5 5 5\n");
    // Atom 3 is the lone carbon: it is in a group of its own, but it is neither H nor X.
    Select({1, 3});
    Unitetwogroups1Click(core);
    EXPECT_EQ(LastMessage(), "2 H or X atoms belonging to different bonded groups must be selected.");
    Select({1, 2}); // two H of one water
    // The expected text is the same as before, so the old message must go or it would satisfy the
    // check by itself.
    qv::GetHeadlessNotifier().Clear();
    Unitetwogroups1Click(core);
    EXPECT_EQ(LastMessage(), "2 H or X atoms belonging to different bonded groups must be selected.");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 4);
}

// ---- Vectors and planes

TEST_F(StructCommandsTest, VectorAndPlaneRefusalsInOrder) {
    // The two rows for projecting on a plane show the order of the checks: with one plane and two
    // atoms the atoms are named, but with no plane and the same two atoms the plane is named.
    const struct {
        void (*command)(TMainWindowCore&);
        int planes, vectors, sel;
        std::string text;
    } cases[] = {
        {Add2dummyatomsbycurrentvector1Click, 1, 0, 1, "The scene must contain 1 or more vectors."},
        {Add4dummyatomsbycurrentplane1Click, 0, 1, 1, "The scene must contain 1 or more planes."},
        {Projectselectedatomonplane1Click, 1, 0, 2, "The scene must contain one selected atom."},
        {Projectselectedatomonplane1Click, 0, 0, 2, "The scene must contain 1 or more planes."},
        {Projectselectedatomonvector1Click, 0, 1, 0, "The scene must contain one selected atom."},
        {[](TMainWindowCore& c) { Addplanepassingthroughcurrentvectorandperpendiculartocurrentplane1Click(c); }, 0, 0, 0,
         "The scene must contain 1 or more vectors."},
        {[](TMainWindowCore& c) { Addvectorby2ormoreselectedatoms1Click(c); }, 0, 0, 1, "At least 2 atoms must be selected."},
        {[](TMainWindowCore& c) { Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click(c); }, 0, 0, 2, "At least 3 atoms must be selected."},
    };
    // Water is not loaded again between rows, so the count of 3 at the end also shows that no
    // earlier refusal added an atom. The notifier is cleared to tie each message to its own row.
    for (const auto& c : cases) {
        CurScene().ShownVectors.Clear();
        for (int i = 0; i < c.planes; ++i) AddXYPlane(i);
        for (int i = 0; i < c.vectors; ++i) AddVector(V(0, 0, i), V(1, 0, 0));
        CurrentMolecule().selected.DeselectAll();
        for (int i = 0; i < c.sel; ++i) CurrentMolecule().AddSelected(i, true, false);
        qv::GetHeadlessNotifier().Clear();
        c.command(core);
        EXPECT_EQ(LastMessage(), c.text);
        EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    }
}

TEST_F(StructCommandsTest, DummyAtomsAndProjectionsRecordUndo) {
    AddVector(V(0, 0, 0), V(1, 0, 0));
    AddVector(V(0, 0, 5), V(0, 2, 0));
    // The last vector starts at (0;0;5) and ends at (0;2;5); a dummy atom, type 0, goes to each
    // end.
    Add2dummyatomsbycurrentvector1Click(core); // the last vector
    ASSERT_EQ(CurrentMolecule().AtomsCount, 5);
    EXPECT_EQ(CurrentMolecule().atoms[3]->typ, 0);
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[3]->pos, V(0, 0, 5)), 0, 1e-12);
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[4]->pos, V(0, 2, 5)), 0, 1e-12);
    EXPECT_EQ(LastStep(), "Add atoms by vector");
    // Both atoms were added as one step, so a single undo takes the count from 5 back to 3.
    UndoActionExecute(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);

    AddXYPlane(2);
    Add4dummyatomsbycurrentplane1Click(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 7);
    EXPECT_EQ(LastStep(), "Add atoms by plane");
    Select({1});
    // Hydrogen 1 is at (0.7591;0;0.5877). Projecting it on the plane z = 2 changes z alone, and
    // the result is added as a new atom at the end.
    Projectselectedatomonplane1Click(core);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 8);
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[7]->pos, V(0.7591, 0, 2)), 0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.z, 0.5877, 1e-12) << "the selected atom stays";
    EXPECT_EQ(LastStep(), "Project atom on plane");
    Select({1});
    AddVector(V(0, 0, 5), V(0, 2, 0)); // undo may have cleared the vectors
    // The line runs along Y, so the projection keeps the atom's y, which is 0, and takes x and z
    // from the line.
    Projectselectedatomonvector1Click(core); // the line x = 0, z = 5
    ASSERT_EQ(CurrentMolecule().AtomsCount, 9);
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[8]->pos, V(0, 0, 5)), 0, 1e-9);
    EXPECT_EQ(LastStep(), "Project atom on vector");
    UndoActionExecute(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 8);
}

TEST_F(StructCommandsTest, RingPlaneStylesAllTrianglesAndReleaseKeepsObjects) {
    Load("C 1.4 0 0\nC 0.7 1.212 0\nC -0.7 1.212 0\nC -1.4 0 0\nC -0.7 -1.212 0\nC 0.7 -1.212 0\n");
    AddXYPlane(3);
    CurrentMolecule().selected.AddSelected(CurrentMolecule().GetAllAtomsArray());
    // Each of the six ring edges gives a triangle. They follow the XY plane at index 0, so they
    // take indexes 1 to 6 and the count is 1 + 6 = 7.
    Addplanewithmultipleedgesbyringspecifiedbyselectedatoms1Click(core);
    EXPECT_EQ(CurScene().ShownVectors.FPlanesCount, 7);
    EXPECT_NEAR(CoordsRange(CurScene().ShownVectors.Plane(6).pos4, CurrentMolecule().atoms[0]->pos), 0, 1e-12) << "the last pairs with the first";
    // -2 is no index of a plane, so a question that was not asked would show in the checks below.
    int beg = -2, last = -2;
    mwtest::AnswerQuestions<TPlanesStyleQuestion>(core, [&](TPlanesStyleQuestion& q) {
        beg = q.Beg;
        last = q.Last;
        return true;
    });
    // The six triangles came from one command and are styled as one plane: the range is 1 to 6,
    // not just the last triangle, and it leaves out the XY plane.
    Changethecoloroflastaddedplane1Click(core);
    EXPECT_EQ(beg, 1);
    EXPECT_EQ(last, 6);
    Changethestyleofallplanes1Click(core);
    EXPECT_EQ(beg, 0);

    // Releasing puts the planes into ConstantShownVectors, which the clear command leaves alone.
    // All 7 therefore remain there while ShownVectors ends up empty.
    Releaseallvectorsisosurfacestoobtainapicturewithmultipleobjects1Click(core);
    Clearvectorsplanes1Click(core);
    EXPECT_EQ(CurScene().ShownVectors.FPlanesCount, 0);
    EXPECT_EQ(CurScene().ConstantShownVectors.FPlanesCount, 7);
}

// ---- Symmetry copies

TEST_F(StructCommandsTest, InversionAndReflectionMergeCoincidingAtoms) {
    Load("C 0 0 0\nO 1.16 0 0\nO -1.16 0 0\n"); // centrosymmetric
    Select({0});
    // Inverting through the carbon puts its image on itself and each oxygen's image on the other
    // oxygen. The three images merge with atoms of their own type, so 3 + 3 goes back to 3.
    Duplicateatomsinvertingthemalongtheselectedatom1Click(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(LastStep(), "Invert molecule along selected atom");
    Load(mwtest::kWater);
    Select({0});
    // The oxygen's image merges with the oxygen, but the hydrogens' images fall on free places: 3
    // + 2 = 5.
    Duplicateatomsinvertingthemalongtheselectedatom1Click(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 5);
    Select({});
    Duplicateatomsinvertingthemalongtheselectedatom1Click(core);
    EXPECT_EQ(LastMessage(), "One atom must be selected.");

    // A planar molecule reflected in its own plane gains nothing.
    Load(mwtest::kWater);
    AddPlane(V(0, 0, 0), V(1, 0, 0), V(1, 0, 1), V(0, 0, 1));
    Duplicateatomsreflectingthemfromplane1Click(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(LastStep(), "Reflect molecule off a plane");
    // The plane of the first reflection is still in the scene, so this one makes two. Reflection
    // wants exactly one and does not fall back on the last, as projection does.
    AddXYPlane(-1);
    Duplicateatomsreflectingthemfromplane1Click(core);
    EXPECT_EQ(LastMessage(), "The scene must contain one plane.");
    CurScene().ShownVectors.Clear();
    AddXYPlane(-1);
    Duplicateatomsreflectingthemfromplane1Click(core);
    // A mirror at z = -1 sends z to -2 - z. Oxygen goes from 0 to -2 and the hydrogens from 0.5877
    // to -2.5877, so no image meets an atom and all three stay.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 6);
    EXPECT_NEAR(CurrentMolecule().atoms[3]->pos.z, -2, 1e-9);
}

TEST_F(StructCommandsTest, RotationCopiesAroundAVector) {
    // C on the axis, one H off it: C3 gives CH3 with the carbon single.
    Load("C 0 0 0\nH 1 0 0.4\n");
    AddVector(V(0, 0, -1), V(0, 0, 3));
    // The handler stands for the window: it sees the values offered, changes them and returns true
    // for OK. The count is the number of added copies, without the original, so 120 degrees twice
    // gives the turns by 120 and 240.
    mwtest::AnswerQuestions<TAngMultQuestion>(core, [&](TAngMultQuestion& q) {
        EXPECT_EQ(q.Angle, 180);
        EXPECT_EQ(q.Mult, 1);
        q.Angle = 120;
        q.Mult = 2;
        return true;
    });
    Duplicateatomsrotatingthemaroundaxis1Click(core);
    // Two copies of two atoms make 2 + 4 = 6; the two copied carbons lie on the axis, merge with
    // the first one, and leave 4.
    ASSERT_EQ(CurrentMolecule().AtomsCount, 4);
    EXPECT_EQ(LastStep(), "Rotate molecule along a vector");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(CurrentMolecule().atoms[i]->typ, 1);
        EXPECT_NEAR(CurrentMolecule().atoms[i]->pos.z, 0.4, 1e-9);
        EXPECT_NEAR(std::hypot(CurrentMolecule().atoms[i]->pos.x, CurrentMolecule().atoms[i]->pos.y), 1, 1e-9);
    }
    EXPECT_NEAR(CurrentMolecule().AtomsAngle(1, 0, 2), CurrentMolecule().AtomsAngle(2, 0, 3), 1e-9);
    // Two points on a circle of radius 1 that are 120 degrees apart are 2 * sin(60) = sqrt(3) from
    // each other.
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[1]->pos, CurrentMolecule().atoms[2]->pos), std::sqrt(3.0), 1e-9);
    // Count 0 adds nothing but records the step; Cancel does nothing.
    const int before = CurrentMolecule().CurMolState.MolLog.FCurCoord;
    DuplicateAtomsRotatingAroundVector(CurrentMolecule(), CurScene(), 60, 0);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 4);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, before + 1);
    mwtest::AnswerQuestions<TAngMultQuestion>(core, [](TAngMultQuestion&) { return false; });
    Duplicateatomsrotatingthemaroundaxis1Click(core);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, before + 1);
}

// The old merge: rescan all pairs after each merge.
static std::vector<std::pair<int, TVect>> BruteMerge(std::vector<std::pair<int, TVect>> a) {
    // Every merge moves an atom and so can bring a pair together or part it, hence the restart
    // from the first pair. Equal atoms at x = 0, 0.15 and 0.3 show it: the first two merge at
    // 0.075, and the third, now 0.225 away, stays. The loop ends because each merge removes an
    // atom.
    bool merged = true;
    while (merged) {
        merged = false;
        // Testing merged in both loops leaves them right after an erase, before the indexes are
        // used on the shortened list.
        for (size_t i = 0; i < a.size() && !merged; ++i)
            for (size_t j = i + 1; j < a.size() && !merged; ++j)
                if (a[i].first == a[j].first && CoordsRange(a[i].second, a[j].second) < 0.2) {
                    // The lower index survives at the plain midpoint, however many atoms were
                    // merged into it before. A faster merge must keep this order and this rule to
                    // give the same result.
                    a[i].second = MidOfVects(a[i].second, a[j].second);
                    a.erase(a.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
    return a;
}

TEST_F(StructCommandsTest, MergingThroughCellsMatchesThePairRescan) {
    auto& rnd = qv::GetRandom();
    for (int round = 0; round < 40; ++round) {
        std::vector<std::pair<int, TVect>> a;
        const int n = 5 + round;
        std::string text;
        for (int i = 0; i < n; ++i) {
            // Clusters of close atoms so that chains of merges happen.
            const TVect p = V(std::floor(rnd.Next() * 4) * 0.5 + rnd.Next() * 0.25, rnd.Next() * 0.3, rnd.Next() * 0.3);
            // Two types are mixed because close atoms of different types must not merge.
            const int t = rnd.Next() < 0.7 ? 6 : 8;
            a.push_back({t, p});
            text += std::string(t == 6 ? "C " : "O ") + FloatToStr(p.x) + " " + FloatToStr(p.y) + " " + FloatToStr(p.z) + "\n";
        }
        Load(text);
        // Writing the numbers as text and reading them back can change them slightly. Starting the
        // reference from the loaded positions keeps a pair near the 0.2 limit from being judged
        // differently on the two sides.
        for (int i = 0; i < n; ++i) a[static_cast<size_t>(i)].second = CurrentMolecule().atoms[i]->pos; // as read
        const auto expect = BruteMerge(a);
        // One atom is selected so that the check at the end of the round can see the selection
        // being dropped.
        Select({0});
        CurrentMolecule().CleanSuperimposedAtoms();
        ASSERT_EQ(CurrentMolecule().AtomsCount, static_cast<int>(expect.size())) << round;
        // Comparing index by index checks the order of the remaining atoms as well as their
        // places.
        for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
            EXPECT_EQ(CurrentMolecule().atoms[i]->typ, expect[static_cast<size_t>(i)].first);
            EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[i]->pos, expect[static_cast<size_t>(i)].second), 0, 1e-12);
        }
        // After a merge the old indexes may point to other atoms, so the selection must be empty.
        // A round without merges makes no claim about it.
        if (CurrentMolecule().AtomsCount < n) {
            EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
        }
    }
}

TEST_F(StructCommandsTest, BenzeneKeepsItsAtomsUnderItsOwnSymmetry) {
    QV_REQUIRE_TESTDATA("generated/openbabel/benzene.xyz");
    std::ifstream in(qvtest::TestDataFile("generated/openbabel/benzene.xyz"));
    std::stringstream buf;
    buf << in.rdbuf();
    const auto all = mwtest::Lines(buf.str());
    std::string text;
    // The first two lines of an XYZ file are the atom count and the title; Load is given bare atom
    // lines.
    for (size_t i = 2; i < all.size(); ++i) text += all[i] + "\n";
    Load(text);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 12);
    CurrentMolecule().selected.DeselectAll();
    // The plane is laid through the six ring carbons alone.
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i)
        if (CurrentMolecule().atoms[i]->typ == 6) CurrentMolecule().AddSelected(i, true, false);
    Addplanecomprising3ormoreselectedatoms1Click(core);
    ASSERT_EQ(CurScene().ShownVectors.FPlanesCount, 1);
    Duplicateatomsreflectingthemfromplane1Click(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 12) << "reflected in its own plane";
    // The six-fold axis: the plane's normal through the ring centre.
    const TShownPlane p = CurScene().ShownVectors.Plane(0);
    // p is a copy, so its normal is still there after the scene is cleared.
    CurScene().ShownVectors.Clear();
    AddVector(CurrentMolecule().MidOfAll(), p.GetNormal());
    // Turns by 60, 120, 180, 240 and 300 degrees each map the molecule onto itself, so all 60
    // added atoms merge. This also needs the axis to pass through the centre of the atoms.
    DuplicateAtomsRotatingAroundVector(CurrentMolecule(), CurScene(), 60, 5);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 12);
    DuplicateAtomsRotatingAroundVector(CurrentMolecule(), CurScene(), 30, 1);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 24) << "a turn by 30 degrees is no symmetry";
}

// ---- Selection and atom order

TEST_F(StructCommandsTest, RangeSelectionHasClosedBounds) {
    // The lower bound equals the x of hydrogen 1, which is selected, so the bounds belong to the
    // range. 1e50 stands for no limit.
    SelectAtomsWithinRange(core, 0.7591, 1e50, -1e50, 1e50, -1e50, 1e50);
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), std::vector<int>({1}));
    // The range adds to the selection: atom 1 keeps its first place and is not entered twice, and
    // 0 and 2 follow it.
    SelectAtomsWithinRange(core, -1e50, 1e50, -1e50, 1e50, -1e50, 1e50);
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), std::vector<int>({1, 0, 2}));
    CurrentMolecule().selected.DeselectAll();
    // A lower bound above the upper one matches no atom; the two are not swapped.
    SelectAtomsWithinRange(core, 1, 0, -1e50, 1e50, -1e50, 1e50);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
}

TEST_F(StructCommandsTest, RelabellingByCaptions) {
    // A caption gives the atom's new number, counted from 1. Oxygen asks for 2 and the first
    // hydrogen for 1, with the blanks trimmed. The last hydrogen has no number and gets the one
    // left over, 3, so the order becomes H, O, H.
    CurrentMolecule().atoms[0]->caption.ftext = "2";
    CurrentMolecule().atoms[1]->caption.ftext = " 1 ";
    Setatomicsequencebylabels1Click(core);
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 1);
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.x, 0.7591, 1e-12);
    EXPECT_EQ(CurrentMolecule().atoms[1]->typ, 8);
    EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.x, -0.7591, 1e-12);
    EXPECT_EQ(LastStep(), "Update atomic sequence");
    // The two O-H bonds survive the new numbering.
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);

    // For three atoms the numbers 1 to 3 are valid, so 0 and 4 are just outside at either end.
    const struct {
        std::string l0, l1;
        std::string text;
    } errors[] = {{"1", "1", "Two equal atomic numbers found."},
                  {"0", "", "Atomic number is out of range."},
                  {"4", "", "Atomic number is out of range."}};
    for (const auto& e : errors) {
        Load(mwtest::kWater);
        CurrentMolecule().atoms[0]->caption.ftext = e.l0;
        CurrentMolecule().atoms[1]->caption.ftext = e.l1;
        Setatomicsequencebylabels1Click(core);
        EXPECT_EQ(LastMessage(), e.text);
        EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 8);
        // The last step is still the one from loading, so a refusal leaves nothing to undo.
        EXPECT_EQ(LastStep(), "Open");
    }
    Load(mwtest::kWater);
    CurrentMolecule().atoms[1]->caption.ftext = "ab";
    // A caption that is not a number raises an exception instead of giving a message, and it does
    // so before any atom is moved.
    EXPECT_ANY_THROW(Setatomicsequencebylabels1Click(core));
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 8);
}

TEST_F(StructCommandsTest, AtomOrderFollowsTheOtherCopysStructure) {
    // The other copy lists water as H, O, H, moved and turned a little.
    TMolData other({1, 8, 1}, {{0.7691, 0.01, 0.5877}, {0.01, 0, 0}, {-0.7491, 0.01, 0.5877}});
    ASSERT_TRUE(UpdateAtSeqFromOtherMol(core, other));
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 1);
    EXPECT_EQ(CurrentMolecule().atoms[1]->typ, 8);
    EXPECT_EQ(CurrentMolecule().atoms[2]->typ, 1);
    // The captions are rewritten with the new numbers, counted from 1.
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "1");
    // Other formulas and empty structures are refused and change nothing.
    Load(mwtest::kWater);
    TMolData ammonia({7, 1, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_FALSE(UpdateAtSeqFromOtherMol(core, ammonia));
    EXPECT_EQ(LastMessage(), "Atoms in two molecules must be equal.");
    TMolData empty;
    // An empty structure also differs in formula, yet it gets a message of its own, so emptiness
    // is tested before the atoms are compared.
    EXPECT_FALSE(UpdateAtSeqFromOtherMol(core, empty));
    EXPECT_EQ(LastMessage(), "No structure found in other Quorvanta window");
    EXPECT_EQ(CurrentMolecule().atoms[0]->typ, 8);
}

} // namespace
