// Screenshots of the results window for the documentation. Runs only when
// QV_SCREENSHOT_DIR names a folder (tools/explorer-screenshots runs it under Xvfb).
#include "main_form_fixture.h"
#include "mainwindow/ui/main_form.h"

#include "../main_window_test_helpers.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/ui/results_dock.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>
#include <QTreeWidget>
#include "real_display.h"
#include "installed_molecule.h"

namespace {


TTreeNode* NodeWithText(const Tresultdataform& w, const std::string& text) {
    for (TTreeNode* n : w.Tree.Nodes())
        if (n->Text == text) return n;
    return nullptr;
}

} // namespace

TEST(ExplorerScreens, JobStepModeAndCharges) {
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(!dir.isEmpty());
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    mwtest::UserDirScope scope{"explorer_screens_user"};
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::UseShippedBondTable();
    form.resize(1300, 850);
    form.show();
    mwtest::Settle();
    ASSERT_TRUE(form.Core.OpenFile(qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09").string()));
    mwtest::Settle();
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Dock()->isVisible());
    auto shot = [&](const char* name) {
        mwtest::Settle();
        form.grab().save(QString::fromUtf8(dir) + "/" + name);
    };
    // The job, expanded with its steps.
    form.SetViewMode(vmImageAbstract);
    w->datatree()->expandAll();
    shot("explorer-job.png");
    // A step of the optimisation.
    TTreeNode* step = w->Tree.fJobsNodes[0]->Children[0]->Children[1];
    w->ClickNode(step);
    shot("explorer-step.png");
    // A mode of the frequency job.
    w->ClickNode(w->Tree.fJobsNodes[1]->Children[4]);
    shot("explorer-mode.png");
    // The optimised structure with its charges.
    w->ClickNode(NodeWithText(*w, "Optimized geometry"));
    w->ShowPropsCheck()->click();
    ASSERT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "-0.437");
    shot("explorer-charges.png");
    qv::GetHeadlessNotifier().quiet = false;
}
