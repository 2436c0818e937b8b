#pragma once
// The program's table control: shows TOriginGridCells (fixed rows and columns
// drawn as headers), copies with Ctrl+C, pastes with Ctrl+V and empties cells
// with Delete when Editing is on; a press on the top fixed row selects columns.
#include "foundation/grid_cells.h"

#include <QTableView>

class TOriginGridItemModel;

class TOriginGrid : public QTableView, public TOriginGridCells {
    Q_OBJECT
public:
    explicit TOriginGrid(QWidget* parent = nullptr);
    ~TOriginGrid() override;

    void SetEditing(bool v) override;
    void SetDefaultColWidth(int w);
    // Widens every column narrower than its widest text (fixed rows included), so no cell is cut;
    // wider columns keep their width.
    void WidenColumnsToTexts();
    // Column under a client x position; -1 beyond the last column.
    int FindCol(int x) const;

protected:
    void CellsChanged() override;
    void SelectionChanged() override;
    void SizeChanged() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ViewSelectionToCells();
    TOriginGridItemModel* FModel;
    bool FSyncing = false;
};
