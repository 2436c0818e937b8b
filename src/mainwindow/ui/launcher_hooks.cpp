#include "mainwindow/ui/launcher_hooks.h"

#include "charts/ui/mo_diagram_window.h"
#include "charts/ui/nmr_table_window.h"
#include "charts/ui/property_tables_window.h"
#include "charts/ui/spectrum_window.h"
#include "explorer/results_tree.h"
#include "foundation/arrays.h"
#include "foundation/ui/small_dialogs.h"
#include "mainwindow/caption_commands.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/main_form.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "tools/ui/section_chooser.h"

namespace launcherhooks_detail {
TDoubleArray ToArray(const std::vector<double>& v) {
    TDoubleArray a;
    for (double x : v) a.Add(x);
    return a;
}
} // namespace launcherhooks_detail

void ShowMOEnergies(const TStepGeometry* geom) {
    if (!geom || !geom->FHasMOEnergies) return;
    const TMOEnergies& m = geom->FMOEnergies.Read();
    std::vector<double> alpha(m.AlphaMOs.begin(),
                              m.AlphaMOs.begin() + std::min<size_t>(m.AlphaMOs.size(), size_t(std::max(0, m.AlphaMOsCount))));
    std::vector<double> beta;
    if (m.BetaMOsCount > 0)
        beta.assign(m.BetaMOs.begin(), m.BetaMOs.begin() + std::min<size_t>(m.BetaMOs.size(), size_t(m.BetaMOsCount)));
    MODiagramForm().ShowDiagram(alpha, m.BetaMOsCount > 0 ? &beta : nullptr, m.HasSyms ? &m.AlphaSyms : nullptr,
                                m.HasSyms ? &m.BetaSyms : nullptr, m.IsUOrROHF(), m.AlphaOccMOsCount,
                                m.GetRealBetaOccCount(), m.FirstAlphaMONum, m.FirstBetaMONum, m.IsMCSCF);
}

void ShowMOenergiesdiagram1Click(TResultData& results) {
    if (results.fjobscount < 1) {
        qv::GetNotifier().ShowMessage("No computation file loaded.", qv::MessageKind::Error);
        return;
    }
    const auto all = results.GetAllGeomsWithEnergies();
    if (all.empty()) {
        qv::GetNotifier().ShowMessage("Could not read MO energies from the file.", qv::MessageKind::Error);
        return;
    }
    if (all.size() == 1) return ShowMOEnergies(all[0].second);
    std::vector<std::string> names;
    for (const auto& [name, g] : all) names.push_back(name);
    const int i = ChooseOrbSecForm().GetOrbitals(names);
    if (i >= 0 && i < static_cast<int>(all.size())) ShowMOEnergies(all[static_cast<size_t>(i)].second);
}

void InstallExplorerLauncherHooks(TExplorerLauncherHooks& h, TMainForm& form) {
    using launcherhooks_detail::ToArray;
    TNMRShowForm& nmr = NMRShowForm();
    nmr.ShowAtomNumbers = [&form] {
        SaveAtomicCaptionsAndShowNumbers();
        form.Core.GenerateScene();
        form.Core.OrderDrawing(true);
    };
    nmr.RestoreCaptions = [&form] {
        RestoreAtomicCaptions();
        form.Core.GenerateScene();
        form.Core.OrderDrawing(true);
    };
    nmr.ShowSpectrum = [](const std::vector<double>& x, const std::vector<double>& y) {
        SpectrumForm().ViewSpectrum(ToArray(x), ToArray(y), "NMR shifts", "Intensities", "NMR spectrum", false);
    };
    ExtractTableShowForm().ShowSpectrum = [](const std::vector<double>& x, const std::vector<double>& y) {
        SpectrumForm().ViewSpectrum(ToArray(x), ToArray(y), "X", "Y", "Extracted columns", false);
    };
    h.ShowAtomicProps = [](TStepGeometry* g, int propnum, bool isnmr) { NMRShowForm().ShowAnyValues(*g, propnum, isnmr); };
    h.ShowSSConsts = [](TStepGeometry* g) { SpinSpinConstShowForm().ShowSSConsts(*g); };
    h.ViewVibrSpectrum = [&form](int jobnum, bool irintens) {
        SpectrumForm().ViewVibrSpectrum(form.Core.Doc.Results, form.Core.Picture, jobnum, irintens);
    };
    h.ViewAnharmSpectrum = [&form](int jobnum, int sptype) {
        SpectrumForm().ViewAnharmSpectrum(form.Core.Doc.Results, jobnum, sptype);
    };
    h.ViewSpectrum = [](const std::vector<double>& x, const std::vector<double>& y, const std::string& xname,
                        const std::string& yname, const std::string& caption, bool axisnoninverted) {
        SpectrumForm().ViewSpectrum(ToArray(x), ToArray(y), xname, yname, caption, axisnoninverted);
    };
    h.ViewTDDFTSpectrum = [&form](TStepGeometry* g, int tdgraphtype) {
        SpectrumForm().ViewTDDFTSpectrum(form.Core.Doc.Results, g, tdgraphtype);
    };
    h.ShowMOEnergies = [](TStepGeometry* g) { ShowMOEnergies(g); };
    h.ChooseItems = [](const std::vector<std::string>& items,
                       const std::string& prompt) -> std::optional<std::vector<int>> {
        const auto chosen = ChooseFromAnyStringListForm().GetChosenItems(items, prompt, false);
        if (!chosen) return std::nullopt;
        return std::vector<int>(chosen->begin(), chosen->end());
    };
    h.ShowSimpleText = [](const std::vector<std::string>& lines, const std::string& caption) {
        SimpeTextShowForm().ShowText(lines, caption);
    };
}
