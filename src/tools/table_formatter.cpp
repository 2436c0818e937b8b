/*
 * Rebuilds a table of text cells as uniformly written numbers. Cells are first parsed into a
 * rectangular grid of optional values, which is then flattened to one column and transposed if
 * asked, and only then written as text. Padding for aligned separators comes last, since it needs
 * the widest integer part of the whole table.
 */
#include "tools/table_formatter.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"

#include <algorithm>

namespace tableformatterimpl {
struct TValWithBool {
    bool hasval = false;
    double val = 0;
};
} // namespace tableformatterimpl

std::vector<std::vector<std::string>> FormatTable(const std::vector<std::vector<std::string>>& source,
                                                  const TTableFormatOptions& options) {
    using tableformatterimpl::TValWithBool;
    const std::size_t sy = source.size();
    std::size_t sx = 0;
    // The widest row sets the width; cells missing from shorter rows have no value and come out as
    // "*".
    for (const auto& row : source) sx = std::max(sx, row.size());
    auto read = [&](std::size_t c, std::size_t r) {
        TValWithBool v;
        if (c < source[r].size()) v.hasval = TryStrToFloatFree(source[r][c], v.val);
        return v;
    };
    // [row][column]
    std::vector<std::vector<TValWithBool>> t;
    if (options.ToOneColumn) {
        t.assign(sx * sy, std::vector<TValWithBool>(1));
        for (std::size_t r = 0; r < sy; ++r)
            for (std::size_t c = 0; c < sx; ++c) t[r * sx + c][0] = read(c, r);
    } else {
        t.assign(sy, std::vector<TValWithBool>(sx));
        for (std::size_t r = 0; r < sy; ++r)
            for (std::size_t c = 0; c < sx; ++c) t[r][c] = read(c, r);
    }
    // An empty grid is skipped because t[0] is read for the size. After flattening, transposing
    // yields a single row.
    if (options.Transpose && !t.empty()) {
        std::vector<std::vector<TValWithBool>> tr(t[0].size(), std::vector<TValWithBool>(t.size()));
        for (std::size_t r = 0; r < t.size(); ++r)
            for (std::size_t c = 0; c < t[r].size(); ++c) tr[c][r] = t[r][c];
        t = std::move(tr);
    }
    // Negative Digits count as 0, which writes no separator and so leaves nothing to align.
    const std::string pattern = "%." + std::to_string(std::max(0, options.Digits)) + "f";
    std::vector<std::vector<std::string>> res(t.size());
    std::size_t maxpos = 0;
    for (std::size_t r = 0; r < t.size(); ++r) {
        res[r].resize(t[r].size());
        for (std::size_t c = 0; c < t[r].size(); ++c) {
            const TValWithBool& v = t[r][c];
            std::string s = !v.hasval ? "*" : options.Transpose ? FloatToStr(v.val) : Format(pattern, {v.val});
            if (v.hasval) std::replace(s.begin(), s.end(), '.', options.Separator);
            const std::size_t p = v.hasval ? s.find(options.Separator) : std::string::npos;
            // The 1-based place of the separator farthest to the right, over all columns together.
            if (p != std::string::npos) maxpos = std::max(maxpos, p + 1);
            res[r][c] = std::move(s);
        }
    }
    if (options.FixedSeparatorPosition)
        for (auto& row : res)
            for (std::string& s : row) {
                const std::size_t p = s.find(options.Separator);
                // With "12.25" in the table maxpos is 3, so "1.50", whose separator is at place 2,
                // gets one leading space.
                if (p != std::string::npos && p + 1 < maxpos) s.insert(0, maxpos - (p + 1), ' ');
            }
    return res;
}
