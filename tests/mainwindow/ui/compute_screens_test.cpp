// A relaxed dihedral scan of butane step by step: the picture follows every point, and with
// QV_SCREENSHOT_DIR set (tools/compute-screenshot runs it under Xvfb) the window is saved.
#include "main_form_fixture.h"
#include "real_input.h"
#include "results/options.h"
#include "tools/xtb_driver.h"
#include "tools/ui/compute_dialogs.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <sstream>
#include "test_data.h"
#include "installed_molecule.h"

TEST(ComputeScreens, RelaxedScanFollowsEachPoint) {
    QV_REQUIRE_PROGRAM(!ProgComputator().ExeFile().empty(), "xtb (Debian package xtb)");
    std::unique_ptr<TMainForm> form = mwtest::ShowFreshMainForm(QSize(1100, 750));
    Options.FMMCalculatorPrefs = {2, 1, true};
    ProgComputator().Prefs = TXtbPrefs{};
    std::ifstream f(qvtest::FixtureFile("xtb/butane.xyz"));
    std::stringstream text;
    std::string line;
    std::getline(f, line);
    std::getline(f, line);
    while (std::getline(f, line)) text << line << "\n";
    mwtest::LoadCurrent(text.str());
    form->Core.TakeChanges();
    CurrentMolecule().SetSelectedFromArray({0, 1, 2, 3});
    const long long frames = mwtest::FramesDrawn(*form);
    QTimer::singleShot(0, [] {
        TChooseScanParamsForm& d = ChooseScanParamsForm();
        d.ParamsMemo->setPlainText("1 2 3 4 s 180 4 30");
        d.OkButton->click();
    });
    QAction* scan = form->findChild<QAction*>("PerformscaninQuorvantaslow1");
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(qvtest::Choose(scan));
    ASSERT_EQ(form->Core.Doc.Results.fjobscount, 1);
    TJobData* job = form->Core.Doc.Results.Job(0);
    ASSERT_EQ(job->fScanCount, 4);
    EXPECT_GE(mwtest::FramesDrawn(*form) - frames, 4); // one picture per point
    // The picture shows the last point: the dihedral near 270 = -90 degrees.
    EXPECT_NEAR(std::fabs(CurrentMolecule().GetVariValue(Angle2Vari(0, 1, 2, 3))) * 180 / M_PI, 90, 5);
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    mwtest::Settle();
    form->grab().save(QString::fromUtf8(dir) + "/compute-relaxed-scan.png");
}
