#include "charts/property_tables.h"

#include "foundation/grid_cells.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "molecule/chem_data.h"
#include "results/step_geometry.h"

void FillSpinSpinTables(const std::vector<int>& elements, const std::vector<TConnectionData>& couplings,
                        bool duplicatebelowdiagonal, TOriginGridCells& big, TOriginGridCells& narrow) {
    const int n = static_cast<int>(elements.size());
    big.SetColCount(n + 1);
    big.SetRowCount(n + 1);
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r <= n; ++r) big.SetCells(c, r, "-");
    for (int i = 0; i < n; ++i) {
        const std::string name = AtomTypeName(elements[static_cast<size_t>(i)]) + std::to_string(i + 1);
        big.SetCells(i + 1, 0, name);
        big.SetCells(0, i + 1, name);
    }
    std::vector<const TConnectionData*> kept;
    for (const TConnectionData& c : couplings)
        if (c.atom1 >= 0 && c.atom1 < n && c.atom2 >= 0 && c.atom2 < n) kept.push_back(&c);
    for (const TConnectionData* c : kept) big.SetCells(c->atom2 + 1, c->atom1 + 1, FloatToStr(c->value));
    if (duplicatebelowdiagonal)
        for (int q = 0; q < n; ++q)
            for (int r = q + 1; r < n; ++r) big.SetCells(q + 1, r + 1, big.Cells(r + 1, q + 1));
    narrow.SetColCount(3);
    narrow.SetRowCount(static_cast<int>(kept.size()) + 1);
    narrow.SetCells(0, 0, "Atom 1");
    narrow.SetCells(1, 0, "Atom 2");
    narrow.SetCells(2, 0, "Isotropic");
    for (size_t i = 0; i < kept.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        narrow.SetCells(0, row, std::to_string(kept[i]->atom1 + 1));
        narrow.SetCells(1, row, std::to_string(kept[i]->atom2 + 1));
        narrow.SetCells(2, row, FloatToStr(kept[i]->value));
    }
}

std::vector<std::string> FillExtractedTable(const std::vector<std::vector<std::string>>& rows, TOriginGridCells& grid) {
    std::vector<std::string> names;
    if (rows.empty()) return names;
    const size_t c = rows[0].size();
    grid.SetColCount(static_cast<int>(c) + 1);
    grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    grid.SetCells(0, 0, "Num");
    for (size_t j = 0; j < c; ++j) {
        names.push_back("Col " + std::to_string(j + 1));
        grid.SetCells(static_cast<int>(j) + 1, 0, names.back());
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != c) throw EQuorvantaError("Error");
        grid.SetCells(0, static_cast<int>(r) + 1, std::to_string(r + 1));
        for (size_t j = 0; j < c; ++j) grid.SetCells(static_cast<int>(j) + 1, static_cast<int>(r) + 1, rows[r][j]);
    }
    return names;
}

void ExtractedColumns(const TOriginGridCells& grid, int xcol, int ycol, std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    if (grid.ColCount() < 3 || ycol < 1 || xcol < 1 || xcol >= grid.ColCount() || ycol >= grid.ColCount())
        throw EQuorvantaError("The table has one column only: there is no Y column to plot.");
    for (int r = 1; r < grid.RowCount(); ++r) {
        x.push_back(FreeStrToFloat(grid.Cells(xcol, r)));
        y.push_back(FreeStrToFloat(grid.Cells(ycol, r)));
    }
}
