#pragma once
// Cells of the program's table control and their exchange with other
// programs as tab-separated text. The window (ui/table_grid.h) derives from
// this and shows the cells; everything here is headless.
#include "foundation/arrays.h"

#include <memory>
#include <string>
#include <vector>

// A rectangular range of cells (columns Left..Right, rows Top..Bottom).
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    bool operator==(const TGridRect&) const = default;
};

// Lines of a text split at CR LF, LF or CR; a final line break adds no line.
std::vector<std::string> GridTextToLines(const std::string& text);
// Cells of one pasted line: runs between tabs (bytabs) or runs of characters
// above the space; consecutive separators count as one.
std::vector<std::string> GridLineToCells(const std::string& line, bool bytabs);
// True when the text holds at least one character above the space.
bool GridCellFilled(const std::string& s);

class TOriginGridCells {
public:
    TOriginGridCells();
    virtual ~TOriginGridCells() = default;

    // Size and cells (string-grid defaults: 5 x 5 with one fixed row and column).
    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    void SetColCount(int v);
    void SetRowCount(int v);
    int FixedCols() const { return FFixedCols; }
    int FixedRows() const { return FFixedRows; }
    void SetFixedCols(int v);
    void SetFixedRows(int v);
    const std::string& Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    const TGridRect& Selection() const { return FSelection; }
    void SetSelection(const TGridRect& r);

    bool Editing() const { return FEditing; }
    virtual void SetEditing(bool v);
    bool AddRowsOnPaste() const { return FAddRowsOnPaste; }
    void SetAddRowsOnPaste(bool v) { FAddRowsOnPaste = v; }
    bool PasteOnlyByTabs() const { return FPasteOnlyByTabs; }
    void SetPasteOnlyByTabs(bool v) { FPasteOnlyByTabs = v; }
    int ClickedCol() const { return FClickedCol; }

    // Copying (text: cells joined by tabs, every row ended by CR LF).
    std::string RectText(int l, int r, int t, int b) const;
    void CopyRectToClipboard(int l, int r, int t, int b) const;
    void CopySelectedToClipboard() const;
    void CopyAllToClipboard();
    void CopyAllIncludingFixedToClipboard() const;

    // Pasting.
    void InsertFromClipboard();
    void InsertFromText(const std::string& text);
    void PasteFromClipboard();
    void PasteFromClipboardAdjustingRowCount();
    void PasteFromClipboardAdjustingColAndRowCount();
    void PasteFromStringListAdjustingColAndRowCount(const std::vector<std::string>& strlist);
    void PasteText(const std::string& text, bool adjustrows, bool adjustcols);

    // Filling from numbers.
    void AddRowToBottom(const std::vector<std::string>& row, bool autoincreaserowcount);
    void AddTwoValuesToBottom(double value1, double value2, bool autoincreaserowcount);
    void AddThreeValuesToBottom(double value1, double value2, double value3, bool autoincreaserowcount);
    void AddFourValuesToBottom(double value1, double value2, double value3, double value4,
                               bool autoincreaserowcount);
    void AddSeveralValuesToBottom(const double* values, int valcount, bool autoincreaserowcount);

    // Reading numbers back into a new array (stops at the first cell that does not parse).
    std::unique_ptr<TDoubleArray> ExtractValues(int colnum, int begrow) const;
    std::unique_ptr<TDoubleArray> ExtractValuesFree(int colnum, int begrow) const;
    void RowHasXYValues(int rownum, bool& hasx, bool& hasy, double& x, double& y) const;

    // Queries and clearing.
    int EditingColCount() const { return FColCount - FFixedCols; }
    int EditingRowCount() const { return FRowCount - FFixedRows; }
    bool RowHasSomething(int rownum) const;
    int GetMaxFilledRowNum() const;
    int GetActualRowCount() const;
    void ClearCells();
    void DeleteSelected();
    void Clear();
    void SelectAll();
    void Unselect();

    // Mouse on the top fixed row (column indices as found by the view).
    void HeaderMouseDown(int col);
    void HeaderMouseMove(int col);
    void HeaderMouseUp() { FClickedCol = -1; }

protected:
    // Hooks for the window that shows the cells.
    virtual void CellsChanged() {}
    virtual void SelectionChanged() {}
    virtual void SizeChanged() {}

private:
    void Resize(int cols, int rows);
    void FillLines(const std::vector<std::string>& lines, int top, int left, int rightlimit);
    std::unique_ptr<TDoubleArray> ExtractWith(int colnum, int begrow, bool freeparse) const;

    int FColCount = 0;
    int FRowCount = 0;
    int FFixedCols = 1;
    int FFixedRows = 1;
    std::vector<std::vector<std::string>> FCells; // [row][col]
    TGridRect FSelection;
    bool FEditing = false;
    bool FAddRowsOnPaste = false;
    int FClickedCol = -1;
    bool FPasteOnlyByTabs = false;
};
