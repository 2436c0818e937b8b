/*
 * Runs the dialog in which isotopes are chosen per element or per atom, or masses are typed in
 * directly. DoEditCurrIsotopes copies the caller's molecule and Hessian, the handlers change the
 * data reached through Iso(), and the choice goes back to the caller's Hessian only after Ok. The
 * data is the master copy: handlers change it and UpdateComponents then rebuilds the list and the
 * text from it. FLastItemsChecked remembers the ticks of the last rebuild, because the list's
 * signal does not say which way a click went, and fupdating keeps the code's own changes from
 * being taken for clicks.
 */
#include "explorer/ui/custom_isotopes_form.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/isotopes.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"

namespace isoform {
// Holds what an item belongs to: the atom's index in the individual atoms mode, the element number
// in the atom types mode. Items with the same key form one group.
constexpr int KeyRole = Qt::UserRole;
constexpr int IsotopeRole = Qt::UserRole + 1;
QString QS(const std::string& s) { return QString::fromStdString(s); }
QToolButton* ModeButton(const char* name, const char* text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setCheckable(true);
    // Buttons with the same parent exclude one another, so the three mode buttons act as a radio
    // group without a QButtonGroup.
    b->setAutoExclusive(true);
    return b;
}
QPushButton* Button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a QDialog push buttons are auto-default, and Enter would press whichever has the focus.
    // Turning that off leaves Enter to the button made default explicitly.
    b->setAutoDefault(false);
    return b;
}
} // namespace isoform

TCustomIsotopesSelectionForm::TCustomIsotopesSelectionForm(QWidget* parent) : QDialog(parent) {
    using namespace isoform;
    setWindowTitle("Custom isotopes selection");
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    IsAtomTypesModeButton = ModeButton("IsAtomTypesModeButton", "Isotopes for atom types", this);
    IsIndAtomsModeButton = ModeButton("IsIndAtomsModeButton", "Isotopes for individual atoms", this);
    ExplicMassesModeButton = ModeButton("ExplicMassesModeButton", "Explicit masses of atoms", this);
    IsAtomTypesModeButton->setChecked(true);
    for (QToolButton* b : {IsAtomTypesModeButton, IsIndAtomsModeButton, ExplicMassesModeButton}) bar->addWidget(b);
    bar->addStretch();
    top->addLayout(bar);

    auto* mid = new QHBoxLayout;
    auto* listside = new QVBoxLayout;
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    listside->addWidget(CheckListBox1);
    CheckOptionsPanel = new QWidget(this);
    auto* opts = new QHBoxLayout(CheckOptionsPanel);
    CheckAllButton = Button("CheckAllButton", "Check all", CheckOptionsPanel);
    SpeedButton1 = Button("SpeedButton1", "Set only basic isotopes", CheckOptionsPanel);
    opts->addWidget(CheckAllButton);
    opts->addWidget(SpeedButton1);
    listside->addWidget(CheckOptionsPanel);
    ExplValsPanel = new QWidget(this);
    auto* expl = new QVBoxLayout(ExplValsPanel);
    ExplValsMemo = new QPlainTextEdit(ExplValsPanel);
    ExplValsMemo->setObjectName("ExplValsMemo");
    Button4 = Button("Button4", "Set", ExplValsPanel);
    expl->addWidget(ExplValsMemo);
    expl->addWidget(Button4);
    listside->addWidget(ExplValsPanel);
    mid->addLayout(listside, 1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    mid->addWidget(Memo1, 1);
    top->addLayout(mid, 1);

    auto* bottom = new QHBoxLayout;
    Button2 = Button("Button2", "Ok", this);
    Button1 = Button("Button1", "Cancel", this);
    Button3 = Button("Button3", "Check source data on atomic masses", this);
    Button2->setDefault(true); // Enter confirms
    bottom->addWidget(Button3);
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button1);
    top->addLayout(bottom);
    resize(760, 520);

    // A wrong explicit mass is said and the window stays open.
    auto guarded = [this](void (TCustomIsotopesSelectionForm::*fn)()) {
        return [this, fn] {
            try {
                (this->*fn)();
            } catch (const std::exception& e) {
                qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
            }
        };
    };
    connect(IsAtomTypesModeButton, &QToolButton::clicked, this, [this] { SetMode(ambTypeIsotopes); });
    connect(IsIndAtomsModeButton, &QToolButton::clicked, this, [this] { SetMode(ambAtomsIsotopes); });
    connect(ExplicMassesModeButton, &QToolButton::clicked, this, [this] { SetMode(ambExplicVals); });
    // itemChanged also fires when the code fills the list or moves ticks, so the handler runs only
    // when fupdating is off. Without the test a single click would set off a chain of further
    // updates.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this, guarded] {
        if (!fupdating) guarded(&TCustomIsotopesSelectionForm::CheckListBox1Click)();
    });
    connect(CheckAllButton, &QPushButton::clicked, this, [this] { CheckAllClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SetOnlyBasicIsotopesClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { CheckSourceDataClick(); });
    connect(Button4, &QPushButton::clicked, this, guarded(&TCustomIsotopesSelectionForm::SetExplicitMassesClick));
    connect(Button2, &QPushButton::clicked, this, [this] {
        FRes = true;
        accept();
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this);
}

bool TCustomIsotopesSelectionForm::DoEditCurrIsotopes(const TMolData& moldata, THessian& hessian) {
    FMoldata = std::make_unique<TMolData>();
    FMoldata->Assign(moldata);
    FHessian = std::make_unique<THessian>();
    FHessian->Assign(hessian);
    FOuterHessian = &hessian;
    // The same form object serves many calls, so an Ok from an earlier run must be cleared;
    // closing the window in any way other than Ok then counts as cancelled.
    FRes = false;
    // The Hessian's own mode and choice are shown as they are.
    FMode = Iso().fAtomMassesBaseType;
    SetMode(FMode);
    exec();
    // The caller's Hessian is written only here, so a cancelled dialog leaves it as it was. The
    // reference passed in has to stay valid until exec() returns.
    if (FRes) FOuterHessian->FAtomsIsotopesData.Assign(Iso());
    return FRes;
}

void TCustomIsotopesSelectionForm::SetMode(TAtomsMassesBaseType newmode) {
    // Qt ignores an attempt to uncheck the checked button of an exclusive group, so the order of
    // these calls does not matter: the one that passes true makes the switch.
    IsAtomTypesModeButton->setChecked(newmode == ambTypeIsotopes);
    IsIndAtomsModeButton->setChecked(newmode == ambAtomsIsotopes);
    ExplicMassesModeButton->setChecked(newmode == ambExplicVals);
    // Entering another mode restarts modes 0 and 1 from the most abundant
    // isotopes; explicit masses start from the masses chosen so far.
    if (newmode != Iso().fAtomMassesBaseType) {
        if (newmode == ambExplicVals) {
            // The masses are taken before the mode changes, while they still follow from the
            // chosen isotopes, and are written in afterwards as the starting explicit values.
            const std::vector<double> masses = Iso().GetFinMassesOfAtomsAsArray();
            Iso().SetAtomMassesBaseType(ambExplicVals);
            for (size_t i = 0; i < masses.size(); ++i) Iso().FExplicMasses[static_cast<int>(i)] = masses[i];
        } else {
            Iso().SetAtomMassesBaseType(newmode);
        }
    }
    FMode = newmode;
    UpdateComponents();
    SaveLastItems();
}

// atomnum is an element number when byatomtype is true and an atom index otherwise. In the
// explicit mode byatomtype is not looked at and atomnum must be an atom index.
std::string TCustomIsotopesSelectionForm::GetAtomStr(bool byatomtype, int atomnum) const {
    const TAtomsIsotopesData& d = Iso();
    if (FMode == ambExplicVals) return "m=" + FloatToStr(d.FExplicMasses[atomnum]);
    if (byatomtype)
        return TAtomsIsotopesData::MassWithIsotopeText(atomnum, d.FChosenIsotopesArr[atomnum], d.GetFinMassOfAtomType(atomnum));
    return TAtomsIsotopesData::MassWithIsotopeText(d.FAtoms[atomnum], d.ChosenIsotopeOfAtom(atomnum), d.GetFinAtMass(atomnum));
}

// Rebuilds the visible half of the window and the text on the right from the data. The list has to
// be prepared before the text, because the atom types section reads the ticks back from it.
void TCustomIsotopesSelectionForm::UpdateComponents() {
    fupdating = true;
    const bool lists = FMode != ambExplicVals;
    CheckListBox1->setVisible(lists);
    CheckOptionsPanel->setVisible(lists);
    ExplValsPanel->setVisible(!lists);
    if (lists) {
        PrepareCheckList();
    } else {
        QStringList masses;
        for (int i = 0; i < Iso().FExplicMasses.Count(); ++i) masses << isoform::QS(FloatToStr(Iso().FExplicMasses[i]));
        ExplValsMemo->setPlainText(masses.join('\n'));
    }
    QStringList m;
    m << "Each atom can either has all isotopes checked, or only one isotope checked.";
    if (FMode == ambTypeIsotopes) {
        m << "" << "The values for atom types" << "";
        // Collects the elements with at least one ticked isotope, so that an element appears once
        // in the text, in order of element number, however many of its items are ticked.
        std::vector<bool> ticked(kElementsCount, false);
        for (int i = 0; i < CheckListBox1->count(); ++i)
            if (CheckListBox1->item(i)->checkState() == Qt::Checked)
                ticked[static_cast<size_t>(CheckListBox1->item(i)->data(isoform::KeyRole).toInt())] = true;
        for (int e = 0; e < kElementsCount; ++e)
            if (ticked[static_cast<size_t>(e)]) m << isoform::QS(AtomTypeName(e) + ": " + GetAtomStr(true, e));
    }
    m << "" << "The values for individual atoms in the molecule:" << "";
    for (int a = 0; a < Iso().AtomsCount(); ++a)
        m << isoform::QS(AtomTypeName(Iso().FAtoms[a]) + IntToStr(a + 1) + ": " + GetAtomStr(false, a));
    Memo1->setPlainText(m.join('\n'));
    fupdating = false;
}

void TCustomIsotopesSelectionForm::PrepareCheckList() {
    EnsureIsotopesDataLoaded();
    // UpdateComponents calls this with fupdating already on. Restoring the earlier value instead
    // of clearing it keeps the signals muted until the outer call is done.
    const bool wasupdating = fupdating;
    fupdating = true;
    CheckListBox1->clear();
    CheckListBox1->setEnabled(true);
    const TAtomsIsotopesData& d = Iso();
    auto add = [this](const std::string& text, int key, int isotope, bool ticked) {
        auto* item = new QListWidgetItem(isoform::QS(text), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(isoform::KeyRole, key);
        item->setData(isoform::IsotopeRole, isotope);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    };
    auto isotopetext = [](int e, int j) {
        const TIsotopeItem& it = IsotopesData[static_cast<size_t>(e)].Isotopes[static_cast<size_t>(j)];
        return IntToStr(it.intmass) + AtomTypeName(e) + " (m=" + FloatToStr(it.mass) + ")";
    };
    if (FMode == ambAtomsIsotopes) {
        for (int a = 0; a < d.AtomsCount(); ++a) {
            const int e = d.FAtoms[a];
            if (e < 0 || e >= kElementsCount) continue;
            // -1 stands for all isotopes and any other value is the index of a single one: with
            // three isotopes, -1 ticks all three and 1 ticks only the second. In this mode the
            // array is indexed by atom, in the other by element.
            const int c = d.FChosenIsotopesArr[a];
            for (int j = 0; j < IsotopesData[static_cast<size_t>(e)].IsotopesCount; ++j)
                add(AtomTypeName(e) + IntToStr(a + 1) + ": " + isotopetext(e, j), a, j, c == -1 || c == j);
        }
    } else {
        for (int e = 0; e < kElementsCount; ++e) {
            // Only elements present in the molecule get items.
            if (d.FAtoms.Find(e) < 0) continue;
            const int c = d.FChosenIsotopesArr[e];
            for (int j = 0; j < IsotopesData[static_cast<size_t>(e)].IsotopesCount; ++j)
                add(isotopetext(e, j), e, j, c == -1 || c == j);
        }
    }
    SaveLastItems();
    fupdating = wasupdating;
}

void TCustomIsotopesSelectionForm::SaveLastItems() {
    FLastItemsChecked.clear();
    for (int i = 0; i < CheckListBox1->count(); ++i)
        FLastItemsChecked.push_back(CheckListBox1->item(i)->checkState() == Qt::Checked);
}

// Finds the clicked item by comparing the ticks with the last snapshot, then leaves it as the only
// ticked one of its group. This holds for unticking too: with three isotopes ticked, a click that
// clears the second ends with just the second ticked, so a group is not left empty by a click.
void TCustomIsotopesSelectionForm::DoUpdateClickedCheckList() {
    // A snapshot of another length belongs to another list and cannot be compared item by item.
    if (static_cast<int>(FLastItemsChecked.size()) != CheckListBox1->count()) return;
    int clicked = -1;
    for (int i = 0; i < CheckListBox1->count() && clicked < 0; ++i)
        if ((CheckListBox1->item(i)->checkState() == Qt::Checked) != FLastItemsChecked[static_cast<size_t>(i)]) clicked = i;
    if (clicked < 0) return;
    fupdating = true;
    const int key = CheckListBox1->item(clicked)->data(isoform::KeyRole).toInt();
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->data(isoform::KeyRole).toInt() == key)
            CheckListBox1->item(i)->setCheckState(i == clicked ? Qt::Checked : Qt::Unchecked);
    fupdating = false;
    SaveLastItems();
}

void TCustomIsotopesSelectionForm::UpdateCurrCalcIsotopes() {
    TAtomsIsotopesData& d = Iso();
    if (FMode == ambExplicVals) {
        const QStringList lines = ExplValsMemo->toPlainText().split('\n');
        std::vector<double> masses;
        // The lines are all read before any mass is stored, so a line that is no number throws
        // with the data unchanged. Lines beyond the number of atoms are ignored, and atoms without
        // a line keep their mass.
        for (int i = 0; i < d.AtomsCount() && i < lines.size(); ++i) masses.push_back(StrToFloat(lines[i].trimmed().toStdString()));
        for (size_t i = 0; i < masses.size(); ++i) d.FExplicMasses[static_cast<int>(i)] = masses[i];
        return;
    }
    // Per key: how many items, how many ticked, the index of the last ticked.
    struct TCount {
        int items = 0, ticked = 0, last = -1;
    };
    std::vector<TCount> counts(static_cast<size_t>(FMode == ambTypeIsotopes ? kElementsCount : d.AtomsCount()));
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* it = CheckListBox1->item(i);
        TCount& c = counts[static_cast<size_t>(it->data(isoform::KeyRole).toInt())];
        if (it->checkState() == Qt::Checked) {
            ++c.ticked;
            // items is raised only after this, so it still equals the item's place within its
            // group, which is the isotope index since the list is filled in that order.
            c.last = c.items;
        }
        ++c.items;
    }
    for (size_t k = 0; k < counts.size(); ++k) {
        const TCount& c = counts[k];
        if (c.items == 0) continue;
        if (c.ticked == 0) {
            if (FMode == ambAtomsIsotopes) d.FChosenIsotopesArr[static_cast<int>(k)] = 0;
            continue;
        }
        // Turns ticks into the stored choice. With three items, all ticked gives -1, and only the
        // second ticked gives 1. An element with a single isotope gives -1 when ticked, as its one
        // item is also all of them.
        d.FChosenIsotopesArr[static_cast<int>(k)] = c.ticked == c.items ? -1 : c.last;
    }
}

// The order matters: the ticks are first reduced to a valid choice, then read into the data, and
// only then is the list rebuilt from the data. Rebuilding earlier would lose the click.
void TCustomIsotopesSelectionForm::CheckListBox1Click() {
    DoUpdateClickedCheckList();
    UpdateCurrCalcIsotopes();
    qv::GetEventPump().ProcessMessages();
    UpdateComponents();
}

void TCustomIsotopesSelectionForm::CheckAllClick() {
    TAtomsIsotopesData& d = Iso();
    if (FMode == ambTypeIsotopes)
        for (int e = 1; e < TAtomsIsotopesData::ElementsEntries; ++e) d.FChosenIsotopesArr[e] = -1;
    else if (FMode == ambAtomsIsotopes)
        for (int a = 0; a < d.AtomsCount(); ++a) d.FChosenIsotopesArr[a] = -1;
    UpdateComponents();
    // The snapshot has to match the new ticks, or the next click would be compared with the old
    // ones and the wrong item taken as clicked.
    SaveLastItems();
}

void TCustomIsotopesSelectionForm::SetOnlyBasicIsotopesClick() {
    if (FMode == ambExplicVals) return;
    Iso().AssignCurrCalsIsotopes();
    UpdateComponents();
    SaveLastItems();
}

void TCustomIsotopesSelectionForm::CheckSourceDataClick() {
    Iso().AssignCurrCalsIsotopes();
    UpdateComponents();
    SaveLastItems();
}

// After a successful read the memo is filled again from the stored masses, so it shows the numbers
// as they were understood. If a line cannot be read, the exception skips the refill and the typed
// text stays for correction.
void TCustomIsotopesSelectionForm::SetExplicitMassesClick() {
    UpdateCurrCalcIsotopes();
    UpdateComponents();
}

TCustomIsotopesSelectionForm& CustomIsotopesSelectionForm() {
    // Created on first use and kept through a plain pointer, so no destructor runs at program
    // exit, when the QApplication a widget depends on may already be gone.
    static auto* f = new TCustomIsotopesSelectionForm();
    return *f;
}
