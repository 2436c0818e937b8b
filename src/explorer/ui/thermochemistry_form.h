#pragma once
// "Compute thermodynamic functions": the modes to include, temperature,
// pressure, multiplicity, energy, a low-frequency threshold and the output
// units for the thermochemistry of one job, and the report.
#include <QDialog>
#include <memory>
#include <string>

#include "molecule/thermochemistry.h"
#include "results/results_replaced.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TResultData;

class TComputeThermodFuncsForm : public QDialog {
    Q_OBJECT
public:
    explicit TComputeThermodFuncsForm(QWidget* parent = nullptr);
    ~TComputeThermodFuncsForm() override;

    // The results the job numbers refer to (those of the last Proceed).
    TResultData* FResultData = nullptr;
    int FJobNum = -1;
    std::unique_ptr<TThermDataCalculator> FThermDataCalculator;

    // Shows job `jobnum` of results modelessly with its modes and conditions.
    void Proceed(TResultData& results, int jobnum);
    // Fills the calculator from the job and the controls; raises on a text that is no number.
    void UpdateData(int jobnum);
    // The energy box's value: the file's full value while the box shows it unedited, else its text.
    double ElectronicEnergy() const;
    // "Compute": false when nothing was computed (the reason was said).
    bool Compute();
    // The list buttons: 1 ticks all, 2 unticks all, 3 inverts.
    void ListButtonClick(int tag);
    // "[.]": ticks from the first to the last ticked item (all when none is ticked).
    void SelectInterval();

    QListWidget* FreqsList;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton8;
    QLineEdit* TemperEdit;
    QLineEdit* PressureEdit;
    QLineEdit* MultEdit;
    QLineEdit* ElEnEdit;
    QComboBox* OutUnitsCombo;
    QCheckBox* IncreaseFreqsCheck;
    QLineEdit* FreqsIncreaseThresholdEdit;
    QPushButton* Button1; // Compute
    QPushButton* Button2; // Close
    QPushButton* Button3; // Help
    QPlainTextEdit* OutMemo;

private:
    bool FJobGone = false; // the results changed after Proceed
    // Job numbers go stale when the results are replaced or a job is deleted.
    TResultsReplacedMembership FResults{[this] { FJobGone = true; }};
    double FFileEnergy = 0;  // the job's energy as read, and the text the box was given for it
    QString FFileEnergyText;
};

TComputeThermodFuncsForm& ComputeThermodFuncsForm();
