/*
 * Fills the Tools menu with actions and holds the code that runs when they are triggered. The
 * commands for the opened file share one path: they copy the name of the last opened file, ask a
 * refusal function to judge it together with the configured settings, show the refusal and stop if
 * there is one, and otherwise hand the file to a hook or start a detached process. Settings and
 * hooks are read at the click, not when the menu is built, so later changes to them take effect.
 */
#include "mainwindow/ui/ToolsCommands_u.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "charts/ui/ChartDialogs_u.h"
#include "charts/ui/spectrum_u.h"
#include "foundation/outproc_u.h"
#include "foundation/runprogram.h"
#include "foundation/simplefuncs.h"
#include "foundation/textnumbers.h"
#include "foundation/ui/OriginGrid_u.h"
#include "jobs/extractprops_u.h"
#include "jobs/ui/ExtractPropertiesFromSerie_u.h"
#include "jobs/ui/SchedulerForm_u.h"
#include "mainwindow/fileassoc.h"
#include "mainwindow/optionsdata.h"
#include "mainwindow/runcommands.h"
#include "mainwindow/ui/MainForm.h"
#include "molecule/AdvMolData_u.h"
#include "molecule/Molecules.h"
#include "platform/Notifier.h"
#include "tools/ui/TextWindows_u.h"

namespace toolscommands {

// Looks for a submenu with exactly this caption before adding one, so asking twice for the same
// title gives the same menu.
QMenu* SubMenu(QMenu* parent, const QString& title) {
    for (QAction* a : parent->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return parent->addMenu(title);
}

template <class F>
QAction* Item(QMenu* menu, const char* name, const QString& caption, QObject* context, F&& f) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // Passing a context object ties the connection to its lifetime: Qt drops it when the context
    // is destroyed, so a handler that captured the form cannot run after the form is gone.
    QObject::connect(a, &QAction::triggered, context, std::forward<F>(f));
    return a;
}

// Calling an empty std::function throws, so a setting whose hook was not set reads as an empty
// string instead.
std::string Setting(const std::function<std::string()>& f) { return f ? f() : std::string(); }

// An empty text means the command may go on. Any other text is shown to the user, and the result
// true tells the caller to return.
bool Refused(const std::string& refusal) {
    if (refusal.empty()) return false;
    qv::GetNotifier().ShowMessage(refusal);
    return true;
}

void CalculateCollisionDiameterHidden() {
    std::unique_ptr<TAdvMolData> mol = GetCurMolDataAsAdvData();
    if (!mol) return;
    TOutProcForm& p = OutProcForm();
    p.Prepare("Computing collisional diameter", 1);
    double len = 0;
    bool ok = false;
    {
        // The guard is destroyed at the end of this inner block, before the result is shown. The
        // variables ok and len are declared outside so that they outlive it.
        TFinishGuard<TOutProcForm> finish(p);
        ok = mol->CalculateEffMolLen(p.AsOutProc(), len);
    }
    if (ok) ShowValueForm().ShowValue(len, "Collisional diameter");
}

} // namespace toolscommands

void CreateCustomSpectrum() {
    TExportDataForm& f = ExportDataForm();
    TOriginGrid& g = *f.OriginGrid1;
    g.SetColCount(2);
    // One fixed heading row leaves ten rows for points.
    g.SetRowCount(11);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.ClearCells();
    g.SetCells(0, 0, "X");
    g.SetCells(1, 0, "Y");
    f.resize(294, f.height());
    if (!f.ShowEditing(0, true, true, true, true, true)) return;
    TDoubleArray x;
    TDoubleArray y;
    const TOriginGridCells& t = f.FResultTable;
    try {
        // Row 0 holds the headings, so reading starts at 1. Both limits apply: with FLastRowCount
        // 4 and 11 rows in the table, rows 1, 2 and 3 are read.
        for (int r = 1; r < f.FLastRowCount && r < t.RowCount(); ++r) {
            x.Add(FreeStrToFloat(t.Cells(0, r)));
            y.Add(FreeStrToFloat(t.Cells(1, r)));
        }
    } catch (const EQuorvantaError& e) {
        // One value that fails to convert drops the whole input: the method returns before a
        // spectrum is shown, so the points read so far are never plotted alone.
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    SpectrumForm().ViewSpectrum(x, y, "x", "y", "Custom spectrum", false);
}

void RunOpenedFileInOrca(TMainForm* form) {
    using namespace toolscommands;
    const std::string file = form->Core.LastOpened.FLastFileOpened;
    if (Refused(OrcaRunRefusal(file, Setting(ScriptRunHooks.OrcaExe), Setting(ScriptRunHooks.OrcaBatFile)))) return;
    // Without a hook the command ends silently here, even though the refusal check passed.
    if (ScriptRunHooks.OrcaRunOne) ScriptRunHooks.OrcaRunOne(file);
}

void RunOpenedFileWithCustomScript(TMainForm* form) {
    using namespace toolscommands;
    const std::string file = form->Core.LastOpened.FLastFileOpened;
    if (Refused(CustomScriptRunRefusal(file, Setting(ScriptRunHooks.CustomExe), Setting(ScriptRunHooks.CustomScript))))
        return;
    if (ScriptRunHooks.CustomRunOne) ScriptRunHooks.CustomRunOne(file);
}

void RunOpenedFileInGaussian(TMainForm* form) {
    using namespace toolscommands;
    const std::string file = form->Core.LastOpened.FLastFileOpened;
    // The path is read once, so the check and the start below work with the same program.
    const std::string exe = Setting(ScriptRunHooks.GaussExe);
    if (Refused(GaussianRunRefusal(file, Setting(ScriptRunHooks.GaussBcf), exe))) return;
    std::string error;
    if (!StartProgramDetached(GaussianRunStart(exe, file), error))
        qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
}

void BuildToolsCommandsItems(TMainForm* form, QMenu* tools) {
    using namespace toolscommands;
    ExtractPropsHintsOff = [](bool off) { Options.FDoNotShowSpecHints = off; };

    Item(tools, "Createinputfile2", "Create input file", form, [] {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(HelpPageUrl("help/whynoinputbuilder.html"))));
    });

    QMenu* simple = SubMenu(tools, "Simple utilities");
    Item(simple, "Createcustomspectrum1", "Create custom spectrum", form, [] { CreateCustomSpectrum(); });
    QMenu* other = SubMenu(simple, "Utilities not related to chemistry");
    Item(other, "Jobscheculer1", "Simple job scheduler", form, [] { SchedulerForm().Perform(); });

    QMenu* scripts = SubMenu(tools, "Scripts");
    Item(scripts, "GeneratebatfileforORCAfromcurrentlyopenedfile1", "Run currently opened file in Orca", form,
         [form] { RunOpenedFileInOrca(form); });
    Item(scripts, "Autoruncurrentlyopenedfileincustomscript1", "Run currently opened file with custom script", form,
         [form] { RunOpenedFileWithCustomScript(form); });
    Item(scripts, "AutoruncurrentlyopenedfileinGaussian1", "Run currently opened file in Gaussian", form,
         [form] { RunOpenedFileInGaussian(form); });
    Item(scripts, "Extractenergiesfrommultipleoutputfiles1", "Extract energies from multiple output files", form, [] {
        TExtractPropsFromSerieForm& f = ExtractPropsFromSerieForm();
        f.show();
        f.raise();
        // A minimized window stays minimized after show and raise, so it has to be restored
        // separately.
        if (f.isMinimized()) f.showNormal();
    });

    QAction* coll = Item(tools, "Calculatecollisiondiameter11", "Calculate collision diameter1 сохр", form,
                         [] { CalculateCollisionDiameterHidden(); });
    // The action keeps its object name and handler but does not appear in the menu.
    coll->setVisible(false);

    QMenu* graphs = SubMenu(tools, "Utilities for working with custom graphs");
    QAction* refs = Item(graphs, "Referencemanager1", "Reference manager", form, [] {
        RefManagerForm().show();
        RefManagerForm().raise();
    });
    refs->setVisible(false);
}
