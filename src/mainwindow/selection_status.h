#pragma once
// What the main window tells about the selection: the status text, the contents of the
// "Geometry editor" bar (the parameter the selection defines, or one atom's coordinates)
// and its "Set" command.
#include <cstdint>
#include <string>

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

// After a selection change: value "%.5f" for distances, "%.3f" degrees for angles. Measured on the
// atoms as they stand.
TValueBarState GetValueBarState(const TMolecule& mol);
// After a geometry change: the numbers only (the value "%.5f" also for angles); visibility
// is kept.
void WatchVariValues(const TMolecule& mol, TValueBarState& state);

// "Set": one atom takes the coordinates edited (all read before any is stored; a field left as the
// bar writes the atom's coordinate keeps its full value) and the change is recorded as "Set
// coordinates"; 2 to 4 atoms take the typed value (degrees for angles), recorded as "Set parameter "
// + the parameter's name. A text that is no number raises the conversion error and nothing
// changes. False when nothing was to be set or nothing changed.
bool ApplyValueBarSet(TMolecule& mol, const std::string& value, const std::string& x, const std::string& y, const std::string& z,
                      bool symmetric);

// What the bar and the status line's selection text are filled from: the ordered selection with
// the atoms it names (the atom count, their elements), and the places of the atoms the bar shows
// (one to four selected). The core fills them again when either changes, whoever changed it.
struct TSelectionViewsSource {
    std::uint64_t Selection = 0;
    std::uint64_t Places = 0;
    bool operator==(const TSelectionViewsSource&) const = default;
};
TSelectionViewsSource SelectionViewsSource(const TMolecule& mol);
