#pragma once
// Residues of a structure: its bonded groups, listed by gross formula, larger groups first.
#include <string>
#include <vector>

class TMolData;

struct TResidData {
    std::string Name;       // the formula with the count " (n)" or the serial number " n"
    std::string Formula;
    int SortCount = 0;      // atoms of the group that made the residue
    int CreationNum = 0;    // 1-based
    std::vector<int> atoms; // 0-based atom numbers
    int sumrcount = 1;
    int firstresind = -1;
};

// Display modes: 0 each formula once with all its groups' atoms, 1 each formula once with the
// first group's atoms, 2 every group.
enum TResidShowType { rstUniqueTogether = 0, rstUniqueAlone = 1, rstAll = 2 };

// The residues sorted: by atom count (as numbers) descending, then formula text descending
// (ignoring case), then in the order found.
bool ResidueSortsBefore(const TResidData& a, const TResidData& b);
std::vector<TResidData> BuildResidues(const TMolData& mol, int showtype, bool counthbonds);

// The atoms of the checked residues, in list order.
std::vector<int> CheckedResiduesAtoms(const std::vector<TResidData>& reses, const std::vector<bool>& checked);

// Lines from the first checked one to the last checked one become checked.
void CheckInterval(std::vector<bool>& checked);

// Writes the checked residues of mol as the frames of one multi-structure XYZ file under a name
// of its own next to the scratch fragment file, each centred when asked; "" when none is
// checked. Raises EQuorvantaError when the file cannot be written.
std::string SaveCheckedResidues(const TMolData& mol, const std::vector<TResidData>& reses,
                                const std::vector<bool>& checked, bool center);
