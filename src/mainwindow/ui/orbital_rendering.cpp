#include "mainwindow/ui/orbital_rendering.h"
#include "mainwindow/ui/launcher_hooks.h"

#include <QFileDialog>
#include <QMenu>

#include "explorer/ui/results_tree_window.h"
#include "foundation/progress_windows.h"
#include "foundation/text_helpers.h"
#include "results/ui/hint_form.h"
#include "mainwindow/ui/main_form.h"
#include "orbitals/cube_files.h"
#include "orbitals/orbital_list.h"
#include "orbitals/render_orbitals.h"
#include "orbitals/ui/choose_orbitals_form.h"
#include "orbitals/ui/orbital_analysis_forms.h"
#include "orbitals/ui/orbital_input_text_form.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "tools/ui/section_chooser.h"

namespace orbitalrendering {

void Error(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Error); }

// The container's or the basis set's orbital error; false when there is one (shown).
bool OrbitalsUsable(TResultData& results, const TOrbitalsMatrixList* list) {
    std::string message;
    if (results.GetOrbitalsErrorString(message)) {
        Error(message);
        return false;
    }
    if (list && list->FBasisData && list->FBasisData->GetInternalFuncError(message)) {
        Error(message);
        return false;
    }
    return true;
}

// The orbital lists of the container; one chosen through the section window when several.
const TOrbitalsMatrixList* ChooseList(TResultData& results) {
    std::vector<std::pair<std::string, TStepOrbitalsBase*>> all = results.GetAllOrbitals();
    std::vector<std::string> names;
    std::vector<const TOrbitalsMatrixList*> lists;
    for (const auto& [name, o] : all)
        if (const auto* l = dynamic_cast<const TOrbitalsMatrixList*>(o)) {
            names.push_back(name);
            lists.push_back(l);
        }
    if (lists.empty()) {
        Error("No orbitals were read from the file.");
        return nullptr;
    }
    if (lists.size() == 1) return lists[0];
    const int i = ChooseOrbSecForm().GetOrbitals(names);
    return i >= 0 ? lists[size_t(i)] : nullptr;
}

void ChooseAndRender(TMainForm& form, const TOrbitalsMatrixList& list, bool hint) {
    TRenderGrid grid;
    bool deleteold = false, savetocube = false;
    const auto codes = ChooseMolOrbsForm().GetRenderOrbitalsList(list, form.Core.Doc.Results.HasCubes(), grid, deleteold, savetocube);
    if (!codes) return;
    RenderOrbitals(form, list, *codes, grid, deleteold, savetocube);
    if (hint && codes->size() > 5 && HintForm()) HintForm()->ShowSpecialHint(5);
}

} // namespace orbitalrendering

void RenderOrbitals(TMainForm& form, const TOrbitalsMatrixList& list, const std::vector<int>& codes,
                    const TRenderGrid& grid, bool deleteold, bool savetocubefile) {
    if (codes.empty() || qv::RefuseWhileBusy()) return;
    TResultData& data = form.Core.Doc.Results;
    Tresultdataform* results = resultdataform();
    // The tree points into the jobs that may be deleted.
    if (deleteold && data.HasCubes()) {
        if (results) results->ClearAll();
    }
    TOutProcForm& progress = OutProcForm();
    progress.Prepare("Rendering orbitals");
    const double n = static_cast<double>(codes.size());
    TRenderOrbitalsResult r = RenderOrbitals(data, list, codes, grid, deleteold,
                                             [&](int entry, double f) { return progress.OutProc((entry + f) / n); });
    progress.Finish();
    if (deleteold) data.ReplacedListeners.Notify();
    if (!r.message.empty()) qv::GetNotifier().ShowMessage(r.message, qv::MessageKind::Information);
    if (savetocubefile && !r.cancelled && r.made > 0) {
        const QString name = QFileDialog::getSaveFileName(&form, "Save cubes", QString(), "Cube files (*.cub)");
        if (!name.isEmpty()) {
            try {
                SaveAllCubesToFile(data, AddExt(name.toStdString(), "cub"));
            } catch (const std::exception& e) {
                orbitalrendering::Error(e.what());
            }
        }
    }
    if (!results) return;
    TSurfPanelControls& c = results->Tree.SurfCtl;
    c.MinValEdit.Text = r.drewdensity ? "-0.1" : "-0.02";
    c.MaxValEdit.Text = r.drewdensity ? "0.1" : "0.02";
    c.surfvaledit.Text = r.drewdensity ? "0.1" : "0.03";
    results->UpdateWithDataCheckingWindows(0);
}

void PrepareDoShowMOs(TMainForm& form, TStepGeometry* geom) {
    if (!geom) return;
    std::string message;
    if (form.Core.Doc.Results.GetOrbitalsErrorString(message)) return orbitalrendering::Error(message);
    const auto* list = dynamic_cast<const TOrbitalsMatrixList*>(geom->forbitals.get());
    if (!list || !list->OrbExisting()) return;
    if (!orbitalrendering::OrbitalsUsable(form.Core.Doc.Results, list)) return;
    orbitalrendering::ChooseAndRender(form, *list, true);
}

void BuildOrbitalsMenu(TMainForm& form, QMenu* tools) {
    // The way to the orbitals of the open results besides a structure's node in the results window.
    QMenu* orbs = tools->addMenu("Orbitals");
    orbs->menuAction()->setObjectName("Orbitals1");
    QAction* render = orbs->addAction("Render molecular orbitals");
    render->setObjectName("Rendermolecularorbitals1");
    QObject::connect(render, &QAction::triggered, &form, [&form] {
        std::string message;
        TResultData& results = form.Core.Doc.Results;
        if (results.GetOrbitalsErrorString(message)) return orbitalrendering::Error(message);
        const TOrbitalsMatrixList* list = orbitalrendering::ChooseList(results);
        if (!list || !orbitalrendering::OrbitalsUsable(results, list)) return;
        orbitalrendering::ChooseAndRender(form, *list, false);
    });
    QAction* interpret = orbs->addAction("Interpret molecular orbitals");
    interpret->setObjectName("Analyzemolecularorbitals1");
    QObject::connect(interpret, &QAction::triggered, &form, [&form] {
        std::string message;
        TResultData& results = form.Core.Doc.Results;
        if (results.GetOrbitalsErrorString(message)) return orbitalrendering::Error(message);
        const TOrbitalsMatrixList* list = orbitalrendering::ChooseList(results);
        if (!list) return;
        if (const auto codes = ChooseMolOrbsForm().GetOrbitalsList("Molecular orbitals to analyse", *list, true, false))
            OrbsAnalysisForm().PerformAnalysis(*list, *codes);
    });
    QMenu* convert = orbs->addMenu("Convert orbitals into input format");
    const char* formats[] = {"GAMESS (US) format", "Gaussian format"};
    for (int tag = 0; tag < 2; ++tag) {
        QAction* a = convert->addAction(formats[tag]);
        a->setObjectName(tag == 0 ? "Gaussian1" : "Gaussian2");
        QObject::connect(a, &QAction::triggered, &form, [&form, tag] {
            std::string message;
            TResultData& results = form.Core.Doc.Results;
            if (results.GetOrbitalsErrorString(message)) return orbitalrendering::Error(message);
            const TOrbitalsMatrixList* list = orbitalrendering::ChooseList(results);
            if (!list || !orbitalrendering::OrbitalsUsable(results, list)) return;
            TextMOShowForm().ShowOrbitals(*list, tag == 1 ? tmGauss : tmGAMESS);
        });
    }
    QAction* modiagram = orbs->addAction("Show MO energies diagram");
    modiagram->setObjectName("ShowMOenergiesdiagram1");
    QObject::connect(modiagram, &QAction::triggered, &form, [&form] { ShowMOenergiesdiagram1Click(form.Core.Doc.Results); });
}
