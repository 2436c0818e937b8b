// Screenshots of the frequency tools for the documentation: frequencies computed from a
// checkpoint's Hessian, the thermodynamic-functions window and the isotope window. Runs
// only when QV_SCREENSHOT_DIR names a folder (tools/vibrations-screenshots, under Xvfb).
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "explorer/ui/thermochemistry_form.h"
#include "explorer/ui/custom_isotopes_form.h"
#include "explorer/ui/results_tree_window.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include "real_display.h"
#include "installed_molecule.h"

namespace {


} // namespace

TEST(VibrationsScreens, FrequenciesThermochemistryAndIsotopes) {
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(!dir.isEmpty());
    const char* file = "gaussian-fchk/cclib__basicGaussian16--dvb_ir.fchk";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"vibrations_screens_user"};
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::UseShippedBondTable();
    form.resize(1300, 850);
    form.show();
    mwtest::Settle();
    ASSERT_TRUE(form.Core.OpenFile(qvtest::TestDataFile(file).string()));
    mwtest::Settle();
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    w->ClickNode(w->Tree.fJobsNodes[0]);
    w->Tree.MenuItemClick("Computefrequenciesbyhessian1", 0);
    w->UpdateWithData(1);
    ASSERT_EQ(form.Core.Doc.Results.fjobscount, 2);
    form.SetViewMode(vmImageAbstract);
    w->datatree()->expandAll();
    w->ClickNode(w->Tree.fJobsNodes[1]->Children.back());
    mwtest::Settle();
    form.grab().save(QString::fromUtf8(dir) + "/vibrations-hessian-job.png");

    TComputeThermodFuncsForm& t = ComputeThermodFuncsForm();
    t.Proceed(form.Core.Doc.Results, 1);
    t.OutUnitsCombo->setCurrentIndex(truJouleMolK);
    ASSERT_TRUE(t.Compute());
    mwtest::Settle();
    t.grab().save(QString::fromUtf8(dir) + "/vibrations-thermo-window.png");
    t.close();

    TCustomIsotopesSelectionForm& iso = CustomIsotopesSelectionForm();
    QTimer::singleShot(0, &iso, [&iso, dir] {
        iso.IsIndAtomsModeButton->click();
        mwtest::Settle();
        iso.grab().save(QString::fromUtf8(dir) + "/vibrations-isotopes.png");
        iso.Button1->click();
    });
    std::unique_ptr<TMolData> mol(form.Core.Doc.Results.Job(0)->GetMainGeometry()->GetMolData_WithoutBonds());
    EXPECT_FALSE(iso.DoEditCurrIsotopes(*mol, *form.Core.Doc.Results.Job(0)->FHessian));
    qv::GetHeadlessNotifier().quiet = false;
}
