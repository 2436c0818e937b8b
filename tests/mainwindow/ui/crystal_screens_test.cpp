// The crystal tools in the program: the windows of the subcells and the floating box work
// on the shown crystal, and (when QV_SCREENSHOT_DIR names a folder) screenshots of a 3x3x3
// block and a floating box for the documentation (tools/crystal-screenshots).
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "explorer/ui/crystal_tools_forms.h"
#include "explorer/ui/results_tree_window.h"
#include "results_nodes.h"
#include "atoms_in_picture.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "installed_molecule.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
    mwtest::Settle();
    ASSERT_TRUE(form.Core.OpenFile(qvtest::TestDataFile("cif/aiidacry17__pyrite.cif").string()));
    mwtest::Settle();
    Tresultdataform* w = mwtest::ClickLastMainGeometry();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Tree.Charges.CrystToolsButton.Enabled);
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    auto shot = [&](const char* name) {
        if (dir.isEmpty()) return;
        mwtest::Settle();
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

// Pyrite's symmetry-equivalent positions: the iron copies stand six on a position and the
// sulfur copies three. Each position shows one caption with its copy numbers, so that no two
// print over each other, and the view is fitted to the copies even after the user came closer.
// With QV_SCREENSHOT_DIR set it saves the view (crystal-symmetry-positions.png).
TEST(CrystalWindows, SymmetryEquivalentPositionsShowReadableCaptionsInAFittedView) {
    QV_REQUIRE_TESTDATA("cif/aiidacry17__pyrite.cif");
    mwtest::UserDirScope scope{"crystal_symmetry_user"};
    auto form = mwtest::ShowFreshMainForm({1000, 760});
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile("cif/aiidacry17__pyrite.cif").string()));
    mwtest::Settle();
    Tresultdataform* w = mwtest::ClickLastMainGeometry();
    ASSERT_NE(w, nullptr);
    mwtest::Settle();
    MoveKamera(form->Core.Picture, 0, 0, 6);
    w->Tree.MenuItemClick("Shownonnormalizedcoordinates1", 0);
    mwtest::Settle();
    const TMolecule& mol = CurrentMolecule();
    ASSERT_EQ(mol.AtomsCount, 48);
    // Every copy number of each of the two unique atoms, once, in the captions; no two captions
    // on one position.
    std::map<int, int> copies;
    int overprinted = 0;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TAtom& a = *mol.atoms[static_cast<size_t>(i)];
        std::stringstream numbers(a.caption.ftext);
        for (std::string k; std::getline(numbers, k, ',');) ++copies[std::stoi(k)];
        for (int j = i + 1; j < mol.AtomsCount; ++j) {
            const TAtom& b = *mol.atoms[static_cast<size_t>(j)];
            overprinted += !a.caption.ftext.empty() && !b.caption.ftext.empty() && CoordsDist(a.pos, b.pos) < 0.01;
        }
    }
    EXPECT_EQ(overprinted, 0);
    ASSERT_EQ(copies.size(), 24u);
    for (const auto& [copy, count] : copies) EXPECT_EQ(count, 2) << copy;
    EXPECT_EQ(mol.atoms[0]->caption.ftext, "1,5,9,13,17,21");
    EXPECT_EQ(mwtest::AtomsOutsideThePicture(*form), 0);
    if (const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR"); !dir.isEmpty())
        form->grab().save(QString::fromUtf8(dir) + "/crystal-symmetry-positions.png");
    qv::GetHeadlessNotifier().quiet = false;
}
