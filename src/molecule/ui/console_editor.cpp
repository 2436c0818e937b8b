#include "molecule/ui/console_editor.h"
#include "foundation/ui/web_pages.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace zmateditor_detail {
Tfrmzmateditor* gZmatEditorForm = nullptr;
} // namespace zmateditor_detail

Tfrmzmateditor::Tfrmzmateditor(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Console Editor");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    RebondCheck = new QCheckBox("Rebond", this);
    RebondCheck->setChecked(true);
    HelpButton = new QPushButton("Help", this);
    OkButton = new QPushButton("Ok", this);
    ApplyButton = new QPushButton("Apply", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(RebondCheck);
    bar->addStretch();
    for (QPushButton* b : {HelpButton, OkButton, ApplyButton, CancelButton}) bar->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Memo, 1);
    l->addLayout(bar);
    resize(420, 300);
    connect(HelpButton, &QPushButton::clicked, this, [] { OpenHelpPage("Console Editor"); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyText()) close();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyText(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    AlignForm(this, 0, -0.95);
}

bool Tfrmzmateditor::ApplyText() {
    if (!FMol) return false;
    TMolecule& mol = *FMol;
    std::vector<TValuedVari> varies;
    try {
        varies = ReadParameterStatements(Memo->toPlainText().toStdString(), mol.AtomsCount);
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    mol.SetParameterValues(varies, RebondCheck->isChecked());
    // The view fits the molecule, turning about its centre.
    mol.NoteChange({.View = {.fit = TViewRequest::fitInPlace, .aboutcentre = true}});
    return true;
}

Tfrmzmateditor& ZmatEditorForm(TMolecule& mol) {
    if (!zmateditor_detail::gZmatEditorForm) zmateditor_detail::gZmatEditorForm = new Tfrmzmateditor();
    zmateditor_detail::gZmatEditorForm->FMol = &mol;
    return *zmateditor_detail::gZmatEditorForm;
}
