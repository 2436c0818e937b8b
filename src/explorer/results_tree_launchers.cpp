// The results window's launchers: the spectrum popup of the job panel, the
// excited-state spectra and transition report, the MO diagram and the tables
// of atomic properties and spin-spin couplings.
#include "explorer/excited_state_report.h"
#include "explorer/frequency_tools.h"
#include "explorer/results_tree.h"
#include "foundation/text_numbers.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/step_geometry.h"

#include <string>
#include <vector>

void TResultDataTree::ShowSpectrumPopupPopup() {
    TMenuItemState& m = ShowSpectrumPopup;
    const TJobData* job = selectednode ? selectednode->Job() : nullptr;
    const TFreqGeometry* first = job && job->FrequenciesCount() > 0 ? job->Mode(0) : nullptr;
    // An IR spectrum whose intensities the file gives for no mode is not offered; the other
    // spectra follow the first mode.
    m.Find("IRintensities1")->Enabled = first && job->ModesHaveIntensities(true);
    m.Find("Ramanactivities1")->Enabled = first && first->FRamAct;
    m.Find("Ramanintensities1")->Enabled = first && first->FRamAct;
    m.Find("Dipolestrengths1")->Enabled = first && first->FDipStr;
    m.Find("Rotstrengths1")->Enabled = first && first->FRotStr;
    TMenuItemState* anh = m.Find("AnharmonicIRspectrum1");
    anh->Enabled = job && job->FAnharmSpectra;
    if (!anh->Enabled) {
        anh->Caption = "Anharmonic spectrum";
        return;
    }
    const TAnharmSpectraRec& a = *job->FAnharmSpectra;
    anh->Caption = a.SpecName;
    for (int i = 0; i < 6; ++i) {
        TMenuItemState& item = anh->Items[static_cast<size_t>(i)];
        item.Visible = a.SpectrumsCount() >= i + 1;
        if (i < static_cast<int>(a.FSpectrums.size())) item.Caption = a.FSpectrums[static_cast<size_t>(i)].Name;
    }
}

void TResultDataTree::Showtransitionsforexcitedstates1Click() {
    TMainNodeData* g = SelectedGeometryNode();
    if (!g || !g->FGeom || !g->FGeom->FSpectrum->HasSpectrum()) return;
    const TSpectrumData& sp = g->FGeom->FSpectrum.Read();
    TItemsQuestion states{ExcitedStatesChoiceLines(sp), "Choose excited states to analyze.", {}};
    if (!Ask(states)) return;
    OpenWindow(TSimpleTextRequest{ExcitedStatesReport(sp, states.Chosen), "Excited states analysis."});
}

bool TResultDataTree::LauncherMenuItemClick(const std::string& name, int tag) {
    TJobData* job = selectednode ? selectednode->Job() : nullptr;
    const int jobnum = selectednode ? selectednode->fjobnum : -1;
    if (name == "IRintensities1" || name == "Ramanactivities1") {
        if (job && job->FrequenciesCount() > 0) OpenWindow(TVibrSpectrumRequest{jobnum, name == "IRintensities1"});
        return true;
    }
    if (name.size() == 4 && name.compare(0, 3, "anh") == 0 && name[3] >= '1' && name[3] <= '6') {
        if (job && job->FAnharmSpectra) OpenWindow(TAnharmSpectrumRequest{jobnum, name[3] - '1'});
        return true;
    }
    if (name == "Ramanintensities1") {
        if (!job || job->FrequenciesCount() < 1 || !Hooks.Ask || !Hooks.OpenWindow) return true;
        TTextQuestion t{"Temperature, K", "298.15", "298.15"};
        if (!Ask(t)) return true;
        TTextQuestion l{"Incident laser frequency, cm^-1", "10000", "10000"};
        if (!Ask(l)) return true;
        double temperature = 0, laser = 0;
        try {
            temperature = StrToFloat(t.Text);
            laser = StrToFloat(l.Text);
        } catch (const std::exception& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
            return true;
        }
        std::vector<double> x, y;
        GetRamanIntensitiesData(*job, temperature, laser, x, y);
        OpenWindow(TSpectrumRequest{std::move(x), std::move(y), "Frequency, cm^^-1", "Raman intensity, 10^-38m^2/sr,",
                                    "Vibrational spectrum", false});
        return true;
    }
    if (name == "Dipolestrengths1" || name == "Rotstrengths1") {
        if (!job || !Hooks.OpenWindow) return true;
        const bool rot = name == "Rotstrengths1";
        std::vector<double> x, y;
        for (int i = 0; i < job->FrequenciesCount(); ++i) {
            const TFreqGeometry* mode = job->Mode(i);
            x.push_back(mode->Freq());
            y.push_back((rot ? mode->FRotStr : mode->FDipStr).value_or(0));
        }
        OpenWindow(TSpectrumRequest{std::move(x), std::move(y), "Frequency, cm^-1",
                                    rot ? "Rot. strengths, 10^-44 esu**2-cm^2" : "Dipole strengths, 10^-40 esu**2-cm^2,",
                                    "Vibrational spectrum", false});
        return true;
    }
    TMainNodeData* g = SelectedGeometryNode();
    TStepGeometry* geom = g ? g->FGeom : nullptr;
    if (name == "ShowTDSpectrum") {
        if (geom && geom->FSpectrum->HasSpectrum()) OpenWindow(TTDDFTSpectrumRequest{geom, tag});
        return true;
    }
    if (name == "Showtransitionsforexcitedstates1") {
        Showtransitionsforexcitedstates1Click();
        return true;
    }
    if (name == "MODiagramItem") {
        if (geom && geom->FHasMOEnergies) OpenWindow(TMOEnergiesRequest{geom});
        return true;
    }
    if (name == "ShowNMRspinspincouplingconstantstable1") {
        if (geom && geom->FSpinSpinCoupConstants) OpenWindow(TSpinSpinConstsRequest{geom});
        return true;
    }
    if (name == "AtomPropsTable") {
        if (!g) return true;
        CheckOrientForAtomicProps();
        g = SelectedGeometryNode();
        geom = g ? g->FGeom : nullptr;
        if (!geom) return true;
        int nmr = -1;
        const bool isnmr = geom->PropsIncludeNMR(nmr) && nmr == tag;
        OpenWindow(TAtomicPropsRequest{geom, tag, isnmr});
        return true;
    }
    return false;
}
