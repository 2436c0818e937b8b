#include "mainwindow/edit_commands.h"
#include "render/draw_frame.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_core_objects.h"
#include "scene/atom_bond_figures.h"

#include "core_notes.h"
#include "main_window_test_helpers.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "mainwindow/selection_status.h"
#include "molecule/current_molecule.h"
#include "molecule/fragment_library.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "installed_molecule.h"

#include <cmath>

namespace {

// Water with a clean undo history and recorded messages; the core records the status line and the
// frames the commands draw.
class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
        qv::SetClipboard(&clip);
        InitShowPutingArrays(core.Picture); // the commands rebuild the core's scene
        EditState = TEditState{};
        core.Hooks.Show = [this](const TMainWindowNote& n) {
            if (const auto* st = std::get_if<TStatusNote>(&n)) status = st->Text;
        };
        core.Hooks.RenderAndShow = [this] { ++ordered; };
        mwtest::LoadCurrent(mwtest::kWater);
        CurrentMolecule().AtomsChanged(true, "Open");
        start = CurrentMolecule().CurMolState.MolLog.FCurCoord;
    }
    void TearDown() override {
        qv::SetClipboard(nullptr);
        qv::GetHeadlessNotifier().quiet = false;
    }
    static std::vector<std::string> Messages() {
        std::vector<std::string> r;
        for (const auto& m : qv::GetHeadlessNotifier().messages) r.push_back(m.text);
        return r;
    }
    static void Select(std::initializer_list<int> nums) {
        CurrentMolecule().selected.DeselectAll();
        for (int a : nums) CurrentMolecule().AddSelected(a, true, false);
    }
    static std::string LastStep() { return CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord); }
    qv::MemoryClipboard clip;
    TMainWindowCore core;
    TInstallCoreObjects install{core};
    std::string status = "untouched";
    int ordered = 0;
    int start = 0;
};

TEST_F(EditCommandsTest, StatusTextNamesTheSelectedAtomsInOrder) {
    EXPECT_EQ(SelectionStatusText(CurrentMolecule()), "Nothing selected.");
    Select({0});
    EXPECT_EQ(SelectionStatusText(CurrentMolecule()), "1 atom selected: O1");
    Select({0, 1});
    EXPECT_EQ(SelectionStatusText(CurrentMolecule()), "2 atoms selected: O1, H2");
    Select({2, 0, 1});
    EXPECT_EQ(SelectionStatusText(CurrentMolecule()), "3 atoms selected: H3, O1, H2");
    // Nine atoms: the first eight, then "...".
    mwtest::LoadCurrent("C 0 0 0\nC 1.5 0 0\nC 3 0 0\nC 4.5 0 0\nC 6 0 0\nC 7.5 0 0\nC 9 0 0\nC 10.5 0 0\nH 12 0 0\n");
    CurrentMolecule().selected.AddSelected(CurrentMolecule().GetAllAtomsArray());
    EXPECT_EQ(SelectionStatusText(CurrentMolecule()), "9 atoms selected: C1, C2, C3, C4, C5, C6, C7, C8...");
    InitCurrentMolecule();
    EXPECT_EQ(SelectionStatusText(CurrentMolecule()), "");
}

TEST_F(EditCommandsTest, ValueBarShowsTheParameterOrTheCoordinates) {
    EXPECT_FALSE(GetValueBarState(CurrentMolecule()).varishown);
    EXPECT_FALSE(GetValueBarState(CurrentMolecule()).setenabled);
    Select({0, 1});
    TValueBarState st = GetValueBarState(CurrentMolecule());
    EXPECT_TRUE(st.varishown && st.setenabled && st.showenabled);
    EXPECT_FALSE(st.coordsshown);
    EXPECT_EQ(st.varilabel, "r(1-2):");
    EXPECT_EQ(st.value, "0.96001"); // sqrt(0.7591^2 + 0.5877^2) = 0.960012
    // An angle: degrees, three decimals after a selection change, five after a geometry change.
    Select({1, 0, 2});
    st = GetValueBarState(CurrentMolecule());
    EXPECT_EQ(st.varilabel, "a(2-1-3):");
    const double deg = 2 * std::atan2(0.7591, 0.5877) * 57.29577951308232;
    EXPECT_EQ(st.value, Format("%.3f", {deg}));
    CurrentMolecule().atoms[2]->pos.x = -0.8;
    WatchVariValues(CurrentMolecule(), st);
    EXPECT_EQ(st.value, Format("%.5f", {(std::atan2(0.7591, 0.5877) + std::atan2(0.8, 0.5877)) * 57.29577951308232}));
    Select({1});
    st = GetValueBarState(CurrentMolecule());
    EXPECT_TRUE(st.coordsshown && st.setenabled);
    EXPECT_FALSE(st.showenabled);
    EXPECT_EQ(st.varilabel, "Coord:");
    EXPECT_EQ(st.x + " " + st.y + " " + st.z, "0.759 0.000 0.588");
}

TEST_F(EditCommandsTest, SetMovesTheAtomsAndRecordsOneStep) {
    Select({0, 1});
    ASSERT_TRUE(ApplyValueBarSet(CurrentMolecule(), "1.2", "", "", "", true));
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.2, 1e-9);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, start + 1);
    EXPECT_EQ(LastStep(), "Set parameter r(1-2)");
    // Symmetric: both ends moved; one-sided: the first atom stays.
    const TVect o = CurrentMolecule().atoms[0]->pos;
    ASSERT_TRUE(ApplyValueBarSet(CurrentMolecule(), "1.0", "", "", "", false));
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.x, o.x, 1e-12);
    // An angle in degrees.
    Select({1, 0, 2});
    ASSERT_TRUE(ApplyValueBarSet(CurrentMolecule(), "100", "", "", "", true));
    EXPECT_NEAR(CurrentMolecule().AtomsAngle(1, 0, 2) * 57.29577951308232, 100, 1e-6);
    EXPECT_EQ(LastStep(), "Set parameter a(2-1-3)");
}

TEST_F(EditCommandsTest, SetReadsEveryNumberBeforeChangingAnything) {
    Select({1});
    const TVect before = CurrentMolecule().atoms[1]->pos;
    const int steps = CurrentMolecule().CurMolState.MolLog.FCurCoord;
    EXPECT_THROW(ApplyValueBarSet(CurrentMolecule(), "", "2.0", "x", "3.0", true), EQuorvantaError);
    EXPECT_EQ(CurrentMolecule().atoms[1]->pos.x, before.x);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps);
    ASSERT_TRUE(ApplyValueBarSet(CurrentMolecule(), "", "2.0", "-1", "3.0", true));
    EXPECT_EQ(CurrentMolecule().atoms[1]->pos.x, 2.0);
    EXPECT_EQ(CurrentMolecule().atoms[1]->pos.y, -1.0);
    EXPECT_EQ(CurrentMolecule().atoms[1]->pos.z, 3.0);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps + 1);
    EXPECT_EQ(LastStep(), "Set coordinates");
    // A bad distance changes nothing either.
    Select({0, 1});
    const double r = CurrentMolecule().AtomsRange(0, 1);
    EXPECT_THROW(ApplyValueBarSet(CurrentMolecule(), "1,2.", "", "", "", true), EQuorvantaError);
    EXPECT_EQ(CurrentMolecule().AtomsRange(0, 1), r);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps + 1);
    // Nothing selected: nothing to set.
    CurrentMolecule().selected.DeselectAll();
    EXPECT_FALSE(ApplyValueBarSet(CurrentMolecule(), "1", "1", "1", "1", true));
}

TEST_F(EditCommandsTest, AddRemoveBondNeedsExactlyTwoAtoms) {
    const int bonds0 = CurrentMolecule().BondsCount;
    for (auto sel : {std::initializer_list<int>{1}, std::initializer_list<int>{0, 1, 2}}) {
        Select(sel);
        AddBondActionExecute(core);
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"2 atoms must be selected", "2 atoms must be selected"}));
    EXPECT_EQ(CurrentMolecule().BondsCount, bonds0);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, start);
    // H2-H3 has no bond: added, then removed; two steps.
    Select({1, 2});
    AddBondActionExecute(core);
    EXPECT_EQ(CurrentMolecule().BondsCount, bonds0 + 1);
    EXPECT_TRUE(CurrentMolecule().BondExist(1, 2));
    EXPECT_EQ(status, "Hint: to alter the type of a bond (e.g. to make it dotted), double-click on it.");
    AddBondActionExecute(core);
    EXPECT_EQ(CurrentMolecule().BondsCount, bonds0);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, start + 2);
    EXPECT_EQ(LastStep(), "Add/remove bond");
    core.TakeChanges(); // the event loop turns: the picture follows what the commands changed
    EXPECT_NE(MoleculeFigures(core.Scene).AtomSphere(CurrentMolecule(), 0), nullptr) << "the scene was built";
    EXPECT_GT(ordered, 0);
}

TEST_F(EditCommandsTest, DeleteRemovesTheSelectedAtomsAndRecordsDelete) {
    Select({2});
    status = "2 atoms selected";
    DelActionExecute(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
    EXPECT_EQ(status, "");
    EXPECT_EQ(LastStep(), "Delete");
    // Undo brings the atom back and names the step; with no older step only the status clears.
    UndoActionExecute(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(status, "Modification undone: Delete");
    RedoActionExecute(core);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
    EXPECT_EQ(status, "Modification redone: Delete");
    while (CurrentMolecule().CurMolState.MolLog.PrevCoordAvailable()) UndoActionExecute(core);
    const int atomsnow = CurrentMolecule().AtomsCount;
    UndoActionExecute(core);
    EXPECT_EQ(status, "");
    EXPECT_EQ(CurrentMolecule().AtomsCount, atomsnow);
}

TEST_F(EditCommandsTest, RemoveBondsInvolvingSelectedSkipsNoBondThatMovesUp) {
    mwtest::LoadCurrent("C 0 0 0\nH 0.63 0.63 0.63\nH -0.63 -0.63 0.63\nH -0.63 0.63 -0.63\nH 0.63 -0.63 -0.63\n");
    ASSERT_EQ(CurrentMolecule().BondsCount, 4);
    Select({0});
    RemoveBondsInvolvingSelectedAtoms(core);
    EXPECT_EQ(CurrentMolecule().BondsCount, 0);
    EXPECT_EQ(LastStep(), "Remove bonds");
    // With nothing selected nothing goes, but the step is recorded.
    mwtest::LoadCurrent(mwtest::kWater);
    RemoveBondsInvolvingSelectedAtoms(core);
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
    EXPECT_EQ(LastStep(), "Remove bonds");
}

TEST_F(EditCommandsTest, RebondWorksWithDetectionOffAndLeavesItOff) {
    ClearBondsCommand(core);
    EXPECT_EQ(CurrentMolecule().BondsCount, 0);
    // Clearing is a step of its own: Ctrl+Z after it gives the bonds back, not the edit before.
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, start + 1);
    EXPECT_EQ(LastStep(), "Clear bonds");
    PossibleBondsData.CalculateBonds = false;
    RebondCommand(core);
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
    EXPECT_FALSE(PossibleBondsData.CalculateBonds);
    EXPECT_EQ(LastStep(), "Rebond");
    EXPECT_EQ(status, "Bonds recounted");
    PossibleBondsData.CalculateBonds = true;
}

TEST_F(EditCommandsTest, CleanCommandsRecordTheirNames) {
    const std::pair<TCleanKind, const char*> cases[] = {
        {TCleanKind::Lengths, "Clean (set standard bond lengths)"},
        {TCleanKind::Angles, "Clean (set standard angles)"},
        {TCleanKind::All, "Clean (set standard bond lengths/angles)"},
    };
    for (const auto& [kind, name] : cases) {
        CleanCommand(core, kind);
        EXPECT_EQ(LastStep(), name);
    }
    EXPECT_TRUE(EditState.FVariesAreTmp);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), CurrentMolecule().AtomsRange(0, 2), 1e-3);
}

TEST_F(EditCommandsTest, CutOverlappingAtomsAsksAndReports) {
    int asked = 0;
    std::string answer = "0.5";
    mwtest::AnswerQuestions<TInputQuestion>(core, [&](TInputQuestion& q) {
        ++asked;
        EXPECT_EQ(q.Prompt, "Minimum allowed distance between atoms, Angs:");
        EXPECT_EQ(q.Text, "0.3");
        q.Text = answer;
        return true;
    });
    mwtest::LoadCurrent("O 0 0 0\nO 0.1 0 0\nO 0.2 0 0\nH 3 0 0\nH 3.05 0 0\n");
    CutOverlappingAtomsCommand(core, 0.3);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
    EXPECT_EQ(LastStep(), "Cut overlapping atoms");
    CutOverlappingAtomsCommand(core, 0.3);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "3 overlapping atoms have been found and removed in this structure.",
                              "No overlapping atoms found in this structure."}));
    answer = "abc";
    EXPECT_THROW(CutOverlappingAtomsCommand(core, 0.3), EQuorvantaError);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
    // An empty molecule asks nothing.
    InitCurrentMolecule();
    CutOverlappingAtomsCommand(core, 0.3);
    EXPECT_EQ(asked, 3);
}

TEST_F(EditCommandsTest, DummyAtomAtTheCentreOfTheSelection) {
    InsertDummyAtomIntoCenter(core);
    EXPECT_EQ(Messages(), std::vector<std::string>{"At least one atom must be selected."});
    Select({1, 2});
    InsertDummyAtomIntoCenter(core);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 4);
    EXPECT_EQ(CurrentMolecule().atoms[3]->typ, 0);
    EXPECT_NEAR(CurrentMolecule().atoms[3]->pos.z, 0.5877, 1e-12);
    EXPECT_NEAR(CurrentMolecule().atoms[3]->pos.x, 0, 1e-12);
    EXPECT_EQ(LastStep(), "Add atom");
    EXPECT_EQ(CurrentMolecule().selected.selnum, 2);
}

TEST_F(EditCommandsTest, CopyAndPasteAFragmentThroughTheClipboard) {
    CopyFragmentActionExecute(core);
    InsertFragmentActionExecute(core);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"At least one atom must be selected.", "No fragment in clipboard"}));
    EXPECT_FALSE(EditState.FPastingFragment);
    Select({0, 1, 2});
    CopyFragmentActionExecute(core);
    EXPECT_NE(status.find("copied into clipboard"), std::string::npos);
    EXPECT_TRUE(clip.HasText());
    InsertFragmentActionExecute(core);
    EXPECT_TRUE(EditState.FPastingFragment);
    EXPECT_EQ(status.rfind("Left-click on the molecule to insert ", 0), 0u);
    // A right click cancels; pasting again arms it again; the click places it.
    EXPECT_TRUE(CancelFragmentPasting(core));
    EXPECT_FALSE(EditState.FPastingFragment);
    EXPECT_FALSE(CancelFragmentPasting(core)) << "nothing left to cancel";
    EXPECT_EQ(status, "");
    InsertFragmentActionExecute(core);
    CurPicture().RotationPoint = TVect{100, 100, 100};
    PasteFragmentClick(core, -1, 10, 10);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 6);
    EXPECT_EQ(LastStep(), "Paste fragment");
    EXPECT_NEAR(CoordsDist(CurPicture().RotationPoint, CurrentMolecule().MidOfAll()), 0, 1e-12) << "the rotation point is the middle of all atoms";
    EXPECT_FALSE(EditState.FPastingFragment);
    // A click with no paste pending places nothing.
    PasteFragmentClick(core, -1, 10, 10);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 6);
}

TEST_F(EditCommandsTest, RememberFragmentHandsTheSelectionToTheLibraryDialog) {
    int offered = 0;
    mwtest::AnswerQuestions<TFragmentToLibraryQuestion>(core, [&](TFragmentToLibraryQuestion& q) {
        ++offered;
        EXPECT_EQ(q.Data->atoms.size(), 3u);
        return true;
    });
    RememberFragmentActionExecute(core);
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"At least one atom must be selected."});
    Select({0, 1, 2});
    RememberFragmentActionExecute(core);
    EXPECT_EQ(offered, 1);
}

TEST_F(EditCommandsTest, SelectionCommands) {
    mwtest::LoadCurrent("C 0 0 0\nO 1.2 0 0\nH -0.6 0.9 0\nH -0.6 -0.9 0\nH 10 0 0\nH 10.74 0 0\n");
    const int steps = CurrentMolecule().CurMolState.MolLog.FCurCoord;
    Select({1});
    ExpandSelectedActionExecute(core);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 2); // O2 and the carbon bonded to it
    ExpandSelectionFullyCommand(core);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 4);
    SelectAtomsOfType(core, 1);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 6);
    DeselectAllCommand(core);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
    Select({5});
    SelectAllCommand(core);
    EXPECT_EQ(CurrentMolecule().selected.GetAsIntArray(), (std::vector<int>{5, 0, 1, 2, 3, 4}));
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCurCoord, steps); // selections record no step
}

TEST_F(EditCommandsTest, ShowTogglesTheCurrentParameter) {
    ShowVariButtonClick(core);
    EXPECT_EQ(CurrentMolecule().ShownVaries.Count(), 0);
    Select({0, 1});
    ShowVariButtonClick(core);
    EXPECT_EQ(CurrentMolecule().ShownVaries.Count(), 1);
    ShowVariButtonClick(core);
    EXPECT_EQ(CurrentMolecule().ShownVaries.Count(), 0);
}

} // namespace
