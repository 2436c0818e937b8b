#pragma once
// The cube panel of the results window: mirrors TSurfPanelControls and hands
// clicks and Enter presses to the tree's handlers; the file and picture
// dialogs of the cube commands live here.
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TResultDataTree;
class Tresultdataform;
struct TComboState;

// Refills the combo when its items differ from the state's, and mirrors its enabled state
// (the current item is left to the caller).
void MirrorComboItems(QComboBox* box, const TComboState& s);

class TCubePanel : public QWidget {
    Q_OBJECT
public:
    // A panel of the window's tree; the window is rebuilt when grid jobs are added or changed.
    TCubePanel(Tresultdataform& owner, TResultDataTree& tree, QWidget* parent);
    // After a handler: the window mirrors its panels.
    std::function<void()> AfterControl;
    void Mirror();
    // The colour bar of the mapping range.
    void DrawColorRange();

    QToolButton* ShowSurfaceButton = nullptr;
    QToolButton* ShowBearButton = nullptr;
    QToolButton* ShowPlaneButton = nullptr;
    QToolButton* DoubleSignedButton = nullptr;
    QToolButton* HideAtomsButton = nullptr;
    QToolButton* LoadAtomsButton = nullptr;
    QToolButton* DrawMapButton = nullptr;
    QToolButton* KeepButton = nullptr;
    QToolButton* ClearAllButton = nullptr;
    QToolButton* OpsButton = nullptr;
    QToolButton* CubeOperationsButton = nullptr;
    QLineEdit* surfvaledit = nullptr;
    QLineEdit* MinValEdit = nullptr;
    QLineEdit* MaxValEdit = nullptr;
    QComboBox* BearScaleCombo = nullptr;
    QComboBox* OtherCubsCombo = nullptr;
    QLabel* BearScaleLabel = nullptr;
    QLabel* OtherCubsLabel = nullptr;
    QLabel* colorrangeimage = nullptr;

    // The menu commands (also reached by tests).
    void Addcubes1Click();
    void Performoperationontwocubessubstractetc1Click();
    void Saveallcubes1Click();
    void Saveimagesofallcubes1Click();
    void Savecurrentcubetofile1Click();
    void Exportcurrentcubeascolumn1Click();
    void Importcubeascolumn1Click();

private:
    Tresultdataform& FWindow;
    TResultDataTree& FTree;
    void After();
    // A name for a cube file ("cub" added); empty when cancelled or not to be overwritten.
    std::string AskCubeFileName();
};
