#include "foundation/ui/table_grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStyleOptionViewItem>

#include <algorithm>

// Qt model over the grid's cells; all cells, headers included, are items.
class TOriginGridItemModel final : public QAbstractTableModel {
public:
    explicit TOriginGridItemModel(TOriginGrid* grid) : QAbstractTableModel(grid), FGrid(grid) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FGrid->RowCount(); }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : FGrid->ColCount();
    }
    bool IsFixed(const QModelIndex& i) const {
        return i.row() < FGrid->FixedRows() || i.column() < FGrid->FixedCols();
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(FGrid->Cells(i.column(), i.row()));
        if (role == Qt::BackgroundRole && IsFixed(i)) return QApplication::palette().button();
        return {};
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole) return false;
        FGrid->SetCells(i.column(), i.row(), v.toString().toStdString());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        if (!i.isValid()) return Qt::NoItemFlags;
        if (IsFixed(i)) return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (FGrid->Editing()) f |= Qt::ItemIsEditable;
        return f;
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    void Refresh() {
        if (rowCount({}) > 0 && columnCount({}) > 0)
            emit dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
    }

private:
    TOriginGrid* FGrid;
};

TOriginGrid::TOriginGrid(QWidget* parent) : QTableView(parent), FModel(new TOriginGridItemModel(this)) {
    setModel(FModel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setDefaultSectionSize(64);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ViewSelectionToCells(); });
    SelectionChanged();
}

TOriginGrid::~TOriginGrid() = default;

void TOriginGrid::SetEditing(bool v) {
    TOriginGridCells::SetEditing(v);
    setEditTriggers(v ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed
                      : QAbstractItemView::NoEditTriggers);
}

void TOriginGrid::SetDefaultColWidth(int w) { horizontalHeader()->setDefaultSectionSize(w); }

int TOriginGrid::FindCol(int x) const { return columnAt(x); }

void TOriginGrid::WidenColumnsToTexts() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridline = showGrid() ? 1 : 0;
    for (int c = 0; c < ColCount(); ++c) {
        int needed = 0;
        for (int r = 0; r < RowCount(); ++r) {
            if (Cells(c, r).empty()) continue;
            const QModelIndex i = FModel->index(r, c);
            needed = std::max(needed, itemDelegateForIndex(i)->sizeHint(option, i).width() + gridline);
        }
        if (needed > columnWidth(c)) setColumnWidth(c, needed);
    }
}

void TOriginGrid::CellsChanged() {
    if (FModel) FModel->Refresh();
}

void TOriginGrid::SizeChanged() {
    if (!FModel) return; // still being constructed
    FModel->Reset();
    SelectionChanged();
}

void TOriginGrid::SelectionChanged() {
    if (FSyncing || !FModel) return;
    FSyncing = true;
    const TGridRect& s = Selection();
    QItemSelection sel;
    const int l = std::max(s.Left, 0), t = std::max(s.Top, 0);
    const int r = std::min(s.Right, ColCount() - 1), b = std::min(s.Bottom, RowCount() - 1);
    if (l <= r && t <= b) sel.select(FModel->index(t, l), FModel->index(b, r));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    if (l <= r && t <= b) selectionModel()->setCurrentIndex(FModel->index(t, l), QItemSelectionModel::NoUpdate);
    FSyncing = false;
}

void TOriginGrid::ViewSelectionToCells() {
    if (FSyncing) return;
    const QModelIndexList idx = selectionModel()->selectedIndexes();
    TGridRect r{0, 0, -1, -1};
    if (!idx.isEmpty()) {
        r = {idx.front().column(), idx.front().row(), idx.front().column(), idx.front().row()};
        for (const QModelIndex& i : idx) {
            r.Left = std::min(r.Left, i.column());
            r.Right = std::max(r.Right, i.column());
            r.Top = std::min(r.Top, i.row());
            r.Bottom = std::max(r.Bottom, i.row());
        }
    }
    FSyncing = true;
    SetSelection(r);
    FSyncing = false;
}

void TOriginGrid::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) {
        CopySelectedToClipboard();
        return;
    }
    if (Editing() && e->matches(QKeySequence::Paste)) {
        InsertFromClipboard();
        return;
    }
    if (Editing() && e->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        DeleteSelected();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TOriginGrid::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && FixedRows() > 0 && rowAt(e->position().toPoint().y()) == 0)
        HeaderMouseDown(FindCol(e->position().toPoint().x()));
}

void TOriginGrid::mouseMoveEvent(QMouseEvent* e) {
    QTableView::mouseMoveEvent(e);
    if ((e->buttons() & Qt::LeftButton) && ClickedCol() >= 0 && rowAt(e->position().toPoint().y()) == 0)
        HeaderMouseMove(FindCol(e->position().toPoint().x()));
}

void TOriginGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    HeaderMouseUp();
}
