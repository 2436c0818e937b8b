#pragma once
// The spectrum window: sticks and the broadened curve of computed or given
// lines, the value table, and the controls of TSpectrumCore, which it mirrors.
// Keys: Enter in an edit applies it, Escape closes, and on the chart "+"/"-"
// zoom, Backspace undoes the zoom, Home resets the ranges, arrows scroll.
#include "charts/spectrum_core.h"
#include "results/results_replaced.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSplitter;
class QToolButton;
class TChartView;
class TOriginGrid;

class TSpectrumForm : public QWidget {
    Q_OBJECT
public:
    explicit TSpectrumForm(QWidget* parent = nullptr);
    ~TSpectrumForm() override;

    // Entry points; each replaces what the window showed and shows it (not modally).
    void ViewVibrSpectrum(const TResultData& results, TPicture& pic, int jobnum, bool irintens);
    void ViewAnharmSpectrum(const TResultData& results, int jobnum, int sptype);
    void ViewTDDFTSpectrum(const TResultData& results, TStepGeometry* geometry, int tdgraphtype);
    void ViewSpectrum(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& xname,
                      const std::string& yname, const std::string& formcaption, bool axisnoninverted);
    void ViewSpectrum(const std::vector<double>& xvals, const std::vector<double>& yvals, const std::string& xname,
                      const std::string& yname, const std::string& formcaption, bool axisnoninverted);
    void ViewSpectrumWithBroadening(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& xname,
                                    const std::string& yname, const std::string& formcaption, bool axisnoninverted,
                                    double halfwidth);

    TSpectrumCore Core;

    // Controls (named as the program names them).
    QComboBox* GraphTypesCombo;
    TChartView* Chart1;
    QCheckBox* BroadCheck;
    QComboBox* BroadList;
    QPushButton* ChangeInteprCoordsButton;
    QPushButton* EsportInterpValuesButton;
    QCheckBox* HideVertsCheck;
    QCheckBox* ScaleIntensityCheck;
    QLineEdit* ScaleIntensCoefEdit;
    QPushButton* SetScaleIntensButton;
    QLabel* BandWidthLabel;
    QLineEdit* BandWidthEdit;
    QPushButton* SetBandWidthButton;
    QScrollBar* BandWidthScroll;
    QCheckBox* ShowPeaksCheck;
    QComboBox* PeaksTypeCombo;
    QCheckBox* ShowMarksCheck;
    QComboBox* MarksTypeCombo;
    QCheckBox* InvertXCheck;
    QCheckBox* ColorbandsCheck;
    QComboBox* ColorModeCombo;
    QToolButton* ResetButton;
    QPushButton* SpeedButton2;  // "Set custom frame"
    QLabel* PosLabel;
    QPushButton* StyleButton;
    QPushButton* Button1;       // "Copy picture"
    TOriginGrid* OriginGrid1;
    QPushButton* Button5;       // "Import values"
    QPushButton* Button2;       // "Copy"
    QCheckBox* ShowNumbersCheck;
    QCheckBox* ScaleXCheck;
    QLineEdit* ScaleCoefEdit;
    QPushButton* SetScaleCoefButton;
    QCheckBox* ScaleYCheck;
    QLineEdit* ScaleYCoefEdit;
    QPushButton* SetScaleYCoefButton;
    QCheckBox* NormalizeYCheck;
    QPushButton* Button4;       // "Help"
    QPushButton* Button3;       // "Close"

    // The controls from the core and the chart shown again.
    void MirrorControls();
    // Handlers of the buttons that open dialogs or use the clipboard.
    void InterpolationCoordinatesClick();
    void ExportValuesClick();
    void ImportValuesClick();
    void StyleButtonClick();
    void CopyPictureClick();
    void SetCustomFrameClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildBroadeningPanel();
    QWidget* BuildBottomBar();
    QWidget* BuildRightPanel();
    QWidget* FRightPanel = nullptr;
    // Runs a handler of the core; a number error is shown as the program shows errors, the
    // warnings the core met in the warning window (ShowReadNotes).
    void Run(const std::function<void()>& handler);
    void ShowView();
    // A spectrum of results is gone with them; one of given values stays.
    TResultsReplacedMembership FResults{[this] {
        if (Core.ResultsReplaced()) close();
        MirrorControls();
    }};
    bool FMirroring = false;
};

TSpectrumForm& SpectrumForm();
