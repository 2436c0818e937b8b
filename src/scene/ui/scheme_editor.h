#pragma once
// "Scheme editor": every stored property of one display scheme on eight pages. It edits a
// working copy and copies it back on "Ok", "Apply" or "Save"; only the sphere maps the change
// needs are renewed.
#include "render/display_scheme.h"
#include "scene/style_edits.h"

#include <QDialog>
#include <memory>

class TMolecule;
struct TPicture;
struct TScene;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QLabel;
class QToolButton;
class TColorButton;
class TColorGroupBox;

class Tschemeeditform : public QDialog {
    Q_OBJECT
public:
    Tschemeeditform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    ~Tschemeeditform() override;
    // Opens the editor modally on scheme (normally the current one).
    void EditScheme(TScheme& scheme);
    // Fills every page from the working copy (EditScheme does it before showing).
    void Prepare(TScheme& scheme);
    // Stores the pages into the working copy and copies it into the edited scheme; false (message
    // shown) when a field does not hold a number.
    bool ApplyChanges();
    bool SaveClick();
    const TScheme& WorkingCopy() const { return *fcurscheme; }
    TSchemeEditMarks Marks;

    QTabWidget* Pages;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* SaveButton;
    QPushButton* CloseButton;
    // Common properties.
    TColorButton* BackColorButton;
    QCheckBox* LightingCheck;
    QLineEdit* MainLightEdits[3];
    QLineEdit* SecondLightEdits[3];
    QCheckBox* ShadowsCheck;
    QCheckBox* TwoLightsCheck;
    QCheckBox* GridCheck;
    QCheckBox* RotateGridCheck;
    QCheckBox* EdgesCheck;
    QCheckBox* MonochromeCheck;
    TColorButton* MainLightColor;
    QSlider* MainLightTracks[3];
    TColorButton* SecondLightColor;
    QSlider* SecondLightTracks[3];
    QCheckBox* FogCheck;
    QSlider* FogTrack;
    QSlider* BorderTrack;
    QCheckBox* FixedWidthCheck;
    QRadioButton* WithBordersRadio;
    QRadioButton* WhiteColorRadio;
    // Atom properties.
    QListWidget* ElementList;
    TColorGroupBox* AtomColorBox;
    QLineEdit* AtomRadiusEdit;
    QCheckBox* AtomTranspCheck;
    QCheckBox* OnlyCaptionCheck;
    // Bond properties.
    QListWidget* BondTypeList;
    QRadioButton* Bond3dRadio;
    QRadioButton* Bond2dRadio;
    QComboBox* BondStyleCombo;
    TColorGroupBox* BondColorBox;
    QSlider* SoftingTrack;
    QLineEdit* BondRadiusEdit;
    QCheckBox* BondTranspCheck;
    QCheckBox* MultiCylCheck;
    QLabel* CylLabel;
    QLineEdit* CylEdit;
    QToolButton* CylPlus;
    QToolButton* CylMinus;
    QListWidget* LineTypeList;
    QPushButton* Line1PenButton;
    QPushButton* Line2PenButton;
    // Isosurface style.
    QRadioButton* IsoKindRadios[3];
    TColorButton* IsoLineButtons[2];
    TColorButton* IsoSurfButtons[2];
    TColorButton* IsoMapButtons[5];
    QScrollBar* IsoShineBar;
    QCheckBox* IsoTranspCheck;
    // Labels.
    QCheckBox* LabOnAtomCheck;
    QCheckBox* Lab3dCheck;
    QCheckBox* LabWithLineCheck;
    QPushButton* LabFontButton;
    QPushButton* LabLineStyleButton;
    QCheckBox* LabPropSizeCheck;
    QCheckBox* LabFilledCheck;
    QCheckBox* LabSmallDigitsCheck;
    QLabel* LabSizeLabel;
    QLineEdit* LabSizeEdit;
    QSlider* LabSizeTrack;
    QToolButton* LabSizePlus;
    QToolButton* LabSizeMinus;
    QLineEdit* PropSizeEdit;
    QSlider* PropSizeTrack;
    // Struct. params.
    QPushButton* ParFontButton;
    QPushButton* ParPenButton;
    QPushButton* ParArcPenButton;
    QLineEdit* DigLenEdit;
    QLineEdit* DigAngEdit;
    // Vectors.
    QListWidget* VectKindList;
    QLineEdit* VectLengthEdit;
    QCheckBox* VectLengthRelCheck;
    QLineEdit* VectWidthEdit;
    QCheckBox* VectWidthRelCheck;
    QLineEdit* VectPointerEdit;
    TColorGroupBox* VectColorBox;
    QCheckBox* BothSidedCheck;
    QPushButton* AxesFontButton;
    TColorButton* PlanesColorButton;
    QLineEdit* PlaneSizeEdit;
    // 2d style.
    QCheckBox* AutoLabelsCheck;
    QCheckBox* HideTypesCheck;
    QPlainTextEdit* HideTypesMemo;
    QRadioButton* CarbonsOnlyRadio;
    QRadioButton* AnyHeteroRadio;
    QCheckBox* HideLabelsCheck;
    QPlainTextEdit* HideLabelsMemo;
    QCheckBox* HideFragsCheck;
    QPlainTextEdit* HideFragsMemo;

    TPen FStParamsPen, FStParamsArcPen, FLine1Pen, FLine2Pen, FLabelLinePen;
    TFont FLabelFont, FStParamsFont, FAxesFont;
    int CurAtomType = 0;
    int CurBondType = 0;
    int CurVectType = 0;

private:
    void BuildCommonPage();
    void BuildAtomPage();
    void BuildBondPage();
    void BuildIsoPage();
    void BuildLabelsPage();
    void BuildParamsPage();
    void BuildVectorsPage();
    void Build2dPage();
    void WatchComponents();
    void ShowAtom();
    void StoreAtom();
    void ShowBond();
    void StoreBond();
    void BondEnabled();
    void StoreCommon();
    void ShowIso();
    void IsoKindChanged();
    void StoreIso();
    void LabelsEnabled();
    void StoreLabels();
    void StoreParams();
    void ShowVect();
    void StoreVect();
    void Enabled2d();
    void Store2d();
    int IsoKind() const;
    void LightTouched() { Marks.lightcolchanged = true; }

    TScheme* feditingscheme = nullptr;
    std::unique_ptr<TScheme> fcurscheme;
    bool curatomchanged = false;
    bool ffilling = false;
    std::array<TColor, 2> FIsoLine{}, FIsoSurf{};
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

Tschemeeditform& schemeeditform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
