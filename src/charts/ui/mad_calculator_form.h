#pragma once
// "MAD calculator": the input table, "Fix B at", "Calculate" and the results table.
#include "charts/mad_calculator.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TOriginGrid;

class TMAECalculatorForm : public QWidget {
    Q_OBJECT
public:
    explicit TMAECalculatorForm(QWidget* parent = nullptr);
    void Proceed();

    TOriginGrid* SourceDataGrid;
    TOriginGrid* ResultsGrid;
    QCheckBox* FixBCheck;
    QLineEdit* FixedbvalEdit;
    QPushButton* CalculateButton;

    // "Calculate" on the grid's cells; the results shown again.
    void CalculateClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CopyCells(const TOriginGridCells& from, TOriginGridCells& to);
    TMAECalculatorCore FCore;
};

TMAECalculatorForm& MAECalculatorForm();
