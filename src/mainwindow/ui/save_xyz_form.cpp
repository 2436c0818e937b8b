/*
 * Asks how a molecule is to be written as text, then for a file name, and writes it. SaveCurMol
 * lends the molecule and results to the window through FMol and FResults while exec runs, and the
 * Save button hands them to SaveClick. One window is made on first use and kept, so the last
 * choices show again next time.
 */
#include "mainwindow/ui/save_xyz_form.h"

#include "foundation/text_helpers.h"
#include "mainwindow/ui/save_menu.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "readers/molecule_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSaveXYZForm& SaveXYZForm() {
    static TSaveXYZForm* f = new TSaveXYZForm();
    return *f;
}

TSaveXYZForm::TSaveXYZForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Save structure options");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(TypeList = new QListWidget(this));
    TypeList->addItems({"Simple XYZ format (atom types as numbers)", "Simple XYZ format (atom types as characters)",
                        "XMOL format"});
    TypeList->setCurrentRow(0);
    TypeList->setMaximumHeight(70);
    // The choices are read whole at any font.
    TypeList->setMinimumWidth(TypeList->sizeHintForColumn(0) + 2 * TypeList->frameWidth() + 8);
    lay->addWidget(CaptionsCheck = new QCheckBox("Save atomic captions", this));
    lay->addWidget(BondsCheck = new QCheckBox("Save bonding information", this));
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(SaveButton = new QPushButton("Save", this));
    auto* cancel = new QPushButton("Cancel", this);
    row->addWidget(cancel);
    lay->addLayout(row);
    // Connected after the first row is set, so the constructor calls UpdateEnabled itself at the
    // end.
    connect(TypeList, &QListWidget::currentRowChanged, this, [this] { UpdateEnabled(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        // Outside SaveCurMol both pointers are null and a click does nothing.
        if (FMol && FResults && SaveClick(*FMol, *FResults)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateEnabled();
}

void TSaveXYZForm::UpdateEnabled() {
    const bool simple = TypeList->currentRow() != 2;
    CaptionsCheck->setEnabled(simple);
    BondsCheck->setEnabled(simple);
}

bool TSaveXYZForm::SaveClick(TMolecule& mol, const TResultData& results) {
    const int kind = TypeList->currentRow();
    // A disabled box can still be checked, and its state is passed to the writer below, so both
    // are cleared for XMOL.
    if (kind == 2) {
        CaptionsCheck->setChecked(false);
        BondsCheck->setChecked(false);
    }
    std::string name = SaveCommandsChooseFile(this, results, "XYZ file (*.xyz)", mol.GetCurMolName());
    if (name.empty()) return false;
    // Added before the overwrite question, so that the question concerns the name actually
    // written.
    name = AddExt(name, "xyz");
    if (!ConfirmOverwriteFiles({name})) return false;
    std::string error;
    // Row 0 sets the first flag, row 2 the second, and row 1 neither. A failed write is reported,
    // and the window closes all the same.
    if (!Savemoleculetofile(mol, name, kind == 0, kind == 2, CaptionsCheck->isChecked(), BondsCheck->isChecked(), &error))
        qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
    return true;
}

void TSaveXYZForm::SaveCurMol(TMolecule& mol, const TResultData& results) {
    if (!HaveAtomsToSave(mol)) return;
    FMol = &mol;
    FResults = &results;
    exec();
    FMol = nullptr;
    FResults = nullptr;
}
