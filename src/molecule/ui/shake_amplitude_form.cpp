#include "molecule/ui/shake_amplitude_form.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "molecule/ui/molecule_window_hooks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace choosedispl_detail {
TChooseDisplStepForm* gChooseDisplStepForm = nullptr;
} // namespace choosedispl_detail

TChooseDisplStepForm::TChooseDisplStepForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Specify displacement value");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ValueEdit = new QLineEdit("0.01", this);
    AllRadio = new QRadioButton("Apply to all atoms", this);
    SelectedRadio = new QRadioButton("Apply only to selected atoms", this);
    AllRadio->setChecked(true);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel("X=X+[-0.5;+0.5]*", this), 0, 0);
    l->addWidget(ValueEdit, 0, 1);
    l->addWidget(new QLabel("Here X means x,y,z coordinates of each atom", this), 1, 0, 1, 2);
    l->addWidget(AllRadio, 2, 0, 1, 2);
    l->addWidget(SelectedRadio, 3, 0, 1, 2);
    l->addWidget(OkButton, 4, 0);
    l->addWidget(CancelButton, 4, 1);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.8);
}

bool TChooseDisplStepForm::GetDispl(double& res, bool& applytoselected) {
    if (exec() != QDialog::Accepted) return false;
    res = StrToFloat(ValueEdit->text().trimmed().toStdString());
    applytoselected = SelectedRadio->isChecked();
    return true;
}

TChooseDisplStepForm& ChooseDisplStepForm() {
    if (!choosedispl_detail::gChooseDisplStepForm) choosedispl_detail::gChooseDisplStepForm = new TChooseDisplStepForm();
    return *choosedispl_detail::gChooseDisplStepForm;
}

void RandomDisplacementCommand(TMolecule& mol) {
    double displ = 0;
    bool sel = false;
    if (!ChooseDisplStepForm().GetDispl(displ, sel)) return;
    mol.MakeRandomDisplacement(displ, sel);
    mol.NoteChange({.Status = "Added random displacements to atomic coordinates"});
}
