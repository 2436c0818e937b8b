// Orbitals from a checkpoint file to pictures: the HOMO and the total density
// rendered into two cube nodes, both lobes drawn, one cube coloured by the
// other with a legend, a kept surface, and the picture series. With
// QV_SCREENSHOT_DIR set the steps are saved as pictures for the documentation.
#include "main_form_fixture.h"

#include "explorer/ui/cube_panel.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/ui/orbital_rendering.h"
#include "molecule/current_molecule.h"
#include "render/picture.h"
#include "scene/cube_images.h"
#include "orbitals/orbital_choice.h"
#include "orbitals/orbital_list.h"
#include "orbitals/volume_grid.h"
#include "results/job_data.h"
#include "scene/isosurface_figures.h"
#include "scene/overlay_objects.h"
#include "render/draw_frame.h"
#include "scene/scene.h"
#include "installed_molecule.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <QToolButton>
#include <filesystem>

TEST(OrbitalsFlow, RenderShowMapKeepAndSavePictures) {
    const std::string file = "gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"orbitals_flow_user"};
    auto form = mwtest::ShowFreshMainForm({1200, 800});
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(file).string()));
    mwtest::Settle();
    const QByteArray shots = qgetenv("QV_SCREENSHOT_DIR");
    auto shot = [&](const char* name) {
        if (shots.isEmpty()) return;
        mwtest::Settle();
        form->grab().save(QString::fromUtf8(shots) + "/" + name);
    };
    TStepGeometry* g = form->Core.Doc.Results.Job(0)->fMainGeometry.get();
    const auto* list = dynamic_cast<const TOrbitalsMatrixList*>(g->forbitals.get());
    ASSERT_TRUE(list && list->OrbExisting());
    // HOMO (35 doubly occupied orbitals) and the total density at 6 points per angstrom, margin 1.2.
    TChooseMolOrbsState choice;
    choice.Fill(*list, false, true);
    ASSERT_TRUE(choice.SetCubeSizeFromEdits(list->FAtoms, list->FCenters));
    choice.Lines[34].checked = true;
    for (auto& l : choice.Lines)
        if (l.tag == 11) l.checked = true;
    RenderOrbitals(*form, *list, choice.Codes(), choice.Grid, false, false);
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    std::vector<TTreeNode*> cubes;
    for (TTreeNode* n : w->Tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Surf) cubes.push_back(n);
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_EQ(w->Tree.SurfCtl.surfvaledit.Text, "0.1"); // a density was drawn
    TCubePanel* panel = w->CubePanel();
    w->ClickNode(cubes[0]);
    QApplication::processEvents();
    ASSERT_TRUE(w->Panel("surfpanel")->isVisible());
    panel->surfvaledit->setText("0.02");
    w->Tree.SurfCtl.surfvaledit.Text = "0.02";
    panel->DoubleSignedButton->click();
    panel->ShowSurfaceButton->click();
    int pos = 0, neg = 0;
    for (int i = 0; i < form->Core.Scene.IsoData.FCount; ++i) (form->Core.Scene.IsoData.FPoints[size_t(i)].positive ? pos : neg)++;
    EXPECT_GT(pos, 100);
    EXPECT_GT(neg, 100);
    form->SetViewMode(vmImageAbstract);
    shot("orbitals-homo.png");
    // Cube 1 coloured by cube 2 between -0.1 and 0.1, with the legend.
    const int other = panel->OtherCubsCombo->findText("2");
    ASSERT_GT(other, 0);
    panel->OtherCubsCombo->setCurrentIndex(other);
    emit panel->OtherCubsCombo->activated(other);
    EXPECT_FALSE(form->Core.Scene.IsoData.commoncolor);
    panel->DrawMapButton->click();
    EXPECT_EQ(form->Core.Scene.ObjectsCount, 3);
    EXPECT_GE(form->Core.Picture.numberofallputing, 3); // drawn with the picture
    shot("orbitals-mapped.png");
    panel->DrawMapButton->click();
    // Kept while the density is shown.
    panel->KeepButton->click();
    EXPECT_EQ(OtherIsoDataCount(form->Core.Scene), 1);
    w->ClickNode(cubes[1]);
    w->Tree.SurfCtl.surfvaledit.Text = "0.1";
    panel->ShowSurfaceButton->click();
    EXPECT_GT(form->Core.Scene.IsoData.FCount, 0);
    EXPECT_EQ(OtherIsoDataCount(form->Core.Scene), 1);
    shot("orbitals-kept.png");
    panel->ClearAllButton->click();
    EXPECT_EQ(OtherIsoDataCount(form->Core.Scene), 0);
    // The picture series names the HOMO by its number.
    const auto dir = qvtest::TempDir("orbitals-flow-pics");
    const auto names = SaveAllCubesToImages(form->Core.Picture, form->Core.Scene, form->Core.Doc.Molecule, form->Core.Doc.Results, (dir / "pic").string(), 0.02, true, true, 200, 150, true, false);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(std::filesystem::path(names[0]).filename(), "picMO35A.jpg");
    EXPECT_EQ(std::filesystem::path(names[1]).filename(), "pic01.jpg");
    for (const auto& n : names) EXPECT_TRUE(std::filesystem::exists(n));
}

// The node of a rendered orbital shows the structure with its bonds, for a formatted checkpoint
// and a Molden file alike.
TEST(OrbitalsFlow, OrbitalNodesShowTheStructuresBonds) {
    const struct {
        const char* file;
        int mo; // 0-based
    } cases[] = {{"gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk", 34}, {"molden/iodata__nh3_orca.molden", 4}};
    for (const auto& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        mwtest::UserDirScope scope{"orbitals_bonds_user"};
        auto form = mwtest::ShowFreshMainForm({1000, 760});
        ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(c.file).string())) << c.file;
        QApplication::processEvents();
        const int atoms = CurrentMolecule().AtomsCount, bonds = CurrentMolecule().BondsCount;
        ASSERT_GT(bonds, 0) << c.file;
        const auto* list = dynamic_cast<const TOrbitalsMatrixList*>(form->Core.Doc.Results.Job(0)->fMainGeometry->forbitals.get());
        ASSERT_TRUE(list && list->OrbExisting()) << c.file;
        TChooseMolOrbsState choice;
        choice.Fill(*list, false, true);
        ASSERT_TRUE(choice.SetCubeSizeFromEdits(list->FAtoms, list->FCenters));
        choice.Lines[size_t(c.mo)].checked = true;
        RenderOrbitals(*form, *list, choice.Codes(), choice.Grid, false, false);
        Tresultdataform* w = resultdataform();
        ASSERT_NE(w, nullptr);
        TTreeNode* cube = nullptr;
        for (TTreeNode* n : w->Tree.Nodes())
            if (n->Data->Kind() == TNodeKind::Surf) cube = n;
        ASSERT_NE(cube, nullptr) << c.file;
        w->ClickNode(cube);
        QApplication::processEvents();
        EXPECT_EQ(CurrentMolecule().AtomsCount, atoms) << c.file;
        EXPECT_EQ(CurrentMolecule().BondsCount, bonds) << c.file;
    }
}
