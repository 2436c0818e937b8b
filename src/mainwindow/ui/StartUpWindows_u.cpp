/*
 * Runs a fixed list of calls, one for each dialog or tool window, and ignores whatever they
 * return. No data passes between the calls and no result is checked, so the sequence of the lines
 * is all that this code decides.
 */
#include "mainwindow/ui/StartUpWindows_u.h"

#include "explorer/ui/ComputeThermodFuncs_u.h"
#include "charts/ui/NMRShow_u.h"
#include "charts/ui/SpectrumPeakArea_form.h"
#include "foundation/ui/ColorButtons_u.h"
#include "foundation/ui/SmallDialogs_u.h"
#include "jobs/ui/ZmatForms_u.h"
#include "mainwindow/ui/ImCapForm.h"
#include "mainwindow/ui/SaveCommands_u.h"
#include "mainwindow/ui/SavePictureDialog.h"
#include "molecule/ui/ChooseDisplStep_u.h"
#include "molecule/ui/GetCellParams_u.h"
#include "molecule/ui/ufragedit.h"
#include "orbitals/ui/ChooseMolOrbsForm_u.h"
#include "orbitals/ui/OrbitalsSourceForm_u.h"
#include "tools/ui/ChooseOrbSec_u.h"
#include "tools/ui/CalculatorsMenu_u.h"
#include "tools/ui/ComputeDialogs_u.h"
#include "tools/ui/groupslist_form.h"

// A new window needs its own call in this list, and its place matters: moving a line changes when
// that window is made relative to the others.
void CreateStartUpWindows() {
    // In the program's fixed order; the splash window exists already.
    ComputeThermodFuncsForm();
    pendialogform();
    CreateMassCalculatorWindow();
    SaveMFJForm();
    TinkerAtomTypesForm();
    CreateMolSquareCalcWindow();
    SpectrumPeakAreaCalcForm();
    ComputModulePropsForm();
    ImCapForm();
    ZmatShowForm();
    ChooseMolOrbsForm();
    OrbitalsSourceForm();
    ChooseOrbSecForm();
    GetCellParamsForm();
    GroupsListForm();
    ChooseDisplStepForm();
    NMRShowForm();
    Savepicturedialog();
    helpform();
    frageditform();
}
