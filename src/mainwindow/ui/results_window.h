#pragma once
// The results window in the main window's results dock, connected to the
// main window's views, picture and opening road.
class TMainForm;
class Tresultdataform;

// Creates the results window with its animations and docks it.
Tresultdataform* CreateResultsWindow(TMainForm& form);
// Installs the hooks both ways between the results window and the main window; the window's
// own slots only, so installing again or in another order changes nothing.
void InstallResultsWindow(TMainForm& form, Tresultdataform& window);
// The main window's description and Source views follow the focused node of the results window.
void ShowResultViews(TMainForm& form, const Tresultdataform& window);
