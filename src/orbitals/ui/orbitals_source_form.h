#pragma once
// "Molecular orbitals source": one MO set at a time with its basis functions
// per AO, its coefficients and the centres, read only.
#include <QDialog>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTableWidget;
class TOrbitalsMatrixList;

class TOrbitalsSourceForm : public QDialog {
    Q_OBJECT
public:
    explicit TOrbitalsSourceForm(QWidget* parent = nullptr);
    void ShowOrbitals(const TOrbitalsMatrixList& orbitals);
    // Fills the three tables for set `set` of the list.
    void FillSet(int set);

    QComboBox* ComboBox1 = nullptr;
    QLabel* SourceLabel = nullptr;
    QTableWidget* OrbsGrid = nullptr;
    QTableWidget* VectorsGrid = nullptr;
    QTableWidget* CentCoordsGrid = nullptr;
    QStackedWidget* Pages = nullptr;

private:
    const TOrbitalsMatrixList* FOrbitals = nullptr;
};

TOrbitalsSourceForm& OrbitalsSourceForm();
