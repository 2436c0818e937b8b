#pragma once
// Connects the results window's crystal tools to the main window: hints, fit to window, the
// status line, the save dialog and the crystal tools' windows.
class TMainForm;
class Tresultdataform;

void InstallCrystalViewHooks(TMainForm& form, Tresultdataform& w);
