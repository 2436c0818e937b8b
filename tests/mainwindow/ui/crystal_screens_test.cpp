// The crystal tools in the program: the windows of the subcells and the floating box work
// on the shown crystal, and (when QV_SCREENSHOT_DIR names a folder) screenshots of a 3x3x3
// block and a floating box for the documentation (tools/crystal-screenshots).
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "explorer/ui/crystal_tools_forms.h"
#include "explorer/ui/results_tree_window.h"
#include "results_nodes.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "installed_molecule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QThread>

namespace {

void SettleCryst() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

TEST(CrystalWindows, SubcellsAndFloatingBoxOnPyrite) {
    QV_REQUIRE_TESTDATA("cif/aiidacry17__pyrite.cif");
    mwtest::UserDirScope scope{"crystal_screens_user"};
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::UseShippedBondTable();
    form.resize(1300, 850);
    form.show();
    SettleCryst();
    ASSERT_TRUE(form.Core.OpenFile(qvtest::TestDataFile("cif/aiidacry17__pyrite.cif").string()));
    SettleCryst();
    Tresultdataform* w = mwtest::ClickLastMainGeometry();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Tree.Charges.CrystToolsButton.Enabled);
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    auto shot = [&](const char* name) {
        if (dir.isEmpty()) return;
        SettleCryst();
        form.grab().save(QString::fromUtf8(dir) + "/" + name);
    };
    w->Tree.MenuItemClick("Showlatticevectors1", 0);
    w->Tree.MenuItemClick("Showcrystalcell1", 0);
    // The subcells window: 27 cells of 12 atoms, cut where they meet.
    w->Tree.MenuItemClick("Showcustomsubcells1", 0);
    TChooseCrystSubcellsForm& sub = ChooseCrystSubcellsForm();
    EXPECT_TRUE(sub.isVisible());
    EXPECT_EQ(sub.CheckListBox1->count(), 27);
    EXPECT_EQ(sub.CheckListBox1->item(26)->text(), "[2;2;2]");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 27 * 12);
    sub.close();
    w->Tree.MenuItemClick("Showduplicated3cell1", 0);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 27 * 12);
    shot("crystal-block333.png");
    // The floating box: the window's edits drive the box.
    w->Tree.MenuItemClick("Showsubcellwithfloatingboundaries1", 0);
    TChooseCrystFloatBoundariesForm& fb = ChooseCrystFloatBoundariesForm();
    EXPECT_TRUE(fb.isVisible());
    EXPECT_EQ(fb.Edits[0]->text(), "0.000");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 12);
    const char* box[] = {"-0.25", "1.25", "-0.25", "1.25", "-0.25", "1.25"};
    for (int i = 0; i < 6; ++i) fb.Edits[static_cast<size_t>(i)]->setText(box[i]);
    fb.ApplyChanges();
    const int inbox = CurrentMolecule().AtomsCount;
    EXPECT_GT(inbox, 12);
    shot("crystal-floatingbox.png");
    // "Close and apply" keeps the box's atoms in the unit cell view.
    fb.accept();
    EXPECT_EQ(CurrentMolecule().AtomsCount, inbox);
    EXPECT_EQ(w->Tree.Cryst.FCrystViewMode, cvmCell);
    qv::GetHeadlessNotifier().quiet = false;
}

} // namespace
