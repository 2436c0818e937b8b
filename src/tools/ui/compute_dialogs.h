#pragma once
// The small dialogs of the xtb computations: settings, charge and multiplicity, and the
// coordinates of a relaxed scan or constrained optimisation.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TComputModulePropsForm : public QDialog {
    Q_OBJECT
public:
    explicit TComputModulePropsForm(QWidget* parent = nullptr);
    // Shows the settings; "Ok" writes them back (false: nothing changed).
    bool EditProps(int& gfnNum, int& optconvergence, bool& checkelmultpossible);

    QListWidget* gfnMethNumList;
    QListWidget* optconvlist;
    QCheckBox* ElsMultPossibleCheck;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

class TChooseChargeSpinForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseChargeSpinForm(QWidget* parent = nullptr);
    // "Ok": the two numbers read back and true; otherwise false and they keep their values. A pair
    // for which `error` gives a text is not taken: the text is shown and the dialog opens again.
    using TChargeMultError = std::function<std::string(int charge, int multipl)>;
    bool GetChargeMult(int& charge, int& multipl, const TChargeMultError& error = {});
    // The "+" and "-" buttons: adds tag to the edit's number (multiplicity at least 1).
    void PlusMinusClick(QLineEdit* edit, int tag);

    QLineEdit* ChargeEdit;
    QLineEdit* MultEdit;
    QPushButton* ChargePlus;
    QPushButton* ChargeMinus;
    QPushButton* MultPlus;
    QPushButton* MultMinus;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

class TChooseScanParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseScanParamsForm(QWidget* parent = nullptr);
    // Shows the text; "Ok" replaces inpout by the edited lines and reads the force constant.
    bool GetScanParametersAsText(std::vector<std::string>& inpout, bool canpressclean, double& fconst);
    void CleanButtonClick();

    QPlainTextEdit* ParamsMemo;
    QComboBox* ForceConstantCombo;
    QPushButton* CleanButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

TComputModulePropsForm& ComputModulePropsForm();
TChooseChargeSpinForm& ChooseChargeSpinForm();
TChooseScanParamsForm& ChooseScanParamsForm();
