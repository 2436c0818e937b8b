#pragma once
// The MO energy diagram window, its style dialog and the energy-range dialog.
// Escape closes; Ctrl+C copies the level table.
#include "charts/mo_diagram.h"
#include "charts/ui/chart_dialogs.h"
#include "results/results_replaced.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TChartView;
class TColorButton;
class TOriginGrid;
class TStepGeometry;

// The energy range of a diagram typed by hand ("Y min", "Y max").
class TChooseChartYFrameForm : public TChooseChartFrameForm {
    Q_OBJECT
public:
    explicit TChooseChartYFrameForm(QWidget* parent = nullptr);
    // Modal; false when cancelled, when a cell is no number, or when Y max is below Y min (said).
    bool EditFrame(double& ymin, double& ymax);
    bool UpdateChartFrame(TMODiagramCore& core);
};
TChooseChartYFrameForm& ChooseChartYFrameForm();

// Edits a diagram style in place; "Apply" and "Ok" call the apply callback.
class TMODiagramStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TMODiagramStyleForm(QWidget* parent = nullptr);
    // Remembers the record and the callback, fills the controls, shows the dialog (modeless).
    void EditStyle(PMODiagramStyle editingstyle, std::function<void()> applyproc);
    void UpdateComponents();
    void WatchCompsEnabled();
    // Reads the controls back in order; a width of 0 or less or a bad number raises
    // EQuorvantaError, the fields read before it keep their new values.
    void UpdateStyle();
    // The buttons; a refused value is shown and nothing more happens.
    void OkClick();
    void ApplyClick();
    void SaveClick();

    TColorButton* BackColorButton;
    QLineEdit* GraphTitleEdit;
    QPushButton* SpeedButton7;  // title font
    TColorButton* TitleBackColorButton;
    QLineEdit* AlBetArrDistEdit;
    TColorButton* ArrowColorButton;
    QLineEdit* ArrowWidthEdit;
    QLineEdit* ArrowLengthEdit;
    TColorButton* AlphaOccColButton;
    TColorButton* AlphaUnOccColButton;
    QLineEdit* AlphaMOsTitleEdit;
    TColorButton* BetaOccColButton;
    TColorButton* BetaUnOccColButton;
    QLineEdit* BetaMOsTitleEdit;
    TColorButton* ROHFColButton;
    QLineEdit* HorizWidthEdit;
    QLineEdit* HorizLengthEdit;
    QLineEdit* AlBetHorIntersEdit;
    QCheckBox* ShowLegendCheck;
    QPushButton* LegendFontButton;
    QLabel* LegendBackColLabel;
    TColorButton* LegendBackColButton;
    QCheckBox* ShowLabelsCheck;
    QPushButton* SpeedButton1;  // labels font
    TColorButton* LabelsBackColButton;
    TColorButton* LabelsBorderColButton;
    QCheckBox* ShowAxesCheck;
    QCheckBox* AxisCustomIncrementCheck;
    QLineEdit* AxisIncrementEdit;
    QPushButton* YAxisFontButton;
    QCheckBox* FixedXScaleCheck;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* SaveButton;
    QPushButton* CancelButton;

    // The fonts of the font dialogs, taken into the record by UpdateStyle.
    TFontData GraphTitleFont, LegendFontData, LabelsFontData, YAxisFontData;
    PMODiagramStyle FStyle = nullptr;
    std::function<void()> FApplyProc;
};
TMODiagramStyleForm& MODiagramStyleForm();

class TMODiagramForm : public QWidget {
    Q_OBJECT
public:
    explicit TMODiagramForm(QWidget* parent = nullptr);
    ~TMODiagramForm() override;

    // The diagram that follows is of this geometry's results: it closes when they are replaced.
    void FollowResults(const TStepGeometry& geometry);
    void ShowDiagram(const std::vector<double>& alphamos, const std::vector<double>* betamos,
                     const std::vector<std::string>* alphasyms, const std::vector<std::string>* betasyms,
                     bool hasuorro, int alphaocccount, int realbetaocccount, int firstalphamonum, int firstbetamonum,
                     bool ismcscf);
    bool HasBetaMos() const { return Core.HasBetaMos(); }
    // The style dialog's apply callback.
    void GraphStyleChanged();
    // The controls from the core again.
    void MirrorControls();
    // Lays the chart out for the view and draws the arrows for that scale.
    void RedrawArrows();

    TMODiagramCore Core;
    TChartView* Chart1;
    QToolButton* SpeedButton1;  // rescale
    QToolButton* SpeedButton2;  // zoom out
    QPushButton* SetFrameButton;
    QPushButton* StyleButton;
    QPushButton* CopyPictureButton;
    QLabel* PosLabel;
    QComboBox* EnergiesUnitsCombo;
    QCheckBox* ShowLabelsCheck;
    QComboBox* LabelsTypeCombo;
    QCheckBox* ShowArrowsCheck;
    TOriginGrid* OriginGrid1;
    QPushButton* CopyTextButton;
    QComboBox* LumoNumCombo;
    QComboBox* HomoNumCombo;
    QComboBox* OrbDiffUnitsCombo;
    QLineEdit* OrbEnDiffEdit;
    QPushButton* CopyDiffButton;
    QPushButton* HelpButton;
    QPushButton* CloseButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Changed();
    bool FMirroring = false;
    // The diagram closes with the results it came from (FollowResults).
    TResultsReplacedMembership FResults{[this] { close(); }};
};
TMODiagramForm& MODiagramForm();
