/*
 * Shows the available basis sets beside the elements or atoms of a molecule and builds the input
 * text from the user's choice. ShowData opens the model for a molecule and fills the lists; after
 * that, changes of the set choice go through ApplyChoice, which copies the ticks into the model,
 * lets it assign the sets and redraws the rows and the text. The ticks of BasisesCheckList are the
 * one source of the choice, even while that list is hidden. FFilling keeps the handlers quiet
 * while code fills the lists. The library is loaded at the first opening and then kept.
 */
#include "jobs/ui/basis_set_window.h"

#include "foundation/ui/web_pages.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/widget_helpers.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/ui/window_helpers.h"
#include "jobs/ui/basis_dialogs.h"
#include "jobs/ui/input_text_boxes.h"
#include "molecule/current_molecule.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"

TSelBasisForm::TSelBasisForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SelBasisForm");
    setModal(false);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Available basis sets:", this));
    SelBasisList = new QListWidget(this);
    SelBasisList->setObjectName("SelBasisList");
    // Holds the same names in the same order as SelBasisList, so a row number means the same set
    // in both. Only one of the two is visible at a time.
    BasisesCheckList = new QListWidget(this);
    BasisesCheckList->setObjectName("BasisesCheckList");
    BasisesCheckList->hide();
    left->addWidget(SelBasisList, 1);
    left->addWidget(BasisesCheckList, 1);
    MultiSelectCheck = new QCheckBox("Multiselection", this);
    left->addWidget(MultiSelectCheck);
    left->addWidget(new QLabel("Current basis set:", this));
    AtomTypesCheckList = new QListWidget(this);
    AtomTypesCheckList->setObjectName("AtomTypesCheckList");
    left->addWidget(AtomTypesCheckList, 1);
    auto* marks = new QHBoxLayout;
    for (int how = 0; how < 3; ++how) {
        auto* b = new QPushButton(how == 0 ? "+" : how == 1 ? "-" : "*", this);
        b->setMaximumWidth(40);
        // The value of how is captured by copy, as each button needs its own number after the loop
        // has ended.
        connect(b, &QPushButton::clicked, this, [this, how] { CheckRows(how); });
        marks->addWidget(b);
    }
    left->addLayout(marks);
    SelIndividAtomsCombo = new QComboBox(this);
    SelIndividAtomsCombo->addItems({"Select individual atoms", "Select atom types"});
    // Starts with atom types. The handler is not connected yet, and ShowData reads the index
    // before it opens the model.
    SelIndividAtomsCombo->setCurrentIndex(1);
    left->addWidget(SelIndividAtomsCombo);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    OutMemo = new QPlainTextEdit(this);
    OutMemo->setObjectName("OutMemo");
    OutMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    OutMemo->setFont(StandardBoldFont());
    right->addWidget(OutMemo, 1);
    auto* buttons = new QGridLayout;
    AddBuiltButton = new QPushButton("Add built-in basis set", this);
    // Shown, so that the picker of an added function can be reached.
    AddGaussButton = new QPushButton("Add gaussian", this);
    CustomizeButton = new QPushButton("Customize basis sets", this);
    SaveBasisButton = new QPushButton("Save this basis set", this);
    SaveBasisButton->setEnabled(false);
    CopyButton = new QPushButton("Copy", this);
    SaveFileButton = new QPushButton("Save to file", this);
    auto* help = new QPushButton("Help", this);
    auto* close = new QPushButton("Close", this);
    QPushButton* all[] = {AddBuiltButton, AddGaussButton, CustomizeButton, SaveBasisButton, CopyButton, SaveFileButton, help, close};
    for (int i = 0; i < 8; ++i) buttons->addWidget(all[i], i / 4, i % 4);
    right->addLayout(buttons);
    top->addLayout(right, 2);

    // Filling a list also changes its current row, and without the flag that would apply a
    // half-built choice.
    connect(SelBasisList, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling) SelBasisListClick();
    });
    // Fires for each tick that changes, whether the user or the code sets it, so UpdateCheckList
    // has to raise FFilling.
    connect(BasisesCheckList, &QListWidget::itemChanged, this, [this] {
        if (!FFilling) BasisesCheckListClick();
    });
    connect(MultiSelectCheck, &QCheckBox::toggled, this, [this] { MultiSelectClick(); });
    connect(SelIndividAtomsCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling) SelIndividAtomsChange();
    });
    connect(AddBuiltButton, &QPushButton::clicked, this, [this] {
        const std::string line = ChooseBuiltBasForm().GetBasString();
        // An empty line means the picker was cancelled or had nothing selected.
        if (!line.empty()) AddBuiltIn(line);
    });
    connect(AddGaussButton, &QPushButton::clicked, this, [this] {
        int t = 0;
        std::vector<std::string> lines;
        if (!ChooseGaussianForm().GetGaussFunc(t, lines)) return;
        // An error from AddFunction is shown as a message instead of leaving the slot.
        try {
            AddFunction(t, lines);
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(CustomizeButton, &QPushButton::clicked, this, [this] { Customize(); });
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        OutMemo->selectAll();
        qv::GetClipboard().SetText(JiStdStr(OutMemo->toPlainText()));
    });
    connect(SaveFileButton, &QPushButton::clicked, this, [this] {
        // The program's own input extensions first; a typed extension is kept.
        const QString filters = Model.FBasisType == btGamess
                                    ? "GAMESS input (*.inp);;Text file (*.txt);;Any file (*)"
                                    : "Gaussian input (*.gjf *.com);;Text file (*.txt);;Any file (*)";
        QString filter;
        const QString name = QFileDialog::getSaveFileName(this, "Save", QString(), filters, &filter);
        if (name.isEmpty()) return;
        try {
            SaveToFile(JiStdStr(NameWithFilterExt(name, filter)));
        } catch (const EQuorvantaError& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    });
    connect(help, &QPushButton::clicked, this,
            [] { OpenWebPage("https://quorvanta.org/help/gamessinputwindow.html"); });
    // The this-> is needed because the local button named close hides the method. Closing runs
    // closeEvent, which drops the added functions.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    AlignResizeForm(this, 0.9, 680);
}

void TSelBasisForm::ShowGamessData(TMolecule& mol, const TChargeMultRec& chargemult) {
    ShowData(mol, btGamess, chargemult);
}
void TSelBasisForm::ShowGaussData(TMolecule& mol, const TChargeMultRec& chargemult) {
    ShowData(mol, btGauss, chargemult);
}

// Keeps a bare pointer to the molecule, which RefreshOutMemo reads again at each redraw, so the
// molecule must live as long as the window is in use. Calling it again switches the same window to
// another molecule or program.
void TSelBasisForm::ShowData(TMolecule& mol, TBasisesType kind, const TChargeMultRec& chargemult) {
    FMol = &mol;
    setWindowTitle(kind == btGamess ? "$data, $ecp sections for input file" : "Basis set description for input file");
    AddBuiltButton->setEnabled(kind == btGamess);
    // Done once, so a problem found while loading is reported only at the first opening.
    if (!FBasises) {
        FBasises = std::make_unique<TBasisSourceList>();
        FBasises->Initialize();
        if (!FBasises->FLoadMessage.empty()) qv::GetNotifier().ShowMessage(FBasises->FLoadMessage, qv::MessageKind::Warning);
    }
    // Set before Open, just as SelIndividAtomsChange sets it before it has the rows prepared.
    Model.FChangeIndividAtoms = SelIndividAtomsCombo->currentIndex() == 0;
    Model.Open(kind, FBasises.get(), BasisInputMoleculeOf(mol, chargemult));
    // Empties the old rows before SelBasisListClick; otherwise ApplyChoice would copy the ticks of
    // the previous molecule onto the new rows.
    AtomTypesCheckList->clear();
    ShowBasisesList();
    SelBasisListClick();
    show();
    raise();
}

// Rebuilds both lists from the model's names and falls back to the first set, so earlier ticks are
// lost. The model is not updated here: callers must follow with a method that runs ApplyChoice.
void TSelBasisForm::ShowBasisesList() {
    FFilling = true;
    SelBasisList->clear();
    BasisesCheckList->clear();
    for (const std::string& n : Model.AvailNames()) {
        SelBasisList->addItem(JiQStr(n));
        auto* it = new QListWidgetItem(JiQStr(n), BasisesCheckList);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    if (SelBasisList->count() > 0) SelBasisList->setCurrentRow(0);
    FFilling = false;
    // Comes after FFilling is lowered, since UpdateCheckList raises and lowers the flag itself.
    // The flag is a plain bool and does not nest.
    UpdateCheckList();
}

// Makes the ticks mirror the single selection: with row 2 selected only row 2 is ticked, and
// without a selection none is.
void TSelBasisForm::UpdateCheckList() {
    FFilling = true;
    for (int q = 0; q < BasisesCheckList->count(); ++q)
        BasisesCheckList->item(q)->setCheckState(q == SelBasisList->currentRow() ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
}

// The ticks are brought in line first, because ApplyChoice reads them and not the selected row.
void TSelBasisForm::SelBasisListClick() {
    UpdateCheckList();
    ApplyChoice();
}

void TSelBasisForm::BasisesCheckListClick() { ApplyChoice(); }

// Collects the ticked set numbers, so ticks in rows 0 and 2 give {0, 2}. These numbers count in
// the order of AvailNames, and the lists must therefore be rebuilt whenever that order changes.
void TSelBasisForm::ApplyChoice() {
    std::vector<int> chosen;
    for (int q = 0; q < BasisesCheckList->count(); ++q)
        if (BasisesCheckList->item(q)->checkState() == Qt::Checked) chosen.push_back(q);
    // The user's ticks go into the model before the update, because RefreshAtomsList later sets
    // the boxes from the model and would undo them. The double bound covers a list that is still
    // empty or differs in length from the model.
    for (int r = 0; r < AtomTypesCheckList->count() && r < static_cast<int>(Model.FAtomTypes.size()); ++r)
        Model.FAtomTypes[static_cast<size_t>(r)].checked = AtomTypesCheckList->item(r)->checkState() == Qt::Checked;
    Model.UpdateAtomsBasises(chosen);
    RefreshAtomsList();
    RefreshOutMemo();
}

// Switching on only swaps the visible list and keeps the present choice. Switching off reduces
// several ticks to the one selected row, so the choice has to be applied again.
void TSelBasisForm::MultiSelectClick() {
    const bool multi = MultiSelectCheck->isChecked();
    BasisesCheckList->setVisible(multi);
    SelBasisList->setVisible(!multi);
    if (!multi) {
        UpdateCheckList();
        ApplyChoice();
    }
}

// A row number means something else after the switch, an atom instead of an element for example.
// The list is therefore cleared before the choice is applied, so that no old tick lands on a new
// row.
void TSelBasisForm::SelIndividAtomsChange() {
    Model.FChangeIndividAtoms = SelIndividAtomsCombo->currentIndex() == 0;
    Model.PrepareAtomTypesList();
    AtomTypesCheckList->clear();
    SelBasisListClick();
}

// Writes each tick to both the list and the model but leaves the sets and the text alone. Ticks on
// these rows take effect when a set is next chosen.
void TSelBasisForm::CheckRows(int how) {
    for (int r = 0; r < AtomTypesCheckList->count(); ++r) {
        QListWidgetItem* it = AtomTypesCheckList->item(r);
        const bool on = how == 0 ? true : how == 1 ? false : it->checkState() != Qt::Checked;
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        if (r < static_cast<int>(Model.FAtomTypes.size())) Model.FAtomTypes[static_cast<size_t>(r)].checked = on;
    }
}

// Reuses the items when the number of rows is unchanged, which spares the list a rebuild at each
// click. Otherwise new items append themselves in row order. FAtomTypes must have at least as many
// entries as there are row texts, as it is indexed without a check.
void TSelBasisForm::RefreshAtomsList() {
    const auto rows = Model.GetRowsTexts();
    const bool same = AtomTypesCheckList->count() == static_cast<int>(rows.size());
    if (!same) AtomTypesCheckList->clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        QListWidgetItem* it = same ? AtomTypesCheckList->item(static_cast<int>(r)) : new QListWidgetItem(AtomTypesCheckList);
        it->setText(JiQStr(rows[r]));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Model.FAtomTypes[r].checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TSelBasisForm::RefreshOutMemo() {
    // The Gaussian title names the molecule as it is now.
    if (FMol) Model.FCurMolName = FMol->GetCurMolHillFormula();
    // Replaces the whole text, so anything typed into the box by hand is lost at the next change
    // of choice.
    JiSetLines(OutMemo, Model.GetOutText());
}

// The line is stored before the list is rebuilt from the model. The rebuild selects the first set
// again, and that choice is then applied.
void TSelBasisForm::AddBuiltIn(const std::string& line) {
    Model.StandBasises.push_back(line);
    ShowBasisesList();
    BasisesCheckListClick();
}

void TSelBasisForm::AddFunction(int primtype, const std::vector<std::string>& lines) {
    // If this throws, the lists and the text stay as they were, and the button's handler shows the
    // error.
    Model.AltGaussians.AddFunc(primtype, lines);
    ShowBasisesList();
    BasisesCheckListClick();
}

void TSelBasisForm::Customize() {
    if (qv::RefuseWhileBusy()) return;
    // The editor changes the window's own library directly. Ok sorts it, so old row numbers could
    // mean other sets; the names are rebuilt and the choice starts again from the first one.
    if (EditBasisesForm().ChangeBasis(FBasises.get(), Model.FBasisType)) {
        ShowBasisesList();
        BasisesCheckListClick();
    } else {
        // The library was reloaded: entries may point past its sets.
        ShowBasisesList();
        BasisesCheckListClick();
    }
}

// Writes what the box shows, including changes typed by hand, and not a fresh text from the model.
// Errors are left to the caller.
void TSelBasisForm::SaveToFile(const std::string& path) const {
    SafeSaveBytes(path, JiStdStr(OutMemo->toPlainText()));
}

// Added functions last only until the window closes. The emptied check list is filled again by
// ShowData, while the loaded library stays for the next opening.
void TSelBasisForm::closeEvent(QCloseEvent* e) {
    Model.AltGaussians.Clear();
    BasisesCheckList->clear();
    QDialog::closeEvent(e);
}

// One window for the whole run, created at first use and never deleted, so the library and the
// model survive closing.
TSelBasisForm& SelBasisForm() {
    static TSelBasisForm* f = new TSelBasisForm();
    return *f;
}

void ShowBasisInputWindow(TMolecule& mol, TBasisesType kind, const TChargeMultRec& chargemult) {
    SelBasisForm().ShowData(mol, kind, chargemult);
}
