#pragma once
// "Graph style" of a chart with two line series: it edits the global two-line style,
// applies it to the chart on "Apply" and "Ok" and writes customgraphstyle.dat on "Save".
// Modeless and on top; what was applied stays when it closes.
#include "charts/two_line_chart_style.h"
#include "charts/ui/chart_style_form.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TColorButton;

struct TLine2StyleControls {
    QGroupBox* Group = nullptr;
    QCheckBox* ShowLineCheck = nullptr;
    QComboBox* StyleCombo = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QToolButton* IncWidthButton = nullptr;
    QToolButton* DecWidthButton = nullptr;
    TColorButton* ColorButton = nullptr;
    QCheckBox* ShowPointsCheck = nullptr;
    QLineEdit* PointsSizeEdit = nullptr;
    QToolButton* IncPointsSizeButton = nullptr;
    QToolButton* DecPointsSizeButton = nullptr;
    TColorButton* PointsColorButton = nullptr;
    QComboBox* PointsStyleCombo = nullptr;
    QCheckBox* ShowPointsBorderCheck = nullptr;
    QPushButton* PointsBorderPenButton = nullptr;
    std::vector<QWidget*> LineControls, PointControls; // with their labels
};

class TChartStyle2linesForm : public QDialog {
    Q_OBJECT
public:
    explicit TChartStyle2linesForm(QWidget* parent = nullptr);
    // Copies the chart's style in and shows the dialog; `repaint` shows the chart after an apply.
    void Edit2LinesChart(TChart& chart, std::function<void()> updateproc, std::function<void()> repaint = {});
    void UpdateComps();
    // The controls into the style, then onto the chart; false (message shown) at the first edit
    // that holds no number, the values read before it kept and the chart left alone.
    bool UpdateChart();
    void WatchCompsEnabled();

    TChart* FChart = nullptr;
    std::function<void()> FUpdateChartProc;
    std::function<void()> FRepaint;
    bool FRes = false;

    TColorButton* BackColorButton;
    QLineEdit* GraphTitleEdit;
    QPushButton* SpeedButton7; // title font
    TColorButton* TitleBackColorButton;
    // Y is the chart's left axis, X its bottom one.
    TAxisStyleControls LeftAxis, BottomAxis;
    TLine2StyleControls Line[2];
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* SaveButton;
    QPushButton* CloseButton;

private:
    QGroupBox* BuildLine(int k);
};

TChartStyle2linesForm& ChartStyle2linesForm();
