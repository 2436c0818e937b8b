/*
 * Creates the results window, docks it in the main form and connects the explorer tree's hooks to
 * the form's drawing, caption and source view. When the tree reports changed views, ShowViews puts
 * the description in the memo, switches the source file if needed and marks the node's lines. The
 * hooks hold the form by reference and the window by pointer, so both must outlive any call to
 * them.
 */
#include "mainwindow/ui/ResultsWindow_u.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QUrl>

#include "explorer/ui/withresultdata_form.h"
#include "mainwindow/fileassoc.h"
#include "mainwindow/sceneseam.h"
#include "mainwindow/ui/Animations_u.h"
#include "mainwindow/ui/GraphHooks_u.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/ResultsDock_u.h"
#include "molecule/Molecules.h"
#include "results/geometry_u.h"
#include "results/parserlist_u.h"
#include "results/resultdata_u.h"
#include "scene/ui/ColorAtomsForm_u.h"
#include "scene/ui/MixedSchemes_u.h"

namespace resultswindow {
// Lines of the Source view for a node: its source references, else its line range.
std::vector<int> SourceLinesOf(const TExplorerViews& v) {
    std::vector<int> lines;
    constexpr size_t MaxMarked = 200000;
    if (v.SourceRefs)
        for (int i = 0; i < v.SourceRefs->Count() && lines.size() < MaxMarked; ++i)
            lines.push_back(GetTextLine(*v.SourceRefs, i).linenum);
    // The line range is used only when the references gave no lines. A negative start is raised to
    // 0, so -1 to 2 gives 0, 1, 2; the cap on the number of lines holds here too.
    if (lines.empty() && v.SourceLast > v.SourceBeg)
        for (int l = std::max(v.SourceBeg, 0); l <= v.SourceLast && lines.size() < MaxMarked; ++l) lines.push_back(l);
    return lines;
}

void ShowViews(TMainForm& form, const TExplorerViews& v) {
    QStringList text;
    for (const auto& s : v.Description) text << QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    form.ConspectMemo()->setPlainText(text.join('\n'));
    TMainWindowCore& core = form.Core;
    // The temporary file is rebuilt only for a node from another file, and not at all while
    // showing the source is switched off.
    if (!v.CurFile.empty() && v.CurFile != core.FTempSourceFile && !ResultData->FDoNotShowSource) {
        core.FCurFile = v.CurFile;
        try {
            core.UpdateTempFile();
        } catch (const std::exception&) {
            // A file that went away keeps the Source view as it was.
        }
    }
    // Comes after the file switch, because the line numbers refer to the node's own file.
    form.AssignSourceLines(SourceLinesOf(v));
}
} // namespace resultswindow

Tresultdataform* InstallResultsWindow(TMainForm& form) {
    auto* w = new Tresultdataform(*ResultData);
    TResultsDock* dock = form.ResultsDock();
    dock->DockResultsWindow(w);
    w->AttachToDock(dock->ResultDataPanel());
    dock->UpdateWithData = [w](int job) { w->UpdateWithData(job); };
    // h refers to the hooks inside the window's tree, so the assignments below take effect there
    // directly.
    TExplorerHooks& h = w->Tree.Hooks;
    InstallExplorerGraphHooks(h.Graphs, &form);
    h.GenerateScene = [] { MwGenerateScene(); };
    h.OrderDrawing = [&form](bool recount) { form.Core.OrderDrawing(recount); };
    h.GeometryChanged = [&form] {
        if (form.Core.FViewMode == vmCoord) form.ShowCoordInCurFormat();
        form.DoUpdateCaption();
    };
    h.ViewsChanged = [&form, w] { resultswindow::ShowViews(form, w->Tree.Views); };
    h.ShowLabelsOnAtomsByNumber = [&form] {
        // Captions count from 1 while the atoms are indexed from 0, so atom 0 is labelled "1".
        for (int i = 0; i < AtomsCount; ++i) atoms[static_cast<size_t>(i)]->caption.ftext = std::to_string(i + 1);
        MwGenerateScene();
        form.Core.OrderDrawing(true);
    };
    h.ShowColorAtoms = [](const TAdvMolData& m) { ColorAtomsForm().ShowMolData(m); };
    h.ChooseLayerSchemes = [&form](bool withl, bool withm, bool withh, int& l, int& m, int& hh) {
        TOniomMixedStyleForm d(&form);
        return d.Proceed(withl, withm, withh, l, m, hh);
    };
    h.ShowHelpPage = [](const std::string& page) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(HelpPageUrl(page))));
    };
    // The tree points into the results: it is emptied whenever they are cleared.
    auto hide = form.Core.Hooks.HideResults;
    // Wraps the earlier hook instead of replacing it: the tree is emptied first, then whatever was
    // installed before still runs.
    form.Core.Hooks.HideResults = [w, hide] {
        w->ClearAll();
        if (hide) hide();
    };
    InstallResultsAnimation(form, *w);
    return w;
}
