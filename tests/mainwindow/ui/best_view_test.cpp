// "Best view" turns the structure to its best-seen side and keeps all of it in the picture.
#include "main_form_fixture.h"

#include "mainwindow/ui/picture_widget.h"
#include "molecule/current_molecule.h"
#include "render/camera_lighting.h"
#include "scene/molecule_display.h"
#include "test_data.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <cmath>

namespace bestview_test {

// Atoms (with their drawn radius) that reach beyond the picture widget.
int AtomsCutOff(TMainForm& form) {
    TPicture& pic = form.Core.Picture;
    const int w = form.Picture()->width(), h = form.Picture()->height();
    int n = 0;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        const TVPos v = CountVPos(pic, CurrentMolecule().atoms[i]->pos);
        if (v.z < 1) {
            ++n;
            continue;
        }
        const double r = StyleInForce(pic, *CurrentMolecule().atoms[i]).Radius * std::fabs(pic.kamzx) / v.z;
        if (v.vx - r < 0 || v.vx + r > w || v.vy - r < 0 || v.vy + r > h) ++n;
    }
    return n;
}

// Silicon's cell: its axes of inertia are alike, so each press may turn it another way.
TEST(BestView, EveryPressKeepsTheWholeStructureInThePicture) {
    const char* file = "cif/obabel__test05.cif";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"best_view_user"};
    auto form = mwtest::ShowFreshMainForm({1000, 700});
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(file).string()));
    QApplication::processEvents();
    ASSERT_GT(CurrentMolecule().AtomsCount, 0);
    EXPECT_EQ(AtomsCutOff(*form), 0);
    auto* best = form->findChild<QToolButton*>("SetBestViewButton");
    ASSERT_NE(best, nullptr);
    for (int press = 1; press <= 4; ++press) {
        best->click();
        QApplication::processEvents();
        EXPECT_EQ(AtomsCutOff(*form), 0) << "press " << press;
    }
}

} // namespace bestview_test
