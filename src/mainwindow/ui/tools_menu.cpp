#include "mainwindow/ui/tools_menu.h"

#include "foundation/ui/web_pages.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "mainwindow/ui/graph_hooks.h"
#include "foundation/progress_windows.h"
#include "foundation/run_program.h"
#include "foundation/simple_helpers.h"
#include "foundation/ui/widget_helpers.h"
#include "jobs/property_extraction.h"
#include "jobs/ui/property_extraction_form.h"
#include "jobs/ui/gaussian_batch_form.h"
#include "jobs/ui/orca_custom_script_forms.h"
#include "jobs/ui/scheduler_form.h"
#include "mainwindow/file_associations.h"
#include "results/options.h"
#include "mainwindow/run_commands.h"
#include "mainwindow/ui/main_form.h"
#include "molecule/work_molecule.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "tools/ui/text_windows.h"

namespace toolscommands {

QMenu* SubMenu(QMenu* parent, const QString& title) { return TPopupSimpleHelper::hfSubMenu(*parent, title); }

template <class F>
QAction* Item(QMenu* menu, const char* name, const QString& caption, QObject* context, F&& f) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, context, std::forward<F>(f));
    return a;
}


bool Refused(const std::string& refusal) {
    if (refusal.empty()) return false;
    qv::GetNotifier().ShowMessage(refusal);
    return true;
}

void CalculateCollisionDiameterHidden(TMolecule& mol) {
    std::unique_ptr<TAdvMolData> moldata = mol.GetCurMolDataAsAdvData();
    if (!moldata) return;
    TOutProcForm& p = OutProcForm();
    p.Prepare("Computing collisional diameter", 1);
    double len = 0;
    bool ok = false;
    {
        TFinishGuard<TOutProcForm> finish(p);
        ok = moldata->CalculateEffMolLen(p.AsOutProc(), len);
    }
    if (ok) ShowValueForm().ShowValue(len, "Collisional diameter");
}

} // namespace toolscommands

void RunOpenedFileInOrca(TMainForm* form) {
    using namespace toolscommands;
    const std::string file = form->Core.LastOpened.FLastFileOpened;
    TOrcaBatGenForm& orca = OrcaBatGenForm();
    if (Refused(OrcaRunRefusal(file, EditText(orca.OrcaExeLocEdit), EditText(orca.BatFileEdit)))) return;
    orca.ProceedRunningOneFile(file);
}

void RunOpenedFileWithCustomScript(TMainForm* form) {
    using namespace toolscommands;
    const std::string file = form->Core.LastOpened.FLastFileOpened;
    TLinuxBatGenForm& custom = LinuxBatGenForm();
    if (Refused(CustomScriptRunRefusal(file, EditText(custom.ExeFileLocEdit), EditText(custom.ScriptFileLocEdit)))) return;
    custom.ProceedRunningOneFile(file);
}

void RunOpenedFileInGaussian(TMainForm* form) {
    using namespace toolscommands;
    const std::string file = form->Core.LastOpened.FLastFileOpened;
    const std::string exe = EditText(GaussBatForm().GaussExeFileLocEdit);
    if (Refused(GaussianRunRefusal(file, EditText(GaussBatForm().bcffileedit), exe))) return;
    std::string error;
    if (!StartProgramDetached(GaussianRunStart(exe, file), error))
        qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
}

void BuildToolsCommandsItems(TMainForm* form, QMenu* tools) {
    using namespace toolscommands;

    Item(tools, "Createinputfile2", "Create input file", form, [] {
        OpenWebPage(HelpPageUrl("help/whynoinputbuilder.html"));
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
        if (f.isMinimized()) f.showNormal();
    });

    QAction* coll = Item(tools, "Calculatecollisiondiameter11", "Calculate collision diameter1 сохр", form,
                         [form] { CalculateCollisionDiameterHidden(form->Core.Doc.Molecule); });
    coll->setVisible(false);

    QMenu* graphs = SubMenu(tools, "Utilities for working with custom graphs");
    QAction* refs = Item(graphs, "Referencemanager1", "Reference manager", form, [] {
        RefManagerForm().show();
        RefManagerForm().raise();
    });
    refs->setVisible(false);
}
