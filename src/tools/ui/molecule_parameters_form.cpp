/*
 * Fills a two-column name/value table with the properties of one molecule. ShowCurParams stores
 * pointers to the molecule and the results and calls UpdateComponents, which reads the options
 * from the controls, lets BuildMolProps make the rows and writes them under a header row. The
 * Update button and the combo box run the same refill, so the table shows the molecule as it was
 * at the last refill.
 */
#include "tools/ui/molecule_parameters_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "foundation/ui/table_grid.h"
#include "results/result_data.h"

TMolPropsForm::TMolPropsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("MolPropsForm");
    setWindowTitle("Molecular properties");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(420, 520);
    auto* top = new QVBoxLayout(this);
    AllOrSelCombo = new QComboBox(this);
    AllOrSelCombo->addItems({"Show parameters for all atoms", "Show parameters for selected atoms only"});
    AllOrSelCombo->setCurrentIndex(0);
    top->addWidget(AllOrSelCombo);
    OriginGrid1 = new TOriginGrid(this);
    OriginGrid1->SetColCount(2);
    OriginGrid1->SetRowCount(2);
    OriginGrid1->SetFixedCols(0);
    OriginGrid1->SetFixedRows(1);
    OriginGrid1->SetEditing(true);
    OriginGrid1->SetDefaultColWidth(180);
    top->addWidget(OriginGrid1, 1);
    auto* digits = new QGroupBox("Number of digits after decimal point:", this);
    auto* dl = new QHBoxLayout(digits);
    // Returns the new edit so that it can be kept in a member; UpdateComponents later hands its
    // text on as a string, without parsing it here.
    auto edit = [this, dl](const char* label, const char* text) {
        dl->addWidget(new QLabel(label, this));
        auto* e = new QLineEdit(text, this);
        e->setMaximumWidth(50);
        dl->addWidget(e);
        return e;
    };
    NumDistEdit = edit("Distances", "3");
    NumAngEdit = edit("Angles", "1");
    NumFreqEdit = edit("Frequencies", "1");
    top->addWidget(digits);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* update = new QPushButton("Update", this);
    auto* copy = new QPushButton("Copy", this);
    auto* close = new QPushButton("Close", this);
    buttons->addWidget(update);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(close);
    connect(update, &QPushButton::clicked, this, &TMolPropsForm::UpdateComponents);
    // Qt emits activated for a pick by the user, not for an index set from code, so a programmatic
    // change needs its own UpdateComponents call.
    connect(AllOrSelCombo, &QComboBox::activated, this, &TMolPropsForm::UpdateComponents);
    connect(copy, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllToClipboard(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void TMolPropsForm::UpdateComponents() {
    // The buttons work before ShowCurParams has supplied a molecule, and there is nothing to list
    // then.
    if (!FMol) return;
    TMolPropsOptions o;
    o.selectedonly = AllOrSelCombo->currentIndex() == 1;
    o.distdigits = NumDistEdit->text().toStdString();
    o.angdigits = NumAngEdit->text().toStdString();
    o.freqdigits = NumFreqEdit->text().toStdString();
    const TJobData* freqjob = FResults ? MolPropsFreqJob(FResults, FResults->SelectedJob) : nullptr;
    const std::vector<TMolPropsRow> rows = BuildMolProps(*FMol, o, freqjob);
    // One row is added for the header: 5 properties give 6 grid rows, and rows[0] lands in row 1.
    // SetCells takes the column first.
    OriginGrid1->SetRowCount(static_cast<int>(rows.size()) + 1);
    OriginGrid1->SetCells(0, 0, "Name");
    OriginGrid1->SetCells(1, 0, "Value");
    for (size_t i = 0; i < rows.size(); ++i) {
        OriginGrid1->SetCells(0, static_cast<int>(i) + 1, rows[i].name);
        OriginGrid1->SetCells(1, static_cast<int>(i) + 1, rows[i].value);
    }
}

void TMolPropsForm::ShowCurParams(const TMolecule& mol, const TResultData* results) {
    // Just the addresses are kept, and each later update reads through them, so both objects must
    // still exist then.
    FMol = &mol;
    FResults = results;
    UpdateComponents();
    show();
    raise();
}

void TMolPropsForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Splits the width between the two columns with 30 pixels to spare: a grid 400 wide gives 185
    // each, while 100 would give 35 and is raised to 40.
    OriginGrid1->SetDefaultColWidth(std::max(40, OriginGrid1->width() / 2 - 15));
}

TMolPropsForm& MolPropsForm() {
    static TMolPropsForm* form = new TMolPropsForm();
    return *form;
}
