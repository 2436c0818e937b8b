#pragma once
// The readable source of the bond table (data/bonds5.txt): options and element-pair kinds.
#include <string>

#include "molecule/bond_table.h"

// Fills data (reset first) with the options and kinds of a bond-table source text; the pairs
// are left unfinished (no defaults, no mirroring). False with a message naming the line on error.
bool ReadBondsSourceText(const std::string& text, TPossibleBondsDataList& data, std::string& errmsg);
