#pragma once
// The Preferences dialog: edits the options; "Save preferences" writes them.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;
class QTabWidget;

class Toptionsform : public QDialog {
    Q_OBJECT
public:
    explicit Toptionsform(QWidget* parent = nullptr);
    // Fills the controls, shows the dialog modally.
    void EditOptions();
    void UpdateComponents();
    void ApplyChanges();
    void okbuttonClick();

    QCheckBox* autoshowfirsthelpcheck = nullptr;
    QListWidget* SpecHintsCheckList = nullptr;
    QListWidget* SpecWarningsCheckList = nullptr;
    QComboBox* DefaultViewTypeCombo = nullptr;
    QRadioButton* VY1Button = nullptr;
    QRadioButton* VYm1Button = nullptr;
    QComboBox* StructComparerStyle = nullptr;
    QComboBox* CoordsFormatCombo = nullptr;
    QSlider* msangstremsaddtrack = nullptr;
    QSlider* mskamzmulttrack = nullptr;
    QSlider* mssceneradsaddtrack = nullptr;
    QSlider* msatomaddtrack = nullptr;
    QSlider* mskameraradsaddtrack = nullptr;
    QSlider* HeightMoveRangetrack = nullptr;
    QSlider* HeightRotAngletrack = nullptr;
    QCheckBox* transpplanescheck = nullptr;
    QLineEdit* formchkedit = nullptr;
    QLineEdit* GamBondThresholdEdit = nullptr;
    QCheckBox* ShowGamBondsCheck = nullptr;
    QCheckBox* CutOverlapAtomsCifCheck = nullptr;
    QLineEdit* DistAutoCutThreshold = nullptr;
    QLineEdit* DistManualCutThreshold = nullptr;
    QCheckBox* ShowPrAxesAfterSetMomInCheck = nullptr;
    QCheckBox* HideShadowsForBigNumAtomsCheck = nullptr;
    QCheckBox* saveprefscheck = nullptr;
    class QPushButton* HelpButton = nullptr;
    QTabWidget* Pages = nullptr;
    bool FViewOrientChanged = false;
    bool FViewTypeChanged = false;
};

Toptionsform* OptionsForm();
