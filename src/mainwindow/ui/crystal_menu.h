#pragma once
// The Tools menu's "Crystallography/PBC tools": fractional and Cartesian coordinates of the
// current molecule and crystal jobs built from it; and the windows of the results window's
// crystal tools (lattice dialogs, fragments extractor, new crystal jobs).
class QMenu;
class TMainForm;

void BuildCrystalCellMenu(TMainForm* form, QMenu* tools);
// Installs the fragments extractor's links to the main window.
void InstallCrystToolsWindows(TMainForm& form);

void RecountFractionalToCartesianCommand(TMainForm& form);
void RecountCartesianToFractionalCommand(TMainForm& form);
void BuildCellsFromCartesianAndParamsCommand(TMainForm& form);
void BuildCellsFromCartesianAnd3VectorsCommand(TMainForm& form);
