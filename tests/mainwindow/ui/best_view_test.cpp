// "Best view" turns the structure to its best-seen side and keeps all of it in the picture.
#include "main_form_fixture.h"
#include "atoms_in_picture.h"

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

// Silicon's cell: its axes of inertia are alike, so each press may turn it another way.
TEST(BestView, EveryPressKeepsTheWholeStructureInThePicture) {
    const char* file = "cif/obabel__test05.cif";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"best_view_user"};
    auto form = mwtest::ShowFreshMainForm({1000, 700});
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(file).string()));
    QApplication::processEvents();
    ASSERT_GT(CurrentMolecule().AtomsCount, 0);
    EXPECT_EQ(mwtest::AtomsOutsideThePicture(*form), 0);
    auto* best = form->findChild<QToolButton*>("SetBestViewButton");
    ASSERT_NE(best, nullptr);
    for (int press = 1; press <= 4; ++press) {
        best->click();
        QApplication::processEvents();
        EXPECT_EQ(mwtest::AtomsOutsideThePicture(*form), 0) << "press " << press;
    }
}

} // namespace bestview_test
