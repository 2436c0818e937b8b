#pragma once
// The two listings of the "GED tools" menu: distance groups and internal coordinates of a
// molecule, which the window follows once shown for it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TMolecule;

class TTermsShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TTermsShowForm(QWidget* parent = nullptr);
    void ShowTerms(const TMolecule& mol);
    // False (text kept) when the convergence does not read or the molecule is too large.
    bool ReShowLines();
    QPlainTextEdit* Memo1;
    QLineEdit* ConvEdit;
    QComboBox* SortTypeCombo;
    QCheckBox* ArbPairsCheck;

private:
    const TMolecule* FMol = nullptr;
};
TTermsShowForm& TermsShowForm();

class TCoordsShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TCoordsShowForm(QWidget* parent = nullptr);
    void ShowCoords(const TMolecule& mol);
    void ReShowLines();
    QPlainTextEdit* Memo1;

private:
    const TMolecule* FMol = nullptr;
};
TCoordsShowForm& CoordsShowForm();
