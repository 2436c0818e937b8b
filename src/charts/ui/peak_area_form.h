#pragma once
// "Calculate the area of a peak on a spectrum": the data page, the graph page with the
// anchor points of the background, the area and the chart tools. Mirrors TSpectrumPeakAreaCore.
#include "charts/peak_area.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TChartView;
class TOriginGrid;

class TSpectrumPeakAreaCalcForm : public QWidget {
    Q_OBJECT
public:
    explicit TSpectrumPeakAreaCalcForm(QWidget* parent = nullptr);
    void Proceed();

    TSpectrumPeakAreaCore Core;
    QTabWidget* Pages;
    TOriginGrid* SourceDataGrid;
    QCheckBox* EnterBackgroundCheck;
    TChartView* Chart1;
    QLineEdit* AnchorEdits[6][2];
    QLineEdit* PeakAreaEdit;
    QCheckBox* SmoothCheck;
    QCheckBox* ShowAnchorsCheck;
    QLabel* PosLabel;

    // The core from the controls, and back.
    void ReadControls();
    void MirrorControls();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CopyGridToCore();
    void CopyGridFromCore();
    TPeakAreaAnchor& Anchor(int i) { return i < 2 ? Core.Anchor2[i] : Core.Anchor4[i - 2]; }
    bool FMirroring = false;
};

TSpectrumPeakAreaCalcForm& SpectrumPeakAreaCalcForm();
