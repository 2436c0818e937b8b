#pragma once
// "Reading the trajectory file by parts": whether to read a huge trajectory whole or only
// every n-th step and/or a range of steps.
#include <QDialog>

#include <cstdint>

#include "readers/part_read_answers.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;

class TTrajectoryPartReadForm : public QDialog {
    Q_OBJECT
public:
    explicit TTrajectoryPartReadForm(QWidget* parent = nullptr);

    // Shows the window for a file of `fsize` bytes; false when cancelled. The outputs of
    // switched-off choices stay as they were; numbers are 0-based.
    bool GetReadByPartsParams(std::int64_t fsize, bool& useconstraints, bool& readindsteps, int& indstepseach,
                              int& indstepsstart, bool& readpart, int& partbeg, int& partlast);
    // The same as a filter.
    bool GetReadByPartsFilter(std::int64_t fsize, TTrajectoryFilter& filter);

    QLabel* TopLabel;
    QRadioButton* ReadEntirelyRadio;
    QRadioButton* ReadByPartsRadio;
    QCheckBox* ReadIndStepsCheck;
    QLabel *ReadIndStepsLabel1, *ReadIndStepsLabel2;
    QLineEdit *IndStepsEachEdit, *IndStepsStartEdit;
    QCheckBox* ReadPartCheck;
    QLabel *ReadPartLabel1, *ReadPartLabel2;
    QLineEdit *PartBegEdit, *PartLastEdit;
    QPushButton *OkButton, *CancelButton;

private:
    void UpdateEnabling();
    void OkClick();
    TTrajectoryFilter FFilter;
    bool FRes = false;
};

TTrajectoryPartReadForm& TrajectoryPartReadForm();
