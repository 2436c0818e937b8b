#pragma once
// Parameter dialogs of the animations: vibration, rotation, the mode or scan job to animate,
// and the steps of scans, optimisations and trajectories. Values stay between uses.
#include "foundation/geometry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class TResultData;
struct TScanAnimParams;

class TFreqAnimForm : public QDialog {
    Q_OBJECT
public:
    explicit TFreqAnimForm(QWidget* parent = nullptr);
    bool GetAnimParams(int& shotscount, double& begphase, double& lastphase, double& scale, bool& rebond);
    QLineEdit* ShotsCountEdit = nullptr;
    QLineEdit* BegPhaseEdit = nullptr;
    QLineEdit* LastPhaseEdit = nullptr;
    QLineEdit* ScaleEdit = nullptr;
    QCheckBox* RebondCheck = nullptr;
    void OkClick();

private:
    int fshots = 20;
    double fbeg = 0, flast = 1, fscale = 1;
};

class TRotAnimForm : public QDialog {
    Q_OBJECT
public:
    explicit TRotAnimForm(QWidget* parent = nullptr);
    bool GetAnimParams(int& shotscount, double& begangle, double& lastangle, TVect& rotpoint, TVect& rotaxis,
                       bool& naturalaxis);
    QLineEdit* ShotsCountEdit = nullptr;
    QLineEdit* BegAngleEdit = nullptr;
    QLineEdit* LastAngleEdit = nullptr;
    QTableWidget* PointGrid = nullptr;
    QTableWidget* AxisGrid = nullptr;
    QComboBox* AxisTypeCombo = nullptr;
    void OkClick();

private:
    int fshots = 100;
    double fbeg = 0, flast = 0;
    TVect fpoint, faxis;
};

class TGetFreqNumForm : public QDialog {
    Q_OBJECT
public:
    explicit TGetFreqNumForm(QWidget* parent = nullptr);
    // The user chooses a mode of a job of results, or a scan job of them.
    bool GetFreq(const TResultData& results, int& jobnum, int& freqnum);
    bool GetScanJob(const TResultData& results, int& jobnum);
    QListWidget* ListBox1 = nullptr;
};

class TScanAnimationStepsForm : public QDialog {
    Q_OBJECT
public:
    explicit TScanAnimationStepsForm(QWidget* parent = nullptr);
    bool GetScanParams(int& direction, bool& skipintermsteps, int& keepingstepscount, bool& smoothing,
                       int& smoothstepscount);
    bool GetScanParams(TScanAnimParams& p);
    QComboBox* DirectionCombo = nullptr;
    QComboBox* StepsSkipOrInterpolateCombo = nullptr;
    QLineEdit* HowManyStepsToLeaveEdit = nullptr;
    QLineEdit* NumberOfInterpStepsEdit = nullptr;
    void StepsSkipOrInterpolateComboChange();
    void OkClick();

private:
    QWidget* fskipbox = nullptr;
    QWidget* finterpbox = nullptr;
    int fkeep = 0, finterp = 0;
};

TFreqAnimForm* FreqAnimForm();
TRotAnimForm* RotAnimForm();
TGetFreqNumForm* GetFreqNumForm();
TScanAnimationStepsForm* ScanAnimationStepsForm();
