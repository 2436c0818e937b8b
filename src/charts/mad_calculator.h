#pragma once
// The linear fit Y = A + B*X of a typed or pasted table and its error statistics
// (MAD, RMSD, SD, confidence intervals), with the slope optionally fixed. Headless:
// the two grids and the controls; the window (charts/ui/mad_calculator_form.h) mirrors it.
#include "foundation/grid_cells.h"
#include "foundation/control_state.h"

class TMAECalculatorCore {
public:
    TMAECalculatorCore();
    // "Calculate": refusals are messages and leave the results as they were. A fixed slope that
    // is not a number raises EQuorvantaError.
    void Calculate();
    // "Fix B at": the edit follows the box.
    void FixBCheckClick() { FixedbvalEdit.Enabled = FixBCheck.Checked; }

    TOriginGridCells SourceDataGrid;
    TOriginGridCells ResultsGrid;
    TCheckState FixBCheck{"Fix B at", true, false};
    TLineEditState FixedbvalEdit{"1.0", false};
};
