#pragma once
// "Specify displacement value": the amplitude of a random shake of the atoms.
#include <QDialog>

class TMolecule;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TChooseDisplStepForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseDisplStepForm(QWidget* parent = nullptr);
    // Modal; true with the amplitude and the choice on "Ok" (a field that is not a number
    // raises the conversion error).
    bool GetDispl(double& res, bool& applytoselected);

    QLineEdit* ValueEdit;
    QRadioButton* AllRadio;
    QRadioButton* SelectedRadio;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

TChooseDisplStepForm& ChooseDisplStepForm();
// The main window's command: asks for the amplitude, then shakes.
void RandomDisplacementCommand(TMolecule& mol);
