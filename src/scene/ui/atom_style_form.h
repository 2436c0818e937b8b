#pragma once
// "Atom style" and the bond style window: the look of one clicked atom or bond, for it alone
// (an individual style) or for its whole element or bond type (the current scheme).
#include "foundation/atom_bond_styles.h"

#include <QDialog>

class TMolecule;
struct TPicture;
struct TScene;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class TColorGroupBox;

class Tatomstyleform : public QDialog {
    Q_OBJECT
public:
    Tatomstyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    // Fills the window for the atom (0-based) and shows it modally.
    void EditAtom(int atomnum);
    void Prepare(int atomnum);
    void UpdateComponents();
    bool ApplyChanges();
    void RestoreClick();

    TColorGroupBox* ColorBox;
    QLineEdit* RadiusEdit;
    QCheckBox* TranspCheck;
    QCheckBox* OnlyCaptionCheck;
    QRadioButton* ClickedRadio;
    QRadioButton* AllRadio;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* RestoreButton;
    QPushButton* CancelButton;

private:
    int fatom = -1;
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

class Tbondstyleform : public QDialog {
    Q_OBJECT
public:
    Tbondstyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    void EditBond(int bondnum);
    void Prepare(int bondnum);
    void UpdateComponents();
    bool ApplyChanges();
    void RestoreClick();
    void WatchEnabled();

    TColorGroupBox* ColorBox;
    QComboBox* StyleCombo;
    QSlider* SmoothingTrack;
    QLineEdit* RadiusEdit;
    QCheckBox* TranspCheck;
    QCheckBox* MultiCylCheck;
    QLabel* CylLabel;
    QLineEdit* CylEdit;
    QToolButton* CylPlus;
    QToolButton* CylMinus;
    QListWidget* DimList;  // "3D style", "2D style"
    QListWidget* LineList; // "1 line" .. "2 different lines"
    QPushButton* Line1PenButton;
    QPushButton* Line2PenButton;
    QRadioButton* ClickedRadio;
    QRadioButton* AllRadio;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* RestoreButton;
    QPushButton* CancelButton;
    TPen FLine1Pen, FLine2Pen;

private:
    int fbond = -1;
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

Tatomstyleform& atomstyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
Tbondstyleform& bondstyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
