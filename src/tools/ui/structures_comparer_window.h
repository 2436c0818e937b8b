#pragma once
// The window "Structures Comparer": the superposition of the two structures of a comparer with
// the displacement of every atom and element, choosing which atoms count.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "tools/structures_comparer.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class TShowCompStructForm : public QDialog {
public:
    explicit TShowCompStructForm(QWidget* parent = nullptr);
    // Opens on a comparer that holds two structures (otherwise nothing happens).
    void CompareStructures(TComparer& comparer);

    QComboBox* CalcTypeCombo() const { return FCalcType; }
    QListWidget* WeigthsList() const { return FWeights; }
    QTableWidget* RMSDGrid() const { return FGrid; }
    QLineEdit* RMSDEdit() const { return FRmsd; }
    QPushButton* RecalculateButton() const { return FRecalc; }
    QPushButton* CustomWeightsButton() const { return FCustom; }

private:
    void RebuildList();
    void WeightsFromList();
    void Display();
    TCompCalcType Mode() const;

    TComparer* FComparer = nullptr;
    std::vector<TCompListEntry> FEntries;
    QComboBox* FCalcType;
    QListWidget* FWeights;
    QPushButton* FCustom;
    QTableWidget* FGrid;
    QLineEdit* FRmsd;
    QPushButton* FRecalc;
};

TShowCompStructForm& ShowCompStructForm();

