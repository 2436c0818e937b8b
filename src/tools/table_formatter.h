#pragma once
// Reformatting a pasted table of numbers: decimals, the decimal separator, aligned separators,
// transposing, one column.
#include <string>
#include <vector>

struct TTableFormatOptions {
    int Digits = 2;       // decimals ("%.Nf"); not used when transposing
    char Separator = '.'; // decimal separator of the result
    bool Transpose = false;
    bool FixedSeparatorPosition = false;
    bool ToOneColumn = false;
};

// Cells are [row][column]; the result too. A cell that is no number becomes "*". The foundation
// writes "."; the separator is put in place of it in the result only.
std::vector<std::vector<std::string>> FormatTable(const std::vector<std::vector<std::string>>& source,
                                                  const TTableFormatOptions& options);
