#include "molecule/ui/rotator_form.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace rotatorform_detail {
TRotatorForm* gRotatorForm = nullptr;
} // namespace rotatorform_detail

TRotatorForm::TRotatorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Rotation of fragment");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ScrollBar = new QScrollBar(Qt::Horizontal, this);
    ScrollBar->setRange(0, 200);
    ScrollBar->setValue(100);
    AngleEdit = new QLineEdit("0", this);
    SetButton = new QPushButton("Set", this);
    ConfirmButton = new QPushButton("Confirm", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* l = new QGridLayout(this);
    l->addWidget(ScrollBar, 0, 0, 1, 4);
    l->addWidget(new QLabel("Angle, deg:", this), 1, 0);
    l->addWidget(AngleEdit, 1, 1);
    l->addWidget(SetButton, 1, 2);
    l->addWidget(ConfirmButton, 2, 2);
    l->addWidget(CancelButton, 2, 3);
    connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int p) {
        if (FSettingScroll) return;
        const double deg = (p - 100) / 100.0 * 180.0;
        AngleEdit->setText(QString::asprintf("%.4f", deg));
        SetAngle(deg);
    });
    auto typed = [this] {
        double deg;
        if (!TryStrToFloat(AngleEdit->text().toStdString(), deg)) return;
        SetAngle(deg);
        FSettingScroll = true;
        ScrollBar->setValue(int(std::lround(100 + deg / 180.0 * 100)));
        FSettingScroll = false;
    };
    connect(AngleEdit, &QLineEdit::returnPressed, this, typed);
    connect(SetButton, &QPushButton::clicked, this, typed);
    connect(ConfirmButton, &QPushButton::clicked, this, &TRotatorForm::Confirm);
    connect(CancelButton, &QPushButton::clicked, this, &TRotatorForm::CancelRotation);
    AlignForm(this, 0, -0.9);
}

TRotatorForm::~TRotatorForm() = default;

void TRotatorForm::PrepareRotation(TMolecule& mol) {
    Rotation.Prepare(mol);
    FSettingScroll = true;
    ScrollBar->setValue(100);
    FSettingScroll = false;
    AngleEdit->setText("0");
}

void TRotatorForm::SetAngle(double degrees) { Rotation.SetAngle(degrees); }

void TRotatorForm::Confirm() {
    Rotation.Confirm();
    close();
}

void TRotatorForm::CancelRotation() {
    Rotation.Cancel();
    close();
}

void TRotatorForm::hideEvent(QHideEvent* e) {
    // Closed otherwise than by Confirm or Cancel (its title bar, Escape): the turn stays, as one
    // step of the undo history.
    if (Rotation.Turned()) Rotation.Confirm();
    Rotation.Clear();
    QDialog::hideEvent(e);
}

TRotatorForm& RotatorForm() {
    if (!rotatorform_detail::gRotatorForm) rotatorform_detail::gRotatorForm = new TRotatorForm();
    return *rotatorform_detail::gRotatorForm;
}

void RotateAlongSelectedCommand(TMolecule& mol) {
    if (mol.selected.selnum != 2) throw EQuorvantaError("2 atoms must be selected.");
    RotatorForm().PrepareRotation(mol);
    RotatorForm().show();
}
