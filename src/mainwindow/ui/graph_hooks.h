#pragma once
// The graph windows, the data table, the point-group finder and the small dialogs
// that the results window's graph commands reach through its hooks.
struct TExplorerGraphHooks;
class QWidget;
class QMenu;
class TResultData;
struct TPicture;
struct TScene;

// The graphs of jobs read their job from results.
void InstallExplorerGraphHooks(TExplorerGraphHooks& h, QWidget* parent, TPicture& pic, TScene& scene,
                               TResultData& results);
// "Create custom 3d graph": a typed X1, X2, Y table shown as a surface.
void CreateCustom3dGraph();
// "Create custom spectrum": a table of X and Y for the spectrum window; a cell that is not a
// number ends it with the conversion error.
void CreateCustomSpectrum();
// The graph tools of the Tools menu.
void BuildGraphToolsMenu(QWidget* parent, QMenu* tools);
