#pragma once
// Three small table dialogs of the chart windows: the chart frame (x and y
// ranges typed by hand), the data table for copying or typing values, and the
// grid of a broadened spectrum. Each exists once and reports through FRes,
// which only its "Ok" sets.
#include "charts/chart.h"
#include "foundation/ui/table_grid.h"

#include <QDialog>

class QPushButton;
class QWidget;

class TChooseChartFrameForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseChartFrameForm(QWidget* parent = nullptr);
    // Modal; true after "Ok" with every cell a number (the values read back in the order
    // xmin, xmax, ymin, ymax; those read before a bad cell keep their new values).
    bool EditFrame(double& xmin, double& xmax, double& ymin, double& ymax);
    // The dialog on the chart's current ranges; on "Ok" the bottom, top and left axes take them.
    // A minimum above its maximum is refused with a message and leaves the axes.
    bool UpdateChartFrame(TChart& chart);

    TOriginGrid* StringGrid1;
    QPushButton* CopyButton;
    QPushButton* PasteButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool FRes = false;
};

class TExportDataForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportDataForm(QWidget* parent = nullptr);
    // Modal table with the given buttons; the result is FRes. Callers fill the grid before
    // and read it after, using FLastRowCount.
    bool ShowEditing(int fixedcolscount, bool gridediting, bool withokcancel, bool withcopy, bool withpaste,
                     bool canextendonpaste);
    // Modeless read-only table with "Copy" and "Close" near the left edge of the screen.
    void ShowSimpleExport(int fixedcolscount);

    TOriginGrid* OriginGrid1;
    QWidget* CopyPastePanel;
    QPushButton* PasteButton;
    QPushButton* CopyButton;
    QPushButton* CloseButton;
    QPushButton* OkButton;
    bool FRes = false;
    bool FCanExtendOnPaste = false;
    int FLastRowCount = 0;
    // The table as it stood when "Ok" was pressed (the grid itself goes back to 2 rows on closing).
    TOriginGridCells FResultTable;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void PlaceButtons(bool withcopy, bool withpaste);
};

class TInterpCoordsForm : public QDialog {
    Q_OBJECT
public:
    explicit TInterpCoordsForm(QWidget* parent = nullptr);
    // Modal; true after "Ok" when the three cells parse (two numbers, then an integer).
    bool GetCoords(double& xbeg, double& xstep, int& xcount);

    TOriginGrid* StringGrid1;
    QPushButton* CopyButton;
    QPushButton* PasteButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool FRes = false;
};

TChooseChartFrameForm& ChooseChartFrameForm();
TExportDataForm& ExportDataForm();
TInterpCoordsForm& InterpCoordsForm();
