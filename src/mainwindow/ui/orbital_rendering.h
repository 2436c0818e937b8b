#pragma once
// The main window's orbital rendering: the choice dialog, the grid jobs made
// under a progress window, and the hidden Tools submenu "Orbitals".
#include <vector>

class QMenu;
class TMainForm;
class TOrbitalsMatrixList;
class TStepGeometry;
struct TRenderGrid;

// Renders the codes on the grid into grid jobs, with progress and Cancel; then the
// results window is rebuilt with its isosurface edits preset.
void RenderOrbitals(TMainForm& form, const TOrbitalsMatrixList& list, const std::vector<int>& codes,
                    const TRenderGrid& grid, bool deleteold, bool savetocubefile);
// Asks which orbitals of the geometry to render, and renders them.
void PrepareDoShowMOs(TMainForm& form, TStepGeometry* geom);
// The hidden "Orbitals" submenu of the Tools menu: render, interpret, convert to input text.
void BuildOrbitalsMenu(TMainForm& form, QMenu* tools);
