#pragma once
// "Collisional diameter computation" and "Molecular area calculator": their results drawn over
// the molecule (spheres, box or rectangle, mesh) while the window is open.
#include "tools/collision_diameter.h"
#include "tools/molecular_area.h"
#include "tools/tool_scene_objects.h"
#include "tools/ui/calculator_window_helpers.h"

class QLineEdit;
class QPushButton;

class TCollDiamForm : public TCalcWindow {
    Q_OBJECT
public:
    // Computes for mol and draws over it in scene, shown in pic.
    TCollDiamForm(QWidget* parent, TMolecule& mol, TPicture& pic, TScene& scene);
    // Computes with the progress window (Stop changes nothing), draws and shows.
    void ComputeAndShowDiam();
    // Takes away what the last computation drew.
    void RestoreOldAtoms();
    void CopyClick();

    QLineEdit* aedit;
    QLineEdit* bedit;
    QLineEdit* cedit;
    QLineEdit* ABCEdit;
    QPushButton* Button3;
    QPushButton* Button2;
    QPushButton* Button1;
    TToolSceneShow Shown;
    // Threads of the orientation search (0: one per core).
    int SearchThreads = 0;
    // The search's progress (fraction done, true stops); empty: the progress window with Stop.
    TPercentOutProc Progress;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TMolecule& FMol;
};

class TMolSquareCalcForm : public TCalcWindow {
    Q_OBJECT
public:
    // Computes for the selection of mol and draws over it in scene, shown in pic.
    TMolSquareCalcForm(QWidget* parent, TMolecule& mol, TPicture& pic, TScene& scene);
    void ComputeAndShowSquare();
    void RestoreOldAtoms();

    QLineEdit* aedit;
    QLineEdit* bedit;
    QLineEdit* SquareEdit;
    QLineEdit* AreaEdit;
    TToolSceneShow Shown;
    int SearchThreads = 0;
    TPercentOutProc Progress;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TMolecule& FMol;
};

// The windows owner keeps, computing for mol and drawing over it in scene, shown in pic.
TCollDiamForm& CollDiamForm(QWidget& owner, TMolecule& mol, TPicture& pic, TScene& scene);
TMolSquareCalcForm& MolSquareCalcForm(QWidget& owner, TMolecule& mol, TPicture& pic, TScene& scene);
// Closes the windows above that owner keeps (their objects leave the scene); none is made.
void CloseSizeAreaWindows(QWidget& owner);
