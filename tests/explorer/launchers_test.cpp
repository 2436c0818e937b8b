// The results window's launchers through fake windows: the spectrum popup and
// its items, the excited-state spectra and transition report, the MO diagram,
// the coupling table and the atomic properties table.
#include <gtest/gtest.h>

#include "explorer_requests.h"
#include "test_data.h"
#include "explorer/excited_state_report.h"
#include "explorer/results_tree.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/file_kind.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/shown_vectors.h"
#include "installed_molecule.h"

namespace {

struct LauncherTree {
    TResultData data;
    std::unique_ptr<TResultDataTree> tree;
    qv::HeadlessNotifier notes;
    qv::ScopedNotifier scope{notes};
    std::vector<std::string> calls;
    std::vector<double> x, y;
    std::string yname;
    std::vector<std::string> text;
    std::optional<std::vector<int>> choice;
    std::vector<std::string> offered;

    explicit LauncherTree(const std::string& file) {
        InitCurrentMolecule();
        notes.quiet = true;
        const std::string path = qvtest::TestDataFile(file).string();
        data.ReadFromFile(path, WatchFileType(path));
        tree = std::make_unique<TResultDataTree>(data, CurrentMolecule(), CurPicture(), CurScene());
        TExplorerHooks& h = tree->Hooks;
        using qvtest::OnRequest;
        OnRequest<TVibrSpectrumRequest>(h, [this](const TVibrSpectrumRequest& r) {
            calls.push_back("vibr " + std::to_string(r.JobNum) + (r.IRIntensities ? " ir" : " raman"));
        });
        OnRequest<TAnharmSpectrumRequest>(h, [this](const TAnharmSpectrumRequest& r) {
            calls.push_back("anh " + std::to_string(r.JobNum) + " " + std::to_string(r.SpectrumType));
        });
        OnRequest<TSpectrumRequest>(h, [this](const TSpectrumRequest& r) {
            x = r.X;
            y = r.Y;
            yname = r.YName;
            calls.push_back("spectrum " + r.Caption);
        });
        OnRequest<TTDDFTSpectrumRequest>(h, [this](const TTDDFTSpectrumRequest& r) {
            calls.push_back("td " + std::to_string(r.GraphType));
        });
        OnRequest<TMOEnergiesRequest>(h, [this](const TMOEnergiesRequest& r) {
            calls.push_back(r.Geometry->FHasMOEnergies ? "mo" : "mo none");
        });
        OnRequest<TSpinSpinConstsRequest>(h, [this](const TSpinSpinConstsRequest&) { calls.push_back("ss"); });
        OnRequest<TAtomicPropsRequest>(h, [this](const TAtomicPropsRequest& r) {
            calls.push_back("props " + std::to_string(r.PropNum) + (r.IsNMR ? " nmr" : ""));
        });
        OnRequest<TSimpleTextRequest>(h, [this](const TSimpleTextRequest& r) {
            text = r.Lines;
            calls.push_back("text " + r.Caption);
        });
        qvtest::OnQuestion<TItemsQuestion>(h, [this](TItemsQuestion& q) {
            offered = q.Items;
            if (choice) q.Chosen = *choice;
            return choice.has_value();
        });
        qvtest::OnQuestion<TTextQuestion>(h, [](TTextQuestion& q) {
            q.Text = q.DefaultText;
            return true;
        });
    }
    // Focus the job's main geometry node (or the job node).
    void FocusGeometry(int job = 0) {
        tree->UpdateWithData(job);
        for (TTreeNode* n : tree->Nodes()) {
            TNodeData* p = n->Data;
            if (p && p->Kind() == TNodeKind::Main && p->fjobnum == job) return tree->datatreeChange(n);
        }
        FAIL() << "no geometry node";
    }
    void FocusJob(int job = 0) {
        tree->UpdateWithData(job);
        tree->datatreeChange(tree->fJobsNodes[static_cast<size_t>(job)]);
    }
    void NothingNotAvailable() {
        for (const auto& m : notes.messages) EXPECT_EQ(m.text.find("not available"), std::string::npos) << m.text;
    }
};

} // namespace

TEST(Launchers, SpectrumPopupOnARamanJob) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_raman.out");
    LauncherTree t("gaussian/cclib__basicGaussian16--dvb_raman.out");
    t.FocusJob();
    t.tree->ShowSpectrumPopupPopup();
    const TMenuItemState& m = t.tree->ShowSpectrumPopup;
    EXPECT_TRUE(m.Find("IRintensities1")->Enabled);
    EXPECT_TRUE(m.Find("Ramanactivities1")->Enabled);
    EXPECT_TRUE(m.Find("Ramanintensities1")->Enabled);
    EXPECT_FALSE(m.Find("AnharmonicIRspectrum1")->Enabled);
    EXPECT_EQ(m.Find("AnharmonicIRspectrum1")->Caption, "Anharmonic spectrum");
    t.tree->MenuItemClick("IRintensities1", 0);
    t.tree->MenuItemClick("Ramanactivities1", 0);
    t.tree->MenuItemClick("Ramanintensities1", 0);
    ASSERT_EQ(t.calls.size(), 3u);
    EXPECT_EQ(t.calls[0], "vibr 0 ir");
    EXPECT_EQ(t.calls[1], "vibr 0 raman");
    EXPECT_EQ(t.calls[2], "spectrum Vibrational spectrum");
    EXPECT_EQ(t.yname, "Raman intensity, 10^-38m^2/sr,");
    EXPECT_EQ(t.x.size(), static_cast<size_t>(t.data.Job(0)->FrequenciesCount()));
    t.NothingNotAvailable();
}

TEST(Launchers, RamanItemsFollowTheFirstModeOnly) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_raman.out");
    LauncherTree t("gaussian/cclib__basicGaussian16--dvb_raman.out");
    t.FocusJob();
    TJobData* job = t.data.Job(0);
    ASSERT_GT(job->FrequenciesCount(), 1);
    job->Mode(0)->FRamAct.reset();
    job->Mode(0)->FDipStr.reset();
    job->Mode(1)->FDipStr = 1.0;
    t.tree->ShowSpectrumPopupPopup();
    const TMenuItemState& m = t.tree->ShowSpectrumPopup;
    EXPECT_TRUE(m.Find("IRintensities1")->Enabled);
    EXPECT_FALSE(m.Find("Ramanactivities1")->Enabled);
    EXPECT_FALSE(m.Find("Ramanintensities1")->Enabled);
    EXPECT_FALSE(m.Find("Dipolestrengths1")->Enabled);
    // Two anharmonic spectra: the data's name and only the first two items, named after them.
    TAnharmSpectraRec& spectra = job->FAnharmSpectra.emplace();
    spectra.SpecName = "VSCF output";
    spectra.FSpectrums.resize(2);
    spectra.FSpectrums[0].Name = "HARMONIC";
    spectra.FSpectrums[1].Name = "VSCF";
    t.tree->ShowSpectrumPopupPopup();
    const TMenuItemState* anh = m.Find("AnharmonicIRspectrum1");
    EXPECT_TRUE(anh->Enabled);
    EXPECT_EQ(anh->Caption, "VSCF output");
    EXPECT_TRUE(m.Find("anh1")->Visible);
    EXPECT_EQ(m.Find("anh2")->Caption, "VSCF");
    EXPECT_FALSE(m.Find("anh3")->Visible);
    t.tree->MenuItemClick("anh2", 1);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0], "anh 0 1");
}

// PSI4 1.3 prints frequencies without IR intensities, 1.7 prints its "IR activ" row: the IR
// spectrum is offered only where the file gives the intensities.
TEST(Launchers, IrSpectrumIsOfferedWhereTheFileGivesIntensities) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_b3lyp_optfreq/water_optfreq.out");
    QV_REQUIRE_TESTDATA("psi4/cclib__basicPsi4-1.7--dvb_ir_rhf.out");
    const struct {
        const char* file;
        int job;
        bool offered;
    } cases[] = {{"generated/psi4/water_b3lyp_optfreq/water_optfreq.out", 1, false},
                 {"psi4/cclib__basicPsi4-1.7--dvb_ir_rhf.out", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LauncherTree t(c.file);
        ASSERT_GT(t.data.Job(c.job)->FrequenciesCount(), 0);
        t.FocusJob(c.job);
        t.tree->ShowSpectrumPopupPopup();
        EXPECT_EQ(t.tree->ShowSpectrumPopup.Find("IRintensities1")->Enabled, c.offered);
        EXPECT_FALSE(t.tree->ShowSpectrumPopup.Find("Ramanactivities1")->Enabled);
    }
    // A first mode without its intensity does not hide those of the others.
    LauncherTree t("psi4/cclib__basicPsi4-1.7--dvb_ir_rhf.out");
    t.data.Job(0)->Mode(0)->FIRInten.reset();
    t.FocusJob(0);
    t.tree->ShowSpectrumPopupPopup();
    EXPECT_TRUE(t.tree->ShowSpectrumPopup.Find("IRintensities1")->Enabled);
}

TEST(Launchers, NoModesDisablesTheModeItems) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_sp.out");
    LauncherTree t("gaussian/cclib__basicGaussian16--dvb_sp.out");
    t.FocusJob();
    t.tree->ShowSpectrumPopupPopup();
    for (const char* n : {"IRintensities1", "Ramanactivities1", "Ramanintensities1", "Dipolestrengths1", "Rotstrengths1"})
        EXPECT_FALSE(t.tree->ShowSpectrumPopup.Find(n)->Enabled) << n;
}

TEST(Launchers, GeometryItemsReachTheirWindows) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    LauncherTree t("gaussian/cclib__basicGaussian16--dvb_td.out");
    t.FocusGeometry();
    TStepGeometry* g = t.data.Job(0)->fMainGeometry.get();
    ASSERT_TRUE(g->FSpectrum->HasSpectrum());
    ASSERT_TRUE(g->FHasMOEnergies);
    t.tree->MenuItemClick("ShowTDSpectrum", 0);
    t.tree->MenuItemClick("MODiagramItem", 0);
    t.choice = std::vector<int>{2};
    t.tree->MenuItemClick("Showtransitionsforexcitedstates1", 0);
    ASSERT_EQ(t.calls.size(), 3u);
    EXPECT_EQ(t.calls[0], "td 0");
    EXPECT_EQ(t.calls[1], "mo");
    EXPECT_EQ(t.calls[2], "text Excited states analysis.");
    ASSERT_EQ(t.offered.size(), static_cast<size_t>(g->FSpectrum->BandsCount()));
    EXPECT_EQ(t.offered[0].rfind("Excited state 1: E=", 0), 0u) << t.offered[0];
    ASSERT_EQ(t.text.size(), 1u);
    EXPECT_EQ(t.text[0].rfind("For excited state 3 (E=", 0), 0u) << t.text[0];
    EXPECT_NE(t.text[0].find("->"), std::string::npos) << t.text[0];
    // A cancelled choice shows nothing.
    t.calls.clear();
    t.choice.reset();
    t.tree->MenuItemClick("Showtransitionsforexcitedstates1", 0);
    EXPECT_TRUE(t.calls.empty());
    t.NothingNotAvailable();
}

TEST(Launchers, NMRPropertiesOpenTheTableInNMRMode) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_nmr.log");
    LauncherTree t("gaussian/cclib__basicGaussian16--dvb_nmr.log");
    t.FocusGeometry();
    TStepGeometry* g = t.data.Job(0)->fMainGeometry.get();
    int nmr = -1;
    ASSERT_TRUE(g->PropsIncludeNMR(nmr));
    t.tree->MenuItemClick("AtomPropsTable", nmr);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0], "props " + std::to_string(nmr) + " nmr");
    t.NothingNotAvailable();
}

TEST(Launchers, CouplingTableOnlyWithCouplings) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_sp.out");
    LauncherTree t("gaussian/cclib__basicGaussian16--dvb_sp.out");
    t.FocusGeometry();
    t.tree->MenuItemClick("ShowNMRspinspincouplingconstantstable1", 0);
    EXPECT_TRUE(t.calls.empty());
    TStepGeometry* g = t.data.Job(0)->fMainGeometry.get();
    g->FSpinSpinCoupConstants = std::make_unique<std::vector<TConnectionData>>();
    g->FSpinSpinCoupConstants->push_back({0, 1, 12.5});
    t.tree->MenuItemClick("ShowNMRspinspincouplingconstantstable1", 0);
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0], "ss");
}

TEST(ExcitedStatesReport, LinesByDecreasingCoefficientWithSpinLetters) {
    TSpectrumData sp;
    sp.AddSpectrum("Oscillator strengths");
    sp.SetBandsCount(3);
    sp.Energies[2].ev = 3.21;
    auto& tr = sp.FSpectrums[0].Bands[2].Transitions;
    tr = std::make_unique<std::vector<TTdTransitionRec>>();
    tr->push_back({44, false, 49, false, -0.2, false});
    tr->push_back({45, false, 48, false, 0.61, false});
    tr->push_back({40, false, 50, false, 0.9, true});  // a de-excitation is left out
    EXPECT_EQ(ExcitedStatesReport(sp, {2}),
              std::vector<std::string>{"For excited state 3 (E=3.21 eV) the transitions enlisted in file are: "
                                       "45A->48A (0.61); 44A->49A (-0.2)"});
    (*tr)[0].begorbbeta = (*tr)[0].finorbbeta = true;
    EXPECT_NE(ExcitedStatesReport(sp, {2})[0].find("44B->49B (-0.2)"), std::string::npos);
    const auto lines = ExcitedStatesChoiceLines(sp);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Excited state 3: E=3.21 eV, 3 transitions.");
    EXPECT_EQ(lines[0], "Excited state 1: E=0 eV, 0 transitions.");
}

TEST(ExcitedStatesReport, EnergiesConvertedFromWavenumbersShowFourDecimals) {
    TSpectrumData sp;
    sp.AddSpectrum("Oscillator strengths");
    sp.SetBandsCount(1);
    // A reader that stores cm-1 converts them to eV: 15 digits that the file never gave.
    sp.Energies[0].ev = 25000 / 219474.6111925611962 * 27.2114214632408;
    EXPECT_EQ(ExcitedStatesChoiceLines(sp)[0], "Excited state 1: E=3.0996 eV, 0 transitions.");
    EXPECT_EQ(ExcitedStatesReport(sp, {0})[0], "For excited state 1 (E=3.0996 eV) the transitions enlisted in file are: ");
}
