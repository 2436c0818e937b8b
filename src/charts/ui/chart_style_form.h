#pragma once
// "Graph style": restyles a chart of the spectrum or scan-graph window through a
// chart style of its own, applied on "Apply", "Ok" and "Save"; "Save" also keeps
// it as the default of the chart kind. Modeless and on top; Enter applies the
// edit it is pressed in, Escape closes.
#include "charts/chart_style.h"
#include "charts/chart.h"

#include <QDialog>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TColorButton;

// Asks for a font or a pen starting from the given one; false when cancelled.
bool ChooseChartFont(TFontData& font, QWidget* parent);
bool ChooseChartPen(TPenData& pen);

// The controls of one axis.
struct TAxisStyleControls {
    QGroupBox* Group = nullptr;
    QCheckBox* ShowCheck = nullptr;
    QLineEdit* TitleEdit = nullptr;
    QPushButton* TitleFontButton = nullptr;
    QLineEdit* MinorCountEdit = nullptr;
    QCheckBox* CustomIncCheck = nullptr;
    QLineEdit* IncEdit = nullptr;
    QLineEdit* MinorLengthEdit = nullptr;
    QPushButton* MinorTicksPenButton = nullptr;
    QCheckBox* MinorGridCheck = nullptr;
    QPushButton* MinorGridPenButton = nullptr;
    QLineEdit* MajorLengthEdit = nullptr;
    QPushButton* MajorTicksPenButton = nullptr;
    QCheckBox* MajorGridCheck = nullptr;
    QPushButton* MajorGridPenButton = nullptr;
    QCheckBox* LabelsCheck = nullptr;
    QPushButton* LabelsFontButton = nullptr;
    QLabel* DigLabel = nullptr;
    QLineEdit* DigEdit = nullptr;
    QLabel* SepLabel = nullptr;
    QLineEdit* SepEdit = nullptr;
    std::vector<QWidget*> All;  // every control of the axis but its switch
};

// Builders shared by the style dialogs; `dialog` parents the colour and font dialogs. Font and
// pen buttons edit their field at once.
TColorButton* NewStyleColorButton(QWidget* parent, QWidget* dialog);
QPushButton* NewStyleFontButton(QWidget* parent, const char* caption, TFontData& font, QWidget* dialog);
QPushButton* NewStylePenButton(QWidget* parent, const char* caption, TPenData& pen);
// An integer edit with "+" and "-" beside it (never below minvalue; a text that is no integer
// stays) at grid (row, col); its label, edit and buttons are added to `group`.
struct TStyleIntEdit {
    QLineEdit* Edit = nullptr;
    QToolButton* Plus = nullptr;
    QToolButton* Minus = nullptr;
};
TStyleIntEdit NewStyleIntEdit(QWidget* parent, QGridLayout* grid, int row, int col, const char* caption, int minvalue,
                              std::vector<QWidget*>* group = nullptr);
// One axis column; its font and pen buttons edit `prefs`. The tick edits' "+" and "-" go to `spins`.
QGroupBox* BuildAxisStyleControls(TAxisStyleControls& a, QWidget* parent, const char* showcaption, TChartAxisPrefs& prefs,
                                  QWidget* dialog, std::vector<TStyleIntEdit>* spins = nullptr);
// The axis record into the column (all but the switch) and back, in the dialog's order; reading
// throws EQuorvantaError at the first edit that holds no number, the fields before it kept.
void ShowAxisStyle(TAxisStyleControls& a, const TChartAxisPrefs& p);
void ReadAxisStyle(const TAxisStyleControls& a, TChartAxisPrefs& p);
// The column on only with its switch; the increment, grid pens and value settings with theirs.
void WatchAxisStyleEnabled(TAxisStyleControls& a);

class TChartStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TChartStyleForm(QWidget* parent = nullptr);

    // Styles `chart` (kind 0..3); `repaint` shows the chart again after every apply, `updateproc`
    // (may be empty) runs after an apply that changed the number of mark digits.
    void EditOneLineChart(TChart& chart, std::function<void()> updateproc, int charttype,
                          std::function<void()> repaint = {});

    // The controls from the chart (through the style), and the style from the controls onto the
    // chart; false (with the number error shown) when an edit does not hold a number.
    void UpdateComps();
    bool UpdateChart();
    void WatchEnabled();

    TChart* FChart = nullptr;
    TChartPrefs FChartPrefs;
    std::function<void()> FUpdateChartProc;
    std::function<void()> FRepaint;
    int FChartType = 0;
    bool FRes = false;

    // General.
    TColorButton* BackColorButton;
    QLineEdit* GraphTitleEdit;
    QPushButton* SpeedButton7;  // title font
    TColorButton* TitleBackColorButton;
    // Axes: X is the bottom axis, Y the left one.
    TAxisStyleControls XAxis, YAxis;
    // Lines.
    QGroupBox* LinesGroup;
    QCheckBox* ShowLineCheck;
    QComboBox* LineStyleCombo;
    QLineEdit* LineWidthEdit;
    TColorButton* LineColorButton;
    QCheckBox* ShowPointsCheck;
    QLineEdit* LinePointsSizeEdit;
    TColorButton* LinePointsColorButton;
    QComboBox* LinePointsStyleCombo;
    QCheckBox* PointsBorderCheck;
    QPushButton* PointsBorderPenButton;
    std::vector<QWidget*> LineControls, PointControls;
    // Verticals.
    QGroupBox* VertsGroup;
    QComboBox* VertStyleCombo;
    QLineEdit* VertWidthEdit;
    TColorButton* VertColorButton;
    QCheckBox* VertBorderCheck;
    QPushButton* VertBorderPenButton;
    // Marks.
    QGroupBox* MarksGroup;
    TColorButton* MarksColorButton;
    QCheckBox* MarksTransparentCheck;
    QPushButton* MarksFontButton;
    QCheckBox* MarksBorderCheck;
    QPushButton* MarksBorderPenButton;
    QCheckBox* MarksArrowsCheck;
    QLineEdit* MarksArrowLengthEdit;
    QPushButton* MarksArrowPenButton;
    QLineEdit* MarksDigitsEdit;
    // Bottom row.
    QPushButton* OkButton;
    QPushButton* CloseButton;
    QPushButton* ApplyButton;
    QPushButton* SaveButton;
    // The "+" (tag 1) or "-" (tag -1) button of an integer edit.
    QToolButton* SpinButton(QLineEdit* edit, int tag) const;

private:
    std::map<QLineEdit*, std::pair<QToolButton*, QToolButton*>> FSpins;
    QWidget* BuildAxis(TAxisStyleControls& a, const char* showcaption, TChartAxisPrefs TChartPrefs::*field);
    QWidget* BuildLines();
    QWidget* BuildVerts();
    QWidget* BuildMarks();
    QLineEdit* IntEdit(QWidget* parent, class QGridLayout* grid, int row, int col, const char* caption, int minvalue,
                       std::vector<QWidget*>* group = nullptr);
    QPushButton* FontButton(QWidget* parent, const char* caption, TFontData& font);
    QPushButton* PenButton(QWidget* parent, const char* caption, TPenData& pen);
    TColorButton* ColorButton(QWidget* parent);
    QCheckBox* Check(QWidget* parent, const char* caption);
    void Save();
};

TChartStyleForm& ChartStyleForm();
