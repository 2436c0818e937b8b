#pragma once
// The tables of the spin-spin coupling window and of the extracted-table
// window, without their windows.
#include <string>
#include <vector>

class TOriginGridCells;
struct TConnectionData;

// The atom-by-atom matrix ("-" where no coupling; headers element + 1-based number) and the pair list.
// Couplings naming an atom outside the structure are left out.
void FillSpinSpinTables(const std::vector<int>& elements, const std::vector<TConnectionData>& couplings,
                        bool duplicatebelowdiagonal, TOriginGridCells& big, TOriginGridCells& narrow);

// The cut table with a "Num" column and the headers "Col 1" ..; returns the column names.
// Rows of another length than the first raise "Error" (the rows before stay filled).
std::vector<std::string> FillExtractedTable(const std::vector<std::vector<std::string>>& rows, TOriginGridCells& grid);
// The x and y values of two table columns (1-based column numbers of the grid); a cell that is
// no number raises the number error. A table with one column has no Y column: raises a message.
void ExtractedColumns(const TOriginGridCells& grid, int xcol, int ycol, std::vector<double>& x, std::vector<double>& y);
