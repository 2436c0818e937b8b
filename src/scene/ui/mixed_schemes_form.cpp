/*
 * Two dialogs that assign display schemes to groups of atoms. TMixedSchemesForm stays open beside
 * the main window: Proceed fills it with atom lists, and ApplyChanges parses the edited text and
 * applies one scheme per layer to the picture. TOniomMixedStyleForm is modal and applies nothing
 * itself; it only returns three scheme indexes to its caller. Both fill their boxes through
 * FillSchemes, so a box index is also an index into SchemesData.
 */
#include "scene/ui/mixed_schemes_form.h"

#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "scene/scheme_list_state.h"
#include "scene/mixed_schemes.h"
#include "scene/ui/style_form_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using styleforms::QS;

namespace mixedschemes_detail {
// Entries keep the order of SchemesData.schemes, which callers rely on when they use currentIndex
// as a scheme number. Each call drops the earlier choice and selects the current scheme.
void FillSchemes(QComboBox* c) {
    c->clear();
    for (int i = 0; i < SchemesData.SchemesCount; ++i) c->addItem(QS(SchemesData.schemes[static_cast<std::size_t>(i)]->name));
    c->setCurrentIndex(SchemesData.curscheme);
}
} // namespace mixedschemes_detail

TMixedSchemesForm::TMixedSchemesForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("MixedSchemesForm");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    LayersList = new QListWidget(this);
    LayersList->addItems({"2 layers", "3 layers"});
    LayersList->setMaximumHeight(48);
    auto* g = new QGridLayout(this);
    g->addWidget(LayersList, 0, 0, 1, 3);
    const char* titles[] = {"Non-selected atoms", "Selected atoms", "Third group of atoms"};
    const char* memos[] = {"Atoms in layer 1", "Atoms in layer 2", "Atoms in layer 3"};
    for (int i = 0; i < 3; ++i) {
        Titles[i] = new QLabel(titles[i], this);
        AtomsMemos[i] = new QPlainTextEdit(this);
        AtomsMemos[i]->setToolTip(memos[i]);
        // Tab moves on to the next control instead of putting a tab character into the atom list.
        AtomsMemos[i]->setTabChangesFocus(true);
        SchemeLabels[i] = new QLabel("Display scheme:", this);
        SchemeCombos[i] = new QComboBox(this);
        g->addWidget(Titles[i], 1, i);
        g->addWidget(AtomsMemos[i], 2, i);
        g->addWidget(SchemeLabels[i], 3, i);
        g->addWidget(SchemeCombos[i], 4, i);
    }
    OkButton = new QPushButton("Ok", this);
    ApplyButton = new QPushButton("Apply", this);
    CloseButton = new QPushButton("Close", this);
    RemoveExcessButton = new QPushButton("Remove excess atoms in first layer", this);
    auto* h = new QHBoxLayout();
    for (QPushButton* b : {RemoveExcessButton, OkButton, ApplyButton, CloseButton}) h->addWidget(b);
    g->addLayout(h, 5, 0, 1, 3);
    // Row 1 is "3 layers"; any other row, including -1 for no selection, turns the third layer
    // off.
    connect(LayersList, &QListWidget::currentRowChanged, this, [this](int row) { SetThirdLayerEnabled(row == 1); });
    for (QPushButton* b : {OkButton, RemoveExcessButton})
        connect(b, &QPushButton::clicked, this, [this] {
            if (ApplyChanges()) close();
        });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    resize(600, 360);
}

// Keeps the flag that ApplyChanges reads. Text in the disabled third memo stays visible but is not
// used.
void TMixedSchemesForm::SetThirdLayerEnabled(bool layerenabled) {
    FThirdLayerEnabled = layerenabled;
    for (QWidget* w : {static_cast<QWidget*>(Titles[2]), static_cast<QWidget*>(AtomsMemos[2]),
                       static_cast<QWidget*>(SchemeLabels[2]), static_cast<QWidget*>(SchemeCombos[2])})
        w->setEnabled(layerenabled);
}

// Fills the window and returns at once, without waiting for the user. The third list is a pointer
// so that it can be absent; it is read only when withthirdatoms is set and the pointer is not
// null.
void TMixedSchemesForm::Proceed(std::vector<int> atoms1, std::vector<int> atoms2, const std::vector<int>* atoms3,
                                bool withthirdatoms) {
    LayersList->setCurrentRow(withthirdatoms ? 1 : 0);
    // Called directly because the list sends no signal when the row is already the current one.
    SetThirdLayerEnabled(withthirdatoms);
    AtomsMemos[0]->setPlainText(styleforms::LinesText(LayerLines(std::move(atoms1))));
    AtomsMemos[1]->setPlainText(styleforms::LinesText(LayerLines(std::move(atoms2))));
    AtomsMemos[2]->setPlainText(withthirdatoms && atoms3 ? styleforms::LinesText(LayerLines(*atoms3)) : QString());
    // Filled at each opening, so that schemes added or removed since the last one are taken into
    // account.
    for (QComboBox* c : SchemeCombos) mixedschemes_detail::FillSchemes(c);
    show();
    // Brings the window to the front if it was already open behind others.
    raise();
}

// With two layers, the third memo is skipped, lists[2] stays empty and s3 is 0. The vector outside
// is shared by the layers, so one warning covers them together. It comes after the scheme has been
// applied and does not hold it back.
bool TMixedSchemesForm::ApplyChanges() {
    return styleforms::Showing([this] {
        std::vector<int> outside;
        std::vector<int> lists[3];
        const int layers = FThirdLayerEnabled ? 3 : 2;
        for (int i = 0; i < layers; ++i)
            lists[i] = LayerAtomsFromLines(styleforms::TextLines(AtomsMemos[i]->toPlainText()), FMolecule.AtomsCount, outside);
        const int s3 = FThirdLayerEnabled ? SchemeCombos[2]->currentIndex() : 0;
        ApplyMixedDisplayScheme(FPicture, FScene, FMolecule, FThirdLayerEnabled, lists[0], lists[1], lists[2], SchemeCombos[0]->currentIndex(),
                                SchemeCombos[1]->currentIndex(), s3);
        const std::string msg = OutsideAtomsMessage(outside, FMolecule.AtomsCount);
        if (!msg.empty()) qv::GetNotifier().ShowMessage(msg, qv::MessageKind::Warning);
    });
}

TOniomMixedStyleForm::TOniomMixedStyleForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Atom layers style");
    auto* g = new QGridLayout(this);
    // Index 0 is layer L, 1 is M and 2 is H; Prepare and Result depend on the same order.
    const char* labels[] = {"Layer L style:", "Layer M style:", "Layer H style:"};
    for (int i = 0; i < 3; ++i) {
        Labels[i] = new QLabel(labels[i], this);
        Combos[i] = new QComboBox(this);
        g->addWidget(Labels[i], i, 0);
        g->addWidget(Combos[i], i, 1);
    }
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    g->addWidget(OkButton, 3, 0);
    g->addWidget(CancelButton, 3, 1);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this);
}

// A missing layer has its row disabled, but its box is still filled. With withm false, the user
// cannot change the M box, and Result returns the current scheme for it.
void TOniomMixedStyleForm::Prepare(bool withl, bool withm, bool withh) {
    const bool with[] = {withl, withm, withh};
    for (int i = 0; i < 3; ++i) {
        mixedschemes_detail::FillSchemes(Combos[i]);
        Combos[i]->setEnabled(with[i]);
        Labels[i]->setEnabled(with[i]);
    }
}

// An index is -1 when the box has no entries.
void TOniomMixedStyleForm::Result(int& schemel, int& schemem, int& schemeh) const {
    schemel = Combos[0]->currentIndex();
    schemem = Combos[1]->currentIndex();
    schemeh = Combos[2]->currentIndex();
}

// On Cancel the three output arguments keep their values, so the caller must look at the result
// before using them.
bool TOniomMixedStyleForm::Proceed(bool withl, bool withm, bool withh, int& schemel, int& schemem, int& schemeh) {
    Prepare(withl, withm, withh);
    if (exec() != QDialog::Accepted) return false;
    Result(schemel, schemem, schemeh);
    return true;
}

TMixedSchemesForm& MixedSchemesForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<TMixedSchemesForm>(owner, pic, scene, mol);
}
