// The cube panel and the plane window offscreen: Enter in the contour value,
// the "+" button, kept surfaces, the plane scroll bar and the atom buttons'
// refusals, and the style button's window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "explorer/ui/cube_panel.h"
#include "explorer/ui/plane_position_form.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/ui/image_capture_form.h"
#include "scene/ui/surface_style_forms.h"
#include "explorer/ui/results_tree_window.h"
#include "molecule/current_molecule.h"
#include "orbitals/volume_grid.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/isosurface_figures.h"
#include "installed_molecule.h"
#include "modal_answers.h"
#include "test_data.h"

namespace cubepaneltest {
void AddSphereGrid(TResultData& data, const char* name) {
    TJobData& job = *data.NewJob();
    job.ftype = jtcube;
    auto g = std::make_unique<TSurfGeometry>(&job);
    g->SetCubeCoords(-1, -1, -1, 0.1, 0.1, 0.1, 21, 21, 21);
    for (int i = 0; i < 21; ++i)
        for (int j = 0; j < 21; ++j)
            for (int k = 0; k < 21; ++k) {
                const double x = -1 + 0.1 * i, y = -1 + 0.1 * j, z = -1 + 0.1 * k;
                g->V(i, j, k) = 0.6 - std::sqrt(x * x + y * y + z * z);
            }
    g->Name = name;
    g->existing = true;
    job.fMainGeometry = std::move(g);
}

// Two sphere grids in a results window of their own, shown at the first.
struct TTwoCubesWindow {
    TResultData data;
    QMainWindow main;
    Tresultdataform* form = nullptr;
    TTwoCubesWindow() {
        InitCurrentMolecule();
        ClearKeptIsoData(CurScene());
        AddSphereGrid(data, "first");
        AddSphereGrid(data, "second");
        form = new Tresultdataform(data, CurrentMolecule(), CurPicture(), CurScene(), &main);
        main.setCentralWidget(form);
        main.resize(400, 900);
        main.show();
        form->UpdateWithData(0);
    }
};
} // namespace cubepaneltest

TEST(CubePanelUi, ContourKeepPlaneAndStyle) {
    qv::HeadlessNotifier& notes = qv::GetHeadlessNotifier();
    notes.quiet = true;
    cubepaneltest::TTwoCubesWindow window;
    Tresultdataform* form = window.form;
    TCubePanel* p = form->CubePanel();
    ASSERT_TRUE(form->Panel("surfpanel")->isVisible());
    p->ShowSurfaceButton->click();
    const int at01 = CurScene().IsoData.FCount;
    ASSERT_GT(at01, 0);
    // A typed value takes effect with Enter.
    p->surfvaledit->clear();
    QTest::keyClicks(p->surfvaledit, "0.3");
    QTest::keyClick(p->surfvaledit, Qt::Key_Return);
    EXPECT_LT(CurScene().IsoData.FCount, at01);
    QToolButton* plus = p->findChild<QToolButton*>("SpeedButton6");
    plus->click();
    EXPECT_EQ(p->surfvaledit->text(), "0.360000");
    // Kept, then cleared.
    p->KeepButton->click();
    EXPECT_EQ(OtherIsoDataCount(CurScene()), 1);
    EXPECT_FALSE(p->ShowSurfaceButton->isChecked());
    p->ClearAllButton->click();
    EXPECT_EQ(OtherIsoDataCount(CurScene()), 0);
    // The plane window: one scroll unit is 0.002 A along the normal.
    p->ShowPlaneButton->click();
    TGetPosNormForm& plane = GetPosNormForm();
    p->findChild<QToolButton*>("SpeedButton2")->click();
    ASSERT_TRUE(plane.isVisible());
    plane.PosScroll->setValue(600);
    EXPECT_NEAR(form->Tree.FPlanePos.z, 0.2, 1e-12);
    EXPECT_NEAR(CurScene().IsoData.FPoints[0].pos.z, 0.2, 1e-9);
    plane.PosScroll->setValue(100);
    const double z = form->Tree.FPlanePos.z;
    plane.ShiftScroll(750);
    EXPECT_EQ(plane.PosScroll->value(), 850);
    EXPECT_EQ(form->Tree.FPlanePos.z, z);
    notes.Clear();
    EXPECT_FALSE(plane.OnSelectedAtoms(2));
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "Select 2 atoms!");
    plane.ZPosEdit->setText("abc");
    EXPECT_FALSE(plane.TakeFields());
    plane.close();
    // "Style..." opens the scheme's isosurface style window.
    bool shown = false;
    QTimer::singleShot(0, [&shown, p] {
        shown = isostyleform(*p, CurPicture(), CurScene(), CurrentMolecule()).isVisible();
        isostyleform(*p, CurPicture(), CurScene(), CurrentMolecule()).reject();
    });
    p->findChild<QToolButton*>("SpeedButton3")->click();
    EXPECT_TRUE(shown);
    notes.quiet = false;
    CurScene().IsoData.FullClear();
}

// "Save images of all cubes" asks the size in the image capture window, then the file: one
// picture of that size per cube.
TEST(CubePanelUi, ImagesOfAllCubesTakeTheCaptureWindowsSize) {
    qv::GetHeadlessNotifier().quiet = true;
    cubepaneltest::TTwoCubesWindow window;
    const std::filesystem::path dir = qvtest::TempDir("cube_images_ui");
    qvtest::TModalAnswerer answerer({qvtest::Answer<TImCapForm>([](TImCapForm& f) {
                                         f.picwidthedit->setText("80");
                                         f.picheightedit->setText("60");
                                         f.CopyJPGCheck->setChecked(false);
                                         f.accept();
                                     }),
                                     qvtest::PickFile(dir / "cubes")});
    window.form->CubePanel()->Saveimagesofallcubes1Click();
    EXPECT_EQ(answerer.Answered, 2);
    int pictures = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ASSERT_EQ(e.path().extension(), ".bmp") << e.path();
        std::ifstream in(e.path(), std::ios::binary);
        unsigned char header[26] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        EXPECT_EQ(header[18] | header[19] << 8, 80) << e.path(); // the width in the bitmap header
        ++pictures;
    }
    EXPECT_EQ(pictures, 2);
    qv::GetHeadlessNotifier().quiet = false;
    CurScene().IsoData.FullClear();
}
