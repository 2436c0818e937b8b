#pragma once
// "Cube coordinates": origin, steps and point counts of the grid on which
// orbitals are evaluated, shown in angstrom or bohr.
#include <QDialog>

class QListWidget;
class TOriginGrid;

class TCubeCoordsForm : public QDialog {
    Q_OBJECT
public:
    explicit TCubeCoordsForm(QWidget* parent = nullptr);
    // True with the edited values (angstrom) on "Ok"; the values stay as they were
    // on "Cancel" or when a cell is no number (the message shown).
    bool GetCubeCoordinates(double& xbeg, double& ybeg, double& zbeg, double& xstep, double& ystep, double& zstep,
                            int& xcount, int& ycount, int& zcount);
    // Shows the values (the unit selected) without running the dialog.
    void Fill(const double* beg, const double* step, const int* count);
    // Reads the cells back; false when one is no number.
    bool Read(double* beg, double* step, int* count) const;

    QListWidget* ListBox1 = nullptr;
    TOriginGrid* OriginGrid1 = nullptr;
};

TCubeCoordsForm& CubeCoordsForm();
