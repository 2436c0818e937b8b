/*
 * Asks the user for computation settings, for charge and multiplicity, and for scan parameters,
 * each in a modal dialog. A caller takes the shared form from its accessor and calls the one
 * method that fills the widgets, runs exec() and copies the answers back after "Ok". Where numbers
 * are typed, the "Ok" button checks the text before closing, so the conversions after exec() work
 * on text that has already been read once. On cancel the caller's variables stay as they were.
 */
#include "tools/ui/compute_dialogs.h"

#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "foundation/text_basic.h"
#include "platform/notifier.h"
#include "tools/xtb_driver.h"
#include "tools/ui/calculator_window_helpers.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace computedialogs {

// Hands the buttons back through the reference parameters and connects them straight to accept and
// reject. A dialog that must check its input first has to undo the "Ok" connection.
void AddOkCancel(QDialog* d, QVBoxLayout* lay, QPushButton*& ok, QPushButton*& cancel, const QString& cancelcaption) {
    auto* row = new QHBoxLayout();
    ok = new QPushButton("Ok", d);
    cancel = new QPushButton(cancelcaption, d);
    // Makes Enter press "Ok".
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

} // namespace computedialogs

TComputModulePropsForm::TComputModulePropsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ComputModulePropsForm");
    setWindowTitle("Computation settings");
    auto* lay = new QVBoxLayout(this);
    auto* g1 = new QGroupBox("Computation method", this);
    auto* l1 = new QVBoxLayout(g1);
    gfnMethNumList = new QListWidget(g1);
    // The order matters: EditProps takes row 0 as method number 1 and row 1 as number 2.
    gfnMethNumList->addItems({"GFN-1", "GFN-2"});
    l1->addWidget(gfnMethNumList);
    lay->addWidget(g1);
    auto* g2 = new QGroupBox("Optimization convergence criterion", this);
    auto* l2 = new QVBoxLayout(g2);
    optconvlist = new QListWidget(g2);
    // The row index itself is the convergence value, from 0 for loose to 2 for tight.
    optconvlist->addItems({"Loose (quick optimization)", "Standard",
                           "Tight (very slow, but possibly you will not need to use the \"Set point group\" tool)"});
    l2->addWidget(optconvlist);
    lay->addWidget(g2);
    ElsMultPossibleCheck =
        new QCheckBox("Check whether the combination of number of electrons and multiplicity is possible", this);
    lay->addWidget(ElsMultPossibleCheck);
    computedialogs::AddOkCancel(this, lay, OkButton, CancelButton, "Cancel");
    AlignForm(this);
}

// The arguments serve as both input and output, and are written only after "Ok".
bool TComputModulePropsForm::EditProps(int& gfnNum, int& optconvergence, bool& checkelmultpossible) {
    // Rows count from 0 and methods from 1. Clamping keeps a row selected for a bad stored value:
    // 5 selects row 1 and comes back as 2 after "Ok".
    gfnMethNumList->setCurrentRow(std::clamp(gfnNum - 1, 0, 1));
    optconvlist->setCurrentRow(std::clamp(optconvergence, 0, 2));
    ElsMultPossibleCheck->setChecked(checkelmultpossible);
    if (exec() != QDialog::Accepted) return false;
    gfnNum = gfnMethNumList->currentRow() + 1;
    optconvergence = optconvlist->currentRow();
    checkelmultpossible = ElsMultPossibleCheck->isChecked();
    return true;
}

TChooseChargeSpinForm::TChooseChargeSpinForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ChooseChargeSpinForm");
    setWindowTitle("Choose charge and spin");
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    // Builds one line of the grid and stores the new widgets in the members passed by reference,
    // so charge and multiplicity share the same layout and button logic.
    auto row = [&](int r, const QString& caption, QLineEdit*& edit, QPushButton*& plus, QPushButton*& minus) {
        grid->addWidget(new QLabel(caption, this), r, 0);
        edit = new QLineEdit(this);
        grid->addWidget(edit, r, 1);
        plus = new QPushButton("+", this);
        minus = new QPushButton("-", this);
        plus->setFixedWidth(28);
        minus->setFixedWidth(28);
        grid->addWidget(plus, r, 2);
        grid->addWidget(minus, r, 3);
        // The click handlers run long after this lambda has returned, so they capture a plain copy
        // of the pointer.
        QLineEdit* e = edit;
        connect(plus, &QPushButton::clicked, this, [this, e] { PlusMinusClick(e, 1); });
        connect(minus, &QPushButton::clicked, this, [this, e] { PlusMinusClick(e, -1); });
    };
    row(0, "Charge:", ChargeEdit, ChargePlus, ChargeMinus);
    row(1, "Multiplicity:", MultEdit, MultPlus, MultMinus);
    lay->addLayout(grid);
    computedialogs::AddOkCancel(this, lay, OkButton, CancelButton, "Cancel");
    // An unreadable number keeps the dialog open with its message.
    disconnect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        int c = 0, m = 0;
        // The numbers read here serve the check alone; GetChargeMult reads the edits again after
        // the dialog closes.
        if (!TryStrToIntStd(CuttenString(StdStr(ChargeEdit->text())), c) ||
            !TryStrToIntStd(CuttenString(StdStr(MultEdit->text())), m)) {
            // Reads the charge once more to choose which text to quote. With "1" and "x" the
            // charge is fine, so 'x' is named; when both are bad, the charge is named.
            qv::GetNotifier().ShowMessage("'" + StdStr(TryStrToIntStd(CuttenString(StdStr(ChargeEdit->text())), c)
                                                           ? MultEdit->text()
                                                           : ChargeEdit->text()) +
                                              "' is not a valid integer value",
                                          qv::MessageKind::Error);
            return;
        }
        accept();
    });
    AlignForm(this);
}

// One handler for all four buttons, with tag 1 or -1; the edit tells it whether the multiplicity
// limit applies.
void TChooseChargeSpinForm::PlusMinusClick(QLineEdit* edit, int tag) {
    int v = 0;
    // Text that is no integer is left as typed, without a message.
    if (!TryStrToIntStd(CuttenString(StdStr(edit->text())), v)) return;
    v += tag;
    // A multiplicity of 1 stays 1 on "-", while a charge may go below zero.
    if (edit == MultEdit && v < 1) v = 1;
    edit->setText(QString::number(v));
}

// Runs the dialog until a pair is accepted or the user cancels. The edits are filled once, before
// the loop, so after a refusal the dialog reopens with the numbers just typed.
bool TChooseChargeSpinForm::GetChargeMult(int& charge, int& multipl, const TChargeMultError& error) {
    ChargeEdit->setText(QString::number(charge));
    MultEdit->setText(QString::number(multipl));
    while (exec() == QDialog::Accepted) {
        const int c = StrToInt(CuttenString(StdStr(ChargeEdit->text())));
        const int m = StrToInt(CuttenString(StdStr(MultEdit->text())));
        // Without an error function each readable pair is taken, as the text is then empty.
        if (const std::string refused = error ? error(c, m) : std::string(); !refused.empty()) {
            qv::GetNotifier().ShowMessage(refused, qv::MessageKind::Error);
            continue;
        }
        charge = c;
        // Both values are stored together after the check, so a refused pair never reaches the
        // caller.
        multipl = m;
        return true;
    }
    return false;
}

TChooseScanParamsForm::TChooseScanParamsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ChooseScanParamsForm");
    setWindowTitle("Choose parameters for relaxed PES scan");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Parameter for scan or fix", this));
    ParamsMemo = new QPlainTextEdit(this);
    lay->addWidget(ParamsMemo);
    CleanButton = new QPushButton("Clean angles (e.g. make 59.0 equal 60.0, etc.)", this);
    lay->addWidget(CleanButton);
    lay->addWidget(
        new QLabel("Force constant (set a bigger value to keep the fixed parameters equidistant):", this));
    ForceConstantCombo = new QComboBox(this);
    // Values outside the list can be typed, which is why "Ok" has to check the text.
    ForceConstantCombo->setEditable(true);
    ForceConstantCombo->addItems({"0.01", "0.1", "1.0", "5.0", "20.0"});
    // Starts at "1.0". This is set at construction only, so the shared form keeps the last choice
    // for its next use.
    ForceConstantCombo->setCurrentIndex(2);
    lay->addWidget(ForceConstantCombo);
    computedialogs::AddOkCancel(this, lay, OkButton, CancelButton, "Cancel");
    // As in the charge dialog, the direct connection must go so that an unreadable force constant
    // keeps the window open.
    disconnect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        double v = 0;
        if (!TryStrToFloat(CuttenString(StdStr(ForceConstantCombo->currentText())), v)) {
            qv::GetNotifier().ShowMessage(
                "'" + StdStr(ForceConstantCombo->currentText()) + "' is not a valid floating point value",
                qv::MessageKind::Error);
            return;
        }
        accept();
    });
    connect(CleanButton, &QPushButton::clicked, this, [this] { CleanButtonClick(); });
    resize(460, 300);
    AlignForm(this);
}

// Works on a copy of the lines and writes the memo once at the end, so an error raised while
// cleaning leaves the user's text untouched.
void TChooseScanParamsForm::CleanButtonClick() {
    std::vector<std::string> lines;
    for (const QString& s : ParamsMemo->toPlainText().split('\n')) lines.push_back(StdStr(s));
    try {
        // False means there is nothing to write back, and the memo is not reset.
        if (!CleanScanAngles(lines)) return;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    QStringList out;
    for (const std::string& s : lines) out << QStr(s);
    ParamsMemo->setPlainText(out.join('\n'));
}

// inpout is both input and output, while fconst is output only: the combo box shows its own last
// value, not the caller's.
bool TChooseScanParamsForm::GetScanParametersAsText(std::vector<std::string>& inpout, bool canpressclean,
                                                    double& fconst) {
    QStringList in;
    for (const std::string& s : inpout) in << QStr(s);
    ParamsMemo->setPlainText(in.join('\n'));
    // The caller decides whether cleaning the angles is offered for these parameters.
    CleanButton->setEnabled(canpressclean);
    if (exec() != QDialog::Accepted) return false;
    // Cleared after "Ok" and not before, so cancelling keeps the caller's lines.
    inpout.clear();
    // Splitting keeps empty lines, and an emptied memo gives one empty string, not an empty list.
    for (const QString& s : ParamsMemo->toPlainText().split('\n')) inpout.push_back(StdStr(s));
    // The "Ok" handler has already read this same text successfully.
    fconst = StrToFloat(CuttenString(StdStr(ForceConstantCombo->currentText())));
    return true;
}

// The form is created on the first call, which must come after the QApplication exists. It is held
// by a pointer that is never deleted, so no widget destructor runs during static destruction at
// exit.
TComputModulePropsForm& ComputModulePropsForm() {
    static auto* f = new TComputModulePropsForm();
    return *f;
}

// The same object serves each call, so pointers to its widgets stay valid between uses.
TChooseChargeSpinForm& ChooseChargeSpinForm() {
    static auto* f = new TChooseChargeSpinForm();
    return *f;
}

// Reusing one form is what carries the force constant over from one scan to the next.
TChooseScanParamsForm& ChooseScanParamsForm() {
    static auto* f = new TChooseScanParamsForm();
    return *f;
}
