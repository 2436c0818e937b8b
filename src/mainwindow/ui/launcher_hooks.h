#pragma once
// The windows that the results window's spectrum, excited-state, MO-diagram and
// table items request (TExplorerWindows), and the main window's "Show MO energies diagram".
class TMainForm;
class TResultData;
class TStepGeometry;

// The property tables' own links to the picture and the spectrum window.
void ConnectPropertyTables(TMainForm& form);
// The MO energy diagram of a geometry; nothing when it has no MO energies.
void ShowMOEnergies(const TStepGeometry* geom);
// The menu command: the geometries of results with MO energies, one chosen when there are several.
void ShowMOenergiesdiagram1Click(TResultData& results);
