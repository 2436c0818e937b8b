#pragma once
// The Coord view's texts of the molecule in the ten coordinate formats, and reading them back.
#include <optional>
#include <string>
#include <vector>

#include "results/job_data.h"

class TMolecule;

struct TCoordViewSwitches {
    bool inbohr = false;      // "Bohrs" chosen
    bool showseq = false;     // "Show sequence"
    bool showbonds = false;   // "Show bonding data"
};

// A text of the Coord view and what reading it back needs to know of how it was made.
struct TCoordText {
    std::vector<std::string> Lines;
    bool CanConvert = false; // a format that is read back, or a pasted text
    bool InBohr = false;     // the unit its coordinates are written in
    // Why the unit chosen does not apply to the text, naming the unit it is written in; empty
    // when it does (the Standard format, a pasted text).
    std::string UnitHint;
    // The atoms its atom lines stand for, in order (the formats read back list the visible atoms
    // only); none: the text stands for the whole molecule.
    std::optional<std::vector<int>> Listed;
};

// The text of the molecule in format 0..9; chargemult is the document's charge and
// multiplicity (the ORCA and Dalton formats write them).
TCoordText CoordTextInFormat(TMolecule& mol, int format, const TCoordViewSwitches& sw,
                             const TChargeMultRec& chargemult = {});
// A text pasted into the view: read back whole, in the unit chosen.
TCoordText PastedCoordText(bool inbohr);
// Whether a format's text is read back on leaving the view.
inline bool CoordFormatCanConvertBack(int format) { return format == 0 || format == 1; }

// Reading the view's text back into the molecule: lines as the user left the text written.
// The text left as written changes nothing and says nothing, in every format; an edited text is
// read in the unit it was written in, its atoms take the places of the atoms it lists, and the
// atoms it does not list stay. An edited text of a format that is not read back is refused.
enum class TCoordReadBack { NotConvertible, Unchanged, Converted, ConvertedWithProblems };
TCoordReadBack UpdateCoordMol(TMolecule& mol, const TCoordText& written, const std::vector<std::string>& lines);

constexpr const char* CoordCantConvertText = "The coordinates can be converted into structure only in the first coords format.";
constexpr const char* CoordConvertedText = "Text converted to molecular coordinates";
constexpr const char* CoordProblemsText = "Had problems converting text to coordinates";
