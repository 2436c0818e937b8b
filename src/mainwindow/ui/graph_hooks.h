#pragma once
// The graph windows and the export table the results window's graph commands request
// (TExplorerWindows), and the graph tools of the Tools menu.
class QWidget;
class QMenu;
class TMolecule;
struct TPicture;
struct TPointGroupQuestion;
struct TScene;

// A step picked on the scan graph is selected in the results window.
void ConnectScanGraphSteps();
// The point-group finder on the molecule; false when cancelled.
bool FindPointGroup(TMolecule& mol, TPicture& pic, TScene& scene, TPointGroupQuestion& q);
// "Create custom 3d graph": a typed X1, X2, Y table shown as a surface.
void CreateCustom3dGraph();
// "Create custom spectrum": a table of X and Y for the spectrum window; a cell that is not a
// number ends it with the conversion error.
void CreateCustomSpectrum();
// The graph tools of the Tools menu.
void BuildGraphToolsMenu(QWidget* parent, QMenu* tools);
