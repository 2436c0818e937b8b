/*
 * Runs a modeless dialog that shifts and turns the molecule last handed to Proceed. Tick boxes
 * choose the operations, and UpdateEnabled lets a field be edited only while its box is ticked. Ok
 * goes through ApplyTransformation, which turns the ticked fields into one shift and three angles
 * and hands them to the molecule in a single call. The molecule is held by a plain pointer from
 * Proceed on, so it must still exist when Ok is pressed.
 */
#include "molecule/ui/translate_form.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace translatecoords_detail {
TTranslateCoordsForm* gTranslateCoordsForm = nullptr;
} // namespace translatecoords_detail

TTranslateCoordsForm::TTranslateCoordsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Geometry transformations");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    TranslateCheck = new QCheckBox("Translate coordinates, Angs", this);
    RotXCheck = new QCheckBox("Rotate by X axis, deg", this);
    RotYCheck = new QCheckBox("Rotate by Y axis, deg", this);
    RotZCheck = new QCheckBox("Rotate by Z axis, deg", this);
    auto field = [this] { return new QLineEdit("0", this); };
    XEdit = field();
    YEdit = field();
    ZEdit = field();
    RotXEdit = field();
    RotYEdit = field();
    RotZEdit = field();
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* l = new QGridLayout(this);
    l->addWidget(TranslateCheck, 0, 0, 1, 6);
    l->addWidget(new QLabel("X", this), 1, 0);
    l->addWidget(XEdit, 1, 1);
    l->addWidget(new QLabel("Y", this), 1, 2);
    l->addWidget(YEdit, 1, 3);
    l->addWidget(new QLabel("Z", this), 1, 4);
    l->addWidget(ZEdit, 1, 5);
    l->addWidget(RotXCheck, 2, 0, 1, 4);
    l->addWidget(RotXEdit, 2, 4, 1, 2);
    l->addWidget(RotYCheck, 3, 0, 1, 4);
    l->addWidget(RotYEdit, 3, 4, 1, 2);
    l->addWidget(RotZCheck, 4, 0, 1, 4);
    l->addWidget(RotZEdit, 4, 4, 1, 2);
    l->addWidget(OkButton, 5, 3, 1, 1);
    l->addWidget(CancelButton, 5, 4, 1, 2);
    // toggled also fires when code changes a box, so the unticking in Proceed reaches
    // UpdateEnabled the same way as a click.
    for (QCheckBox* c : {TranslateCheck, RotXCheck, RotYCheck, RotZCheck})
        connect(c, &QCheckBox::toggled, this, &TTranslateCoordsForm::UpdateEnabled);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // The error is caught inside the slot because Qt does not support exceptions leaving a
        // signal handler. After the message the window stays open with the typed text, ready to be
        // corrected.
        try {
            ApplyTransformation();
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
            return;
        }
        close();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    UpdateEnabled();
    AlignForm(this, -0.9, -0.5);
}

void TTranslateCoordsForm::UpdateEnabled() {
    for (QLineEdit* e : {XEdit, YEdit, ZEdit}) e->setEnabled(TranslateCheck->isChecked());
    RotXEdit->setEnabled(RotXCheck->isChecked());
    RotYEdit->setEnabled(RotYCheck->isChecked());
    RotZEdit->setEnabled(RotZCheck->isChecked());
}

void TTranslateCoordsForm::Proceed(TMolecule& mol) {
    FMol = &mol;
    for (QCheckBox* c : {TranslateCheck, RotXCheck, RotYCheck, RotZCheck}) c->setChecked(false);
    UpdateEnabled();
    show();
}

void TTranslateCoordsForm::ApplyTransformation() {
    // Before the first Proceed there is no molecule; the fields are then not read at all.
    if (!FMol) return;
    auto num = [](QLineEdit* e) { return StrToFloat(e->text().trimmed().toStdString()); };
    // Every ticked field is read before the molecule changes.
    const TVect shift = TranslateCheck->isChecked() ? TVect{num(XEdit), num(YEdit), num(ZEdit)} : TVect{0, 0, 0};
    // Angles are typed in degrees and passed in radians: 90 gives 90 * pi / 180, about 1.571. An
    // unticked axis counts as 0 and its field is not parsed, so unreadable text there does no
    // harm.
    const double ax = RotXCheck->isChecked() ? num(RotXEdit) * M_PI / 180 : 0;
    const double ay = RotYCheck->isChecked() ? num(RotYEdit) * M_PI / 180 : 0;
    const double az = RotZCheck->isChecked() ? num(RotZEdit) * M_PI / 180 : 0;
    FMol->TranslateRotateCurrentMolecule(shift, {ax, ay, az});
}

// The window is made on the first call, without a parent, and the same object is returned from
// then on, which is how the typed numbers last from one use to the next.
TTranslateCoordsForm& TranslateCoordsForm() {
    if (!translatecoords_detail::gTranslateCoordsForm)
        translatecoords_detail::gTranslateCoordsForm = new TTranslateCoordsForm();
    return *translatecoords_detail::gTranslateCoordsForm;
}
