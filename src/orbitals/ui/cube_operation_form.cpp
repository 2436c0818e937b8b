/*
 * Runs a modal dialog that takes two grids, an operation and an optional number, and leaves the
 * decisions to State. The choice of an operation goes into State, and Mirror copies the resulting
 * label and enabled flags back to the widgets. GetOperation fills both lists, blocks in exec and
 * then asks State for the result, which works because OkClick has stored the rows and the value
 * there before accepting.
 */
#include "orbitals/ui/cube_operation_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "foundation/ui/window_placement.h"

TChooseOpForm::TChooseOpForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Cubes operation");
    resize(627, 210);
    auto* top = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("First cube"));
    FirstList = new QListWidget;
    left->addWidget(FirstList);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Second cube"));
    SecondList = new QListWidget;
    right->addWidget(SecondList);
    lists->addLayout(left);
    lists->addLayout(right);
    top->addLayout(lists);
    auto* ops = new QHBoxLayout;
    ops->addWidget(new QLabel("Operation:"));
    OperationBox = new QComboBox;
    for (const char* c : FullCubeOperationComment) OperationBox->addItem(c);
    ops->addWidget(OperationBox);
    ValueLabel = new QLabel("Multiply by:");
    ValueEdit = new QLineEdit("1.0");
    ops->addWidget(ValueLabel);
    ops->addWidget(ValueEdit);
    top->addLayout(ops);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("Ok");
    auto* cancel = new QPushButton("Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    // Connected after the items are added, because the first addItem already changes the current
    // index. State is therefore set by hand for operation 0 below.
    connect(OperationBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &TChooseOpForm::OperationChanged);
    connect(ok, &QPushButton::clicked, this, &TChooseOpForm::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    State.OperationChanged(0);
    Mirror();
    AlignForm(this);
}

void TChooseOpForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // At the initial width of 627 each list gets (627 - 635) / 2 + 300 = 296 pixels; 60 is the
    // floor for a narrow window.
    const int w = (width() - 635) / 2 + 300;
    FirstList->setFixedWidth(std::max(60, w));
    SecondList->setFixedWidth(std::max(60, w));
}

void TChooseOpForm::Mirror() {
    ValueLabel->setText(QString::fromStdString(State.valuelabel));
    ValueLabel->setEnabled(State.valueenabled);
    ValueEdit->setEnabled(State.valueenabled);
    SecondList->setEnabled(State.secondenabled);
}

void TChooseOpForm::OperationChanged(int op) {
    State.OperationChanged(op);
    Mirror();
}

void TChooseOpForm::OkClick() {
    State.first = FirstList->currentRow();
    State.second = SecondList->currentRow();
    State.value = ValueEdit->text().toStdString();
    int n1, n2;
    TCubeOperation op;
    std::string refusal;
    // This call only validates, and its results are dropped. A failure without a refusal text
    // still closes the dialog as accepted; GetOperation then returns false from its own call of
    // Result.
    if (!State.Result(n1, n2, op, refusal) && !refusal.empty()) {
        QMessageBox::warning(this, "Quorvanta", QString::fromStdString(refusal));
        return;
    }
    accept();
}

bool TChooseOpForm::GetOperation(const TResultData& data, int& n1, int& n2, TCubeOperation& operation) {
    // The old rows go into State before clear() drops them, so that a selection can carry over to
    // the refilled lists.
    State.first = FirstList->currentRow();
    State.second = SecondList->currentRow();
    State.Fill(data);
    FirstList->clear();
    SecondList->clear();
    for (const std::string& n : State.names) {
        FirstList->addItem(QString::fromStdString(n));
        SecondList->addItem(QString::fromStdString(n));
    }
    FirstList->setCurrentRow(State.first);
    SecondList->setCurrentRow(State.second);
    if (exec() != QDialog::Accepted) return false;
    std::string refusal;
    return State.Result(n1, n2, operation, refusal);
}

TChooseOpForm& ChooseOpForm() {
    static TChooseOpForm* form = new TChooseOpForm();
    return *form;
}
