/*
 * Keeps the text of a grid with fixed leading rows and columns, and exchanges it with the
 * clipboard as tabbed lines. Incoming text is split into lines and then cells, the grid is resized
 * if asked, and FillLines writes what fits; outgoing text is built by RectText from a rectangle of
 * cells. FCells is indexed by row first, and Resize changes its shape together with the counts, so
 * code that writes to it directly relies on those counts for its bounds. The selection is an
 * inclusive rectangle that may reach outside the grid and is clipped where it is used. Changes end
 * in SizeChanged, CellsChanged or SelectionChanged.
 */
#include "foundation/grid_cells.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"

#include "platform/clipboard.h"

#include <algorithm>

// Accepts CR, LF and CRLF as line ends. Empty lines in the middle are kept, but a final line break
// adds no empty line: "a", CRLF, LF, "b", LF gives "a", "" and "b".
std::vector<std::string> GridTextToLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t beg = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text, beg, i - beg);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        beg = i + 1;
    }
    if (beg < n) lines.emplace_back(text, beg, n - beg);
    return lines;
}

// A run of separators counts as one, so empty cells are not kept: "1", two tabs, "3" gives two
// cells. Splitting by tabs keeps spaces inside a cell.
std::vector<std::string> GridLineToCells(const std::string& line, bool bytabs) {
    std::vector<std::string> cells;
    // The comparison needs an unsigned byte; as a signed char, the bytes of non-ASCII UTF-8
    // letters would be negative and count as separators.
    auto isSep = [bytabs](unsigned char c) { return bytabs ? c == '\t' : c <= ' '; };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && isSep(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t beg = i;
        while (i < n && !isSep(static_cast<unsigned char>(line[i]))) ++i;
        if (i > beg) cells.emplace_back(line, beg, i - beg);
    }
    return cells;
}

bool GridCellFilled(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

TOriginGridCells::TOriginGridCells() {
    Resize(5, 5);
    FSelection = {1, 1, 1, 1};
}

// Text inside the new bounds is kept and negative counts become zero. The fixed counts are cut to
// fit and do not grow back later. The selection is left as it is.
void TOriginGridCells::Resize(int cols, int rows) {
    FColCount = std::max(0, cols);
    FRowCount = std::max(0, rows);
    FCells.resize(static_cast<std::size_t>(FRowCount));
    for (auto& r : FCells) r.resize(static_cast<std::size_t>(FColCount));
    FFixedCols = std::min(FFixedCols, FColCount);
    FFixedRows = std::min(FFixedRows, FRowCount);
    SizeChanged();
}

// An unchanged count returns early, so SizeChanged is not called for nothing.
void TOriginGridCells::SetColCount(int v) {
    if (v != FColCount) Resize(v, FRowCount);
}

void TOriginGridCells::SetRowCount(int v) {
    if (v != FRowCount) Resize(FColCount, v);
}

void TOriginGridCells::SetFixedCols(int v) {
    FFixedCols = std::clamp(v, 0, FColCount);
    SizeChanged();
}

void TOriginGridCells::SetFixedRows(int v) {
    FFixedRows = std::clamp(v, 0, FRowCount);
    SizeChanged();
}

// Outside the grid it returns a reference to a shared empty string, so callers may pass positions
// without checking them. A reference to a real cell lasts only until the grid is resized.
const std::string& TOriginGridCells::Cells(int col, int row) const {
    static const std::string empty;
    if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount) return empty;
    return FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TOriginGridCells::SetCells(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount) return;
    FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    CellsChanged();
}

void TOriginGridCells::SetSelection(const TGridRect& r) {
    FSelection = r;
    SelectionChanged();
}

void TOriginGridCells::SetEditing(bool v) { FEditing = v; }

// Bounds are inclusive. Tabs go between cells and a CRLF follows each row, the last one too. A
// rectangle with b below t gives an empty string.
std::string TOriginGridCells::RectText(int l, int r, int t, int b) const {
    std::string s;
    for (int row = t; row <= b; ++row) {
        for (int col = l; col <= r; ++col) {
            if (col > l) s += '\t';
            s += Cells(col, row);
        }
        s += "\r\n";
    }
    return s;
}

void TOriginGridCells::CopyRectToClipboard(int l, int r, int t, int b) const {
    qv::GetClipboard().SetText(RectText(l, r, t, b));
}

// Clips the selection to the cells that are neither fixed nor outside the grid. After Unselect the
// bounds are reversed, and an empty text is passed to the clipboard.
void TOriginGridCells::CopySelectedToClipboard() const {
    const int l = std::max(FSelection.Left, FFixedCols);
    const int t = std::max(FSelection.Top, FFixedRows);
    const int r = std::min(FSelection.Right, FColCount - 1);
    const int b = std::min(FSelection.Bottom, FRowCount - 1);
    CopyRectToClipboard(l, r, t, b);
}

// Replaces the user's selection with the whole area outside the fixed cells, and leaves it that
// way.
void TOriginGridCells::CopyAllToClipboard() {
    SelectAll();
    CopySelectedToClipboard();
}

void TOriginGridCells::CopyAllIncludingFixedToClipboard() const {
    CopyRectToClipboard(0, FColCount - 1, 0, FRowCount - 1);
}

// top and left must not be negative, as only the upper bounds are checked; rightlimit is
// inclusive. Writing to FCells directly instead of through SetCells gives one CellsChanged for the
// whole block.
void TOriginGridCells::FillLines(const std::vector<std::string>& lines, int top, int left, int rightlimit) {
    // Cells that fall outside the grid are dropped.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = top + static_cast<int>(i);
        if (row >= FRowCount) break;
        const auto cells = GridLineToCells(lines[i], FPasteOnlyByTabs);
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const int col = left + static_cast<int>(j);
            if (col > rightlimit || col >= FColCount) break;
            FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = cells[j];
        }
    }
    CellsChanged();
}

void TOriginGridCells::InsertFromClipboard() { InsertFromText(qv::GetClipboard().GetText()); }

// Writing starts at the top left of the selection and may run below its bottom row, but not past
// its right column. With the top at row 4 and three lines, needed is 7: a grid of 5 rows grows to
// 7 if FAddRowsOnPaste is set, otherwise only the first line is written.
void TOriginGridCells::InsertFromText(const std::string& text) {
    const auto lines = GridTextToLines(text);
    const int top = std::max(FFixedRows, FSelection.Top);
    const int left = std::max(FFixedCols, FSelection.Left);
    const int rightlimit = std::min(FSelection.Right, FColCount - 1);
    const int needed = top + static_cast<int>(lines.size());
    if (FAddRowsOnPaste && needed > FRowCount) SetRowCount(needed);
    FillLines(lines, top, left, rightlimit);
}

namespace gridtsv_detail {
// Lines up to the last one with a non-blank character; the first line alone
// when none has one.
inline std::vector<std::string> MeaningfulLines(std::vector<std::string> lines, int& lastfilled) {
    lastfilled = -1;
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (GridCellFilled(lines[static_cast<std::size_t>(i)])) { lastfilled = i; break; }
    // Taking the minimum with 1 keeps an empty list empty instead of adding a line to it.
    lines.resize(lastfilled >= 0 ? static_cast<std::size_t>(lastfilled + 1) : std::min<std::size_t>(lines.size(), 1));
    return lines;
}
} // namespace gridtsv_detail

// Resizing has to come before FillLines, which drops whatever lies outside the grid. The width is
// taken from the last filled line: three cells there and one fixed column give 4 columns.
void TOriginGridCells::PasteText(const std::string& text, bool adjustrows, bool adjustcols) {
    int lastfilled = -1;
    const auto lines = gridtsv_detail::MeaningfulLines(GridTextToLines(text), lastfilled);
    if (adjustcols && lastfilled >= 0) {
        const auto cells = GridLineToCells(lines[static_cast<std::size_t>(lastfilled)], FPasteOnlyByTabs);
        SetColCount(FFixedCols + static_cast<int>(cells.size()));
    }
    if (adjustrows) SetRowCount(FFixedRows + static_cast<int>(lines.size()));
    // Blank text leaves the column count alone and writes nothing, though the row count may
    // already have been changed.
    if (adjustcols && lastfilled < 0) return;
    FillLines(lines, FFixedRows, FFixedCols, FColCount - 1);
}

void TOriginGridCells::PasteFromClipboard() { PasteText(qv::GetClipboard().GetText(), false, false); }

void TOriginGridCells::PasteFromClipboardAdjustingRowCount() {
    PasteText(qv::GetClipboard().GetText(), true, false);
}

void TOriginGridCells::PasteFromClipboardAdjustingColAndRowCount() {
    PasteText(qv::GetClipboard().GetText(), true, true);
}

// Here the width comes from the first line, while PasteText takes it from the last filled one;
// cells of longer lines beyond that width are dropped. lines.front() is reached only when a filled
// line exists, so the list is not empty there.
void TOriginGridCells::PasteFromStringListAdjustingColAndRowCount(const std::vector<std::string>& strlist) {
    int lastfilled = -1;
    const auto lines = gridtsv_detail::MeaningfulLines(strlist, lastfilled);
    if (lastfilled >= 0)
        SetColCount(FFixedCols + static_cast<int>(GridLineToCells(lines.front(), FPasteOnlyByTabs).size()));
    SetRowCount(FFixedRows + static_cast<int>(lines.size()));
    if (lastfilled < 0) return;
    FillLines(lines, FFixedRows, FFixedCols, FColCount - 1);
}

// A row with more values than EditingColCount is refused whole, not cut. The new row goes just
// below the last filled one, so blank rows higher up are not reused. With 5 rows and row 4 filled,
// the grid grows to 6 and row 5 is written, or nothing happens when growing is not allowed.
void TOriginGridCells::AddRowToBottom(const std::vector<std::string>& row, bool autoincreaserowcount) {
    if (static_cast<int>(row.size()) > EditingColCount()) return;
    const int last = GetMaxFilledRowNum();
    if (last >= FRowCount - 1) {
        if (!autoincreaserowcount) return;
        SetRowCount(FRowCount + 1);
    }
    for (std::size_t i = 0; i < row.size(); ++i)
        FCells[static_cast<std::size_t>(last + 1)][static_cast<std::size_t>(FFixedCols) + i] = row[i];
    CellsChanged();
}

void TOriginGridCells::AddSeveralValuesToBottom(const double* values, int valcount, bool autoincreaserowcount) {
    std::vector<std::string> row;
    for (int i = 0; i < valcount; ++i) row.push_back(FloatToStr(values[i]));
    AddRowToBottom(row, autoincreaserowcount);
}

void TOriginGridCells::AddTwoValuesToBottom(double value1, double value2, bool autoincreaserowcount) {
    const double v[] = {value1, value2};
    AddSeveralValuesToBottom(v, 2, autoincreaserowcount);
}

void TOriginGridCells::AddThreeValuesToBottom(double value1, double value2, double value3,
                                              bool autoincreaserowcount) {
    const double v[] = {value1, value2, value3};
    AddSeveralValuesToBottom(v, 3, autoincreaserowcount);
}

void TOriginGridCells::AddFourValuesToBottom(double value1, double value2, double value3, double value4,
                                             bool autoincreaserowcount) {
    const double v[] = {value1, value2, value3, value4};
    AddSeveralValuesToBottom(v, 4, autoincreaserowcount);
}

// Reads down the column and stops at the first cell that does not parse, so values below a gap are
// not returned. Without gaps before it, value i comes from row max(begrow, 0) + i. The caller owns
// the array.
std::unique_ptr<TDoubleArray> TOriginGridCells::ExtractWith(int colnum, int begrow, bool freeparse) const {
    auto res = std::make_unique<TDoubleArray>();
    for (int row = std::max(begrow, 0); row < FRowCount; ++row) {
        double v = 0;
        const std::string& s = Cells(colnum, row);
        if (!(freeparse ? TryStrToFloatFree(s, v) : TryStrToFloat(s, v))) break;
        res->Add(v);
    }
    return res;
}

std::unique_ptr<TDoubleArray> TOriginGridCells::ExtractValues(int colnum, int begrow) const {
    return ExtractWith(colnum, begrow, false);
}

std::unique_ptr<TDoubleArray> TOriginGridCells::ExtractValuesFree(int colnum, int begrow) const {
    return ExtractWith(colnum, begrow, true);
}

// With fewer than two editable columns none of the outputs are touched, so callers must set hasx
// and hasy beforehand. x and y are meaningful only when their flag is true.
void TOriginGridCells::RowHasXYValues(int rownum, bool& hasx, bool& hasy, double& x, double& y) const {
    if (EditingColCount() < 2) return;
    const std::string& sx = Cells(FFixedCols, rownum);
    const std::string& sy = Cells(FFixedCols + 1, rownum);
    hasx = GridCellFilled(sx) && TryStrToFloat(sx, x);
    hasy = GridCellFilled(sy) && TryStrToFloat(sy, y);
}

bool TOriginGridCells::RowHasSomething(int rownum) const {
    for (int col = FFixedCols; col < FColCount; ++col)
        if (GridCellFilled(Cells(col, rownum))) return true;
    return false;
}

// With nothing filled it returns the row before the first editable one, so that adding 1 gives the
// first free row in either case.
int TOriginGridCells::GetMaxFilledRowNum() const {
    for (int row = FRowCount - 1; row >= FFixedRows; --row)
        if (RowHasSomething(row)) return row;
    return FFixedRows - 1;
}

// Returns the index of the first row with a blank editable cell, so fixed rows are counted and
// later rows are ignored. With one fixed row, rows 1 and 2 full and a gap in row 3, the result is
// 3.
int TOriginGridCells::GetActualRowCount() const {
    if (FColCount == 0) return 0;
    for (int row = FFixedRows; row < FRowCount; ++row)
        for (int col = FFixedCols; col < FColCount; ++col)
            if (!GridCellFilled(Cells(col, row))) return row;
    return FRowCount;
}

// Empties the text but keeps the grid size and the fixed cells, unlike Clear.
void TOriginGridCells::ClearCells() {
    for (int row = FFixedRows; row < FRowCount; ++row)
        for (int col = FFixedCols; col < FColCount; ++col)
            FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].clear();
    CellsChanged();
}

// Only the text is removed; rows and columns stay. The clipping protects fixed cells and keeps the
// direct indexing within FCells.
void TOriginGridCells::DeleteSelected() {
    const int l = std::max(FSelection.Left, FFixedCols);
    const int t = std::max(FSelection.Top, FFixedRows);
    const int r = std::min(FSelection.Right, FColCount - 1);
    const int b = std::min(FSelection.Bottom, FRowCount - 1);
    for (int row = t; row <= b; ++row)
        for (int col = l; col <= r; ++col)
            FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].clear();
    CellsChanged();
}

// Removes the fixed cells as well, and Resize brings both fixed counts down to zero, so they must
// be set again before the grid is reused with headers.
void TOriginGridCells::Clear() { Resize(0, 0); }

void TOriginGridCells::SelectAll() { SetSelection({FFixedCols, FFixedRows, FColCount - 1, FRowCount - 1}); }

// A right and bottom edge of -1 makes the rectangle empty, so copying and deleting loop over no
// cells and InsertFromText writes none.
void TOriginGridCells::Unselect() { SetSelection({0, 0, -1, -1}); }

// Without fixed rows there is no header to click. The column is remembered as the anchor for
// HeaderMouseMove.
void TOriginGridCells::HeaderMouseDown(int col) {
    if (FFixedRows <= 0 || col < FFixedCols || col >= FColCount) return;
    FClickedCol = col;
    SetSelection({col, FFixedRows, col, FRowCount - 1});
}

// A negative FClickedCol means that no drag is in progress. Minimum and maximum let the drag go
// either way from the anchor: from column 3 to column 1 selects 1 to 3.
void TOriginGridCells::HeaderMouseMove(int col) {
    if (FClickedCol < 0 || col < FFixedCols || col >= FColCount) return;
    SetSelection({std::min(col, FClickedCol), FFixedRows, std::max(col, FClickedCol), FRowCount - 1});
}
