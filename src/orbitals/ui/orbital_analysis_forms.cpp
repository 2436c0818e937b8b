/*
 * Shows two modeless text windows whose contents are computed by AnalyzeOrbitals and
 * CheckMOsForAtoms and joined into a read-only memo. The analysis window keeps a pointer to the
 * caller's list, while the selected atoms window works on its own copy, which it queries again
 * whenever a filter changes. Each window is a single instance created on first use and kept for
 * the rest of the run.
 */
#include "orbitals/ui/orbital_analysis_forms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "molecule/current_molecule.h"
#include "orbitals/orbital_analysis.h"
#include "orbitals/orbital_list.h"
#include "orbitals/ui/orbitals_source_form.h"

namespace orbsanalysisform {
// Every line gets a line end, the last one too; an empty list gives an empty text.
QString Join(const std::vector<std::string>& lines) {
    QString t;
    for (const auto& l : lines) t += QString::fromStdString(l) + "\n";
    return t;
}
QPushButton* CentredButton(QDialog* d, QVBoxLayout* top, const char* caption) {
    auto* row = new QHBoxLayout;
    auto* b = new QPushButton(caption, d);
    row->addStretch(1);
    row->addWidget(b);
    row->addStretch(1);
    top->addLayout(row);
    return b;
}
} // namespace orbsanalysisform

TOrbsAnalysisForm::TOrbsAnalysisForm(QWidget* parent) : QDialog(parent) {
    setObjectName("OrbsAnalysisForm");
    setWindowTitle("Interpretation of molecular orbitals");
    setModal(false);
    resize(760, 480);
    auto* top = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    top->addWidget(Memo1, 1);
    auto* row = new QHBoxLayout;
    top->addLayout(row);
    auto* check = new QPushButton("Check orbitals", this);
    auto* closebutton = new QPushButton("Close", this);
    row->addWidget(check);
    row->addStretch(1);
    row->addWidget(closebutton);
    row->addStretch(1);
    connect(check, &QPushButton::clicked, this, [this] {
        // FOrbitals is null until the first PerformAnalysis. After that it points to the caller's
        // list, which must still exist when this button is pressed.
        if (FOrbitals) OrbitalsSourceForm().ShowOrbitals(*FOrbitals);
    });
    connect(closebutton, &QPushButton::clicked, this, [this] {
        Memo1->clear();
        QDialog::close();
    });
}

void TOrbsAnalysisForm::PerformAnalysis(const TOrbitalsMatrixList& orbitals, const std::vector<int>& orbnums) {
    FOrbitals = &orbitals;
    Memo1->setPlainText(orbsanalysisform::Join(AnalyzeOrbitals(orbitals, orbnums)));
    show();
    raise();
}

TCheckMosForSelForm::TCheckMosForSelForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CheckMosForSelForm");
    setWindowTitle("Orbitals involving selected atoms");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(520, 480);
    auto* top = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    top->addLayout(lists);
    EnumOccList = new QListWidget(this);
    EnumOccList->addItems({"Enumerate only occupied orbitals", "Enumerate only unoccupied orbitals", "Enumerate all"});
    EnumOccList->setCurrentRow(0);
    EnumAlphaList = new QListWidget(this);
    EnumAlphaList->addItems({"Enumerate only alpha orbitals", "Enumerate only beta orbitals", "Enumerate all"});
    EnumAlphaList->setCurrentRow(2);
    // The rows are selected before the signals are connected, so building the window does not run
    // UpdateList. The order of the items matters, since UpdateList casts the row number straight
    // to the filter enum.
    for (QListWidget* l : {EnumOccList, EnumAlphaList}) {
        l->setMaximumHeight(70);
        lists->addWidget(l);
        connect(l, &QListWidget::currentRowChanged, this, &TCheckMosForSelForm::UpdateList);
    }
    ShowFullUnsListCheck = new QCheckBox("Show full list of orbitals (unsorted)", this);
    top->addWidget(ShowFullUnsListCheck);
    connect(ShowFullUnsListCheck, &QCheckBox::toggled, this, &TCheckMosForSelForm::UpdateList);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    top->addWidget(Memo1, 1);
    connect(orbsanalysisform::CentredButton(this, top, "Close"), &QPushButton::clicked, this, &QDialog::close);
}

// Defined here because the header only forward declares TOrbitalsMatrixList, and unique_ptr needs
// the complete type to delete it.
TCheckMosForSelForm::~TCheckMosForSelForm() = default;

void TCheckMosForSelForm::DoCheckMOs(const TMolecule& mol, const TOrbitalsMatrixList& orbs) {
    // The window stays open while the user works on, so it filters a copy and a snapshot of the
    // selection; later changes of the selection show only after another call.
    FOrbs = std::make_unique<TOrbitalsMatrixList>(orbs.FParentGeometry);
    FOrbs->Assign(orbs, false);
    // Has to precede UpdateList, which reads the enabled state of this list as part of the filter.
    EnumAlphaList->setEnabled(SpinFilterOffered(*FOrbs));
    FSelAtoms = mol.selected.GetAsIntArray();
    UpdateList();
    showNormal();
    raise();
}

void TCheckMosForSelForm::UpdateList() {
    EnumOccList->setEnabled(!ShowFullUnsListCheck->isChecked());
    if (!FOrbs) return;
    TCheckMOsOptions o;
    o.fulllist = ShowFullUnsListCheck->isChecked();
    // A disabled list means no filtering, whatever row it shows: with the full list checked, row 0
    // still gives All. In an enabled list a missing selection, row -1, is raised to 0 and takes
    // the first filter.
    o.occupancy = !EnumOccList->isEnabled() ? TOccFilter::All : static_cast<TOccFilter>(std::max(0, EnumOccList->currentRow()));
    o.spin = !EnumAlphaList->isEnabled() ? TSpinFilter::All : static_cast<TSpinFilter>(std::max(0, EnumAlphaList->currentRow()));
    Memo1->setPlainText(orbsanalysisform::Join(CheckMOsForAtoms(*FOrbs, FSelAtoms, o)));
}

TOrbsAnalysisForm& OrbsAnalysisForm() {
    static TOrbsAnalysisForm* form = new TOrbsAnalysisForm();
    return *form;
}

TCheckMosForSelForm& CheckMosForSelForm() {
    static TCheckMosForSelForm* form = new TCheckMosForSelForm();
    return *form;
}
