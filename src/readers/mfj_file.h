#pragma once
// MFJ multi-structure files: a short header, then coordinate sets of the same
// atoms with masses and optionally one per-atom property as the charge column.
#include "foundation/geometry.h"

#include <string>
#include <vector>

struct TMFJStructure {
    std::string name;
    std::vector<int> atoms;          // element indices
    std::vector<TVect> coords;       // angstrom
    std::vector<double> charges;     // per atom, empty when none
};

// The text of one MFJ file holding all structures; the property column is
// written when every structure has one value per atom and saveprops is set.
// Raises EQuorvantaError "The atoms in all structures must be identical"
// when the element lists differ.
std::vector<std::string> MFJLines(const std::vector<TMFJStructure>& structs, bool saveprops);
// Header lines of an MFJ file holding one structure without property.
std::vector<std::string> MFJSingleLines(const TMFJStructure& s);
// One atom line.
std::string MFJAtomLine(int element, const TVect& pos, bool withprop, double prop);

// Reads the structures of an MFJ text; stops (keeping what was read) at the
// first field that does not convert or at the end of the text.
std::vector<TMFJStructure> ReadMFJStructures(const std::vector<std::string>& lines);
