#include "mainwindow/ui/start_up_windows.h"

#include "explorer/ui/thermochemistry_form.h"
#include "charts/ui/nmr_table_window.h"
#include "charts/ui/peak_area_form.h"
#include "foundation/ui/color_buttons.h"
#include "foundation/ui/small_dialogs.h"
#include "jobs/ui/zmatrix_builder_forms.h"
#include "mainwindow/ui/save_menu.h"
#include "molecule/ui/shake_amplitude_form.h"
#include "molecule/ui/cell_parameters_form.h"
#include "molecule/ui/fragments_editor.h"
#include "orbitals/ui/choose_orbitals_form.h"
#include "orbitals/ui/orbitals_source_form.h"
#include "tools/ui/section_chooser.h"
#include "tools/ui/calculators_menu.h"
#include "tools/ui/compute_dialogs.h"
#include "tools/ui/orientation_choice_form.h"

void CreateStartUpWindows() {
    // In the program's fixed order; the splash window exists already.
    ComputeThermodFuncsForm();
    pendialogform();
    CreateMassCalculatorWindow();
    SaveMFJForm();
    TinkerAtomTypesForm();
    SpectrumPeakAreaCalcForm();
    ComputModulePropsForm();
    ZmatShowForm();
    ChooseMolOrbsForm();
    OrbitalsSourceForm();
    ChooseOrbSecForm();
    GetCellParamsForm();
    GroupsListForm();
    ChooseDisplStepForm();
    NMRShowForm();
    helpform();
    frageditform();
}
