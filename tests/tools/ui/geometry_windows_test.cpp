// The collision-diameter, area and mass spectrum windows over the current molecule: what they
// draw, that the molecule and the user's own objects stay as they were, and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <filesystem>

#include "../tools_test_helpers.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "test_data.h"
#include "charts/ui/spectrum_window.h"
#include "molecule/current_molecule.h"
#include "molecule/isotopes.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/process_runner.h"
#include "recording_runner.h"
#include "scene/isosurface_figures.h"
#include "scene/shown_vectors.h"
#include "scene/tool_spheres.h"
#include "tools/tool_scene_objects.h"
#include "tools/ui/size_area_forms.h"
#include "tools/ui/mass_forms.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace {
// Water and a user's own vector in the current molecule.
void PrepareWater() {
    // The current molecule, the scene and the notifier are shared by the whole test program, so
    // they are put into a known state before water goes in.
    InitCurrentMolecule();
    CurScene().ShownVectors.Clear();
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 8);
    CurrentMolecule().AddAtom(TVect{0.96, 0, 0}, 1);
    CurrentMolecule().AddAtom(TVect{-0.24, 0.93, 0}, 1);
    // The start at (5, 5, 5) lies away from the water, so a test can later tell this vector from
    // those a tool drew by its pos1.x.
    CurScene().ShownVectors.AddVector(CurPicture(), TVect{5, 5, 5}, TVect{1, 0, 0}, vtDispl);
    qv::GetHeadlessNotifier().quiet = true;
    qv::GetHeadlessNotifier().Clear();
}

// Sums the items over every sphere set registered with the scene, so a set left behind by an
// earlier run would raise the count.
int SpheresShown() {
    int n = 0;
    for (const TToolSphereSet* s : CurScene().ToolSphereSets) n += int(s->Items.size());
    return n;
}
} // namespace

// Goes through one window's life: a run, a second run, a stopped run and closing. The same three
// counts (atoms, spheres, vectors) are compared after the steps, so a leak shows at the step that
// caused it.
TEST(CollDiamWindow, DrawsSpheresAndBoxAndCloseLeavesTheUsersObjects) {
    PrepareWater();
    QWidget owner;
    TCollDiamForm& f = CollDiamForm(owner, CurrentMolecule(), CurPicture(), CurScene());
    f.ComputeAndShowDiam();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3) << "the spheres are no atoms";
    EXPECT_EQ(CurrentMolecule().GetCurMolData()->AtomsCount(), 3) << "a save sees the molecule alone";
    EXPECT_EQ(SpheresShown(), 3);
    // The user's own vector plus 12 from the window, as many as a box has edges.
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 13);
    // Both texts are kept to compare with the second run and with the stopped run.
    const QString a = f.aedit->text(), d = f.ABCEdit->text();
    EXPECT_GT(d.toDouble(), 2);
    // A second run gives the first run's numbers and replaces the drawing.
    f.ComputeAndShowDiam();
    EXPECT_EQ(f.aedit->text(), a);
    EXPECT_EQ(f.ABCEdit->text(), d);
    // Drawing on top of the first run would give 6 spheres and 25 vectors instead of 3 and 13.
    EXPECT_EQ(SpheresShown(), 3);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 13);
    // Stop ends a run and changes nothing.
    CurrentMolecule().AddAtom(TVect{3, 0, 0}, 6);
    // Returning true asks the run to stop, here at the first report of progress.
    f.Progress = [](double) { return true; };
    f.ComputeAndShowDiam();
    f.Progress = nullptr;
    EXPECT_EQ(f.aedit->text(), a);
    EXPECT_EQ(SpheresShown(), 3);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 13);
    // Index 3 is the carbon added above; without it the molecule is the water again for the last
    // count.
    CurrentMolecule().RemoveAtom(3);
    f.close();
    EXPECT_EQ(SpheresShown(), 0);
    ASSERT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
    // Shows that the one vector left is the user's and not a forgotten edge of the box.
    EXPECT_EQ(CurScene().ShownVectors.Vector(0).pos1.x, 5);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
}

TEST(CollDiamWindow, ClearingTheMoleculeClosesTheWindowsFirst) {
    PrepareWater();
    QWidget owner;
    TCollDiamForm& f = CollDiamForm(owner, CurrentMolecule(), CurPicture(), CurScene());
    f.ComputeAndShowDiam();
    ASSERT_TRUE(f.isVisible());
    // The windows are found through their owner widget; the form itself is not passed.
    CloseSizeAreaWindows(owner);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(SpheresShown(), 0);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
}

TEST(MolSquareWindow, NeedsThreeAtomsThenDrawsMeshAndGivesTheIsosurfaceBack) {
    PrepareWater();
    // An isosurface the user had shown.
    CurScene().IsoData.FullClear();
    CurScene().IsoData.PrepareBuff(0, 1, 0, 1, 0, 1);
    CurScene().IsoData.AddTriangle(CurScene().IsoData.AddPoint(TVect{0, 0, 0}, TVect{0, 0, 1}, true), CurScene().IsoData.AddPoint(TVect{1, 0, 0}, TVect{0, 0, 1}, true),
                        CurScene().IsoData.AddPoint(TVect{0, 1, 0}, TVect{0, 0, 1}, true));
    CurScene().IsoData.Enabled = true;
    QWidget owner;
    TMolSquareCalcForm& f = MolSquareCalcForm(owner, CurrentMolecule(), CurPicture(), CurScene());
    // Two selected atoms are one too few for a plane, so the first run has to refuse.
    CurrentMolecule().selected.AddSelected(0, false);
    CurrentMolecule().selected.AddSelected(1, false);
    f.ComputeAndShowSquare();
    ASSERT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
    EXPECT_EQ(qv::GetHeadlessNotifier().messages[0].text, "At least 3 atoms must be selected which define a plane.");
    EXPECT_EQ(SpheresShown(), 0);
    // Only the third atom is added, so the refused run must have left atoms 0 and 1 selected.
    CurrentMolecule().selected.AddSelected(2, false);
    f.ComputeAndShowSquare();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0) << "the selection is cleared";
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(SpheresShown(), 3);
    // The user's vector and 8 from the window.
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 9);
    EXPECT_FALSE(CurScene().IsoData.Enabled) << "the mesh takes the isosurface's place";
    // The window's mesh is kept in its own Shown object. The scene's IsoData still holds the
    // user's triangle and is merely switched off.
    EXPECT_GT(f.Shown.Mesh().FTrCount, 100);
    EXPECT_LT(f.AreaEdit->text().toDouble(), f.SquareEdit->text().toDouble());
    f.close();
    EXPECT_TRUE(CurScene().IsoData.Enabled);
    // One triangle, not the hundreds of the mesh: the user's surface itself came back.
    EXPECT_EQ(CurScene().IsoData.FTrCount, 1);
    EXPECT_EQ(SpheresShown(), 0);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
    // The scene outlives this test, so the triangle is taken out for the tests that follow.
    CurScene().IsoData.FullClear();
}

TEST(MassSpecWindow, IonsSpectrumAndFragmentCopies) {
    EnsureIsotopesDataLoaded();
    qv::GetHeadlessNotifier().quiet = true;
    TMassSpecAnalyzerForm& f = MassSpecAnalyzerForm();
    // No bonds and made-up positions: the whole-molecule mode used first needs just the kinds of
    // atoms. TMolData::AddAtom takes the element before the position, the other way round from
    // CurrentMolecule().AddAtom.
    TMolData benz;
    for (int i = 0; i < 6; ++i) benz.AddAtom(6, TVect{double(i), 0, 0});
    for (int i = 0; i < 6; ++i) benz.AddAtom(1, TVect{double(i), 1, 0});
    f.ShowByMolData(benz);
    EXPECT_EQ(f.BruttoFormEdit->text(), "C6H6");
    EXPECT_FALSE(f.BruttoFormEdit->isEnabled());
    EXPECT_FALSE(f.FilterTypeCombo->isEnabled());
    f.CalculateButton->click();
    ASSERT_EQ(f.FragmentsList->count(), 2);
    EXPECT_TRUE(f.FragmentsList->item(0)->text().startsWith("C6H6(+): 78.11"));
    // The list shows mass over charge: 78.11 / 2 is about 39.05.
    EXPECT_TRUE(f.FragmentsList->item(1)->text().startsWith("C6H6(2+): 39.05"));
    EXPECT_FALSE(f.ShowFragmentMassSpecButton->isEnabled());
    f.FragmentsList->setCurrentRow(0);
    EXPECT_TRUE(f.ShowFragmentMassSpecButton->isEnabled());
    // An ion of the whole molecule has a spectrum but no fragment picture; the picture button is
    // checked again below in the mode that cuts the molecule up.
    EXPECT_FALSE(f.ShowFragmentImageButton->isEnabled());
    f.PeakNormTypeCombo->setCurrentIndex(1);
    f.ShowFragmentMassSpecButton->click();
    TSpectrumForm& s = SpectrumForm();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.windowTitle(), "Fragment  ions mass spectrum");
    // The broadened M peak of 12C6 1H6 (78.047) is drawn whole: its flanks (width 0.5) lie inside.
    ASSERT_FALSE(s.Core.FSourceValues.empty());
    const double mpeak = s.Core.FSourceValues.front().x;
    // The list above shows the average mass 78.11, while the spectrum starts at the lightest
    // isotopes: 6 * 12 + 6 * 1.00783 = 78.047.
    EXPECT_NEAR(mpeak, 78.047, 1e-3);
    EXPECT_LE(s.Core.Chart1.BottomAxis().Minimum(), mpeak - 0.5);
    // The curve must begin at or before the left end of the axis, or a gap would show there.
    EXPECT_LE(s.Core.FInterpValuesBeg, s.Core.Chart1.BottomAxis().Minimum());
    s.close();

    // Fragments from atom subsets open in new copies, each from a folder of its own.
    const auto cache = qvtest::TempDir("tools_fragment_cache");
    // With a cache folder of its own, the files counted below can come from this test alone.
    qv::Paths::SetCacheDir(cache);
    qvtest::RecordingRunner runner;
    // The recording runner notes the program starts instead of carrying them out. It is a local,
    // so it is taken out again before the test ends.
    qv::SetProcessRunner(&runner);
    TMolData water;
    water.AddAtom(8, TVect{0, 0, 0});
    water.AddAtom(1, TVect{0.96, 0, 0});
    water.AddAtom(1, TVect{-0.24, 0.93, 0});
    water.AddBond(btSingle, 0, 1);
    water.AddBond(btSingle, 0, 2);
    f.ShowByMolData(water);
    f.WhatToDoCombo->setCurrentIndex(1);
    f.FilterTypeCombo->setCurrentIndex(1);
    f.CalculateButton->click();
    ASSERT_GT(f.FragmentsList->count(), 2);
    f.FragmentsList->setCurrentRow(0);
    ASSERT_TRUE(f.ShowFragmentImageButton->isEnabled());
    f.ShowFragmentImageButton->click();
    // All fragments go into one file, so the two clicks together make two files, however many
    // fragments the list has.
    f.ShowAllFragmentsImagesButton->click();
    qv::SetProcessRunner(nullptr);
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(cache))
        if (e.path().filename() == "molfragment.xyz") ++files;
    EXPECT_EQ(files, 2) << "two calls, two folders";
    // Each file opens in a new copy of this program.
    ASSERT_EQ(runner.starts.size(), 2u);
    for (const qv::ProcessStart& start : runner.starts) {
        EXPECT_EQ(start.program, QApplication::applicationFilePath().toStdString());
        ASSERT_EQ(start.arguments.size(), 1u);
        EXPECT_EQ(std::filesystem::path(start.arguments[0]).filename(), "molfragment.xyz");
        EXPECT_TRUE(std::filesystem::exists(start.arguments[0]));
    }
    // The file names are equal, so differing arguments mean differing folders.
    EXPECT_NE(runner.starts[0].arguments, runner.starts[1].arguments);
    qv::Paths::SetCacheDir({});
    // The form is shared, so both lists go back to their first entry for the next user.
    f.WhatToDoCombo->setCurrentIndex(0);
    f.FilterTypeCombo->setCurrentIndex(0);
    f.close();
}
