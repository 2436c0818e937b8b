#pragma once
// Controls of the mode and step animations shown under the results tree: the frequency panel's
// scale, cycle time, freeze, bond recount and displacement arrows, and the steps panel's
// animation box, step time and smoothing.
#include <QWidget>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class TResultAnimation;
class TResultDataTree;

class TFreqAnimPanel : public QWidget {
    Q_OBJECT
public:
    TFreqAnimPanel(TResultDataTree& tree, TResultAnimation& anim, QWidget* parent = nullptr);
    // Takes the state of the animation and of the tree's combos.
    void Sync();

    QComboBox* FreqScaleCombo = nullptr;
    QComboBox* freqtimecombo = nullptr;
    QPushButton* StopFreqButton = nullptr;
    QCheckBox* freqautorebondcheck = nullptr;
    QCheckBox* showdisplcheck = nullptr;
    QCheckBox* ScaledVectorsCheck = nullptr;
    QLabel* FreqThresholdLabel = nullptr;
    QComboBox* FreqThresholdCombo = nullptr;
    QPushButton* FreqToolsButton = nullptr;
    QMenu* FreqToolsPopup = nullptr;

private:
    TResultDataTree& ftree;
    TResultAnimation& fanim;
    bool fsyncing = false;
    // The texts last typed into the two combos.
    std::string ftypedscale, ftypedthreshold;
    static void ShowValueInForce(QComboBox* combo, const std::string& typed, double value);
};

class TStepsAnimPanel : public QWidget {
    Q_OBJECT
public:
    TStepsAnimPanel(TResultAnimation& anim, QWidget* parent = nullptr);
    void Sync();

    QCheckBox* animatecheck = nullptr;
    QComboBox* steptimecombo = nullptr;
    QCheckBox* softedmovingcheck = nullptr;

private:
    TResultAnimation& fanim;
    bool fsyncing = false;
};
