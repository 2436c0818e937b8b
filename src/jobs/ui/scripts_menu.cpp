#include "jobs/ui/scripts_menu.h"

#include "jobs/ui/conversion_script_form.h"
#include "jobs/ui/gamess_batch_forms.h"
#include "jobs/ui/gaussian_batch_form.h"
#include "jobs/ui/input_changer_forms.h"
#include "jobs/ui/orca_custom_script_forms.h"

#include "foundation/ui/widget_helpers.h"

#include <QAction>
#include <QMenu>

void BuildBatchScriptsMenu(QWidget* parent, QMenu* tools) {
    QMenu* m = TPopupSimpleHelper::hfSubMenu(*tools, "Scripts");
    auto item = [parent, m](const char* name, const char* caption, void (*fn)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, parent, fn);
    };
    item("Generatebatscript1", "Generate .bat script for files conversion", [] { BatScriptsForm().Proceed(); });
    item("GenerateGaussianbatchfile1", "Generate Gaussian batch file", [] { GaussBatForm().hfSafeShow(); });
    item("GeneratebatfileforPCGamessFirefly1", "Generate .bat file for PCGamess/Firefly",
         [] { GamessBatGenForm().hfSafeShow(); });
    item("GeneratebatfileforWingamess1", "Generate .bat file for Wingamess", [] { WinGamBatGenForm().hfSafeShow(); });
    item("GeneratebatfileforORCA1", "Generate .bat file for ORCA", [] { OrcaBatGenForm().hfSafeShow(); });
    item("Generatecustomscriptfile1", "Generate custom script file (e.g. for Linux)",
         [] { LinuxBatGenForm().hfSafeShow(); });
    item("ReplacekeywordsinmultipleGaussininpitfiles1", "Modify multiple Gaussian input files",
         [] { GjfChangerForm().hfSafeShow(); });
    item("ModifymultipleOrcafiles1", "Modify multiple Orca input files", [] { OrcaInpChangerForm().hfSafeShow(); });
}
