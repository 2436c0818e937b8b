#include "mainwindow/ui/results_window.h"

#include "foundation/ui/web_pages.h"
#include <QDockWidget>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "explorer/ui/thermochemistry_form.h"
#include "explorer/ui/custom_isotopes_form.h"
#include "explorer/ui/results_tree_window.h"
#include "foundation/ui/small_dialogs.h"
#include "results/options.h"
#include "mainwindow/file_associations.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/animations_menu.h"
#include "mainwindow/ui/crystal_menu.h"
#include "explorer/ui/cube_panel.h"
#include "mainwindow/ui/explorer_windows.h"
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

// ---- The frequency tools' windows
bool TExplorerWindows::operator()(TTextQuestion& q) const {
    bool ok = false;
    const QString t = QInputDialog::getText(&FForm, "Quorvanta", QString::fromStdString(q.Prompt), QLineEdit::Normal,
                                            QString::fromStdString(q.DefaultText), &ok);
    if (ok) q.Text = t.toStdString();
    return ok;
}
bool TExplorerWindows::operator()(const TTextRequest& r) const {
    ShowTextForm().ShowText(r.Lines, r.Width, r.Height, r.Caption);
    return true;
}
bool TExplorerWindows::operator()(const TPlainTableRequest& r) const {
    TStandTableShowForm& f = StandTableShowForm();
    f.ClearTable();
    f.DataGrid->SetFixedCols(0);
    f.DataGrid->SetFixedRows(0);
    f.DataGrid->SetColCount(r.Rows.empty() ? 0 : static_cast<int>(r.Rows[0].size()));
    f.DataGrid->SetRowCount(static_cast<int>(r.Rows.size()));
    for (size_t i = 0; i < r.Rows.size(); ++i)
        for (size_t j = 0; j < r.Rows[i].size(); ++j)
            f.DataGrid->SetCells(static_cast<int>(j), static_cast<int>(i), r.Rows[i][j]);
    f.DoShowTable(r.Caption);
    return true;
}
bool TExplorerWindows::operator()(const TThermoFuncsRequest& r) const {
    ComputeThermodFuncsForm().Proceed(FForm.Core.Doc.Results, r.JobNum);
    return true;
}
bool TExplorerWindows::operator()(TIsotopesQuestion& q) const {
    return CustomIsotopesSelectionForm().DoEditCurrIsotopes(*q.Mol, *q.Hessian);
}

// ---- Styles, help and the cavity's atoms
bool TExplorerWindows::operator()(const THelpPageRequest& r) const {
    OpenWebPage(HelpPageUrl(r.Page));
    return true;
}
bool TExplorerWindows::operator()(const TColorAtomsRequest& r) const {
    ColorAtomsForm(FForm, FForm.Core.Picture, FForm.Core.Scene, FForm.Core.Doc.Molecule).ShowMolData(*r.Mol);
    return true;
}
bool TExplorerWindows::operator()(TLayerSchemesQuestion& q) const {
    TOniomMixedStyleForm d(&FForm);
    return d.Proceed(q.WithL, q.WithM, q.WithH, q.SchemeL, q.SchemeM, q.SchemeH);
}
// The cavity's atoms: an XYZ file, the open file's name with that extension proposed.
bool TExplorerWindows::operator()(TAtomsFileQuestion& q) const {
    const QString name = QFileDialog::getOpenFileName(&FForm, "Load atoms", QString::fromStdString(q.DefaultName),
                                                      "XYZ files (*.xyz);;All files (*)");
    q.FileName = name.toStdString();
    return !q.FileName.empty();
}

// ---- The orbital commands on a geometry's orbitals
namespace resultswindow {
const TOrbitalsMatrixList* OrbitalsOf(const TStepGeometry* g) {
    return dynamic_cast<const TOrbitalsMatrixList*>(g->forbitals.get());
}
} // namespace resultswindow

bool TExplorerWindows::operator()(const TRenderOrbitalsRequest& r) const {
    PrepareDoShowMOs(FForm, r.Geometry);
    return true;
}
bool TExplorerWindows::operator()(const TInterpretOrbitalsRequest& r) const {
    if (const auto* l = resultswindow::OrbitalsOf(r.Geometry))
        if (const auto codes = ChooseMolOrbsForm().GetOrbitalsList("Molecular orbitals to analyse", *l, true, false))
            OrbsAnalysisForm().PerformAnalysis(*l, *codes);
    return true;
}
bool TExplorerWindows::operator()(const TOrbitalsBySelectedAtomsRequest& r) const {
    if (const auto* l = resultswindow::OrbitalsOf(r.Geometry)) CheckMosForSelForm().DoCheckMOs(FForm.Core.Doc.Molecule, *l);
    return true;
}
bool TExplorerWindows::operator()(const TOrbitalsTextRequest& r) const {
    if (const auto* l = resultswindow::OrbitalsOf(r.Geometry))
        TextMOShowForm().ShowOrbitals(*l, r.Format == 1 ? tmGauss : tmGAMESS);
    return true;
}

void ShowResultViews(TMainForm& form, const Tresultdataform& window) { resultswindow::ShowViews(form, window.Tree.Views); }

Tresultdataform* CreateResultsWindow(TMainForm& form) {
    auto* w = new Tresultdataform(form.Core.Doc.Results, form.Core.Doc.Molecule, form.Core.Picture, form.Core.Scene);
    TResultsDock* dock = form.ResultsDock();
    dock->DockResultsWindow(w);
    w->AttachToDock(dock->ResultDataPanel());
    InstallResultsAnimation(*w);
    return w;
}

void InstallResultsWindow(TMainForm& form, Tresultdataform& window) {
    Tresultdataform* w = &window;
    form.ResultsDock()->UpdateWithData = [w](int job) { w->UpdateWithData(job); };
    ConnectScanGraphSteps();
    TExplorerHooks& h = w->Tree.Hooks;
    const TExplorerWindows windows(form, *w);
    h.OpenWindow = [windows](const TExplorerWindowRequest& r) { return windows.Open(r); };
    h.Ask = [windows](TExplorerQuestion& q) { return windows.Ask(q); };
    h.LegendAdded = [&form] {
        if (TPictureInput* in = form.PictureInput()) {
            in->OnMouseDown = &TPictureInput::WatchMousePressed;
            in->OnMouseMove = nullptr;
            in->OnMouseUp = nullptr;
        }
    };
    w->Tree.RemoveTrRotOption = &Options.FProceesHessRemoveRotVibFreqs;
    ConnectPropertyTables(form);
    ConnectResultAnimation(form);
}
