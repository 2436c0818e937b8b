#pragma once
// Menu items of the structure commands (measurements, frames, vectors and planes, symmetry
// copies, selection by rule, renumbering, residues) and the services their small windows give.
class QMenu;
class TMainForm;

// Connects the commands to their windows (once, with the main window).
void InstallStructHooks(TMainForm* form);
// Edit: "Translate atomic coordinates" into coords, the vectors-and-planes menu, principal axes,
// superposition, uniting, the flexible selection items and renumbering by labels.
void BuildStructEditItems(TMainForm* form, QMenu* edit, QMenu* coords, QMenu* flexible, QMenu* reorder);
// View: the three "Show all ..." items in params and the release of vectors.
void BuildStructViewItems(TMainForm* form, QMenu* view, QMenu* params);
// Tools: data about the structure, the residue divider, the structures combiner's renumbering.
void BuildStructToolsItems(TMainForm* form, QMenu* tools);
// The basic interface help at start-up when no file was opened and the option is on.
void ShowBasicHelpAtStart(bool fileopened);
