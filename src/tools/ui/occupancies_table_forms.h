/*
 * Declares the two tool windows and the accessors that return one shared instance of each. The
 * constructors create all the controls and wire their signals to the public methods, so the
 * pointers have no initial values of their own and are valid once construction is done. Controls
 * and methods are public, so other code can fill in a field and call a method directly.
 */
#pragma once
// "Occupancies calculator" and "Table formatter".
#include "tools/ui/calculator_window_helpers.h"

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QLabel;
class TOriginGrid;

class TOccsCalculatorForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TOccsCalculatorForm(QWidget* parent = nullptr);
    // Has to follow any change of UseDegLevelsCheck made by code, or the column count won't match
    // what CalcShowOccs reads.
    void UpdateComponents();
    void DegeneracyClick();
    void CalcShowOccs();

    QLineEdit* TempEdit;
    QComboBox* TempUnitsCombo;
    QPushButton* CalculateButton;
    TOriginGrid* EnergiesGrid;
    QCheckBox* UseDegLevelsCheck;
    QComboBox* InputEnUnitsCombo;
    QPushButton* CopyInButton;
    QPushButton* PasteButton;
    QPushButton* ClearButton;
    QLabel* TempLabel;
    QComboBox* OutputEnUnitsCombo;
    TOriginGrid* OccsGrid;
    QPushButton* CopyOutButton;
};

class TTableFormatterForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TTableFormatterForm(QWidget* parent = nullptr);
    void WatchCompsEnabled();
    // The tag is added to the digit count, which never drops below zero.
    void StepDigits(int tag);
    void PasteClick();
    void ConvertClick();
    void CopyClick();

    TOriginGrid* SourceGrid;
    QPushButton* PasteButton;
    QPushButton* ClearButton;
    QComboBox* ElementsSeparatorSourceCombo;
    QLabel* DigCountLabel;
    QLineEdit* DigCountEdit;
    QPushButton* DigPlus;
    QPushButton* DigMinus;
    QComboBox* DecSeparatorCombo;
    QCheckBox* ExchangeColsRowsCheck;
    QCheckBox* FixedSepPosCheck;
    QCheckBox* ConvertToColCheck;
    QPushButton* ConvertButton;
    TOriginGrid* DestGrid;
    QPushButton* CopyButton;
    QPushButton* CloseButton;
};

TOccsCalculatorForm& OccsCalculatorForm();
TTableFormatterForm& TableFormatterForm();
