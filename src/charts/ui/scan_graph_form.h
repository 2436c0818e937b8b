#pragma once
// The scan, convergence and trajectory graph window: the chart of one curve
// beside its value table, the energy recount panel under the table and the
// button bar under the chart. Mirrors TScanGraphCore. Escape closes, Ctrl+C
// copies the table as text, the readout follows the mouse.
#include "charts/scan_graph.h"
#include "results/results_replaced.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TChartView;
class TOriginGrid;
class TResultData;
class TEnergyRecountPanel;

class TScanGraphForm : public QWidget {
    Q_OBJECT
public:
    explicit TScanGraphForm(QWidget* parent = nullptr);

    // Entry points (as the core's); each shows the window when its data qualify.
    void ViewScanGraph(TResultData& results, int jobnum, int graphtype);
    void ViewScanFromParamGraph(TResultData& results, int jobnum, const TVariInfo& paramvari);
    void ViewScanParamFromStepGraph(TResultData& results, int jobnum, const TVariInfo& paramvari);
    void ViewOptGraph(TResultData& results, int jobnum, int scannum, int graphtype);
    void ViewSCFConvergenceGraph(int jobnum, const TStepGeometry* geometry);
    void ViewBOMDGraph(TResultData& results, int jobnum, int scannum, int graphtype);
    void ViewBOMD1GeomParamGraph(TResultData& results, int jobnum, int scannum, const TVariInfo& vari);
    void ViewCustomDataGraph(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& chartname,
                             const std::string& xname, const std::string& yname, bool enrecountenabled);
    void ViewCustomGraph(const TDoubleArray& XValues, const TDoubleArray& YValues, const TBoolArray& hasyvalues,
                         const std::string& chartname, const std::string& xname, const std::string& yname,
                         int recounttype);

    TScanGraphCore Core;

    TChartView* Chart1;
    QToolButton* SpeedButton1;
    QPushButton* SpeedButton2;  // "Set custom frame"
    QPushButton* StyleButton;
    QPushButton* Button1;       // "Copy picture"
    QPushButton* Button2;       // "Copy text"
    QLabel* PosLabel;
    TOriginGrid* StringGrid1;
    TEnergyRecountPanel* Recount;  // under the table
    QPushButton* Button3;       // "Close"

    void MirrorControls();
    void CopyTextClick();
    // The main window's picture shows a step of a job (a click on a point or a row of a graph of steps).
    std::function<void(int jobnum, int geometry)> ShowStep;
    void ShowStepOfRow(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Run(const std::function<void()>& handler);
    void Shown(bool show);
    // A graph of a job's values shown, its rows linked to the job's steps: the window listens to
    // the results they came from.
    void ShownOf(bool show, const TResultData& results);
    bool FMirroring = false;
    // A graph of a job's steps closes with the results they came from (its rows would show steps of
    // other results); one of given values stays.
    TResultsReplacedMembership FResults{[this] {
        if (isVisible()) close();
    }};
};

TScanGraphForm& ScanGraphForm();
