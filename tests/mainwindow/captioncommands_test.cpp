/*
 * Checks the commands that number, name, clear, save and restore the captions of atoms and bonds,
 * show hidden parts again, refuse property commands without a fitting selection, and turn drawn
 * captions into free labels. Every test works on the shared molecule behind CurrentMolecule(), so
 * it loads its own structure first, runs the commands and reads the texts back through the
 * helpers. The release tests also use the shared picture and scene, and need RenderNow between
 * setting captions and releasing them. Atom indices count from 0 while number captions count from
 * 1, so atom 0 reads "1".
 */
#include "mainwindow/caption_commands.h"

#include "main_window_test_helpers.h"
#include "molecule/current_molecule.h"

namespace {

// An atom without a caption gives an empty entry rather than none, so a comparison also checks the
// atom count and which atom holds which text.
std::vector<std::string> AtomCaptions() {
    std::vector<std::string> r;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) r.push_back(CurrentMolecule().atoms[i]->caption.ftext);
    return r;
}

std::vector<std::string> BondCaptions() {
    std::vector<std::string> r;
    for (int i = 0; i < CurrentMolecule().BondsCount; ++i) r.push_back(CurrentMolecule().bonds[i]->Caption().ftext);
    return r;
}

using VS = std::vector<std::string>;

TEST(CaptionCommands, NumbersTypesAndNames) {
    // The carbons are 1.5 apart and the hydrogen is 1 from the first one but 2.5 from the second,
    // which gives the two bonds expected below.
    mwtest::LoadCurrent("C 0 0 0\nC 1.5 0 0\nH -1 0 0\n");
    SetAtomNumbersAsCaptions(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"1", "2", "3"}));
    SetAtomTypesAsCaptions(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"C", "C", "H"}));
    SetAtomTypesNumbersAsCaptions(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"C1", "C2", "H3"}));
    // Here the count runs per element: the hydrogen is the third atom but the first H, so "H3"
    // becomes "H1", while the carbons keep 1 and 2.
    SetAtomTypeGroupNumbersAsCaptions(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"C1", "C2", "H1"}));
    SetBondNumbersAsCaptions(CurrentMolecule());
    EXPECT_EQ(BondCaptions(), (VS{"1", "2"}));
    SetBondTypesAsCaptions(CurrentMolecule());
    for (const auto& c : BondCaptions()) EXPECT_EQ(c.size(), 1u);
    ClearAllLabels(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"", "", ""}));
    EXPECT_EQ(BondCaptions(), (VS{"", ""}));
}

TEST(CaptionCommands, ClearingExceptSelectedKeepsBondsOfTwoSelectedAtoms) {
    mwtest::LoadCurrent("C 0 0 0\nC 1.5 0 0\nH -1 0 0\n");
    SetAtomNumbersAsCaptions(CurrentMolecule());
    SetBondNumbersAsCaptions(CurrentMolecule());
    // Without this bond the loop below would meet no bond with two selected ends and would not
    // test that a caption is kept.
    ASSERT_TRUE(CurrentMolecule().BondExist(0, 1));
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    ClearLabelsExceptSelected(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"1", "2", ""}));
    for (int i = 0; i < CurrentMolecule().BondsCount; ++i) {
        // Atoms 0 and 1 are the selected ones, so index <= 1 means selected. The bond to the
        // hydrogen, atom 2, has one selected end and must lose its caption.
        const bool both = (CurrentMolecule().bonds[i]->Atom1 <= 1 && CurrentMolecule().bonds[i]->Atom2 <= 1);
        EXPECT_EQ(CurrentMolecule().bonds[i]->Caption().ftext.empty(), !both);
    }
    SetCaptionOnSelectedAtoms(CurrentMolecule(), "x");
    EXPECT_EQ(AtomCaptions(), (VS{"x", "x", ""}));
}

TEST(CaptionCommands, RestoreAfterAtomsWereAddedRestoresWhatWasSaved) {
    mwtest::LoadCurrent(mwtest::kWater);
    // Atom 1 is left without a caption on purpose: restoring must put its empty text back and not
    // leave the number "2".
    CurrentMolecule().atoms[0]->caption.ftext = "a";
    CurrentMolecule().atoms[2]->caption.ftext = "c";
    SaveAtomicCaptionsAndShowNumbers(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"1", "2", "3"}));
    // This atom gets index 3 after three captions were saved, so it has no saved text and must
    // keep its own.
    CurrentMolecule().AddAtom(TVect{5, 5, 5}, 1);
    CurrentMolecule().atoms[3]->caption.ftext = "new";
    RestoreAtomicCaptions(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"a", "", "c", "new"}));
    // Restoring uses the saved captions up; the second half of the test has to save again.
    EXPECT_TRUE(FSavedCaptions.empty());
    // Fewer atoms than saved: the saved texts of the atoms still there.
    SaveAtomicCaptions(CurrentMolecule());
    // The highest index goes first, so that removing one atom does not shift the other. Four texts
    // are then saved for two atoms, and only the first two may be applied.
    CurrentMolecule().RemoveAtom(3);
    CurrentMolecule().RemoveAtom(2);
    RestoreAtomicCaptions(CurrentMolecule());
    EXPECT_EQ(AtomCaptions(), (VS{"a", ""}));
}

TEST(CaptionCommands, ValueLabelsKeepTheirSizeWhenATableGivesThemBack) {
    // Charges shown as smaller value labels; a table shows atom numbers and is closed.
    mwtest::LoadCurrent(mwtest::kWater);
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        TCaptionData& c = CurrentMolecule().atoms[i]->caption;
        c.ftext = "-0.4" + std::to_string(i);
        c.fpropsize = false;
        c.fSizeKoef = 0.31;
        c.ffont.SetHeight(7);
    }
    // The values are read back from the captions instead of being repeated as 7 and 0.31, so the
    // test compares before with after whatever SetHeight stores.
    std::vector<int> heights;
    std::vector<double> coefs;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        heights.push_back(CurrentMolecule().atoms[i]->caption.ffont.height);
        coefs.push_back(CurrentMolecule().atoms[i]->caption.fSizeKoef);
    }
    SaveAtomicCaptionsAndShowNumbers(CurrentMolecule());
    RestoreAtomicCaptions(CurrentMolecule());
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        EXPECT_EQ(CurrentMolecule().atoms[i]->caption.ftext, "-0.4" + std::to_string(i));
        EXPECT_EQ(CurrentMolecule().atoms[i]->caption.ffont.height, heights[static_cast<size_t>(i)]) << i;
        EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[i]->caption.fSizeKoef, coefs[static_cast<size_t>(i)]) << i;
    }
}

TEST(CaptionCommands, RestoringHiddenShowsHydrogensHiddenOnCarbons) {
    mwtest::LoadCurrent(mwtest::kWater);
    SetShowHydrogens(CurrentMolecule(), false);
    SetHideHydrogensWithCarbons(CurrentMolecule(), true);
    SetShowDummies(CurrentMolecule(), false);
    RestoreHiddenAll(CurrentMolecule());
    EXPECT_TRUE(CurrentMolecule().SceneParams.ShowHydrogens);
    // This flag hides when it is true, so showing everything means false here and true for the
    // other two.
    EXPECT_FALSE(CurrentMolecule().SceneParams.HideHidrogensWithCarbons);
    EXPECT_TRUE(CurrentMolecule().SceneParams.ShowDummies);
    SetShowVanDerWaalsSpheres(CurrentMolecule(), true);
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_TRUE(CurrentMolecule().atoms[i]->ShowVanSphere);
}

} // namespace

namespace {

// A refusal is the message to show, and an empty string means the command may run.
// BondPropsRefusal also hands back the index of the bond through its second argument.
TEST(CaptionCommands, PropertyCommandsNeedTheirSelection) {
    mwtest::LoadCurrent(mwtest::kWater);
    int b = 0;
    EXPECT_EQ(SeveralAtomsPropsRefusal(CurrentMolecule()), "At least 1 atom must be selected.");
    EXPECT_EQ(OneAtomPropsRefusal(CurrentMolecule()), "One atom must be selected (or an atom must be double left-clicked).");
    EXPECT_EQ(BondPropsRefusal(CurrentMolecule(), b), "Two atoms must be selected (or a bond must be double left-clicked).");
    // Atoms 1 and 2 are the two hydrogens of water: enough atoms for a bond command, but with no
    // bond between them, which has its own message.
    CurrentMolecule().AddSelected(1, true, false);
    CurrentMolecule().AddSelected(2, true, false);
    EXPECT_EQ(SeveralAtomsPropsRefusal(CurrentMolecule()), "");
    EXPECT_EQ(BondPropsRefusal(CurrentMolecule(), b), "There is no bond between selected atoms");
    CurrentMolecule().selected.DeselectAll();
    CurrentMolecule().AddSelected(0, true, false);
    EXPECT_EQ(OneAtomPropsRefusal(CurrentMolecule()), "");
    // Joins atom 0, still selected, so the pair is now the oxygen and a hydrogen, which are
    // bonded.
    CurrentMolecule().AddSelected(2, true, false);
    EXPECT_EQ(BondPropsRefusal(CurrentMolecule(), b), "");
    EXPECT_EQ(b, CurrentMolecule().FindBond(0, 2));
}

} // namespace

#include "../scene/scene_test_helpers.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/scene_build.h"
#include "scene/shown_vectors.h"
#include "scene/molecule_view.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the current molecule the way a release needs it: picture size and arrays first, then the
// shown coordinates, then the scene built from them, then the drawing. The fixed 400 by 300 size
// also sets the pixel scale in which label positions are compared.
void RenderNow() {
    CurPicture().ImageWidth = 400;
    CurPicture().ImageHeight = 300;
    InitShowPutingArrays(CurPicture());
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    DrawImageScene(CurPicture(), true);
}

std::vector<std::string> StaticLabelTexts() {
    std::vector<std::string> r;
    for (int i = 0; i < CurScene().ObjectsCount; ++i)
        if (auto* l = dynamic_cast<TStaticLabel*>(CurScene().Objects[i])) r.push_back(l->fText);
    return r;
}

// Gives the first label with this text, or nullptr. It points at the scene's own object, so it
// must not be used after the objects are cleared.
const TStaticLabel* StaticLabel(const std::string& text) {
    for (int i = 0; i < CurScene().ObjectsCount; ++i)
        if (auto* l = dynamic_cast<TStaticLabel*>(CurScene().Objects[i]); l && l->fText == text) return l;
    return nullptr;
}

int StaticLinesCount() {
    int n = 0;
    for (int i = 0; i < CurScene().ObjectsCount; ++i) n += dynamic_cast<TPutingStaticLine*>(CurScene().Objects[i]) != nullptr;
    return n;
}

// Starts each release test with a known scheme, water and no overlay objects or vectors. Picture
// and scene are shared, so labels left by one test would be counted in the next; both SetUp and
// TearDown clear them.
class ReleaseCaptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenetest::UseShippedSchemes("releasecaptions_user");
        ASSERT_TRUE(scenetest::ApplySchemeByName("Ball and stick"));
        scenetest::LoadCurrent(mwtest::kWater);
        ClearObjects(CurPicture(), CurScene());
        CurScene().ShownVectors.Clear();
    }
    void TearDown() override {
        ClearObjects(CurPicture(), CurScene());
        CurScene().ShownVectors.Clear();
        // The selected object may be one of those just cleared, so the pointer must not outlive
        // them.
        CurPicture().SelectedObject = nullptr;
        qv::Paths::SetUserDataDir({});
        qv::Paths::SetDataDir({});
    }
    // Gives a caption a fixed font height of -14, which a released label must carry over.
    static void Caption(TCaptionData& c, const std::string& text, bool onatom, bool style3d = false) {
        c.ftext = text;
        c.fOnAtom = onatom;
        c.fstyle3d = style3d;
        c.fpropsize = false;
        c.ffont.SetHeight(-14);
    }
};

// Captions beside atoms and bonds, a leader-lined label, a vector caption and a caption painted
// on the sphere: all shown ones become free labels where they were drawn, and every caption is
// emptied. A Van der Waals sphere drawn after an atom's caption does not hide that caption.
TEST_F(ReleaseCaptionsTest, ShownCaptionsBecomeFreeLabelsAndCaptionsAreEmptied) {
    Caption(CurrentMolecule().atoms[0]->caption, "A", true);
    CurrentMolecule().atoms[0]->ShowVanSphere = true;
    Caption(CurrentMolecule().atoms[1]->caption, "B", false);
    CurrentMolecule().atoms[1]->caption.fwithlineto = true;
    // On the atom and in 3D style, this is the caption painted on the sphere. It is emptied like
    // the others but gives no free label, so "P" is absent from the texts expected below.
    Caption(CurrentMolecule().atoms[2]->caption, "P", true, true);
    ASSERT_GE(CurrentMolecule().BondsCount, 1);
    Caption(CurrentMolecule().bonds[0]->caption.Edit(), "b", true);
    CurScene().ShownVectors.AddLabeledSimpleCustomVector(CurPicture(), TVect{0, 0, 0}, TVect{0, 2, 0}, "v");
    RenderNow();
    const TVPos a0 = CountVPos(CurPicture(), CurrentMolecule().atoms[0]->pos);

    ReleaseAllCaptions(CurrentMolecule(), CurPicture(), CurScene());

    std::vector<std::string> texts = StaticLabelTexts();
    // Labels come in scene order, which the test does not fix. Sorting puts capitals before small
    // letters: A, B, b, v.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (VS{"A", "B", "b", "v"}));
    EXPECT_EQ(StaticLinesCount(), 2); // the leader line of "B"
    const TStaticLabel* a = StaticLabel("A");
    ASSERT_NE(a, nullptr);
    // fpos.x is the left edge, so half the width is added to reach the middle: a label 10 wide
    // centred on x = 200 starts at 195. It must lie within 2 pixels of the atom.
    EXPECT_NEAR(a->fpos.x + a->fwidth / 2.0, a0.vx, 2.0);
    EXPECT_EQ(a->ffont.height, -14);
    EXPECT_EQ(AtomCaptions(), (VS{"", "", ""}));
    EXPECT_EQ(BondCaptions(), VS(static_cast<size_t>(CurrentMolecule().BondsCount), ""));
    // The vector itself stays in the list; only its caption is taken.
    EXPECT_TRUE(CurScene().ShownVectors.Vector(0).caption.empty());

    // New numbers come next to the old labels, which stay free.
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    SetAtomNumbersAsCaptions(CurrentMolecule());
    RenderNow();
    EXPECT_EQ(AtomCaptions(), (VS{"1", "2", "3"}));
    // Still the four released labels: the new numbers are captions of atoms, not objects of the
    // scene.
    EXPECT_EQ(StaticLabelTexts().size(), 4u);
}

// Hidden atoms keep their captions; with labels shown on selected atoms only, the caption of an
// unselected atom is emptied without a label; a repeated release adds nothing.
TEST_F(ReleaseCaptionsTest, OnlyCaptionsOnShowThenAreReleased) {
    Caption(CurrentMolecule().atoms[0]->caption, "O", true);
    Caption(CurrentMolecule().atoms[1]->caption, "H1", true);
    Caption(CurrentMolecule().atoms[2]->caption, "H2", true);
    CurrentMolecule().AddSelected(0, true, false);
    SetShowHydrogens(CurrentMolecule(), false);
    CurScene().ShowLabelsOnSelectedAtomsOnly = true;
    RenderNow();
    ReleaseAllCaptions(CurrentMolecule(), CurPicture(), CurScene());
    CurScene().ShowLabelsOnSelectedAtomsOnly = false;
    SetShowHydrogens(CurrentMolecule(), true);
    EXPECT_EQ(StaticLabelTexts(), (VS{"O"}));
    // Both hydrogens are hidden as well as unselected, and being hidden decides: their texts stay.
    EXPECT_EQ(AtomCaptions(), (VS{"", "H1", "H2"}));
    CurrentMolecule().selected.DeselectAll();
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    RenderNow();
    // The hydrogens are shown again and still hold "H1" and "H2". Unless these are cleared, the
    // second release would turn them into labels and "O" would not be alone.
    ClearAllLabels(CurrentMolecule());
    RenderNow();
    ReleaseAllCaptions(CurrentMolecule(), CurPicture(), CurScene());
    EXPECT_EQ(StaticLabelTexts(), (VS{"O"}));
}

} // namespace
