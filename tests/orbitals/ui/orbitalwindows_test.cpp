// The orbital windows offscreen: the choice dialog from the keyboard, the grid
// coordinates in bohr, the column window's rows and pasted values, and the
// orbital text window's options.
#include <QApplication>
#include <filesystem>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "../orbitals_test_helpers.h"
#include "foundation/ui/table_grid.h"
#include "orbitals/ui/choose_orbitals_form.h"
#include "orbitals/ui/cube_coordinates_form.h"
#include "orbitals/ui/cube_export_form.h"
#include "orbitals/ui/orbital_input_text_form.h"

TEST(OrbitalWindowsUi, ChoiceDialogFromTheKeyboard) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_scf_cubes/water_scf.molden");
    auto d = orbtest::ReadFile("generated/psi4/water_scf_cubes/water_scf.molden");
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l);
    TChooseMolOrbsForm form;
    TRenderGrid grid;
    // Save starts as true so that the false expected below proves the dialog wrote its own setting
    // back.
    bool del = false, save = true;
    // The steps are queued first, since the call below blocks until the dialog closes and its
    // event loop is what runs them.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(form.OrbParamsGroup->isVisibleTo(&form));
        EXPECT_FALSE(form.DeleteOldCubesCheck->isEnabled());  // no cubes yet
        EXPECT_TRUE(form.PointsCountLabel->text().endsWith(" points in cube"));
        // Space ticks the current line; Down moves; Enter confirms.
        QTest::keyClick(form.CheckListBox1, Qt::Key_Down);
        // Down has moved from the first line to the second, whose code is 1; End then goes to the
        // last line, whose code is -65525.
        QTest::keyClick(form.CheckListBox1, Qt::Key_Space);
        QTest::keyClick(form.CheckListBox1, Qt::Key_End);
        QTest::keyClick(form.CheckListBox1, Qt::Key_Space);
        QTest::keyClick(form.CheckListBox1, Qt::Key_Return);
    });
    const auto codes = form.GetRenderOrbitalsList(*l, false, grid, del, save);
    ASSERT_TRUE(codes.has_value());
    EXPECT_EQ(*codes, (std::vector<int>{1, -65525}));  // MO 2 and the total density
    EXPECT_GT(grid.xcount, 10);
    EXPECT_FALSE(save);
    // isVisibleTo asks whether the group would show if its form did, so the answer is meaningful
    // although the dialog is already closed.
    EXPECT_FALSE(form.OrbParamsGroup->isVisibleTo(&form));
    // Escape cancels.
    QTimer::singleShot(0, [&] { QTest::keyClick(form.CheckListBox1, Qt::Key_Escape); });
    EXPECT_FALSE(form.GetOrbitalsList("Molecular orbitals to analyse", *l, true, false).has_value());
}

TEST(OrbitalWindowsUi, GridCoordinatesInBohr) {
    TCubeCoordsForm form;
    // Origin, step and point count per axis; all but the counts are lengths in angstrom.
    double b[3] = {1, 2, 3}, s[3] = {0.5, 0.5, 0.25};
    int c[3] = {10, 11, 12};
    form.ListBox1->setCurrentRow(1);
    // Cancel leaves the values in angstrom, unchanged.
    QTimer::singleShot(0, [&] {
        // 1 angstrom / 0.529177249 = 1.88972598..., compared on its first ten characters so that
        // the last printed digits do not matter.
        EXPECT_EQ(form.OriginGrid1->Cells(1, 1).substr(0, 10), "1.88972598");  // shown in bohr
        form.reject();
    });
    EXPECT_FALSE(form.GetCubeCoordinates(b[0], b[1], b[2], s[0], s[1], s[2], c[0], c[1], c[2]));
    EXPECT_EQ(b[0], 1);
    // Shown in angstrom, switched to bohr before "Ok": the typed numbers are taken as bohr.
    form.ListBox1->setCurrentRow(0);
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(form.OriginGrid1->Cells(1, 1), "1");
        // Changing the unit while the dialog is open leaves the numbers as they stand: the origin
        // still reads 1 but now means 1 bohr, which comes back as 0.529177249 angstrom.
        form.ListBox1->setCurrentRow(1);
        form.OriginGrid1->SetCells(3, 3, "40");
        form.accept();
    });
    ASSERT_TRUE(form.GetCubeCoordinates(b[0], b[1], b[2], s[0], s[1], s[2], c[0], c[1], c[2]));
    EXPECT_NEAR(b[0], 0.529177249, 1e-12);
    EXPECT_NEAR(s[2], 0.25 * 0.529177249, 1e-12);
    // A point count has no unit, so the typed 40 returns unconverted.
    EXPECT_EQ(c[2], 40);
}

TEST(OrbitalWindowsUi, ColumnWindow) {
    // Export and import share this one form, so the second half also shows that it can be used
    // again after an export.
    TCubeExportForm& form = CubeExportForm();
    std::vector<double> v(8);
    for (int i = 0; i < 8; ++i) v[size_t(i)] = i * 0.5;
    QTimer::singleShot(0, [&] {
        const QAbstractItemModel* m = form.OriginGrid1->model();
        EXPECT_EQ(m->rowCount(), 8);  // and the header
        EXPECT_EQ(m->data(m->index(7, 0)).toString(), "8");
        // The last of the 2 x 2 x 2 points lies one step from the origin on each axis, so its x is
        // 1 + 1 * 0.5 = 1.5.
        EXPECT_EQ(m->data(m->index(7, 1)).toString(), "1.5");
        EXPECT_EQ(m->data(m->index(7, 3)).toString(), "3.5");
        EXPECT_FALSE(form.CancelButton->isEnabled());
        form.accept();
    });
    form.ExportCube(2, 2, 2, 1, 2, 3, 0.5, 0.5, 0.5, v);
    // Pasted values are read down to the first cell that is not a number.
    std::vector<double> got;
    QTimer::singleShot(0, [&] {
        // A decimal comma and a Fortran D exponent are both accepted: 2,5 gives 2.5 and 3D-1 gives
        // 0.3. The x ends the reading, so the 4 after it is not taken.
        form.PasteText("1.5\n2,5\n3D-1\nx\n4\n");
        form.accept();
    });
    ASSERT_TRUE(form.ImportCube(got));
    EXPECT_EQ(got, (std::vector<double>{1.5, 2.5, 0.3}));
    QTimer::singleShot(0, [&] { form.reject(); });
    // Rejecting the dialog is reported as false, which tells the caller that no column was taken.
    EXPECT_FALSE(form.ImportCube(got));
}

TEST(OrbitalWindowsUi, TextWindowOptions) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_b3lyp_optfreq/water_optfreq.fchk");
    auto d = orbtest::ReadFile("generated/psi4/water_b3lyp_optfreq/water_optfreq.fchk");
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l);
    TTextMOShowForm form;
    // No timer is needed here: the call returns while the window stays usable, and the options are
    // changed afterwards.
    ASSERT_TRUE(form.ShowOrbitals(*l, tmGauss));
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(" #P ?/GEN GUESS=(CARDS)"));
    // The ten electrons of water fill five orbitals; with a closed shell there is no separate beta
    // set to choose from.
    EXPECT_EQ(form.AlphaMOsNumEdit->text(), "5");
    EXPECT_FALSE(form.BetaMOsNumEdit->isEnabled());
    // Without coordinates the basis option is disabled as well, and the text is rebuilt at once:
    // its route line loses ?/GEN.
    form.PrintCoordsCheck->setChecked(false);
    EXPECT_FALSE(form.PrintBasisCheck->isEnabled());
    EXPECT_TRUE(form.Memo1->toPlainText().startsWith(" #P GUESS=(CARDS)"));
    const auto file = qvtest::TempDir("orbital-text") / "water.txt";
    ASSERT_TRUE(form.SaveToFile(file.string()));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    form.close();
}
