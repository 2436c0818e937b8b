// The "Compute" menu with the real xtb on water: single points, charges, frequencies,
// optimisations, constrained optimisations, scans, orbitals, the program's own optimiser, the
// dialogs, and the molecular mechanics of the developer panel.
#include "main_form_fixture.h"
#include "real_input.h"
#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "results/options.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/ui/developer_panel.h"
#include "molecule/atom_bond_objects.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "platform/process_runner.h"
#include "results/hessian.h"
#include "tools/xtb_driver.h"
#include "tools/ui/compute_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include "test_data.h"
#include "installed_molecule.h"

namespace computemenu_test {

struct ComputeMenu : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    void SetUp() override {
        form = mwtest::ShowFreshMainForm();
        Options.FMMCalculatorPrefs = {2, 1, true};
        ProgComputator().Prefs = TXtbPrefs{};
        ProgComputator().FExeOverride.clear();
    }
    void TearDown() override { form.reset(); }
    TResultData& Results() const { return form->Core.Doc.Results; }
    // An empty path means that no xtb was found. Tests that bring their own script through
    // FExeOverride do not ask this and run without an installed xtb.
    bool HasXtb() { return !ProgComputator().ExeFile().empty(); }
    void Water() { mwtest::LoadCurrent(mwtest::kWater); }
    // The command runs inside Choose, and a modal dialog it opens blocks there too. Whatever
    // answers the dialog or cancels the run must therefore be queued before this call. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void Trigger(const char* name) {
        QAction* a = form->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(qvtest::Choose(a));
        QApplication::processEvents();
    }
    // Jobs are appended, so the last index is the newest job; null when there are none.
    TJobData* Last() { return Results().fjobscount ? Results().Job(Results().fjobscount - 1) : nullptr; }
    // The menu is reached as the parent of one action known to be in it. The result is null when
    // the action is not found or its parent is not a menu.
    QMenu* ComputeMenuOf() {
        QAction* first = form->findChild<QAction*>("Computeenergy1");
        return first ? qobject_cast<QMenu*>(first->parent()) : nullptr;
    }
    // Calls `press` once `ready` holds, looked at every millisecond while a command runs.
    static void PressWhenReady(QObject* parent, std::function<bool()> ready, std::function<void()> press) {
        // The parent owns the timer, so a poll whose condition never holds goes away with it. The
        // poll is stopped before press runs, so that an event loop turning inside press cannot
        // press a second time.
        auto* poll = new QTimer(parent);
        QObject::connect(poll, &QTimer::timeout, [poll, ready, press] {
            if (!ready()) return;
            poll->stop();
            press();
            poll->deleteLater(); // after press: a wait within it would free the timer in its own event
        });
        poll->start(1);
    }
    // Answers the scan dialog with a text once it shows.
    static void AnswerScanDialog(const QString& text) {
        // Call this before triggering the command: the zero timer waits for an event loop to turn,
        // which the dialog's own loop does once it is open. An empty text accepts the lines the
        // dialog offers.
        QTimer::singleShot(0, [text] {
            TChooseScanParamsForm& d = ChooseScanParamsForm();
            if (!text.isEmpty()) d.ParamsMemo->setPlainText(text);
            d.OkButton->click();
        });
    }
};

// A macro, so that it expands in the test's own body, where HasXtb() is the fixture's member.
#define REQUIRE_XTB() \
    QV_REQUIRE_PROGRAM(HasXtb(), "xtb (Debian package xtb)")

} // namespace computemenu_test

using namespace computemenu_test;

TEST_F(ComputeMenu, ItemsInTheirOrderWithoutStandIns) {
    QMenu* m = ComputeMenuOf();
    ASSERT_NE(m, nullptr);
    QStringList captions;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) captions << a->text();
    // The order counts as well as the wording, so moving or renaming an item means changing this
    // list.
    EXPECT_EQ(captions, (QStringList{"Single point energy", "Mulliken charges on atoms", "Molecular orbitals",
                                     "Optimize geometry", "Geometry optimization + frequencies job (xtb)",
                                     "Compute frequencies without optimizing", "Constrained geometry optimization",
                                     "Relaxed PES scan by selected parameter", "Set charge and multiplicity",
                                     "Computation settings", "Help"}));
    // findChildren also descends into submenus, so nested items are checked here, while the list
    // above holds the top level only.
    for (QAction* a : m->findChildren<QAction*>()) EXPECT_FALSE(a->text().contains("not available")) << a->text().toStdString();
    // Nothing happens without atoms.
    InitCurrentMolecule();
    // An energy command and a frequency command stand for the rest. No xtb is required for this
    // test, as neither may get as far as adding a job.
    Trigger("Computeenergy1");
    Trigger("Computefrequencieswithoutoptimizing1");
    EXPECT_EQ(Results().fjobscount, 0);
}

TEST_F(ComputeMenu, SinglePointAndChargesOfWater) {
    REQUIRE_XTB();
    Water();
    Trigger("Computeenergy1");
    ASSERT_EQ(Results().fjobscount, 1);
    TJobData* sp = Last();
    EXPECT_EQ(sp->fname, "Quorvanta/xtb SP computation");
    ASSERT_TRUE(sp->fMainGeometry->FHasEnergy);
    // The energy is in hartree. At 2625.4997 kJ/mol each, -5.07 comes to about -13311, which is
    // why the status text below has to start with "E=-1331".
    EXPECT_NEAR(sp->fMainGeometry->FEnergy, -5.07, 0.01);
    EXPECT_TRUE(sp->FChargeMult);
    const std::string status = form->StatusLabel()->text().toStdString();
    // rfind with position 0 can match only at the start of the text, so this is a prefix check.
    EXPECT_EQ(status.rfind("E=-1331", 0), 0u) << status;
    EXPECT_NE(status.find("kJ/mole (copied to clipboard)"), std::string::npos);
    // The label shows four decimals of kJ/mol, the clipboard the full number.
    const double kj = sp->fMainGeometry->FEnergy * 2625.499748;
    EXPECT_EQ("E=" + ShownValueText(kj, TShownQuantity::EnergyUnits) + "kJ/mole (copied to clipboard)", status);
    EXPECT_EQ(qv::GetClipboard().GetText(), FloatToStr(kj));

    Trigger("ComputeMullikenchargesonatoms1");
    ASSERT_EQ(Results().fjobscount, 2);
    TJobData* q = Last();
    EXPECT_EQ(q->FRole, TJobRole::Structure);
    // The charges come from a second run on the unchanged geometry, so its energy has to agree
    // with the first almost exactly.
    EXPECT_NEAR(q->fMainGeometry->FEnergy, sp->fMainGeometry->FEnergy, 1e-9);
    ASSERT_EQ(q->fMainGeometry->PropsCount(), 1);
    EXPECT_EQ(q->fMainGeometry->FProps[0].name, "Mulliken charges");
    const TParserList& d = q->fMainGeometry->Description;
    // Stays -1 when the heading is missing, and the ASSERT below then stops the test before line +
    // 1 is read.
    int line = -1;
    for (int i = 0; i < d.Count(); ++i)
        if (d.GetLine(i) == "Charges on atoms") line = i;
    ASSERT_GE(line, 0);
    // The oxygen comes first in the input, so its charge is on the line right after the heading,
    // and in water it is negative.
    EXPECT_EQ(std::string(d.GetLine(line + 1)).rfind("O1:   -0.", 0), 0u) << d.GetLine(line + 1);
}

TEST_F(ComputeMenu, FrequenciesAndOptimisationJobs) {
    REQUIRE_XTB();
    Water();
    Trigger("Computefrequencieswithoutoptimizing1");
    ASSERT_EQ(Results().fjobscount, 1);
    EXPECT_EQ(Last()->fname, "XTB frequencies");
    // Three atoms have 9 coordinates; less 3 translations and 3 rotations, 3 vibrations remain.
    // The Hessian below still covers all 9.
    EXPECT_EQ(Last()->FrequenciesCount(), 3);
    EXPECT_TRUE(Last()->FChargeMult);
    const auto* hess = dynamic_cast<const THessian*>(Last()->FHessian.get());
    ASSERT_NE(hess, nullptr);
    EXPECT_EQ(hess->FCoordsCount, 9);
    // A sum of squares is zero only if both elements are, so this shows that real values were
    // read, whatever their sign.
    EXPECT_GT(hess->Value(0, 0) * hess->Value(0, 0) + hess->Value(2, 2) * hess->Value(2, 2), 0);
    bool thermo = false;
    for (int i = 0; i < Last()->fdescription.Count(); ++i)
        thermo = thermo || std::string(Last()->fdescription.GetLine(i)).rfind("Thermochemistry computation at T=", 0) == 0;
    EXPECT_TRUE(thermo);

    Trigger("Performoptimizationfrequenciesjob1");
    // The combined command adds two jobs to the one already there: the optimisation at index 1 and
    // the frequencies at index 2.
    ASSERT_EQ(Results().fjobscount, 3);
    EXPECT_EQ(Results().Job(1)->fname, "XTB Geometry optimization");
    EXPECT_EQ(Results().Job(1)->ftype, jtopt);
    EXPECT_EQ(Last()->fname, "XTB frequencies");
    ASSERT_TRUE(Last()->fMainGeometry && Last()->fMainGeometry->FHasEnergy);
    // The frequencies are computed at the optimised structure, so their energy must equal that of
    // the optimisation's last step, not of its first.
    EXPECT_NEAR(Last()->fMainGeometry->FEnergy, Results().Job(1)->Step(Results().Job(1)->GeometriesCount() - 1)->FEnergy,
                1e-9);

    Trigger("Performintrinsicxtboptimizationmorefastandreliablebutcantbestopped1");
    ASSERT_EQ(Results().fjobscount, 4);
    EXPECT_EQ(Last()->fname, "xtb optimization");

    // One atom: every frequency and optimisation command gives the single point of kind jtfreq.
    mwtest::LoadCurrent("Ne 0 0 0\n");
    // With several atoms this command added two jobs; for the single atom it adds one, so the
    // count goes from 4 to 5.
    Trigger("Performoptimizationfrequenciesjob1");
    ASSERT_EQ(Results().fjobscount, 5);
    EXPECT_EQ(Last()->fname, "Quorvanta/xtb SP computation");
    EXPECT_EQ(Last()->ftype, jtfreq);
}

TEST_F(ComputeMenu, ASaddlePointIsSaidInTheJobsNameAndTheStatusLine) {
    QV_REQUIRE_TESTDATA("generated/xtb/water_ohess/g98.out");
    // A stand-in of xtb whose frequency output has the first mode imaginary.
    const std::filesystem::path d = qvtest::TempDir("saddlextb");
    const std::string data = qvtest::TestDataFile("generated/xtb/water_ohess").string();
    {
        // The inner block closes the stream, so that the script is complete on disk and no longer
        // open for writing when it is started.
        std::ofstream f(d / "xtb");
        // The script ignores its arguments. It copies the stored output into the directory it is
        // run in, with the first frequency, 1539, made negative; a negative value is how an
        // imaginary mode is written.
        f << "#!/bin/sh\nsed 's/Frequencies --  1539/Frequencies -- -1539/' '" << data << "/g98.out' > g98.out\n";
    }
    // A new file has no execute permission, and without it the script could not be started as a
    // program.
    std::filesystem::permissions(d / "xtb", std::filesystem::perms::owner_all);
    ProgComputator().FExeOverride = (d / "xtb").string();
    Water();
    Trigger("Computefrequencieswithoutoptimizing1");
    ASSERT_EQ(Results().fjobscount, 1);
    EXPECT_EQ(Last()->fname, "XTB frequencies (saddle point: 1 imaginary frequency)");
    EXPECT_EQ(form->StatusLabel()->text(), "The structure is a saddle point: 1 imaginary frequency, not a minimum.");
    ProgComputator().FExeOverride.clear();
}

TEST_F(ComputeMenu, FrequencyRunsWithoutTheirFilesKeepWhatTheyCan) {
    QV_REQUIRE_TESTDATA("generated/xtb/water_ohess/g98.out");
    // A stand-in of xtb: the optimisation log of water; a frequency run that leaves no
    // "hessian" file, or (with FAILHESS) fails.
    const std::filesystem::path d = qvtest::TempDir("fakextb");
    const std::string data = qvtest::TestDataFile("generated/xtb/water_ohess").string();
    {
        std::ofstream f(d / "xtb");
        // The arguments are joined with a space at each end, so that a pattern such as " --opt "
        // matches a whole argument, even the first or the last. A call with neither option falls
        // through and succeeds without writing anything.
        f << "#!/bin/sh\ncase \" $* \" in\n"
          << "  *\" --opt \"*) cp '" << data << "/xtbopt.log' xtbopt.log ;;\n"
          << "  *\" --hess \"*) [ -e '" << (d / "FAILHESS").string() << "' ] && exit 1; cp '" << data
          << "/g98.out' g98.out ;;\n"
          << "esac\n";
    }
    std::filesystem::permissions(d / "xtb", std::filesystem::perms::owner_all);
    ProgComputator().FExeOverride = (d / "xtb").string();
    Water();
    Trigger("Computefrequencieswithoutoptimizing1");
    ASSERT_EQ(Results().fjobscount, 1);
    EXPECT_EQ(Last()->fname, "XTB frequencies");
    // The job is kept with its frequencies when only the Hessian file is absent; the pointer is
    // simply null, so code that uses FHessian has to allow for that.
    EXPECT_EQ(Last()->FHessian, nullptr);

    // The script looks for this file at each run, so creating it, even empty, turns the frequency
    // step into a failure without rewriting the script.
    std::ofstream(d / "FAILHESS") << "";
    Trigger("Performoptimizationfrequenciesjob1");
    // Only the optimisation is added, 1 + 1 = 2: the failed frequency step leaves no job of its
    // own and does not take the finished optimisation with it.
    ASSERT_EQ(Results().fjobscount, 2);
    EXPECT_EQ(Last()->fname, "XTB Geometry optimization");
    ProgComputator().FExeOverride.clear();
}

TEST_F(ComputeMenu, ConstrainedOptimisations) {
    REQUIRE_XTB();
    Water();
    // Messages pile up in a global notifier, so it is emptied first; otherwise back() could return
    // one from an earlier command.
    qv::GetHeadlessNotifier().Clear();
    Trigger("Fixthecoordinatesofselectedatoms1");
    EXPECT_EQ(Results().fjobscount, 0);
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text, "At least 1 atom must be selected.");

    CurrentMolecule().SetSelectedFromArray({1, 0});
    Trigger("Fixthecoordinatesofselectedatoms1");
    ASSERT_EQ(Results().fjobscount, 1);
    EXPECT_EQ(Last()->fname, "Constrained optimization");

    // The offered line names the atoms and "f"; the constraint holds the present value.
    Water();
    // The selection takes atom indices from 0 while the dialog's lines count atoms from 1, so 0,
    // 1, 2 is offered as "1  2  3". Three atoms stand for an angle.
    CurrentMolecule().SetSelectedFromArray({0, 1, 2});
    QString offered;
    QTimer::singleShot(0, [&offered] {
        TChooseScanParamsForm& d = ChooseScanParamsForm();
        offered = d.ParamsMemo->toPlainText();
        d.OkButton->click();
    });
    Trigger("Fixtheparameterspecifiedbyselectedatomsdistanceangledihedral1");
    EXPECT_EQ(offered, "1  2  3  f");
    ASSERT_EQ(Results().fjobscount, 2);
    EXPECT_EQ(Last()->fname, "Quorvanta/xtb constrained optimization");
    EXPECT_EQ(Last()->ftype, jtopt);

    // One atom defines no distance, angle or dihedral. The command ends with a message before any
    // dialog, which is why no answer is queued here.
    CurrentMolecule().SetSelectedFromArray({0});
    qv::GetHeadlessNotifier().Clear();
    Trigger("Fixtheparameterspecifiedbyselectedatomsdistanceangledihedral1");
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text, "2, or 3 or 4 atoms must be selected.");
}

TEST_F(ComputeMenu, StepAndIntrinsicScansOfADistance) {
    REQUIRE_XTB();
    for (const char* item : {"PerformscaninQuorvantaslow1", "Performintrinsicxtbscanfastbutlessdatawillbeshown1"}) {
        SCOPED_TRACE(item);
        Water();
        CurrentMolecule().SetSelectedFromArray({0, 1});
        // Both items run in the same window and the jobs of the first stay, so the count is
        // compared with the one before the command.
        const int before = Results().fjobscount;
        // Atoms 1 and 2 are scanned from 1.0 in 3 points with a step of 0.1, which gives 1.0, 1.1
        // and 1.2.
        AnswerScanDialog("1 2 s 1.0 3 0.1");
        Trigger(item);
        ASSERT_EQ(Results().fjobscount, before + 1);
        TJobData* job = Last();
        EXPECT_EQ(job->fname, "Quorvanta/xtb PES scan");
        EXPECT_EQ(job->ftype, jtscan);
        ASSERT_EQ(job->fScanCount, 3);
        EXPECT_EQ(job->FScanParams.ParamsCount(), 1);
        // The scan points must divide the job's geometries without gap or overlap: the first
        // starts at 0, each next one right after the last geometry of the one before, and the
        // final one ends at the job's last geometry.
        int next = 0;
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(job->fScanData[size_t(k)].paramsvalues);
            EXPECT_NEAR((*job->fScanData[size_t(k)].paramsvalues)[0], 1.0 + 0.1 * k, 0.03);
            EXPECT_EQ(job->fScanBorders[size_t(k)].firstgeometry, next);
            next = job->fScanBorders[size_t(k)].lastgeometry + 1;
        }
        EXPECT_EQ(next, job->GeometriesCount());
        // The picture shows the last point.
        EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.2, 0.03);
    }
}

TEST_F(ComputeMenu, StepScansHoldFixedLinesCrossStraightAnglesAndFinishWhenCancelled) {
    REQUIRE_XTB();
    // A fixed line holds the distance at its present value, not at 0.
    Water();
    // Measured before the scan, because the run replaces the structure shown.
    const double oh = CurrentMolecule().AtomsRange(0, 1);
    CurrentMolecule().SetSelectedFromArray({0, 1});
    AnswerScanDialog("1 2 f");
    Trigger("PerformscaninQuorvantaslow1");
    ASSERT_EQ(Results().fjobscount, 1);
    EXPECT_EQ(Last()->fname, "Quorvanta/xtb constrained optimization");
    EXPECT_EQ(Last()->ftype, jtscan);
    // A line with "f" has no range to step through, so the scan comes down to a single point.
    ASSERT_EQ(Last()->fScanCount, 1);
    EXPECT_NEAR((*Last()->fScanData[0].paramsvalues)[0], oh, 0.01);

    // A bond angle scanned past 180 degrees keeps growing: 360 minus the measured angle.
    Water();
    CurrentMolecule().SetSelectedFromArray({1, 0, 2});
    // Four points from 172 with a step of 6: 172, 178, 184 and 190. An angle between two bonds
    // measures at most 180, so the third is measured as 176 and must be reported as 360 - 176 =
    // 184.
    AnswerScanDialog("2 1 3 s 172 4 6");
    Trigger("PerformscaninQuorvantaslow1");
    ASSERT_EQ(Results().fjobscount, 2);
    ASSERT_EQ(Last()->fScanCount, 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR((*Last()->fScanData[size_t(k)].paramsvalues)[0], 172 + 6 * k, 3) << k;

    // Cancelled once the first point is in: that point stays, and the job is finished and named.
    Water();
    CurrentMolecule().SetSelectedFromArray({0, 1});
    QTimer::singleShot(0, [this] {
        TChooseScanParamsForm& d = ChooseScanParamsForm();
        d.ParamsMemo->setPlainText("1 2 s 1.0 40 0.02");
        // The poll is set up before OK is clicked, as the click lets the scan begin. Job(2) is the
        // third job, after the two from above, and the count is tested first so that the index
        // exists.
        PressWhenReady(
            &d, [this] { return Results().fjobscount == 3 && Results().Job(2)->fScanCount >= 1; },
            [] { OutProcForm().CancelButtonClick(); });
        d.OkButton->click();
    });
    Trigger("PerformscaninQuorvantaslow1");
    ASSERT_EQ(Results().fjobscount, 3);
    // The scan answers Cancel at its next progress update, at most 100 ms later: a few more
    // points may finish, the rest never start.
    EXPECT_GE(Last()->fScanCount, 1);
    // The line asks for 40 points, so fewer than 40 proves that the cancel cut the scan short.
    EXPECT_LT(Last()->fScanCount, 40);
    EXPECT_EQ(Last()->fname, "Quorvanta/xtb PES scan");
    // A cancelled run must also give up its busy state, or the program would go on counting as
    // busy.
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

TEST_F(ComputeMenu, MolecularOrbitalsOpenAsAJob) {
    REQUIRE_XTB();
    Water();
    Trigger("Molecularorbitals1");
    ASSERT_EQ(Results().fjobscount, 1);
    TJobData* job = Last();
    const TStepGeometry* g = job->GetMainGeometry();
    ASSERT_NE(g, nullptr);
    // The orbitals belong to a geometry and the basis set to the job; both are expected after the
    // run.
    EXPECT_TRUE(g->forbitals.get() != nullptr);
    EXPECT_TRUE(job->FBasisData != nullptr);
}

// After an xtb run that opens what xtb wrote, the window caption and the results window name the
// structure computed (the file it came from, else its formula) with what was computed, not the
// scratch file; opening a file names that file again.
TEST_F(ComputeMenu, CaptionsNameTheComputedStructureNotTheScratchFile) {
    REQUIRE_XTB();
    QV_REQUIRE_TESTDATA("generated/xtb/water.xyz");
    const std::string water = qvtest::TestDataFile("generated/xtb/water.xyz").string();
    // Joins both window titles into one text, so that one comparison covers the two. A results
    // window that does not exist counts as an empty title.
    auto captions = [this] {
        const Tresultdataform* results = resultdataform();
        return form->windowTitle().toStdString() + " | " + (results ? results->windowTitle().toStdString() : "");
    };
    ASSERT_TRUE(form->Core.OpenFile(water));
    Trigger("Computefrequencieswithoutoptimizing1");
    ASSERT_EQ(Results().fjobscount, 1);
    // The main window shows the full path and the results window only the file name.
    EXPECT_EQ(captions(), water + ": XTB frequencies - Quorvanta | water.xyz: XTB frequencies");
    // A second run is of the same structure.
    Trigger("Molecularorbitals1");
    ASSERT_EQ(Results().fjobscount, 2);
    EXPECT_EQ(captions(), water + ": xtb orbitals - Quorvanta | water.xyz: xtb orbitals");
    // The run's own files must not show through: no title may contain the cache directory's name.
    EXPECT_EQ(captions().find(".cache"), std::string::npos);

    // A structure of no file is named by its formula.
    form->Core.ClearCommand();
    Water();
    Trigger("Molecularorbitals1");
    // The clear command removed the earlier jobs, so the count starts again at 1.
    ASSERT_EQ(Results().fjobscount, 1);
    EXPECT_EQ(captions(), "[H2O]: xtb orbitals - Quorvanta | [H2O]: xtb orbitals");

    ASSERT_TRUE(form->Core.OpenFile(water));
    EXPECT_EQ(form->windowTitle().toStdString(), water + " - Quorvanta");
}

TEST_F(ComputeMenu, BuiltInOptimiserStoppedIsNotOptimised) {
    REQUIRE_XTB();
    // Each O-H distance here is the root of 0.9² + 0.5877², about 1.07, against roughly 0.96 in
    // relaxed water, so the optimiser starts well away from the minimum.
    mwtest::LoadCurrent("O 0.0000 0.0000 0.0000\nH 0.9 0.0000 0.5877\nH -0.9 0.0000 0.5877\n");
    // Stopped once the first step is in, however long xtb takes for it on a busy machine.
    PressWhenReady(
        form.get(), [this] { return Results().fjobscount == 1 && Results().Job(0)->GeometriesCount() >= 1; },
        [] { OutProcNoPercentForm().CancelButtonClick(); });
    // The whole optimisation runs inside this call; the poll set up above presses Cancel while the
    // run lets events through.
    Trigger("PerformcomputationusingQuorvantaoptimizerslow1");
    ASSERT_EQ(Results().fjobscount, 1);
    TJobData* job = Last();
    EXPECT_EQ(job->fname, "Quorvanta/xtb optimization");
    EXPECT_EQ(job->ftype, jtopt);
    EXPECT_GT(job->GeometriesCount(), 0);
    // A stopped run keeps its geometries, but the name of the main one must not claim a minimum
    // that was not reached.
    EXPECT_EQ(job->fMainGeometry->Name, "Non-optimized geometry");
    EXPECT_EQ(job->fStartGeometry->Name, "Initial geometry");
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

TEST_F(ComputeMenu, ChargeMultiplicityAndSettingsDialogs) {
    Water();
    QTimer::singleShot(0, [] {
        TChooseChargeSpinForm& d = ChooseChargeSpinForm();
        d.MultMinus->click(); // 1 stays 1
        EXPECT_EQ(d.MultEdit->text(), "1");
        // From 0 and 1 this goes to -1 and 2. Water has 10 electrons, so the anion has 11, and an
        // odd number needs an even multiplicity.
        d.ChargeMinus->click();
        d.MultPlus->click();
        d.OkButton->click();
    });
    Trigger("Setchargeandspin1");
    ASSERT_TRUE(form->Core.Doc.ChargeMult);
    EXPECT_EQ(form->Core.Doc.ChargeMult->Charge, -1);
    EXPECT_EQ(form->Core.Doc.ChargeMult->Multiplicity, 2);

    QTimer::singleShot(0, [] {
        TChooseChargeSpinForm& d = ChooseChargeSpinForm();
        d.ChargeEdit->setText("abc");
        d.ChargePlus->click(); // letters: nothing
        EXPECT_EQ(d.ChargeEdit->text(), "abc");
        // Cancel drops the unreadable charge along with the rest, so the pair from the first round
        // is still in use afterwards.
        d.CancelButton->click();
    });
    Trigger("Setchargeandspin1");
    EXPECT_EQ(form->Core.Doc.ChargeMult->Charge, -1);

    QTimer::singleShot(0, [] {
        TComputModulePropsForm& d = ComputModulePropsForm();
        // List rows count from 0 and the method numbers from 1: the 2 from SetUp shows as row 1,
        // and row 0 is stored below as 1. The convergence list has no such shift, so its row 2 is
        // stored as 2.
        EXPECT_EQ(d.gfnMethNumList->currentRow(), 1);
        d.gfnMethNumList->setCurrentRow(0);
        d.optconvlist->setCurrentRow(2);
        d.ElsMultPossibleCheck->setChecked(false);
        d.OkButton->click();
    });
    Trigger("Computationsettings1");
    EXPECT_EQ(Options.FMMCalculatorPrefs.gfnNum, 1);
    EXPECT_EQ(Options.FMMCalculatorPrefs.MMOptConvergence, 2);
    EXPECT_FALSE(Options.FMMCalculatorPrefs.CheckElMultPossible);
}

// NH4 has 11 electrons: the ammonium cation is a singlet, the neutral radical a doublet.
constexpr const char* kAmmonium = "N 0 0 0\nH 0.629 0.629 0.629\nH -0.629 -0.629 0.629\n"
                                  "H -0.629 0.629 -0.629\nH 0.629 -0.629 -0.629\n";

// The first line of the Coord view's text in a format.
std::string CoordHead(TMainForm& form, int format) {
    // The text view is opened before the format is set and filled, and the picture view is
    // restored at the end, so callers can go on with commands on the picture.
    EXPECT_TRUE(qvtest::Choose(form.Action("CoordModeAction")));
    form.SetCurCoordFormat(format);
    form.ShowCoordInCurFormat();
    const std::string head = form.CoordMemo()->toPlainText().split('\n').front().toStdString();
    EXPECT_TRUE(qvtest::Choose(form.Action("ImageModeAction")));
    return head;
}

// The dialog offers a pair the electrons allow and takes no other; the pair set is the one the
// input texts write.
TEST_F(ComputeMenu, TheChargeAndMultiplicitySetAreTheOnesTheInputTextsWrite) {
    mwtest::LoadCurrent(kAmmonium);
    // No pair has been set yet, so the text falls back on what the electrons allow: 7 + 4 = 11 for
    // the neutral molecule, hence a doublet.
    EXPECT_EQ(CoordHead(*form, 9), "* xyz 0 2");
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.Clear();
    n.quiet = true;
    QTimer::singleShot(0, [&n] {
        TChooseChargeSpinForm& d = ChooseChargeSpinForm();
        EXPECT_EQ(d.ChargeEdit->text(), "0");
        EXPECT_EQ(d.MultEdit->text(), "2");
        d.ChargePlus->click();
        // 10 electrons are no doublet: the dialog opens again with the pair typed.
        QTimer::singleShot(0, [&n, &d] {
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.ChargeEdit->text(), "1");
            EXPECT_EQ(n.messages.empty() ? std::string() : n.messages.back().text,
                      "Charge 1 leaves 10 electrons: the multiplicity can be 1, 3, 5, 7, 9 or 11, not 2.");
            // Going down from 2 to 1 gives the singlet that 10 electrons allow, so this second OK
            // is accepted.
            d.MultMinus->click();
            d.OkButton->click();
        });
        d.OkButton->click();
    });
    Trigger("Setchargeandspin1");
    n.quiet = false;
    EXPECT_EQ(CoordHead(*form, 9), "* xyz 1 1");
    // The same pair in a second format. The 2 here counts the kinds of atom, N and H, and is not
    // the multiplicity.
    EXPECT_EQ(CoordHead(*form, 8), "Atomtypes=2 Angstrom Charge=1");
    // A new file forgets the pair set for the molecule before.
    const std::filesystem::path water = qvtest::TempDir("chargemult_water") / "water.xyz";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is opened below.
    std::ofstream(water) << "3\nwater\n" << mwtest::kWater;
    ASSERT_TRUE(form->Core.OpenFile(water.string()));
    EXPECT_FALSE(form->Core.Doc.ChargeMult);
    EXPECT_EQ(CoordHead(*form, 9), "* xyz 0 1");
}

// NH3 has 10 electrons: charge 12 would leave fewer than none. The dialog refuses it and keeps
// the pair in use; a pair set for H2 is fitted to what an edit leaves.
TEST_F(ComputeMenu, AChargeBeyondTheElectronsIsRefusedAndAnEditFitsThePair) {
    mwtest::LoadCurrent("N 0 0 0.38\nH 0.94 0 0\nH -0.47 0.81 0\nH -0.47 -0.81 0\n");
    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.Clear();
    n.quiet = true;
    QTimer::singleShot(0, [&n] {
        TChooseChargeSpinForm& d = ChooseChargeSpinForm();
        d.ChargeEdit->setText("12");
        QTimer::singleShot(0, [&n, &d] {
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(n.messages.empty() ? std::string() : n.messages.back().text,
                      "Charge 12 is impossible: the molecule has 10 electrons, so its charge can be at most 10.");
            // The refused dialog stays open until it is cancelled, and cancelling leaves no pair
            // set: the text below still gives the neutral singlet.
            d.CancelButton->click();
        });
        d.OkButton->click();
    });
    Trigger("Setchargeandspin1");
    EXPECT_FALSE(form->Core.Doc.ChargeMult);
    EXPECT_EQ(CoordHead(*form, 9), "* xyz 0 1");

    // H2 with both electrons gone is a singlet; with one H deleted, charge 2 would leave fewer
    // than none: the input texts take H+.
    mwtest::LoadCurrent("H 0 0 0\nH 0.74 0 0\n");
    QTimer::singleShot(0, [] {
        TChooseChargeSpinForm& d = ChooseChargeSpinForm();
        // Two electrons less two leaves none. That is the limit and still allowed, and with
        // nothing unpaired the multiplicity is 1.
        d.ChargeEdit->setText("2");
        d.MultEdit->setText("1");
        d.OkButton->click();
    });
    Trigger("Setchargeandspin1");
    n.quiet = false;
    EXPECT_EQ(CoordHead(*form, 9), "* xyz 2 1");
    {
        // The selection is changed within a user action, and the block ends that action before the
        // delete command is triggered.
        const TMainWindowCore::TUserAction action(form->Core);
        CurrentMolecule().selected.DeselectAll();
        CurrentMolecule().AddSelected(1, true, false);
        CurrentMolecule().UpdateAtomsSelectionProps(true);
    }
    Trigger("delaction");
    ASSERT_EQ(CurrentMolecule().AtomsCount, 1);
    // The remaining atom has one electron, so the charge of 2 comes down to 1, and no electrons at
    // all make a singlet.
    EXPECT_EQ(CoordHead(*form, 9), "* xyz 1 1");
}

TEST_F(ComputeMenu, XtbRunsWithTheChargeAndMultiplicitySet) {
    REQUIRE_XTB();
    mwtest::LoadCurrent(kAmmonium);
    QTimer::singleShot(0, [] {
        TChooseChargeSpinForm& d = ChooseChargeSpinForm();
        d.ChargeEdit->setText("1");
        d.MultEdit->setText("1");
        d.OkButton->click();
    });
    Trigger("Setchargeandspin1");
    Trigger("Computeenergy1");
    ASSERT_EQ(Results().fjobscount, 1);
    // Reads back the script that the run left in the scratch directory, to see the arguments xtb
    // was really given.
    std::ifstream script(ProgComputator().ScratchFile("batfile.sh"));
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    // xtb's --uhf takes the number of unpaired electrons, which is the multiplicity less one: a
    // singlet gives 0.
    EXPECT_NE(text.find("--chrg 1 --uhf 0 "), std::string::npos) << text;
    ASSERT_TRUE(Last()->FChargeMult);
    EXPECT_EQ(Last()->FChargeMult->Charge, 1);
    EXPECT_EQ(Last()->FChargeMult->Multiplicity, 1);
}

TEST_F(ComputeMenu, DeveloperTestButtons) {
    TDeveloperPanel* panel = form->DeveloperPanel();
    Water();
    // "All captions" with an empty text clears every caption.
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) CurrentMolecule().atoms[size_t(i)]->caption.ftext = "x";
    // The text prompt is modal and blocks the click, so the answer has to be in place before the
    // button is pressed.
    qvtest::TModalAnswerer answerer({qvtest::EnterText("")});
    mwtest::ButtonCaptioned(*panel, "All captions")->click();
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_EQ(CurrentMolecule().atoms[size_t(i)]->caption.ftext, "") << i;
    for (int i = 0; i < CurrentMolecule().BondsCount; ++i) EXPECT_EQ(CurrentMolecule().bonds[size_t(i)]->Caption().ftext, "") << i;

    const std::filesystem::path d = qvtest::TempDir("devpanel");
    std::ofstream(d / "a") << "same";
    std::ofstream(d / "b") << "same";
    std::ofstream(d / "c") << "other";
    // Files a and b have the same content and c differs. Equal files bring up exactly one message,
    // differing ones none.
    for (const char* other : {"b", "c"}) {
        qv::GetHeadlessNotifier().Clear();
        // Each round sets the answers anew, one for each of the two file prompts.
        answerer.Answers = {qvtest::PickFilesInTurn({{d / "a"}, {d / other}})};
        mwtest::ButtonCaptioned(*panel, "CompareFiles")->click();
        if (std::string(other) == "b") {
            ASSERT_EQ(qv::GetHeadlessNotifier().messages.size(), 1u);
            EXPECT_EQ(qv::GetHeadlessNotifier().messages[0].text, "The files are equal.");
        } else {
            EXPECT_TRUE(qv::GetHeadlessNotifier().messages.empty());
        }
    }

    mwtest::ButtonCaptioned(*panel, "Point gr")->click();
    // The point group found is shown as the window title; bent water with two equal bonds is C2v.
    EXPECT_EQ(form->windowTitle(), "C2v");
    // The distance and position are taken before the turn. A rotation keeps the O-H distance to
    // within rounding but must move the hydrogen, which rules out a button that does nothing.
    const double oh = CurrentMolecule().AtomsRange(0, 1);
    const TVect h = CurrentMolecule().AtomCoord(1);
    panel->euleranglesmemo->setPlainText("90\n30\n0");
    mwtest::ButtonCaptioned(*panel, "Rotate")->click();
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), oh, 1e-9);
    EXPECT_GT(CoordsDist(CurrentMolecule().AtomCoord(1), h), 0.1);
}

TEST_F(ComputeMenu, MolecularMechanicsRelaxesTwoCarbons) {
    mwtest::LoadCurrent("C 0 0 0\nC 1.6 0 0\n");
    // The expected length below is that of a bond, so the two carbons must have been recognised as
    // bonded when loaded.
    ASSERT_EQ(CurrentMolecule().BondsCount, 1);
    QPushButton* b = mwtest::ButtonCaptioned(*form->DeveloperPanel(), "Molecular mechanics");
    ASSERT_NE(b, nullptr);
    b->click();
    QApplication::processEvents();
    // From 1.6 the pair should settle at the standard length of a single bond between two atoms of
    // atomic number 6.
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), StandardBondLength(6, 6, btSingle), 1e-3);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    ASSERT_NE(mwtest::ButtonCaptioned(*form->DeveloperPanel(), "Molecular mechanics form"), nullptr);
}
