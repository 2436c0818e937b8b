/*
 * Connects the windows for molecular mass, source data, fragment options and mass spectra to the
 * calculation objects behind them. The mass window and the analyser each own a model: user actions
 * copy the controls into it, run it through RunReportingErrors, then redraw the controls from its
 * results. The options window instead edits the global MassSpecFragsEnumeratorOptions. In the
 * analyser, the edits must be refreshed from the model before WatchCompsEnabled runs, because that
 * method reads all the controls back into the model.
 */
#include "tools/ui/mass_forms.h"
#include "foundation/ui/web_pages.h"

#include "charts/ui/spectrum_window.h"
#include "foundation/line_list.h"
#include "foundation/progress_windows.h"
#include "foundation/run_program.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/van_der_waals_radii.h"
#include "molecule/isotopes.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace massformsimpl {
// Qt makes buttons in a dialog auto-default, which lets a focused one take the Enter key. Turning
// that off leaves Enter to the window's own action; the Calculate and Ok buttons are created
// without this helper.
QPushButton* Button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}
QPlainTextEdit* ReportMemo(QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m;
}
// Joins the lines with a break between them and none at the end, so an empty vector gives an empty
// string.
QString Lines(const std::vector<std::string>& lines) {
    QString s;
    for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + QStr(lines[i]);
    return s;
}
} // namespace massformsimpl

// ---- Molecular mass

TMassCalculatorForm::TMassCalculatorForm(QWidget* parent) : TCalcWindow(parent) {
    using namespace massformsimpl;
    setWindowTitle("Calculate molecular mass");
    auto* lay = new QHBoxLayout(this);
    Memo1 = ReportMemo(this);
    lay->addWidget(Memo1, 2);
    auto* right = new QVBoxLayout();
    MethodCombo = new QComboBox(this);
    MethodCombo->addItems({"Calculate using isotope abundances", "Calculate using isotope masses"});
    right->addWidget(MethodCombo);
    CheckListBox1 = new QListWidget(this);
    right->addWidget(CheckListBox1);
    CheckAllButton = Button("Check all", this);
    right->addWidget(CheckAllButton);
    Button3 = Button("Check source data on atomic masses", this);
    Button2 = Button("Help", this);
    Button1 = Button("Close", this);
    right->addWidget(Button3);
    auto* row = new QHBoxLayout();
    row->addWidget(Button2);
    row->addWidget(Button1);
    right->addLayout(row);
    lay->addLayout(right, 1);
    // The activated signal comes only from a user's choice, so setting the index from code in
    // CalculateMass does not start a second calculation.
    connect(MethodCombo, &QComboBox::activated, this, [this] { UpdateComponents(); });
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
        // ShowModel also triggers itemChanged while it builds the rows. Without this test, filling
        // the list would be taken for user clicks and would write half-built rows back into Calc.
        if (!FFilling) ListChanged();
    });
    connect(CheckAllButton, &QPushButton::clicked, this, [this] {
        // CheckAll changes the model only; the check marks on screen follow when ShowModel
        // rebuilds the list from Calc.Items.
        RunReportingErrors([this] { Calc.CheckAll(); });
        ShowModel();
    });
    connect(Button3, &QPushButton::clicked, this, [] { AtomicMassesFileEditForm().ShowFileForMasses(); });
    connect(Button2, &QPushButton::clicked, this, [] { OpenHelpPage("massspeccalculator.html"); });
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    OnEnter = [this] { UpdateComponents(); };
    OnCopy = [this] { Memo1->copy(); };
    resize(720, 420);
    AlignForm(this);
}

// Method 0 selects the first combo entry and any other value the second, while the calculation
// receives the number as it was passed. The combo is set first so that a later UpdateComponents,
// which reads the method from the combo, continues with the same choice.
void TMassCalculatorForm::CalculateMass(const TMolData& molecule, int method) {
    MethodCombo->setCurrentIndex(method == 0 ? 0 : 1);
    RunReportingErrors([&] { Calc.CalculateMass(molecule, method); });
    ShowModel();
    show();
    raise();
}

// Recalculates for the molecule already held by Calc, with the method now chosen in the combo. It
// runs on a new method, on Enter and when the isotope data has changed.
void TMassCalculatorForm::UpdateComponents() {
    RunReportingErrors([this] { Calc.UpdateComponents(MethodCombo->currentIndex()); });
    ShowModel();
}

// Rebuilds the list, the enabled states and the report from Calc. List row i always stands for
// Calc.Items[i], which ListChanged relies on when it copies the check marks back. FFilling must
// stay set for the whole rebuild and be cleared before returning, or later user clicks would be
// ignored.
void TMassCalculatorForm::ShowModel() {
    FFilling = true;
    CheckListBox1->clear();
    for (const TIsotopeCheckItem& it : Calc.Items) {
        auto* item = new QListWidgetItem(QStr(it.text), CheckListBox1);
        // The flags leave out Qt::ItemIsSelectable, so a row can be ticked but not selected.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, it.element);
    }
    CheckListBox1->setEnabled(Calc.ListEnabled);
    CheckAllButton->setEnabled(Calc.CheckAllEnabled);
    FFilling = false;
    Memo1->setPlainText(massformsimpl::Lines(Calc.Report));
}

// Copies the check marks back into Calc by row number, stopping at the shorter of the two lists,
// and lets the model recalculate. This runs inside the itemChanged signal of one of the rows, and
// ShowModel deletes all rows. The queued call puts that off until control is back in the event
// loop, so Qt does not go on using a deleted item.
void TMassCalculatorForm::ListChanged() {
    for (int i = 0; i < CheckListBox1->count() && i < int(Calc.Items.size()); ++i)
        Calc.Items[std::size_t(i)].checked = CheckListBox1->item(i)->checkState() == Qt::Checked;
    RunReportingErrors([this] { Calc.CheckListChanged(); });
    // The list is rebuilt after the click has been handled.
    QMetaObject::invokeMethod(this, [this] { ShowModel(); }, Qt::QueuedConnection);
}

TAtomicMassesFileEditForm::TAtomicMassesFileEditForm(QWidget* parent) : TCalcWindow(parent) {
    setWindowTitle("Atomic masses source data");
    auto* lay = new QVBoxLayout(this);
    FileNameLabel = new QLabel(this);
    FileNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(FileNameLabel);
    Memo1 = massformsimpl::ReportMemo(this);
    lay->addWidget(Memo1);
    auto* row = new QHBoxLayout();
    ToAlterLabel = new QLabel(this);
    Button1 = massformsimpl::Button("Close", this);
    row->addWidget(ToAlterLabel);
    row->addStretch();
    row->addWidget(Button1);
    lay->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 480);
    AlignForm(this);
}

// The isotope data must be loaded before the label and memo are filled, since both the file name
// and the text come from IsotopesDataSource. The text shown is the copy held in memory, not a new
// read of the file.
void TAtomicMassesFileEditForm::ShowFileForMasses() {
    EnsureIsotopesDataLoaded();
    FileNameLabel->setText(QStr(IsotopesDataSource.FileName));
    Memo1->setPlainText(massformsimpl::Lines(IsotopesDataSource.Text));
    setWindowTitle("Atomic masses source data");
    ToAlterLabel->setText("To alter these masses, edit this file in any text editor");
    show();
    raise();
}

// Unlike the masses, the radii text is read from disk on each call. Without a current table, or
// with an empty file name, the label and the memo are both empty. If loading throws, the name is
// still shown above an empty memo.
void TAtomicMassesFileEditForm::ShowFileForRadii() {
    std::string name;
    std::vector<std::string> lines;
    if (VanRadiiTables.CurTable) name = VanRadiiTables.CurTable->FileName;
    if (!name.empty()) {
        try {
            TEAnsiStringList list;
            list.LoadFromFile(name);
            for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Get(i));
        } catch (const std::exception&) {
        }
    }
    FileNameLabel->setText(QStr(name));
    Memo1->setPlainText(massformsimpl::Lines(lines));
    setWindowTitle("Atomic radii source data");
    ToAlterLabel->setText("To alter these radii, edit this file in any text editor");
    show();
    raise();
}

// ---- Mass spectrum analyser

TMassSpecEnumOptionsForm::TMassSpecEnumOptionsForm(QWidget* parent) : TCalcWindow(parent) {
    setWindowTitle("Mass spectrum fragments enumerator options");
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Maximum number of single bonds to be removed", this), 0, 0);
    SingleEdit = new QLineEdit(this);
    g->addWidget(SingleEdit, 0, 1);
    g->addWidget(new QLabel("Maximum number of non-single bonds to be removed", this), 1, 0);
    OtherEdit = new QLineEdit(this);
    g->addWidget(OtherEdit, 1, 1);
    RecombineCheck = new QCheckBox("Recombine fragments", this);
    g->addWidget(RecombineCheck, 2, 0, 1, 2);
    OkButton = new QPushButton("Ok", this);
    CancelButton = massformsimpl::Button("Cancel", this);
    g->addWidget(OkButton, 3, 0);
    g->addWidget(CancelButton, 3, 1);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        RunReportingErrors([this] { ApplyChanges(); });
        close();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    // Enter does the same as the Ok button: apply, then close.
    OnEnter = [this] {
        RunReportingErrors([this] { ApplyChanges(); });
        close();
    };
    AlignForm(this);
}

// Refills the controls from the global options on each opening, so values typed earlier and then
// cancelled do not come back.
void TMassSpecEnumOptionsForm::Proceed() {
    const auto& o = MassSpecFragsEnumeratorOptions;
    SingleEdit->setText(QString::number(o.MaxNumbefOfSingleBondsToRem));
    OtherEdit->setText(QString::number(o.MaxNumbefOfOtherBondsToRem));
    RecombineCheck->setChecked(o.RecombineFragments);
    show();
    raise();
}

// Writes the controls straight into the global options. StrToInt reports text that is not a number
// by an exception, which the callers here handle through RunReportingErrors.
void TMassSpecEnumOptionsForm::ApplyChanges() {
    auto& o = MassSpecFragsEnumeratorOptions;
    o.MaxNumbefOfSingleBondsToRem = StrToInt(StdStr(SingleEdit->text()));
    o.MaxNumbefOfOtherBondsToRem = StrToInt(StdStr(OtherEdit->text()));
    o.RecombineFragments = RecombineCheck->isChecked();
    // The limit for non-single bonds may not exceed the limit for single bonds. With 2 single and
    // 3 non-single, the user gets the message and both the option and the edit are set to 2; equal
    // numbers pass unchanged.
    if (o.MaxNumbefOfOtherBondsToRem > o.MaxNumbefOfSingleBondsToRem) {
        qv::GetNotifier().ShowMessage("The number of non-single bonds to be removed must be not higher then the number of single bonds");
        o.MaxNumbefOfOtherBondsToRem = o.MaxNumbefOfSingleBondsToRem;
        OtherEdit->setText(QString::number(o.MaxNumbefOfOtherBondsToRem));
    }
}

TMassSpecAnalyzerForm::TMassSpecAnalyzerForm(QWidget* parent) : TCalcWindow(parent) {
    using namespace massformsimpl;
    setWindowTitle("Mass spectrum analyser");
    auto* lay = new QHBoxLayout(this);
    auto* left = new QGridLayout();
    WhatToDoCombo = new QComboBox(this);
    // ReadControls passes the position of the chosen entry to the model as a plain number, 0 to 2
    // here and 0 to 3 for the filter below. Reordering or inserting entries would therefore change
    // what a choice means.
    WhatToDoCombo->addItems({"Compute the mass spectrum of the molecular ion", "Compute the mass spectrum of all fragment ions",
                             "Find possible fragment ions for your molecule which can produce the specified peak"});
    left->addWidget(WhatToDoCombo, 0, 0, 1, 3);
    left->addWidget(new QLabel("Filter non-possible ions:", this), 1, 0);
    FilterTypeCombo = new QComboBox(this);
    FilterTypeCombo->addItems({"No filter (enumerate all molecular formulas)", "No filter (enumerate all combinations of atoms, 2^N time)",
                               "Same but exclude all rearrangement ions (2^N time)", "Recombine ions after bonds removal"});
    left->addWidget(FilterTypeCombo, 1, 1, 1, 2);
    SetCustomBruttoCheck = new QCheckBox("Set custom molecular formula", this);
    left->addWidget(SetCustomBruttoCheck, 2, 0, 1, 3);
    left->addWidget(new QLabel("Molecular formula", this), 3, 0);
    BruttoFormEdit = new QLineEdit(this);
    left->addWidget(BruttoFormEdit, 3, 1, 1, 2);
    left->addWidget(new QLabel("Maximum ion charge, ch", this), 4, 0);
    MaxChargeEdit = new QLineEdit("2", this);
    left->addWidget(MaxChargeEdit, 4, 1);
    left->addWidget(new QLabel("Peak position, amu/ch:", this), 5, 0);
    PeakPosEdit = new QLineEdit("12.0", this);
    left->addWidget(PeakPosEdit, 5, 1);
    left->addWidget(new QLabel("+-", this), 6, 0);
    PeakErrEdit = new QLineEdit("1.0", this);
    left->addWidget(PeakErrEdit, 6, 1);
    DaLabel = new QLabel("DA", this);
    left->addWidget(DaLabel, 6, 2);
    AddSameIonsCheck = new QCheckBox("Add different ions with same molecular formula", this);
    left->addWidget(AddSameIonsCheck, 7, 0, 1, 3);
    CustomizeBondsRemButton = Button("Customize bonds removal options", this);
    left->addWidget(CustomizeBondsRemButton, 8, 0, 1, 3);
    CalculateButton = new QPushButton("Calculate", this);
    left->addWidget(CalculateButton, 9, 0, 1, 3);
    Button3 = Button("Check source data on atomic masses", this);
    left->addWidget(Button3, 10, 0, 1, 3);
    Button5 = Button("Help", this);
    Button4 = Button("Close", this);
    left->addWidget(Button5, 11, 0);
    left->addWidget(Button4, 11, 2);
    left->setRowStretch(12, 1);
    lay->addLayout(left);
    auto* right = new QVBoxLayout();
    FragmentsList = new QListWidget(this);
    right->addWidget(FragmentsList);
    ShowFragmentMassSpecButton = Button("Show the mass spectrum of the selected fragment ion", this);
    right->addWidget(ShowFragmentMassSpecButton);
    auto* br = new QHBoxLayout();
    br->addWidget(new QLabel("Broadening:", this));
    FragmentSpecBroadeningEdit = new QLineEdit("0.5", this);
    br->addWidget(FragmentSpecBroadeningEdit);
    right->addLayout(br);
    PeakNormTypeCombo = new QComboBox(this);
    // The second entry, index 1, becomes the true flag that ShowSelectedSpectrum passes to
    // ComputeIonPattern, so the order of these two matters as well.
    PeakNormTypeCombo->addItems({"Show intensities of peaks relative to the sum", "Show intensities of peaks relative to maximum peak"});
    right->addWidget(PeakNormTypeCombo);
    ShowFragmentImageButton = Button("Show the image of the selected fragment ion", this);
    ShowAllFragmentsImagesButton = Button("Show for all", this);
    right->addWidget(ShowFragmentImageButton);
    right->addWidget(ShowAllFragmentsImagesButton);
    lay->addLayout(right, 1);

    connect(WhatToDoCombo, &QComboBox::activated, this, [this] { WatchCompsEnabled(); });
    connect(FilterTypeCombo, &QComboBox::activated, this, [this] { WatchCompsEnabled(); });
    // Unlike activated, currentRowChanged is also emitted when code changes the current row.
    connect(FragmentsList, &QListWidget::currentRowChanged, this, [this] { WatchCompsEnabled(); });
    // Shared by both check boxes. The model may replace the formula in CustomBruttoClick, so its
    // text goes to the edit before WatchCompsEnabled. In the other order, WatchCompsEnabled would
    // read the old edit text and overwrite the model's new formula.
    auto boxes = [this] {
        ReadControls();
        Model.CustomBruttoClick();
        BruttoFormEdit->setText(QStr(Model.BruttoForm));
        WatchCompsEnabled();
    };
    connect(SetCustomBruttoCheck, &QCheckBox::clicked, this, boxes);
    connect(AddSameIonsCheck, &QCheckBox::clicked, this, boxes);
    connect(CustomizeBondsRemButton, &QPushButton::clicked, this, [] { MassSpecEnumOptionsForm().Proceed(); });
    connect(CalculateButton, &QPushButton::clicked, this, [this] { CalculateClick(); });
    connect(ShowFragmentMassSpecButton, &QPushButton::clicked, this, [this] { ShowSelectedSpectrum(); });
    connect(ShowFragmentImageButton, &QPushButton::clicked, this, [this] { ShowSelectedImage(); });
    connect(ShowAllFragmentsImagesButton, &QPushButton::clicked, this, [this] { ShowAllImages(); });
    connect(Button3, &QPushButton::clicked, this, [] { AtomicMassesFileEditForm().ShowFileForMasses(); });
    connect(Button5, &QPushButton::clicked, this, [] { OpenHelpPage("massspeccalculator.html"); });
    connect(Button4, &QPushButton::clicked, this, &QWidget::close);
    OnEnter = [this] { CalculateClick(); };
    OnCopy = [this] {
        // Copies only the line of the current ion; without a current row the clipboard is left
        // alone.
        if (FragmentsList->currentItem()) qv::GetClipboard().SetText(StdStr(FragmentsList->currentItem()->text()));
    };
    resize(900, 470);
    AlignForm(this);
    // Sets the enabled states for the initial choices, since no signal has done so yet.
    WatchCompsEnabled();
}

// Copies the state of all input controls into the model. The charge and the peak values are passed
// on as text, so nothing is parsed or refused here and half-typed numbers do no harm while the
// user is editing. Selected is -1 when the list has no current row.
void TMassSpecAnalyzerForm::ReadControls() {
    Model.WhatToDo = WhatToDoCombo->currentIndex();
    Model.FilterType = FilterTypeCombo->currentIndex();
    Model.SetCustomBrutto = SetCustomBruttoCheck->isChecked();
    Model.AddSameIons = AddSameIonsCheck->isChecked();
    Model.BruttoForm = StdStr(BruttoFormEdit->text());
    Model.MaxCharge = StdStr(MaxChargeEdit->text());
    Model.PeakPos = StdStr(PeakPosEdit->text());
    Model.PeakErr = StdStr(PeakErrEdit->text());
    Model.Selected = FragmentsList->currentRow();
}

// Adds one row per ion in the order of Model.Ions, so a row number is also an index into that
// vector. Clearing the list drops the current row, which is why each caller runs WatchCompsEnabled
// afterwards.
void TMassSpecAnalyzerForm::FillList() {
    FragmentsList->clear();
    for (const TMassSpecIon& ion : Model.Ions) FragmentsList->addItem(QStr(ion.line));
}

// Hands the molecule to the model first, then shows the formula and the ions the model now holds.
// The formula edit must be set before WatchCompsEnabled, which would otherwise put the previous
// formula back into the model.
void TMassSpecAnalyzerForm::ShowByMolData(const TMolData& moldata) {
    Model.ShowByMolData(moldata);
    BruttoFormEdit->setText(QStr(Model.BruttoForm));
    FillList();
    WatchCompsEnabled();
    // In Qt, show() does not restore a minimized window, so that case needs showNormal().
    if (isMinimized()) showNormal();
    show();
    raise();
}

// Lets the model react to new isotope data, then redraws the list, because the ions it holds may
// have changed.
void TMassSpecAnalyzerForm::IsotopesFileHasChanged() {
    Model.IsotopesFileHasChanged();
    FillList();
    WatchCompsEnabled();
}

// Brings the model up to date with the controls, then asks it which of them make sense for the
// current task, filter and selection. The rules are in Model.Enabled(); this method only applies
// the answer, one flag often covering a group of controls.
void TMassSpecAnalyzerForm::WatchCompsEnabled() {
    ReadControls();
    const TMassSpecEnabled e = Model.Enabled();
    BruttoFormEdit->setEnabled(e.BruttoForm);
    for (QWidget* w : {static_cast<QWidget*>(ShowFragmentMassSpecButton), static_cast<QWidget*>(FragmentSpecBroadeningEdit),
                       static_cast<QWidget*>(PeakNormTypeCombo)})
        w->setEnabled(e.Spectrum);
    FilterTypeCombo->setEnabled(e.Filter);
    for (QWidget* w : {static_cast<QWidget*>(PeakPosEdit), static_cast<QWidget*>(PeakErrEdit), static_cast<QWidget*>(DaLabel)})
        w->setEnabled(e.Peak);
    CustomizeBondsRemButton->setEnabled(e.CustomizeBonds);
    AddSameIonsCheck->setEnabled(e.AddSameIons);
    ShowFragmentImageButton->setEnabled(e.Images);
    ShowAllFragmentsImagesButton->setEnabled(e.Images);
}

// Runs the chosen task with the current controls, unless RefuseWhileBusy turns it down. The list
// is refilled after a reported error too, so it shows the ions the model holds at that point.
void TMassSpecAnalyzerForm::CalculateClick() {
    if (qv::RefuseWhileBusy()) return;
    ReadControls();
    RunReportingErrors([this] { Model.Calculate(); });
    FillList();
    WatchCompsEnabled();
}

// Computes the isotope pattern of the selected ion behind a progress window with a cancel button,
// then opens it as a broadened spectrum. The work goes in stages, and ok and done start as false
// so that an exception in SelectedIon or ComputeIonPattern ends the method without a spectrum.
void TMassSpecAnalyzerForm::ShowSelectedSpectrum() {
    ReadControls();
    TBruttoArrayCompact brutto;
    int charge = 1;
    double halfwidth = 0;
    bool ok = false;
    RunReportingErrors([&] {
        ok = Model.SelectedIon(brutto, charge);
        halfwidth = StrToFloat(StdStr(FragmentSpecBroadeningEdit->text()));
    });
    if (!ok) return;
    TOutProcNoPercentForm& busy = OutProcNoPercentForm();
    busy.Prepare("Computing", cbcCancel);
    TMassPoints pts;
    bool done = false;
    {
        // The guard lives only in this inner block, so the progress window is finished on success,
        // cancel or error alike, and before the spectrum window opens.
        TFinishGuard<TOutProcNoPercentForm> guard(busy);
        RunReportingErrors([&] { done = ComputeIonPattern(brutto, charge, PeakNormTypeCombo->currentIndex() == 1, busy.AsOutProc(), pts); });
    }
    if (!done) return;
    // Both arrays are filled in step: xs[i] and ys[i] belong to the same point.
    TDoubleArray xs, ys;
    for (const TMassPoint& p : pts) {
        xs.Add(p.x);
        ys.Add(p.y);
    }
    SpectrumForm().ViewSpectrumWithBroadening(xs, ys, "Amu/charge", "Intensity", "Fragment  ions mass spectrum", true, halfwidth);
}

// The file must already exist, as the callers write it and pass its path on. An empty name starts
// nothing. The path is a separate argument, so spaces in it need no quoting, and the new process
// runs on its own after this one closes.
void TMassSpecAnalyzerForm::OpenInNewCopy(const std::string& filename) {
    if (filename.empty()) return;
    qv::ProcessStart start;
    start.program = StdStr(QApplication::applicationFilePath());
    start.arguments = {filename};
    std::string error;
    if (!StartProgramDetached(start, error)) qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
}

void TMassSpecAnalyzerForm::ShowSelectedImage() {
    const int i = FragmentsList->currentRow();
    // Row -1 means nothing is selected. An ion can also come without a structure, for which there
    // is no image to show.
    if (i < 0 || i >= int(Model.Ions.size()) || !Model.Ions[std::size_t(i)].mol) return;
    RunReportingErrors([&] {
        OpenInNewCopy(WriteFragmentFile(qv::Paths::NewScratchDir("fragment"), *Model.Ions[std::size_t(i)].mol));
    });
}

// Writes all ions into one file, so a single new copy of the program shows them together.
void TMassSpecAnalyzerForm::ShowAllImages() {
    RunReportingErrors([&] { OpenInNewCopy(WriteAllFragmentsFile(qv::Paths::NewScratchDir("fragments"), Model.Ions)); });
}

// Like the three functions below, this creates its window on first use and never deletes it. The
// model inside therefore keeps its molecule and results while the window is closed.
TMassCalculatorForm& MassCalculatorForm() {
    static TMassCalculatorForm* f = new TMassCalculatorForm();
    return *f;
}

TAtomicMassesFileEditForm& AtomicMassesFileEditForm() {
    static TAtomicMassesFileEditForm* f = new TAtomicMassesFileEditForm();
    return *f;
}

TMassSpecAnalyzerForm& MassSpecAnalyzerForm() {
    static TMassSpecAnalyzerForm* f = new TMassSpecAnalyzerForm();
    return *f;
}

TMassSpecEnumOptionsForm& MassSpecEnumOptionsForm() {
    static TMassSpecEnumOptionsForm* f = new TMassSpecEnumOptionsForm();
    return *f;
}
