#pragma once
// The results window's crystal tools in the main window: hints, fit to window, the status line,
// the save dialog and the crystal tools' windows (TExplorerWindows).
class Tresultdataform;

// The cell-parameters window rebuilds the results window after an edit.
void InstallCrystalViewHooks(Tresultdataform& w);
