/*
 * Opens the windows that the results tree asks for and shows MO energy diagrams. Each request type
 * selects its own overload of the call operator, which passes the request's fields to one window
 * and returns true; only the item question can return false, when the user makes no choice. The
 * tree's MO request and the menu command both end in ShowMOEnergies. ConnectPropertyTables
 * supplies the undo of what the atomic properties request does to the picture's captions, so it
 * has to run before that window is used.
 */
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
#include "mainwindow/ui/explorer_windows.h"
#include "mainwindow/ui/main_form.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "tools/ui/section_chooser.h"

void ShowMOEnergies(const TStepGeometry* geom) {
    // A null geometry or one without MO energies is passed over silently; the menu command reports
    // its own errors before it gets here.
    if (!geom || !geom->FHasMOEnergies) return;
    const TMOEnergies& m = geom->FMOEnergies.Read();
    const std::vector<double> alpha = m.AlphaMOs;
    const std::vector<double> beta = m.BetaMOs;
    MODiagramForm().FollowResults(*geom);
    // An empty beta list goes as a null pointer, and so do both symmetry lists when HasSyms is
    // false. The beta pointer refers to the local copy above, while the symmetry pointers refer to
    // the geometry's own data.
    MODiagramForm().ShowDiagram(alpha, !beta.empty() ? &beta : nullptr, m.HasSyms ? &m.AlphaSyms : nullptr,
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
    // With a single geometry there is nothing to choose, so the chooser is skipped.
    if (all.size() == 1) return ShowMOEnergies(all[0].second);
    std::vector<std::string> names;
    for (const auto& [name, g] : all) names.push_back(name);
    const int i = ChooseOrbSecForm().GetOrbitals(names);
    // The index refers to names, which was filled in the order of all. With three geometries 0 to
    // 2 are accepted, while -1 or 3 shows nothing.
    if (i >= 0 && i < static_cast<int>(all.size())) ShowMOEnergies(all[static_cast<size_t>(i)].second);
}

void ConnectPropertyTables(TMainForm& form) {
    TNMRShowForm& nmr = NMRShowForm();
    // The callback keeps a reference to the form, so the form must outlive every use of it.
    nmr.RestoreCaptions = [&form] {
        RestoreAtomicCaptions(form.Core.Doc.Molecule);
    };
}

bool TExplorerWindows::operator()(const TAtomicPropsRequest& r) const {
    // Opened now: the main picture shows atom numbers until the window closes.
    if (NMRShowForm().ShowAnyValues(*r.Geometry, r.PropNum, r.IsNMR)) {
        // Only a call that has just opened the window saves the captions. Saving again while it is
        // open would store the atom numbers as the captions to go back to.
        SaveAtomicCaptionsAndShowNumbers(FForm.Core.Doc.Molecule);
    }
    return true;
}
bool TExplorerWindows::operator()(const TSpinSpinConstsRequest& r) const {
    SpinSpinConstShowForm().ShowSSConsts(*r.Geometry);
    return true;
}
bool TExplorerWindows::operator()(const TVibrSpectrumRequest& r) const {
    SpectrumForm().ViewVibrSpectrum(FForm.Core.Doc.Results, FForm.Core.Picture, r.JobNum, r.IRIntensities);
    return true;
}
bool TExplorerWindows::operator()(const TAnharmSpectrumRequest& r) const {
    SpectrumForm().ViewAnharmSpectrum(FForm.Core.Doc.Results, r.JobNum, r.SpectrumType);
    return true;
}
bool TExplorerWindows::operator()(const TSpectrumRequest& r) const {
    SpectrumForm().ViewSpectrum(r.X, r.Y, r.XName, r.YName, r.Caption, r.AxisNonInverted);
    return true;
}
bool TExplorerWindows::operator()(const TTDDFTSpectrumRequest& r) const {
    SpectrumForm().ViewTDDFTSpectrum(FForm.Core.Doc.Results, r.Geometry, r.GraphType);
    return true;
}
bool TExplorerWindows::operator()(const TMOEnergiesRequest& r) const {
    ShowMOEnergies(r.Geometry);
    return true;
}
bool TExplorerWindows::operator()(const TSimpleTextRequest& r) const {
    SimpeTextShowForm().ShowText(r.Lines, r.Caption);
    return true;
}
bool TExplorerWindows::operator()(TItemsQuestion& q) const {
    const auto chosen = ChooseFromAnyStringListForm().GetChosenItems(q.Items, q.Prompt, false);
    // Without a choice q.Chosen keeps its former content, so the caller must look at the result
    // first.
    if (!chosen) return false;
    q.Chosen.assign(chosen->begin(), chosen->end());
    return true;
}
