#pragma once
// "Molecular orbitals in input format": the orbitals as GAMESS or Gaussian
// input text, regenerated when an option changes, copied or saved.
#include <QDialog>
#include <string>

#include "orbitals/orbital_input_text.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TTextMOShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextMOShowForm(QWidget* parent = nullptr);
    // Shows the window (modeless) on the list; false with the refusal shown.
    bool ShowOrbitals(const TOrbitalsMatrixList& orbitals, ttextmoformat orbformat);
    // The text of the current options.
    std::string GetMosText() const;
    void UpdateMemo();
    // Writes the text; ".txt" added to a name without extension.
    bool SaveToFile(const std::string& filename);

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* PrintCoordsCheck = nullptr;
    QCheckBox* PrintBasisCheck = nullptr;
    QGroupBox* IntFuncsInMOsGroup = nullptr;
    QRadioButton* KeepInternalRadio = nullptr;
    QRadioButton* ConvertToCartRadio = nullptr;
    QLineEdit* AlphaMOsNumEdit = nullptr;
    QLineEdit* BetaMOsNumEdit = nullptr;

private:
    TOrbitalTextOptions Options() const;
    const TOrbitalsMatrixList* forbitals = nullptr;
    ttextmoformat FFormat = tmGAMESS;
};

TTextMOShowForm& TextMOShowForm();
