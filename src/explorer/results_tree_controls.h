#pragma once
// State of the results window's controls kept apart from the widgets: the
// window fills its check boxes, combos and pop-up menus from these and hands
// user clicks back to the tree, so the panel rules are tested headless.
#include <string>
#include <vector>

#include "foundation/control_state.h"

// One item of a pop-up menu (the root holds the menu's items).
struct TMenuItemState {
    std::string Name;
    std::string Caption;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    bool Checkable = false;
    int Tag = 0;
    std::vector<TMenuItemState> Items;

    TMenuItemState() = default;
    TMenuItemState(std::string name, std::string caption, std::vector<TMenuItemState> items = {})
        : Name(std::move(name)), Caption(std::move(caption)), Items(std::move(items)) {}
    // Depth-first search by name; null when absent.
    TMenuItemState* Find(const std::string& name);
    const TMenuItemState* Find(const std::string& name) const;
};

// Controls of the geometry panel.
struct TChargesPanelControls {
    TComboState OrientsCombo;
    TCheckState ShowPropsCheck{"Show atomic properties", true};
    TComboState PropsCombo;
    TCheckState ShowBondPropsCheck{"Show bond properties", false};
    TComboState BondPropsCombo;
    TCheckState ShowGradCheck{"Show vectors", false};
    TCheckState GradValuesCheck{"Label vect. values", false, true};
    TComboState GradTypeCombo{{"Energy gradient"}, {0}, 0, false};
    TCheckState ShowDipCheck{"Show dipole moment", false};
    TCheckState ShowSCFGraphButton{"Show SCF convergence", false};
    TCheckState ShowPCMspheresButton{"Show PCM spheres", false}; // Checked: the toggle is down
    TCheckState PCMSpheresStyleButton{"Style...", false};
    TCheckState ToolsButton{"Tools", false};
    TCheckState CrystToolsButton{"Crystallography/PBC tools", false};
};

struct TJobPanelControls {
    TCheckState ShowSpectrumButton{"Show spectrum", true, false, false};
    TCheckState ViewScanGraphButton{"View scan graph", true, false, false};
    TCheckState JobToolsButton{"Tools", true};
};

struct TOptPanelControls {
    TCheckState OptToolsButton{"Tools", true};
    TComboState OrientsCombo1;
};

struct TFreqPanelControls {
    TComboState OrientsCombo2;
};

struct TPDBPanelControls {
    TComboState PDBStyleList{{"Show all atoms", "Show only atoms belonging to chosen subunits"}, {0, 1}, 0, true};
};

struct TOffDataPanelControls {
    TCheckState ShowCavityButton{"Show solute cavity", true};
    TCheckState SpeedButton9{"Style...", true};
    TCheckState LoadCavAtomsFromFile{"Load atoms from file", true};
};

// Controls of the cube panel; the display buttons, edits and combos keep their
// state from one cube node to the next.
struct TSurfPanelControls {
    TLineEditState surfvaledit{"0.1"};
    TCheckState ShowSurfaceButton{"Show isosurface", true, false};
    TCheckState ShowBearButton{"Show mapped spheres", true, false};
    TCheckState ShowPlaneButton{"Show mapped plane", true, false};
    TComboState BearScaleCombo{{"0.2", "0.5", "0.75", "1", "1.5", "2", "5"}, {0, 0, 0, 0, 0, 0, 0}, 3, false};
    TLineEditState MinValEdit{"-0.1"};
    TLineEditState MaxValEdit{"0.1"};
    // Items: an empty item, then the 1-based numbers of the other cube jobs.
    TComboState OtherCubsCombo;
    std::string OtherCubsText;
    TCheckState DoubleSignedButton{"Both-signed", true, false};
    TCheckState HideAtomsButton{"Hide atoms", true, false};
    TCheckState LoadAtomsButton{"Load atoms from file", false, false};
    TCheckState DrawMapButton{"Draw", true, false};

    std::string BearScaleText() const { return BearScaleCombo.HasItem() ? BearScaleCombo.Items[static_cast<std::size_t>(BearScaleCombo.ItemIndex)] : "1"; }
};

// The pop-up menus of the window's "Tools" buttons, in their fixed structure.
TMenuItemState MakeToolsPopup();
TMenuItemState MakeJobToolsPopup();
TMenuItemState MakeResultDataPopup();
TMenuItemState MakeOptConvergencePopup();
TMenuItemState MakeCrystToolsPopup();
// The scan graph popup of the job panel ("View scan graph").
TMenuItemState MakeScanGraphPopup();
// The spectrum popup of the job panel ("Show spectrum"; also the right-click menu of both graph buttons).
TMenuItemState MakeShowSpectrumPopup();
// The items of a "Trajectory analysis tools" submenu ("Energy" only in the job tools).
std::vector<TMenuItemState> MakeTrajectoryAnalysisItems(bool withenergy);
// The trajectory sub-menu shared by the three tools menus.
TMenuItemState MakeTrajectoryModificationsMenu();
