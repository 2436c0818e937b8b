#include "molecule/ui/select_atom_form.h"

#include "foundation/ui/window_placement.h"
#include "foundation/ui/light_button.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "molecule/fragment_library.h"
#include "molecule/ui/fragments_editor.h"

#include <QCloseEvent>
#include <QFontMetrics>

#include <algorithm>
#include <QPushButton>

namespace selectatom_detail {
// Colours are stored as blue-green-red bytes.
QColor StoredColour(unsigned c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
constexpr unsigned kAqua = 0xFFFF00;
constexpr unsigned kAlkali = 4024785;
constexpr unsigned kMainGroup = 4976627;
constexpr unsigned kTransition = 817581;
constexpr unsigned kInner = 1370906;
constexpr int kSize = 28;
constexpr int kNarrow = 20;
constexpr int kMargin = 4;
Tselectatomform* gSelectAtomForm = nullptr;
} // namespace selectatom_detail

Tselectatomform::Tselectatomform(QWidget* parent) : QDialog(parent) {
    using namespace selectatom_detail;
    setWindowTitle("Atom selection");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    FButtons.assign(kElementsCount, nullptr);
    auto cell = [](int col) { return kMargin + col * kSize; };
    auto row = [](int r) { return kMargin + (r - 1) * kSize; };
    auto run = [&](int first, int last, int col, int r, unsigned colour) {
        for (int e = first; e <= last; ++e) AddElementButton(e, cell(col + e - first), row(r), kSize, colour);
    };
    AddElementButton(0, cell(0), row(1), kSize, kAqua);
    AddElementButton(1, cell(0), row(2), kSize, kAlkali);
    AddElementButton(2, cell(1), row(2), kSize, kAlkali);
    // Rows 3, 4, 6, 8, 10: two s-block buttons, five main-group, a wide noble gas.
    struct TShortRow { int r, s, p, noble; bool transitionstart; };
    for (const TShortRow& sr : {TShortRow{3, 3, 5, 10, false}, TShortRow{4, 11, 13, 18, false},
                                TShortRow{6, 29, 31, 36, true}, TShortRow{8, 47, 49, 54, true},
                                TShortRow{10, 79, 81, 86, true}}) {
        const unsigned scol = sr.transitionstart ? kTransition : kAlkali;
        AddElementButton(sr.s, cell(0), row(sr.r), kSize, scol);
        AddElementButton(sr.s + 1, cell(1), row(sr.r), kSize, scol);
        int x = cell(2);
        for (int e = sr.p; e < sr.noble; ++e) {
            const int w = e == 49 ? 33 : kSize;
            AddElementButton(e, x, row(sr.r), w, kMainGroup);
            x += w;
        }
        AddElementButton(sr.noble, x, row(sr.r), 3 * kSize, kMainGroup);
    }
    // Rows 5, 7: two s-block buttons, then eight transition metals.
    for (int r : {5, 7}) {
        const int s = r == 5 ? 19 : 37;
        AddElementButton(s, cell(0), row(r), kSize, kAlkali);
        AddElementButton(s + 1, cell(1), row(r), kSize, kAlkali);
        run(s + 2, s + 9, 2, r, kTransition);
    }
    AddElementButton(55, cell(0), row(9), kSize, kAlkali);
    AddElementButton(56, cell(1), row(9), kSize, kAlkali);
    AddElementButton(57, cell(2), row(9), kSize, kTransition);
    run(72, 78, 3, 9, kTransition);
    AddElementButton(87, cell(0), row(11), kSize, kAlkali);
    AddElementButton(88, cell(1), row(11), kSize, kAlkali);
    AddElementButton(89, cell(2), row(11), kSize, kTransition);
    AddElementButton(104, cell(3), row(11), kSize, kTransition);
    AddElementButton(105, cell(4), row(11), kSize, kTransition);
    // The lanthanides and actinides are as wide as their widest symbol needs at the window's font.
    int widest = 0;
    const QFontMetrics fm(font());
    for (int e : {58, 90})
        for (int k = 0; k < 14; ++k) widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(AtomTypeName(e + k))));
    const int narrow = std::max(kNarrow, widest + 8);
    for (int e = 58; e <= 71; ++e) AddElementButton(e, kMargin + (e - 58) * narrow, row(12) + kMargin, narrow, kInner);
    for (int e = 90; e <= 103; ++e) AddElementButton(e, kMargin + (e - 90) * narrow, row(13) + kMargin, narrow, kInner);

    CloseButton = new QPushButton("Close", this);
    CloseButton->setGeometry(cell(10) - 80, row(11), 76, 26);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    setFixedSize(std::max(cell(10), kMargin + 14 * narrow) + kMargin, row(14) + 2 * kMargin);
    AlignForm(this, -1, 0.3);
}

void Tselectatomform::AddElementButton(int element, int x, int y, int w, unsigned colour) {
    auto* b = new TLightButton(this);
    b->setGeometry(x, y, w, selectatom_detail::kSize);
    b->SetCaption(QString::fromStdString(AtomTypeName(element)));
    b->SetColor(selectatom_detail::StoredColour(colour));
    b->setProperty("tag", element);
    connect(b, &TLightButton::clicked, this, [this, element] { PressElement(element); });
    FButtons[element] = b;
}

TLightButton* Tselectatomform::ElementButton(int element) const {
    return element >= 0 && element < int(FButtons.size()) ? FButtons[element] : nullptr;
}

void Tselectatomform::ReleaseAllButtons() {
    for (TLightButton* b : FButtons)
        if (b) b->SetDown(false);
}

void Tselectatomform::PressElement(int element) {
    if (!ElementButton(element)) return;
    FHasSelection = true;
    FSelectedAtom = element;
    ReleaseAllButtons();
    FButtons[element]->SetDown(true);
}

void Tselectatomform::ShowForAddingAtom(TMolecule& mol) {
    FMol = &mol;
    FHasSelection = true;
    ReleaseAllButtons();
    show();
}

bool Tselectatomform::TakesPictureClicks() const { return FMol && isVisible(); }

void Tselectatomform::InsertAtom(int atomnum, const TInsertionPlace& place) {
    if (!FHasSelection || !FMol) return;
    TMolecule& mol = *FMol;
    mol.InsertAt("Add atom", place, [&](const TVect& freepos) {
        if (atomnum >= 0 && atomnum < mol.AtomsCount)
            PutConnectedAtom(mol, FSelectedAtom, atomnum);
        else
            mol.AddAtom(freepos, FSelectedAtom);
    });
}

void Tselectatomform::hideEvent(QHideEvent* e) {
    if (FMol) FMol->NoteChange({.Status = ""});
    FMol = nullptr;
    QDialog::hideEvent(e);
}

Tselectatomform& selectatomform() {
    if (!selectatom_detail::gSelectAtomForm) selectatom_detail::gSelectAtomForm = new Tselectatomform();
    return *selectatom_detail::gSelectAtomForm;
}

bool SelectAtomFormExists() { return selectatom_detail::gSelectAtomForm != nullptr; }

void AddAtomCommand(TMolecule& mol) {
    if (SelectAtomFormExists() && selectatomform().isVisible()) return;
    if (FragEditFormExists() && frageditform().isVisible()) frageditform().close();
    mol.NoteChange({.Status = "Left-click on the molecule to add an atom"});
    selectatomform().ShowForAddingAtom(mol);
}
