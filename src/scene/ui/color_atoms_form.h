#pragma once
// "Color atoms" (atoms coloured by a per-atom value), "Show certain atoms" (only chosen
// intervals and elements shown while open) and the camera window (orientation by two vectors).
#include "foundation/geometry.h"
#include "molecule/work_molecule.h"
#include "scene/color_atoms.h"
#include "scene/show_certain_atoms.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QTabWidget;
class TColorButton;
class TMolecule;
struct TPicture;

class TColorAtomsForm : public QDialog {
    Q_OBJECT
public:
    TColorAtomsForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    // Keeps a copy of the structure, colours the molecule's atoms by its values and
    // shows the window (modeless).
    void ShowMolData(const TAdvMolData& moldata);
    void ApplyAndColorAtoms();
    TAtomColoring ReadControls() const;

    QTabWidget* ColorPages; // "2 colors", "5 colors"
    TColorButton* TwoButtons[2];
    TColorButton* FiveButtons[5];
    QLineEdit* MinEdit;
    QLineEdit* MaxEdit;
    QScrollBar* ShineBar;
    QPushButton* ApplyButton;
    QPushButton* ApplyCloseButton;
    QPushButton* RestoreCloseButton;
    TAdvMolData FMolData;
    TColorAtomsSession Session;
    bool FApplied = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Finish();
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

class THideAtomsForm : public QDialog {
    Q_OBJECT
public:
    THideAtomsForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    void Proceed();
    // Shows only the atoms of the intervals whose element is checked; false at a bad line.
    bool UpdateVisiblity();
    void AddSelectedAtoms();

    QListWidget* TypesList;
    QPlainTextEdit* IntervalsMemo;
    QPushButton* UpdateButton;
    QPushButton* AddSelectedButton;
    QPushButton* CloseButton;
    THideAtomsSession Session;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool ffilling = false;
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

class TKamPosForm : public QDialog {
    Q_OBJECT
public:
    // Places the camera of pic.
    TKamPosForm(QWidget* parent, TPicture& pic, TMolecule& mol);
    void Proceed();
    void InitShowValues();
    // Orientation from the grid; false (message shown) for a zero A or a B parallel to A.
    bool GetRotMatrix();
    void CalcShowKamPos();
    bool Apply();

    QTableWidget* OrientGrid; // rows A, B; columns X, Y, Z
    QTableWidget* PosGrid;    // one row X, Y, Z
    QCheckBox* AutoCheck;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    QPushButton* OkButton;
    TRotMatrix FGotRotMatrix = BlankMatrix();
    TVect FGotKamPos;

private:
    TPicture& FPicture;
    TMolecule& FMolecule;
};

TColorAtomsForm& ColorAtomsForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
THideAtomsForm& HideAtomsForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
TKamPosForm& KamPosForm(QWidget& owner, TPicture& pic, TMolecule& mol);
