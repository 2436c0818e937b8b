// Screenshots of the style windows for the documentation: the scheme editor and a molecule
// coloured by its Mulliken charges. Runs only when QV_SCREENSHOT_DIR names a folder
// (tools/style-screenshots runs it under Xvfb).
#include "main_form_fixture.h"
#include "mainwindow/ui/main_form.h"

#include "../main_window_test_helpers.h"
#include "explorer/ui/results_tree_window.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "scene/scheme_list_state.h"
#include "scene/ui/color_atoms_form.h"
#include "scene/ui/scheme_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include "real_display.h"
#include "installed_molecule.h"

namespace stylescreens_test {


TEST(StyleScreens, SchemeEditorAndChargeColours) {
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(!dir.isEmpty());
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_sp.out");
    mwtest::UserDirScope scope{"style_screens_user"};
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::UseShippedBondTable();
    form.resize(1300, 850);
    form.show();
    mwtest::Settle();
    ASSERT_TRUE(form.Core.OpenFile(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_sp.out").string()));
    mwtest::Settle();
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    int mulliken = -1;
    std::string names;
    const std::vector<TTreeNode*> nodes = w->Tree.Nodes();
    for (TTreeNode* n : nodes) {
        w->ClickNode(n);
        TMainNodeData* g = w->Tree.SelectedGeometryNode();
        if (!g || !g->FGeom) continue;
        for (int i = 0; i < g->FGeom->PropsCount(); ++i) {
            const std::string& name = g->FGeom->FProps[static_cast<std::size_t>(i)].name;
            names += name + "; ";
            if (mulliken < 0 && name == "Total atomic charges") mulliken = i;
        }
        if (mulliken >= 0) break;
    }
    ASSERT_GE(mulliken, 0) << "the Mulliken charges of dvb_sp (Total atomic charges) among " << names << " in " << nodes.size() << " nodes";
    form.SetViewMode(vmImageAbstract);
    w->Tree.MenuItemClick("ColorAtomsByProp", mulliken);
    TColorAtomsForm& c = ColorAtomsForm(form, form.Core.Picture, form.Core.Scene, form.Core.Doc.Molecule);
    ASSERT_TRUE(c.isVisible());
    ASSERT_EQ(c.FMolData.AtomsCount(), CurrentMolecule().AtomsCount);
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_TRUE(CurrentMolecule().atoms[i]->FIndividStyle) << i;
    mwtest::Settle();
    form.grab().save(QString::fromUtf8(dir) + "/styles-charges.png");
    c.ApplyCloseButton->click();
    Tschemeeditform& e = schemeeditform(form, form.Core.Picture, form.Core.Scene, form.Core.Doc.Molecule);
    e.Prepare(DrawScheme(form.Core.Picture));
    e.Pages->setCurrentIndex(1);
    e.show();
    mwtest::Settle();
    e.grab().save(QString::fromUtf8(dir) + "/styles-scheme-editor.png");
    e.Pages->setCurrentIndex(0);
    mwtest::Settle();
    e.grab().save(QString::fromUtf8(dir) + "/styles-scheme-editor-common.png");
    e.hide();
    qv::GetHeadlessNotifier().quiet = false;
}

} // namespace stylescreens_test
