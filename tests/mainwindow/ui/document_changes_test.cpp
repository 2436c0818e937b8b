// What the document changes reaches the main window one way: the core takes the changes and
// shows them once per user action.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "real_input.h"

#include "../main_window_test_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/scene_preview.h"
#include "render/picture.h"
#include "molecule/ui/fragments_editor.h"
#include "molecule/ui/select_atom_form.h"
#include "tools/ui/residues_form.h"
#include "installed_molecule.h"
#include "test_data.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

struct TCounts {
    long long builds, fits, renders;
};

TCounts CountsOf(const TPicture& pic) { return {pic.Work.Actions.Builds, pic.Work.Actions.Fits, pic.Work.Actions.Frames}; }

TCounts Since(const TPicture& pic, const TCounts& before) {
    const TCounts now = CountsOf(pic);
    return {now.builds - before.builds, now.fits - before.fits, now.renders - before.renders};
}

} // namespace

void ExpectOnce(const TCounts& c, const char* action) {
    EXPECT_EQ(c.builds, 1) << action;
    EXPECT_LE(c.fits, 1) << action;
    EXPECT_EQ(c.renders, 1) << action;
}

// File -> Open of a Gaussian log (the results window docks, the job's node is focused, the
// picture takes its new size) and one editing command from the menu each build the scene once,
// fit the view at most once and draw one frame, counted until the events they left are handled.
TEST(DocumentChanges, OpenThroughTheMenuAndOneEditBuildFitAndDrawOnce) {
    const std::string file = "gaussian/cclib__basicGaussian16--dvb_gopt.out";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"document_changes_user"};
    auto form = mwtest::ShowFreshMainForm({900, 700});
    TPicture& pic = form->Core.Picture;
    TCounts before = CountsOf(pic);
    mwtest::OpenThroughFileMenu(*form, qvtest::TestDataFile(file));
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_EQ(CurrentMolecule().AtomsCount, 20);
    ExpectOnce(Since(pic, before), "open");
    EXPECT_EQ(form->Core.CurrentJob, 0);

    CurrentMolecule().AddSelected(0, true, false);
    QApplication::processEvents(); // the selection is shown as the event loop turns
    before = CountsOf(pic);
    EXPECT_TRUE(qvtest::Choose(form->Action("delaction")));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 19);
    ExpectOnce(Since(pic, before), "delete");
    form.reset();
}

// The division by residues shows the atoms of the molecule it was given: a change of that
// molecule's gross formula closes it, and the caption names the new formula.
TEST(DocumentChanges, AGrossFormulaChangeClosesTheResidueDividerAndRenamesTheCaption) {
    mwtest::UserDirScope scope{"document_changes_residues_user"};
    auto form = mwtest::ShowFreshMainForm();
    mwtest::LoadCurrent(mwtest::kWater);
    QApplication::processEvents();
    EXPECT_TRUE(qvtest::Choose(form->findChild<QAction*>("Dividecurrentstructurebyresidiusesbondedgroupsofatoms1")));
    TDivideByResidForm* divider = DivideByResidFormIfCreated();
    ASSERT_NE(divider, nullptr);
    ASSERT_TRUE(divider->isVisible());
    {
        // An edit as a command makes it.
        const TMainWindowCore::TUserAction edit(form->Core);
        CurrentMolecule().AddAtom(Vector(3, 0, 0), 6);
        CurrentMolecule().AtomsChanged(true, "Add atom");
    }
    QApplication::processEvents();
    EXPECT_FALSE(divider->isVisible());
    EXPECT_TRUE(form->windowTitle().contains("CH2O")) << form->windowTitle().toStdString();
    form.reset();
}

// Clearing closes the insertion windows that are open; a window never made is not made for it.
TEST(DocumentChanges, ClearingMakesNoInsertionWindowToCloseIt) {
    mwtest::UserDirScope scope{"document_changes_clear_user"};
    auto form = mwtest::ShowFreshMainForm();
    mwtest::LoadCurrent(mwtest::kWater);
    const bool picker = SelectAtomFormExists(), fragments = FragEditFormExists();
    form->Core.ClearCommand();
    EXPECT_EQ(SelectAtomFormExists(), picker);
    EXPECT_EQ(FragEditFormExists(), fragments);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
    form.reset();
}

// A preview window draws its structure with the main picture, counted as the preview's. The next
// input to the main window gives the molecule back, built and drawn once; the refined frame after
// it is a pass of its own.
TEST(DocumentChanges, EndingAPreviewBuildsAndDrawsOnceAndTheRefinedFrameIsAPassOfItsOwn) {
    mwtest::UserDirScope scope{"document_changes_preview_user"};
    auto form = mwtest::ShowFreshMainForm({900, 700});
    mwtest::LoadCurrent(mwtest::kWater);
    QApplication::processEvents();
    TPicture& pic = form->Core.Picture;
    TMolecule& mol = CurrentMolecule();
    const int owner = 0;
    BeginScenePreview(mol, &owner);
    mol.AddAtom(Vector(2, 0, 0), 6);
    const TWorkCounts start = pic.Work;
    ASSERT_FALSE(form->Core.PreviewFrame(120, 100).pixels.empty());
    EXPECT_EQ(pic.Work.Previews.Builds - start.Previews.Builds, 1);
    EXPECT_EQ(pic.Work.Previews.Frames - start.Previews.Frames, 1);

    TCounts before = CountsOf(pic);
    QApplication::processEvents();
    EXPECT_TRUE(ScenePreviewRunning(mol)) << "the preview runs on while no input reaches the main window";
    QTest::mouseClick(form->Picture(), Qt::LeftButton, {}, QPoint(3, 3));
    QApplication::processEvents();
    EXPECT_FALSE(ScenePreviewRunning(mol));
    EXPECT_EQ(mol.AtomsCount, 3);
    const TCounts ended = Since(pic, before);
    EXPECT_EQ(ended.builds, 1);
    EXPECT_EQ(ended.renders, 1);

    before = CountsOf(pic);
    const long long fine = pic.Work.FineFrames;
    EXPECT_TRUE(qvtest::Choose(form->Action("bestpictureaction")));
    EXPECT_EQ(pic.Work.FineFrames - fine, 1);
    EXPECT_EQ(Since(pic, before).renders, 0);
    form.reset();
}
