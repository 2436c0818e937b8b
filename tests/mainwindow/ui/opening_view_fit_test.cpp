// A file opened after another is fitted to the picture it is shown in: the window's layout may
// still change after the open (the explorer docked or hidden, a window manager's late resize).
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "real_input.h"

#include "../main_window_test_helpers.h"
#include "atoms_in_picture.h"
#include "mainwindow/ui/picture_widget.h"
#include "molecule/current_molecule.h"
#include "render/camera_lighting.h"
#include "scene/molecule_display.h"
#include "results/result_data.h"
#include "installed_molecule.h"

#include <QAction>
#include <QApplication>

#include <cmath>

namespace {

using mwtest::AtomsOutsideThePicture;

void OpenThroughMenu(TMainForm& form, const std::string& file) {
    mwtest::OpenThroughFileMenu(form, qvtest::TestDataFile(file));
}

} // namespace

TEST(OpeningViewFit, AFileOpenedAfterAnotherFitsThePictureItIsShownIn) {
    const struct {
        const char *first, *second;
    } cases[] = {{"cif/aiidacry17__pyrite.cif", "vasp-poscar/chemfiles__MnO.cartesian.poscar"},
                 {"vasp-outcar/custodian__drift--OUTCAR", "cif/chemfiles__1544173.cif"},
                 {"vasp-poscar/chemfiles__MnO.cartesian.poscar", "cif/chemfiles__Zr-UiO-66-pressure.cif"}};
    mwtest::UserDirScope scope{"opening_fit_user"};
    for (const auto& c : cases) {
        QV_REQUIRE_TESTDATA(c.first);
        QV_REQUIRE_TESTDATA(c.second);
        auto form = mwtest::ShowFreshMainForm({1000, 760});
        OpenThroughMenu(*form, c.first);
        QApplication::processEvents();
        OpenThroughMenu(*form, c.second);
        ASSERT_EQ(form->Core.FTempSourceFile, qvtest::TestDataFile(c.second).string());
        // The window narrows before the new structure is first seen.
        form->resize(form->width() - 300, form->height());
        QApplication::processEvents();
        ASSERT_GT(CurrentMolecule().AtomsCount, 0) << c.second;
        EXPECT_EQ(AtomsOutsideThePicture(*form), 0) << c.second << " after " << c.first << ": of " << CurrentMolecule().AtomsCount;
        form.reset();
    }
}

TEST(OpeningViewFit, AViewTheUserMovedStaysWhenThePictureResizes) {
    const std::string file = "vasp-poscar/chemfiles__MnO.cartesian.poscar";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"opening_fit_moved_user"};
    auto form = mwtest::ShowFreshMainForm({1000, 760});
    OpenThroughMenu(*form, file);
    QApplication::processEvents();
    TPicture& pic = form->Core.Picture;
    MoveKamera(pic, 0.5, 0, 2);
    const TPosition moved = pic.Kamera;
    form->resize(form->width() - 300, form->height());
    QApplication::processEvents();
    EXPECT_NEAR(CoordsRange(pic.Kamera.pos, moved.pos), 0, 1e-12);
    form.reset();
}

// The motion buttons lie over the picture's right edge: the first fit of a file leaves them free,
// as "Best" does, in pictures narrow enough for the fit's margin alone to reach under them.
TEST(OpeningViewFit, TheFirstFitLeavesTheMotionButtonsFree) {
    const std::string file = "cif/obabel__test05.cif";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"opening_fit_buttons_user"};
    for (const QSize size : {QSize(1000, 700), QSize(800, 600)}) {
        auto form = mwtest::ShowFreshMainForm(size);
        OpenThroughMenu(*form, file);
        mwtest::Settle();
        ASSERT_GT(CurrentMolecule().AtomsCount, 0);
        EXPECT_EQ(mwtest::AtomsUnderTheMotionButtons(*form), 0) << size.width() << "x" << size.height();
        EXPECT_EQ(AtomsOutsideThePicture(*form), 0) << size.width() << "x" << size.height();
        form.reset();
    }
}
