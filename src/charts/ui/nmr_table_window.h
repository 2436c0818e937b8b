#pragma once
// The atomic properties table: a per-atom value averaged over groups of atoms,
// optionally as NMR shifts against a reference and an NMR stick spectrum.
// While it is open the picture shows atom numbers; closing gives the captions
// back. Escape closes, Ctrl+C copies the table, Ctrl+A in the group list selects all.
#include "charts/nmr_table.h"
#include "results/results_replaced.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TOriginGrid;

class TNMRShowForm : public QWidget {
    Q_OBJECT
public:
    explicit TNMRShowForm(QWidget* parent = nullptr);
    ~TNMRShowForm() override;

    // Both show the window with the values; true when it opened now (it was not shown), for the
    // caller to show atom numbers on the main picture until the window closes (RestoreCaptions).
    bool ShowAnyValues(const TStepGeometry& geometry, int propnum, bool isNMR);
    bool ShowValues(const TStepGeometry& geometry, int propnum, bool recalcvals, double recalcbase, bool recalcplus,
                    bool isnmr);
    // The table from the group list; false (the message shown) when the base is no number.
    bool UpdateOutGrid(bool withintensities);
    // "Update and show NMR spectrum".
    void ShowNMRSpectrum();
    void UpdateAtomClick(int z);

    // The main window's picture gets its saved captions back when the window closes.
    std::function<void()> RestoreCaptions;

    TNMRTableCore Core;
    TOriginGrid* OriginGrid1;
    QPushButton* CopyTableButton;
    QLabel* AtomsOrGroupsLabel;
    QPlainTextEdit* GroupsMemo;
    QPushButton* CopyListButton;
    QPushButton* PasteButton;
    QPushButton* ClearButton;
    QPushButton* PrepareNMRButton;
    QMenu* UpdateAtomPopup;
    QCheckBox* RecalcValsCheck;
    QComboBox* ShiftRecountValEdit;
    QComboBox* PlusMinCombo;
    QLabel* OrigValueLabel;
    QCheckBox* TypeIntensCheck;
    QLabel* StatusLabel;
    QPushButton* UpdateButton;
    QPushButton* ShowSpectrumButton;
    QComboBox* NucleusCombo;
    QPushButton* HelpButton;
    QPushButton* CloseButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ControlsToCore();
    void CoreToControls();
    void RecalcEnabled();
    bool FShown = false;
    // The values belong to the results they came from: gone with them, the window closes.
    TResultsReplacedMembership FResults{[this] {
        if (isVisible()) close();
    }};
};
TNMRShowForm& NMRShowForm();
