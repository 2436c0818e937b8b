#pragma once
// The parameter window of the molecular mechanics: equilibrium lengths and force constants of
// the common bonds and the charges of H, C, N and O.
#include <QDialog>

class QTableWidget;
class QPushButton;
class QScrollBar;
class TMMParams;

class TMolMechForm : public QDialog {
    Q_OBJECT
public:
    explicit TMolMechForm(QWidget* parent = nullptr);
    // Fills the grids and scroll bars from the parameters.
    void FillFrom(const TMMParams& params);

    QTableWidget* BondsGrid;
    QTableWidget* AtomsGrid;
    QScrollBar* BondBars[7];
    QScrollBar* AtomBars[4];
    QPushButton* ApplyButton;
};

TMolMechForm& MolMechForm();
