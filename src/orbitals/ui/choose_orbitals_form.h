#pragma once
// "Molecular orbitals to render": the check list of MOs and densities and,
// when rendering, the grid they are evaluated on.
#include <QDialog>
#include <optional>
#include <vector>

#include "orbitals/orbital_choice.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QToolButton;
class TOrbitalsMatrixList;

class TChooseMolOrbsForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseMolOrbsForm(QWidget* parent = nullptr);
    // The chosen codes; nothing when cancelled.
    std::optional<std::vector<int>> GetOrbitalsList(const std::string& caption, const TOrbitalsMatrixList& orbitals,
                                                    bool alldefault, bool cangettotaldensity);
    // The same with the grid and the cube choices (hascubes: grid jobs exist already).
    std::optional<std::vector<int>> GetRenderOrbitalsList(const TOrbitalsMatrixList& orbitals, bool hascubes,
                                                          TRenderGrid& grid, bool& deleteoldcubes, bool& savetocubefile);

    TChooseMolOrbsState State;
    QListWidget* CheckListBox1 = nullptr;
    QGroupBox* OrbParamsGroup = nullptr;
    QLineEdit* PointsPerAngEdit = nullptr;
    QSlider* PointsPerAngTrack = nullptr;
    QLineEdit* MapSizeEdit = nullptr;
    QSlider* MapSizeTrack = nullptr;
    QToolButton* ExplCoordsButton = nullptr;
    QLabel* PointsCountLabel = nullptr;
    QCheckBox* SaveCubeCheck = nullptr;
    QCheckBox* DeleteOldCubesCheck = nullptr;

    // Recomputes the grid from the edits and releases "Explicit coordinates".
    void GridEditsChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ToList();
    void FromList();
    const TOrbitalsMatrixList* FOrbitals = nullptr;
    bool FTrackLock = false;
};

TChooseMolOrbsForm& ChooseMolOrbsForm();
