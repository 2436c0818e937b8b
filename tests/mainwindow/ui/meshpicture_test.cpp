// Mesh files (OFF, STL) open with their surface in the picture.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "mainwindow/ui/picture_widget.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "scene/isosurface_figures.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "test_data.h"

#include <QApplication>
#include <QImage>

#include <fstream>

namespace {

// Pixels that differ from the background (the corner pixel).
int ShownPixels(const QImage& img) {
    const QRgb back = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != back) ++n;
    return n;
}

class MeshPictureTest : public ::testing::Test {
protected:
    void TearDown() override {
        form.reset();
        CurScene().IsoData.FullClear();
    }
    int OpenAndCount(const std::string& path, const std::string& shot) {
        EXPECT_TRUE(form->Core.OpenFile(path));
        QApplication::processEvents();
        const QImage img = form->Picture()->Frame();
        // Kept beside the build for a look by eye.
        img.save(QString::fromStdString((scope.dir() / shot).string()));
        return ShownPixels(img);
    }
    mwtest::UserDirScope scope{"meshpicture_user"};
    std::unique_ptr<TMainForm> form = mwtest::ShowFreshMainForm();
};

TEST_F(MeshPictureTest, OffAndStlMeshesAreDrawn) {
    const int off = OpenAndCount(std::string(qvtest::SourceDir()) + "/tests/fixtures/structfiles/tetra.off", "tetra.png");
    EXPECT_TRUE(form->Core.Scene.IsoData.Enabled);
    EXPECT_GT(off, 500);
    const std::string stl = (scope.dir() / "pyramid.stl").string();
    std::ofstream(stl) << "solid p\n"
                          "facet normal 0 0 -1\nouter loop\nvertex 0.0 0.0 0.0\nvertex 0.0 30.0 0.0\nvertex 30.0 0.0 0.0\n"
                          "endloop\nendfacet\n"
                          "facet normal 0 -1 0\nouter loop\nvertex 0.0 0.0 0.0\nvertex 30.0 0.0 0.0\nvertex 0.0 0.0 30.0\n"
                          "endloop\nendfacet\n"
                          "facet normal 1 1 1\nouter loop\nvertex 30.0 0.0 0.0\nvertex 0.0 30.0 0.0\nvertex 0.0 0.0 30.0\n"
                          "endloop\nendfacet\nendsolid p\n";
    const int tri = OpenAndCount(stl, "pyramid.png");
    EXPECT_TRUE(form->Core.Scene.IsoData.Enabled);
    EXPECT_EQ(form->Core.Scene.IsoData.FTrCount, 3);
    EXPECT_GT(tri, 500);
}

} // namespace
