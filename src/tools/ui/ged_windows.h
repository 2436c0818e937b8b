#pragma once
// The two listings of the "GED tools" menu: distance groups and internal coordinates of the
// current molecule.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TTermsShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TTermsShowForm(QWidget* parent = nullptr);
    void ShowTerms();
    // False (text kept) when the convergence does not read or the molecule is too large.
    bool ReShowLines();
    QPlainTextEdit* Memo1;
    QLineEdit* ConvEdit;
    QComboBox* SortTypeCombo;
    QCheckBox* ArbPairsCheck;
};
TTermsShowForm& TermsShowForm();

class TCoordsShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TCoordsShowForm(QWidget* parent = nullptr);
    void ShowCoords();
    void ReShowLines();
    QPlainTextEdit* Memo1;
};
TCoordsShowForm& CoordsShowForm();
