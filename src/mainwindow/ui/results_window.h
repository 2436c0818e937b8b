#pragma once
// The results window in the main window's results dock, connected to the
// main window's views, picture and opening road.
class TMainForm;
class Tresultdataform;

// Creates the results window, docks it and installs the hooks both ways.
Tresultdataform* InstallResultsWindow(TMainForm& form);
