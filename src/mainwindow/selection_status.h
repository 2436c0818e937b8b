#pragma once
// What the main window tells about the selection: the status text, the contents of the
// "Geometry editor" bar (the parameter the selection defines, or one atom's coordinates)
// and its "Set" command.
#include <string>

class TMainWindowCore;
class TMolecule;

// "Nothing selected.", "1 atom selected: O1", "3 atoms selected: O1, H2, H3" (eight atoms at
// most, then "..."); empty when the molecule has no atoms.
std::string SelectionStatusText(const TMolecule& mol);

// The bar's contents.
struct TValueBarState {
    bool varishown = false;   // the parameter's label and value shown
    std::string varilabel;    // "r(1-2):", or "Coord:" for one atom
    std::string value;        // the parameter's value (angstrom or degrees)
    bool setenabled = false;
    bool showenabled = false;
    bool coordsshown = false; // one atom: its x, y, z
    std::string x, y, z;
};

// After a selection change: value "%.5f" for distances, "%.3f" degrees for angles.
TValueBarState GetValueBarState(const TMolecule& mol);
// After a geometry change: the numbers only (the value "%.5f" also for angles); visibility
// is kept.
void WatchVariValues(TMolecule& mol, TValueBarState& state);

// "Set": one atom takes the three coordinates (all read before any is stored) and the change is
// recorded as "Set coordinates"; 2 to 4 atoms take the typed value (degrees for angles),
// recorded as "Set parameter " + the parameter's name. A text that is no number raises the
// conversion error and nothing changes. False when nothing was to be set.
bool ApplyValueBarSet(TMolecule& mol, const std::string& value, const std::string& x, const std::string& y, const std::string& z,
                      bool symmetric);

// ---- The value bar of the core's window follows the selection and the atoms
// Refreshes the bar and, when asked, the status line.
void watchselected(const TMainWindowCore& core, bool showtextinstatusbar = true);
// Refreshes only the bar's numbers after the atoms moved.
void WatchVari(const TMainWindowCore& core);
