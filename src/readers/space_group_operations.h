#pragma once
// The symmetry operations of a space group named by its Hall symbol, its Hermann-Mauguin
// symbol or its number, from the space-group database of spglib.
#include <string_view>
#include <vector>

#include "results/result_records.h"

// The setting (1 to 530) of a Hall symbol ("-C 2y"); 0 when none matches. Blanks and case
// do not count.
int HallNumberOfHallSymbol(std::string_view hall);
// The setting of a Hermann-Mauguin symbol, full or short ("C 1 2/m 1", "C2/m", "P 21/c",
// "R -3 m :H", "F d -3 m :2"); without a choice after ":", the first setting that matches.
// 0 when none matches.
int HallNumberOfHMSymbol(std::string_view hm);
// The standard setting of the group numbered 1 to 230; 0 out of range.
int HallNumberOfGroupNumber(int number);

// The operations of a setting, in fractional coordinates (empty for 0 or out of range).
std::vector<TSymOpRec> SpaceGroupOperations(int hallnumber);
