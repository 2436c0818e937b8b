#include "mainwindow/ui/results_window.h"

#include "foundation/ui/web_pages.h"
#include <QDockWidget>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "explorer/ui/thermochemistry_form.h"
#include "explorer/ui/custom_isotopes_form.h"
#include "explorer/ui/results_tree_window.h"
#include "foundation/ui/small_dialogs.h"
#include "mainwindow/options.h"
#include "mainwindow/file_associations.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/animations_menu.h"
#include "mainwindow/ui/crystal_view_hooks.h"
#include "explorer/ui/cube_panel.h"
#include "mainwindow/ui/image_capture_form.h"
#include "mainwindow/ui/launcher_hooks.h"
#include "orbitals/orbital_list.h"
#include "orbitals/ui/choose_orbitals_form.h"
#include "orbitals/ui/orbital_analysis_forms.h"
#include "orbitals/ui/orbital_input_text_form.h"
#include "mainwindow/ui/graph_hooks.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/orbital_rendering.h"
#include "mainwindow/ui/picture_input.h"
#include "mainwindow/ui/results_dock.h"
#include "molecule/current_molecule.h"
#include "results/result_geometry.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "scene/ui/color_atoms_form.h"
#include "scene/ui/mixed_schemes_form.h"

namespace resultswindow {
// Lines of the Source view for a node: its source references, else its line range.
std::vector<int> SourceLinesOf(const TExplorerViews& v) {
    std::vector<int> lines;
    constexpr size_t MaxMarked = 200000;
    if (v.SourceRefs)
        for (int i = 0; i < v.SourceRefs->Count() && lines.size() < MaxMarked; ++i)
            lines.push_back(GetTextLine(*v.SourceRefs, i).linenum);
    if (lines.empty() && v.SourceLast > v.SourceBeg)
        for (int l = std::max(v.SourceBeg, 0); l <= v.SourceLast && lines.size() < MaxMarked; ++l) lines.push_back(l);
    return lines;
}

void ShowViews(TMainForm& form, const TExplorerViews& v) {
    QStringList text;
    for (const auto& s : v.Description) text << QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    form.ConspectMemo()->setPlainText(text.join('\n'));
    TMainWindowCore& core = form.Core;
    if (!v.CurFile.empty() && v.CurFile != core.FTempSourceFile && !core.Doc.Results.FDoNotShowSource) {
        core.FCurFile = v.CurFile;
        try {
            core.UpdateTempFile();
        } catch (const std::exception&) {
            // A file that went away keeps the Source view as it was.
        }
    }
    form.AssignSourceLines(SourceLinesOf(v));
}
} // namespace resultswindow

// The windows and the option behind the frequency tools of the results window.
void InstallFrequencyTools(TMainForm& form, Tresultdataform& w) {
    TExplorerHooks& h = w.Tree.Hooks;
    h.InputQuery = [&form](const std::string& prompt, const std::string& def, std::string& text) {
        bool ok = false;
        const QString t = QInputDialog::getText(&form, "Quorvanta", QString::fromStdString(prompt), QLineEdit::Normal,
                                                QString::fromStdString(def), &ok);
        if (ok) text = t.toStdString();
        return ok;
    };
    h.ShowText = [](const std::vector<std::string>& lines, int width, int height, const std::string& caption) {
        ShowTextForm().ShowText(lines, width, height, caption);
    };
    h.ShowTable = [](const std::vector<std::vector<std::string>>& rows, const std::string& caption) {
        TStandTableShowForm& f = StandTableShowForm();
        f.ClearTable();
        f.DataGrid->SetFixedCols(0);
        f.DataGrid->SetFixedRows(0);
        f.DataGrid->SetColCount(rows.empty() ? 0 : static_cast<int>(rows[0].size()));
        f.DataGrid->SetRowCount(static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i)
            for (size_t j = 0; j < rows[i].size(); ++j)
                f.DataGrid->SetCells(static_cast<int>(j), static_cast<int>(i), rows[i][j]);
        f.DoShowTable(caption);
    };
    h.ShowThermoFuncs = [&form](int jobnum) { ComputeThermodFuncsForm().Proceed(form.Core.Doc.Results, jobnum); };
    h.EditIsotopes = [](const TMolData& mol, THessian& hessian) {
        return CustomIsotopesSelectionForm().DoEditCurrIsotopes(mol, hessian);
    };
    h.RemoveTrRotOption = [] { return Options.FProceesHessRemoveRotVibFreqs; };
    h.SetRemoveTrRotOption = [](bool on) { Options.FProceesHessRemoveRotVibFreqs = on; };
    ComputeThermodFuncsForm().ShowHelp = [] {
        OpenWebPage(HelpPageUrl("help/thermodynamicfunctions.html"));
    };
}

Tresultdataform* InstallResultsWindow(TMainForm& form) {
    auto* w = new Tresultdataform(form.Core.Doc.Results, form.Core.Picture, form.Core.Scene);
    TResultsDock* dock = form.ResultsDock();
    dock->DockResultsWindow(w);
    w->AttachToDock(dock->ResultDataPanel());
    dock->UpdateWithData = [w](int job) { w->UpdateWithData(job); };
    TExplorerHooks& h = w->Tree.Hooks;
    InstallExplorerGraphHooks(h.Graphs, &form, form.Core.Picture, form.Core.Scene, form.Core.Doc.Results);
    h.OrderDrawing = [&form](bool recount) { form.Core.OrderDrawing(recount); };
    h.GeometryChanged = [&form] {
        if (form.Core.FViewMode == vmCoord) form.ShowCoordInCurFormat();
        form.DoUpdateCaption();
    };
    h.ViewsChanged = [&form, w] { resultswindow::ShowViews(form, w->Tree.Views); };
    h.ShowColorAtoms = [&form](const TAdvMolData& m) { ColorAtomsForm(form, form.Core.Picture, form.Core.Scene).ShowMolData(m); };
    h.ChooseLayerSchemes = [&form](bool withl, bool withm, bool withh, int& l, int& m, int& hh) {
        TOniomMixedStyleForm d(&form);
        return d.Proceed(withl, withm, withh, l, m, hh);
    };
    h.ShowHelpPage = [](const std::string& page) {
        OpenWebPage(HelpPageUrl(page));
    };
    InstallFrequencyTools(form, *w);
    InstallExplorerLauncherHooks(h.Launchers, form);
    InstallCrystalViewHooks(form, *w);
    h.PrepareDoShowMOs = [&form](TStepGeometry* g) { PrepareDoShowMOs(form, g); };
    h.InterpretOrbitals = [](TStepGeometry* g) {
        if (const auto* l = dynamic_cast<const TOrbitalsMatrixList*>(g->forbitals.get()))
            if (const auto codes = ChooseMolOrbsForm().GetOrbitalsList("Molecular orbitals to analyse", *l, true, false))
                OrbsAnalysisForm().PerformAnalysis(*l, *codes);
    };
    h.FindOrbitalsBySelectedAtoms = [](TStepGeometry* g) {
        if (const auto* l = dynamic_cast<const TOrbitalsMatrixList*>(g->forbitals.get())) CheckMosForSelForm().DoCheckMOs(*l);
    };
    h.ShowOrbitalsText = [](TStepGeometry* g, int format) {
        if (const auto* l = dynamic_cast<const TOrbitalsMatrixList*>(g->forbitals.get()))
            TextMOShowForm().ShowOrbitals(*l, format == 1 ? tmGauss : tmGAMESS);
    };
    h.LegendAdded = [&form] {
        if (TPictureInput* in = form.PictureInput()) {
            in->OnMouseDown = &TPictureInput::WatchMousePressed;
            in->OnMouseMove = nullptr;
            in->OnMouseUp = nullptr;
        }
    };
    w->CubePanel()->GetImageSaveParameters = [&form](int& width, int& height, bool& savejpg, bool& antialias) {
        bool met = false, crop = false;
        return ImCapForm(form, form.Core.Picture)
            .GetImageSaveParameters(width, height, false, width, height, met, savejpg, antialias, crop);
    };
    InstallResultsAnimation(form, *w);
    return w;
}
