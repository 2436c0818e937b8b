/*
 * Shows per-atom values in a grid, averaged over the groups of atoms typed in a list, and can pass
 * them on as an NMR spectrum. The calculation is done by Core, which writes straight into the grid
 * it is given; the widgets hold only what the user typed or chose. An update therefore goes
 * ControlsToCore, then the core, then CoreToControls, and skipping the first step would let the
 * last one overwrite fresh input. Closing empties the core and gives the captions back, while the
 * window object itself lives on for the next showing.
 */
#include "charts/ui/nmr_table_window.h"
#include "charts/ui/spectrum_window.h"
#include "foundation/ui/web_pages.h"

#include "foundation/ui/queued_menu.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "molecule/chem_data.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace nmrshow_detail {
// The button belongs to its parent, which deletes it. Auto-default is off so that Enter in a text
// field cannot press it, even inside a dialog.
QPushButton* Btn(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
} // namespace nmrshow_detail

// Creates the widgets first and connects them last, so no handler can run while a pointer it uses
// is still unset. Each widget has a Qt owner, so the raw pointers are never deleted by hand.
TNMRShowForm::TNMRShowForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    using nmrshow_detail::Btn;
    setWindowTitle("Atomic properties table");
    resize(501, 616);
    auto* main = new QVBoxLayout(this);
    OriginGrid1 = new TOriginGrid(this);
    OriginGrid1->SetColCount(3);
    OriginGrid1->SetRowCount(5);
    OriginGrid1->SetFixedRows(1);
    OriginGrid1->SetFixedCols(1);
    OriginGrid1->SetDefaultColWidth(120);
    OriginGrid1->SetCells(0, 0, "Atoms");
    OriginGrid1->SetCells(1, 0, "Values");
    OriginGrid1->SetCells(2, 0, "Intensities");
    main->addWidget(OriginGrid1, 3);
    CopyTableButton = Btn("Copy", this);
    main->addWidget(CopyTableButton);
    auto* mid = new QHBoxLayout;
    main->addLayout(mid, 2);
    auto* groups = new QVBoxLayout;
    mid->addLayout(groups, 1);
    AtomsOrGroupsLabel = new QLabel("Atoms", this);
    groups->addWidget(AtomsOrGroupsLabel);
    GroupsMemo = new QPlainTextEdit(this);
    GroupsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The list handles its own keys while it has the focus, so the window sees Ctrl+A there only
    // through this filter.
    GroupsMemo->installEventFilter(this);
    groups->addWidget(GroupsMemo, 1);
    auto* side = new QVBoxLayout;
    mid->addLayout(side);
    CopyListButton = Btn("Copy", this);
    PasteButton = Btn("Paste", this);
    ClearButton = Btn("Clear", this);
    PrepareNMRButton = Btn("Prepare NMR", this);
    for (QPushButton* b : {CopyListButton, PasteButton, ClearButton, PrepareNMRButton}) side->addWidget(b);
    for (const char* hint : {"To group internally ", "exchanging atoms,", "write e.g. \"1 5 7\", etc"})
        side->addWidget(new QLabel(hint, this));
    side->addStretch(1);
    UpdateAtomPopup = new QMenu(this);
    QueueMenuCommands(UpdateAtomPopup);
    auto* recalc = new QHBoxLayout;
    RecalcValsCheck = new QCheckBox("Recalculate values as:", this);
    RecalcValsCheck->setChecked(true);
    ShiftRecountValEdit = new QComboBox(this);
    ShiftRecountValEdit->setEditable(true);
    ShiftRecountValEdit->addItems({"183.6", "30.9"});
    PlusMinCombo = new QComboBox(this);
    PlusMinCombo->addItems({"+", "-"});
    // Index 1 is the minus sign, so the row reads "183.6 - original value" when the window is
    // built. The index, not the sign, is what ControlsToCore hands over.
    PlusMinCombo->setCurrentIndex(1);
    OrigValueLabel = new QLabel("original value", this);
    recalc->addWidget(RecalcValsCheck);
    recalc->addWidget(ShiftRecountValEdit);
    recalc->addWidget(PlusMinCombo);
    recalc->addWidget(OrigValueLabel);
    recalc->addStretch(1);
    main->addLayout(recalc);
    TypeIntensCheck = new QCheckBox("Show intensities (for spectrum)", this);
    main->addWidget(TypeIntensCheck);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    main->addWidget(StatusLabel);
    auto* bottom = new QHBoxLayout;
    UpdateButton = Btn("Update table", this);
    ShowSpectrumButton = Btn("Update and show NMR spectrum", this);
    HelpButton = Btn("Help", this);
    CloseButton = Btn("Close", this);
    // Shifts of different nuclei share no axis: the spectrum shows the chosen element.
    NucleusCombo = new QComboBox(this);
    NucleusCombo->setObjectName("NucleusCombo");
    NucleusCombo->setToolTip("Nucleus of the NMR spectrum");
    bottom->addWidget(UpdateButton);
    bottom->addWidget(NucleusCombo);
    for (QPushButton* b : {ShowSpectrumButton, HelpButton, CloseButton}) bottom->addWidget(b);
    main->addLayout(bottom);

    connect(CopyTableButton, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllToClipboard(); });
    connect(CopyListButton, &QPushButton::clicked, this, [this] {
        GroupsMemo->selectAll();
        qv::GetClipboard().SetText(GroupsMemo->toPlainText().toStdString());
    });
    // Inserting over a full selection replaces the old list but keeps the step in the undo
    // history, which setPlainText would erase.
    connect(PasteButton, &QPushButton::clicked, this, [this] {
        GroupsMemo->selectAll();
        GroupsMemo->insertPlainText(QString::fromStdString(qv::GetClipboard().GetText()));
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] { GroupsMemo->clear(); });
    connect(PrepareNMRButton, &QPushButton::clicked, this, [this] {
        // The menu is refilled at each click. Without clear() another 105 entries would be
        // appended every time; it also deletes the old actions, which the menu owns.
        UpdateAtomPopup->clear();
        for (int z = 1; z <= 105; ++z) {
            QAction* a = UpdateAtomPopup->addAction(QString::fromStdString(AtomTypeName(z)));
            connect(a, &QAction::triggered, this, [this, z] { UpdateAtomClick(z); });
        }
        UpdateAtomPopup->popup(PrepareNMRButton->mapToGlobal(QPoint(0, PrepareNMRButton->height())));
    });
    // The clicked signal comes from the user only, not from setChecked, so CoreToControls has to
    // call RecalcEnabled itself after setting the box.
    connect(RecalcValsCheck, &QCheckBox::clicked, this, [this] { RecalcEnabled(); });
    connect(UpdateButton, &QPushButton::clicked, this, [this] { UpdateOutGrid(TypeIntensCheck->isChecked()); });
    connect(ShowSpectrumButton, &QPushButton::clicked, this, &TNMRShowForm::ShowNMRSpectrum);
    connect(HelpButton, &QPushButton::clicked, this, [] { OpenHelpPage("atpropstable.html"); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    AlignForm(this, -0.98, 0);
}

TNMRShowForm::~TNMRShowForm() = default;

void TNMRShowForm::RecalcEnabled() {
    const bool on = RecalcValsCheck->isChecked();
    ShiftRecountValEdit->setEnabled(on);
    PlusMinCombo->setEnabled(on);
    OrigValueLabel->setEnabled(on);
}

// Takes a full copy of the input. The base is passed on as raw text, so a bad number shows up only
// when the core calculates.
void TNMRShowForm::ControlsToCore() {
    Core.RecalcValsChecked = RecalcValsCheck->isChecked();
    Core.BaseText = ShiftRecountValEdit->currentText().toStdString();
    Core.PlusMinIndex = PlusMinCombo->currentIndex();
    Core.TypeIntensChecked = TypeIntensCheck->isChecked();
    Core.GroupLines.clear();
    const QStringList lines = GroupsMemo->toPlainText().split('\n');
    for (const QString& l : lines) Core.GroupLines.push_back(l.toStdString());
    // Splitting leaves an empty last piece after a final line break: "1 5\n7\n" gives "1 5", "7"
    // and "", and the last is dropped. An empty list likewise ends with no lines. Only one piece
    // is removed, so blank lines in the middle stay.
    if (!Core.GroupLines.empty() && Core.GroupLines.back().empty()) Core.GroupLines.pop_back();
}

void TNMRShowForm::CoreToControls() {
    RecalcValsCheck->setChecked(Core.RecalcValsChecked);
    ShiftRecountValEdit->setCurrentText(QString::fromStdString(Core.BaseText));
    PlusMinCombo->setCurrentIndex(Core.PlusMinIndex);
    TypeIntensCheck->setChecked(Core.TypeIntensChecked);
    QStringList lines;
    for (const std::string& l : Core.GroupLines) lines << QString::fromStdString(l);
    // Setting the text moves the cursor to the start and clears the undo history, so it is done
    // only when the text really differs.
    if (GroupsMemo->toPlainText() != lines.join('\n')) GroupsMemo->setPlainText(lines.join('\n'));
    PrepareNMRButton->setVisible(Core.IsNMR);
    ShowSpectrumButton->setVisible(Core.IsNMR);
    // The user's nucleus must be read before clear(), which would lose it. An empty combo has no
    // valid data, and then the core's FElement is taken.
    const int chosen = NucleusCombo->currentData().isValid() ? NucleusCombo->currentData().toInt() : Core.FElement;
    NucleusCombo->clear();
    for (int z : Core.RowElementsPresent()) NucleusCombo->addItem(QString::fromStdString(AtomTypeName(z)), z);
    int at = NucleusCombo->findData(chosen);
    // If the earlier choice is gone from the rows, FElement is tried, then the first entry. With
    // elements 1 and 8 listed, an earlier choice of 6 and FElement 8, the combo ends on 8. An
    // empty list leaves nothing selected.
    if (at < 0) at = NucleusCombo->findData(Core.FElement);
    NucleusCombo->setCurrentIndex(std::max(at, 0));
    NucleusCombo->setVisible(Core.IsNMR);
    AtomsOrGroupsLabel->setText(Core.IsNMR ? "Groups of atoms" : "Atoms");
    StatusLabel->setText(QString::fromStdString(Core.StatusText));
    RecalcEnabled();
}

// Ties the window to the results of this geometry before showing them, so it closes when they are
// replaced. NMR values start as 183.6 minus the original; others start with recalculation off.
// ShowValues called directly does not make this tie.
bool TNMRShowForm::ShowAnyValues(const TStepGeometry& geometry, int propnum, bool isNMR) {
    FResults.JoinOf(geometry);
    if (isNMR) return ShowValues(geometry, propnum, true, 183.6, false, true);
    return ShowValues(geometry, propnum, false, 0, true, false);
}

bool TNMRShowForm::ShowValues(const TStepGeometry& geometry, int propnum, bool recalcvals, double recalcbase,
                              bool recalcplus, bool isnmr) {
    Core.SetFromGeometry(geometry, propnum);
    // Read now because CoreToControls below writes this flag back and would otherwise undo the
    // user's tick with an older value.
    Core.TypeIntensChecked = TypeIntensCheck->isChecked();
    Core.ShowValues(recalcvals, recalcbase, recalcplus, isnmr, *OriginGrid1);
    CoreToControls();
    // Captions are saved once per opening and given back on closing.
    const bool opened = !FShown;
    // Stays true until closeEvent, so a second call while the window is open returns false and the
    // caller does not take the atom numbers for the original captions.
    FShown = true;
    show();
    raise();
    return opened;
}

// When the core throws, the message is shown and CoreToControls is skipped, so the user's text
// stays in place to be corrected.
bool TNMRShowForm::UpdateOutGrid(bool withintensities) {
    ControlsToCore();
    try {
        Core.UpdateOutGrid(withintensities, *OriginGrid1);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    CoreToControls();
    return true;
}

void TNMRShowForm::ShowNMRSpectrum() {
    // Ticked before the update because ControlsToCore reads this box; the core then gets the same
    // answer from the flag and from the argument.
    TypeIntensCheck->setChecked(true);
    if (!UpdateOutGrid(true)) return;
    // Lets the new table be painted before the spectrum opens. The pause blocks the interface for
    // 100 ms, and other handlers may run here, so the nucleus is read only afterwards.
    qv::GetEventPump().ProcessMessages();
    QThread::msleep(100);
    qv::GetEventPump().ProcessMessages();
    std::vector<double> x, y;
    const int z = NucleusCombo->currentData().isValid() ? NucleusCombo->currentData().toInt() : Core.FElement;
    Core.SpectrumLinesOf(z, *OriginGrid1, x, y);
    if (x.empty()) {
        qv::GetNotifier().ShowMessage("Press \"Update table\" first.", qv::MessageKind::Information);
        return;
    }
    SpectrumForm().ViewSpectrum(x, y, "NMR shifts", "Intensities", "NMR spectrum", false);
}

void TNMRShowForm::UpdateAtomClick(int z) {
    // The count is brought in line with the atom list before the core works with it.
    Core.FAtomsCount = static_cast<int>(Core.FAtoms.size());
    Core.UpdateAtomClick(z, *OriginGrid1);
    CoreToControls();
}

void TNMRShowForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // With the focus in the group list, Ctrl+C is left alone, so that it can copy the selected
    // text there instead of the table.
    if (e->matches(QKeySequence::Copy) && !GroupsMemo->hasFocus()) {
        OriginGrid1->CopyAllToClipboard();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TNMRShowForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GroupsMemo && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_A && (k->modifiers() & Qt::ControlModifier)) {
            GroupsMemo->selectAll();
            // Returning true ends the event here; the list does not handle the key again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TNMRShowForm::closeEvent(QCloseEvent* e) {
    Core.Clear();
    // The callback may be unset, and calling an empty std::function throws. FShown is cleared
    // next, so another close without a new showing does not restore the captions twice.
    if (FShown && RestoreCaptions) RestoreCaptions();
    FShown = false;
    QWidget::closeEvent(e);
}

// Created at the first call, which must come after the QApplication exists, and never deleted, so
// no widget is destroyed during static cleanup at exit.
TNMRShowForm& NMRShowForm() {
    static auto* f = new TNMRShowForm();
    return *f;
}
