#pragma once
// The Coord view's texts of the molecule in the ten coordinate formats.
#include <string>
#include <vector>

class TMolecule;

struct TCoordViewSwitches {
    bool inbohr = false;      // "Bohrs" chosen
    bool showseq = false;     // "Show sequence"
    bool showbonds = false;   // "Show bonding data"
};

// Lines of the molecule in format 0..9.
std::vector<std::string> CoordTextInFormat(TMolecule& mol, int format, const TCoordViewSwitches& sw);
// Whether a format's text is read back on leaving the view.
inline bool CoordFormatCanConvertBack(int format) { return format == 0 || format == 1; }

// Reading the view's text back into the molecule.
enum class TCoordReadBack { NotConvertible, Unchanged, Converted, ConvertedWithProblems };
TCoordReadBack UpdateCoordMol(TMolecule& mol, const std::vector<std::string>& lines, bool canconvert, bool inbohr);

constexpr const char* CoordCantConvertText = "The coordinates can be converted into structure only in the first coords format.";
constexpr const char* CoordConvertedText = "Text converted to molecular coordinates";
constexpr const char* CoordProblemsText = "Had problems converting text to coordinates";
