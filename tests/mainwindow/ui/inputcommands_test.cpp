// The input tools' commands of the main window: "Build Z-matrix" lends the picture to the
// builder and takes it back, the Tools items start their windows, and clearing ends a build.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "real_input.h"

#include "../main_window_test_helpers.h"
#include "jobs/ui/basis_set_window.h"
#include "jobs/ui/zmatrix_builder_forms.h"
#include "mainwindow/ui/input_menu.h"
#include "mainwindow/ui/picture_input.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "orbitals/ui/orbital_input_text_form.h"
#include "platform/notifier.h"
#include "scene/overlay_objects.h"
#include "scene/scene.h"
#include "tools/ui/ged_windows.h"
#include "installed_molecule.h"
#include "test_data.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <fstream>

namespace {

class InputCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = mwtest::ShowFreshMainForm();
        const auto water = scope.dir() / "water.xyz";
        std::ofstream(water) << "3\nwater\n" << mwtest::kWater;
        mwtest::OpenThroughFileMenu(*form, water);
        QApplication::processEvents();
    }
    void TearDown() override {
        if (TZmatParamsForm* b = ZmatParamsFormIfCreated()) b->EndBuild();
        form.reset();
    }
    QAction* Named(const QString& name) const {
        for (QAction* a : form->findChildren<QAction*>())
            if (a->objectName() == name) return a;
        return nullptr;
    }
    mwtest::UserDirScope scope{"inputcommands_user"};
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(InputCommandsTest, BuildZmatrixLendsThePictureAndClearEndsTheBuild) {
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3);
    QAction* item = Named("BuildZmatrixItem");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    form->SetViewMode(vmCoord);
    EXPECT_FALSE(item->isEnabled());
    form->SetViewMode(vmImage);
    EXPECT_TRUE(item->isEnabled());
    QAction* kced = Named("KCEDformat1");
    ASSERT_NE(kced, nullptr);
    EXPECT_TRUE(qvtest::Choose(kced));
    TZmatParamsForm* b = ZmatParamsFormIfCreated();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Building());
    EXPECT_FALSE(b->CartesiansButton->isEnabled());
    TPictureInput* p = form->PictureInput();
    ASSERT_TRUE(p->OnAtomClick);
    EXPECT_TRUE(p->FNoDeselection);
    EXPECT_EQ(form->windowTitle(), "Select atom 1");
    // Clicks reach the builder; its lines are labelled and selected.
    p->OnAtomClick(0);
    p->OnAtomClick(1);
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "1");
    EXPECT_TRUE(CurrentMolecule().atoms[0]->Selected);
    EXPECT_TRUE(CurrentMolecule().atoms[1]->Selected);
    // Clearing ends the build before the molecule goes and gives the picture back.
    form->Core.ClearCommand();
    EXPECT_FALSE(b->Building());
    EXPECT_FALSE(p->OnAtomClick);
    EXPECT_FALSE(p->FNoDeselection);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
}

TEST_F(InputCommandsTest, EndingABuildTakesItsLinesAwayAndGivesTheObjectsBefore) {
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3);
    // An object of the user's before the build.
    AddBlackLineToObjects(form->Core.Scene, CurrentMolecule().atoms[0]->pos, CurrentMolecule().atoms[2]->pos, 0.1, 0.1, false);
    ASSERT_EQ(form->Core.Scene.ObjectsCount, 1);
    TPutingFigure* mine = form->Core.Scene.Objects[0];
    EXPECT_TRUE(qvtest::Choose(Named("KCEDformat1")));
    TZmatParamsForm* b = ZmatParamsFormIfCreated();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(form->Core.Scene.ObjectsCount, 0);
    // The builder draws its construction lines.
    ZmatPictureHooks.Request(TZmatShowAtoms{{{0, "1"}, {1, "2"}}, {{0, 1}, {1, 2}}});
    EXPECT_EQ(form->Core.Scene.ObjectsCount, 2);
    b->EndBuild();
    ASSERT_EQ(form->Core.Scene.ObjectsCount, 1);
    EXPECT_EQ(form->Core.Scene.Objects[0], mine);
    EXPECT_EQ(form->Core.Scene.OldObjectsCount, 0);
    ClearObjects(form->Core.Picture, form->Core.Scene); // the objects are the picture's, shared with the tests after this one
}

// The Gaussian basis section of a cation doublet: its formula in Hill order, its charge and
// multiplicity, and the blank line that ends the section in the text saved.
TEST_F(InputCommandsTest, GaussianBasisSectionCarriesTheChargeAndMultiplicityAndEndsWithABlankLine) {
    const char* cation = "gaussian/cclib__basicGaussian09--dvb_un_sp.log";
    QV_REQUIRE_TESTDATA(cation);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(cation).string()));
    EXPECT_TRUE(qvtest::Choose(Named("Gaussianbasissetsecp1")));
    const QString text = SelBasisForm().OutMemo->toPlainText();
    const QStringList lines = text.split('\n');
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines[3].toStdString(), "C10H10");
    EXPECT_EQ(lines[5].toStdString(), "1, 2");
    EXPECT_TRUE(text.endsWith("****\n\n")) << text.right(40).toStdString();
    SelBasisForm().close();
}

TEST_F(InputCommandsTest, ToolsItemsOpenTheirWindowsOrRefuse) {
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.Clear();
    n.quiet = true;
    EXPECT_TRUE(qvtest::Choose(Named("Gaussianbasissetsecp1")));
    EXPECT_TRUE(SelBasisForm().isVisible());
    EXPECT_TRUE(SelBasisForm().OutMemo->toPlainText().startsWith("#P PBEPBE/GEN"));
    SelBasisForm().close();
    EXPECT_TRUE(qvtest::Choose(Named("Analizeinternalcoordinates1")));
    EXPECT_TRUE(CoordsShowForm().Memo1->toPlainText().startsWith("2 stretching coordinates:"));
    CoordsShowForm().close();
    EXPECT_TRUE(qvtest::Choose(Named("Analizetermsinmolecule1")));
    EXPECT_TRUE(TermsShowForm().isVisible());
    TermsShowForm().close();
    // The extractor's preconditions.
    CurrentMolecule().DeselectAll();
    EXPECT_TRUE(qvtest::Choose(Named("FragmentsExtractor1")));
    ASSERT_FALSE(n.messages.empty());
    EXPECT_EQ(n.messages.back().text, "At least one atom must be selected.");
    CurrentMolecule().AddSelected(0, false, false);
    CurrentMolecule().ClearBonds();
    EXPECT_TRUE(qvtest::Choose(Named("FragmentsExtractor1")));
    EXPECT_EQ(n.messages.back().text, "No bonds present in molecule.");
    n.quiet = false;
}

TEST_F(InputCommandsTest, OrbitalsAsInputTextRefuseWithoutOrbitalsAndShowTheText) {
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.Clear();
    n.quiet = true;
    // The water of an xyz file has no orbitals: the reason is said, no window opens.
    EXPECT_TRUE(qvtest::Choose(Named("Gaussian2")));
    ASSERT_FALSE(n.messages.empty());
    EXPECT_FALSE(TextMOShowForm().isVisible());
    n.quiet = false;

    const char* rel = "gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk";
    QV_REQUIRE_TESTDATA(rel);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(rel).string()));
    EXPECT_TRUE(qvtest::Choose(Named("Gaussian1")));
    ASSERT_TRUE(TextMOShowForm().isVisible());
    EXPECT_NE(TextMOShowForm().Memo1->toPlainText().indexOf("$VEC"), -1);
    TextMOShowForm().close();
}
