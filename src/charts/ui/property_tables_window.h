#pragma once
// The spin-spin coupling window (a matrix and a pair list) and the window of a
// table extracted from the opened file, which plots two of its columns.
// Escape closes, Ctrl+C copies the table shown.
#include <QWidget>

#include "results/results_replaced.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TOriginGrid;
class TStepGeometry;

class TSpinSpinConstShowForm : public QWidget {
    Q_OBJECT
public:
    explicit TSpinSpinConstShowForm(QWidget* parent = nullptr);
    ~TSpinSpinConstShowForm() override;
    void ShowSSConsts(const TStepGeometry& geometry);
    // Both tables from the kept elements and couplings (a copy: the results may go away).
    void ShowVals();

    QTabWidget* PageControl1;
    TOriginGrid* OriginGrid1;
    QCheckBox* DuplDiagCheck;
    QPushButton* CopyBigButton;
    TOriginGrid* OriginGrid2;
    QPushButton* CopyNarrowButton;
    QPushButton* CloseButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<int> FElements;
    std::vector<struct TConnectionData> FCouplings;
    // The window keeps copies of the couplings; it closes with the results they came from.
    TResultsReplacedMembership FResults{[this] {
        if (isVisible()) close();
    }};
};
TSpinSpinConstShowForm& SpinSpinConstShowForm();

class TExtractTableShowForm : public QWidget {
    Q_OBJECT
public:
    explicit TExtractTableShowForm(QWidget* parent = nullptr);
    // Nothing for an empty list; rows of unequal length: the message "Error", window not shown.
    void DoShowExtractedTable(const std::vector<std::vector<std::string>>& extrtable);
    // "Show graph"; false (message shown) when a cell is no number or there is no Y column.
    bool ShowGraph();

    TOriginGrid* OriginGrid1;
    QPushButton* CopyTableButton;
    QComboBox* XColCombo;
    QComboBox* YColCombo;
    QPushButton* ShowGraphButton;
    QPushButton* CloseButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
TExtractTableShowForm& ExtractTableShowForm();
