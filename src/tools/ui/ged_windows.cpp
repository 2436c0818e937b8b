/*
 * Shows two text listings computed from a molecule: its distance terms and its internal
 * coordinates. Each window keeps a plain pointer to the molecule last given to it, so that
 * molecule must outlive any later ReShowLines call. ShowTerms and ShowCoords store the pointer,
 * refill the memo and bring the window up, while ReShowLines alone recomputes from the same
 * molecule. Both windows use the same helpers to create the memo, fill it and add the Copy and
 * Close buttons.
 */
#include "tools/ui/ged_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_helpers.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "tools/ged_listings.h"
#include "tools/ui/calculator_window_helpers.h"

namespace {

// Line breaks go only between lines: three lines give two breaks, and an empty list clears the
// memo.
void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QString t;
    for (size_t i = 0; i < lines.size(); ++i) t += (i ? "\n" : "") + QStr(lines[i]);
    memo->setPlainText(t);
}

QPlainTextEdit* NewListingMemo(QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setFont(StandardBoldFont());
    return m;
}

// The form is the context object of both connections, so Qt drops them when the form is destroyed.
// The memo must live as long as the form, because the Copy lambda keeps its pointer.
void AddCopyClose(QDialog* form, QHBoxLayout* row, QPlainTextEdit* memo) {
    auto* copy = new QPushButton("Copy", form);
    auto* close = new QPushButton("Close", form);
    row->addWidget(copy);
    row->addWidget(close);
    QObject::connect(copy, &QPushButton::clicked, form, [memo] {
        memo->selectAll();
        qv::GetClipboard().SetText(memo->toPlainText().toUtf8().toStdString());
    });
    QObject::connect(close, &QPushButton::clicked, form, [form] { form->close(); });
}

} // namespace

TTermsShowForm::TTermsShowForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TermsShowForm");
    setWindowTitle("Distances in current structure");
    setModal(false);
    auto* l = new QVBoxLayout(this);
    Memo1 = NewListingMemo(this);
    l->addWidget(Memo1, 1);
    auto* opts = new QHBoxLayout;
    opts->addWidget(new QLabel("Distance convergence:", this));
    ConvEdit = new QLineEdit("0.001", this);
    opts->addWidget(ConvEdit);
    opts->addWidget(new QLabel("Sort by:", this));
    SortTypeCombo = new QComboBox(this);
    SortTypeCombo->addItems({"Distance type", "Distance length"});
    // Index 1 is the entry ReShowLines tests for when it sorts by length, so the order of the two
    // items matters.
    SortTypeCombo->setCurrentIndex(1);
    opts->addWidget(SortTypeCombo);
    ArbPairsCheck = new QCheckBox("Arbitrary pairs", this);
    ArbPairsCheck->setChecked(true);
    opts->addWidget(ArbPairsCheck);
    l->addLayout(opts);
    auto* b = new QHBoxLayout;
    auto* recalc = new QPushButton("Recalculate", this);
    b->addWidget(recalc);
    b->addStretch(1);
    AddCopyClose(this, b, Memo1);
    l->addLayout(b);
    connect(recalc, &QPushButton::clicked, this, [this] { ReShowLines(); });
    AlignResizeForm(this, 0.6, 420);
}

// The window comes up even when ReShowLines returns false; it then still shows its previous text.
void TTermsShowForm::ShowTerms(const TMolecule& mol) {
    FMol = &mol;
    ReShowLines();
    show();
    raise();
}

// Reads the convergence, the pair option and the sort order from the controls each time. It also
// returns false before the first ShowTerms and when RefuseWhileBusy turns the request down. The
// memo is written only after the whole listing has been computed, so each early exit leaves the
// old text in place.
bool TTermsShowForm::ReShowLines() {
    if (!FMol || qv::RefuseWhileBusy()) return false;
    double conv = 0;
    if (!TryStrToFloat(ConvEdit->text().toUtf8().toStdString(), conv)) {
        qv::GetNotifier().ShowMessage("\"" + ConvEdit->text().toUtf8().toStdString() + "\" is not a valid number.",
                                      qv::MessageKind::Error);
        return false;
    }
    try {
        const auto lines = GetDistanceTermsLines(*FMol, conv, ArbPairsCheck->isChecked(), SortTypeCombo->currentIndex() == 1);
        if (lines.empty()) return false; // stopped: the text stays
        SetMemoLines(Memo1, lines);
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    return true;
}

TTermsShowForm& TermsShowForm() {
    static TTermsShowForm* f = new TTermsShowForm();
    return *f;
}

TCoordsShowForm::TCoordsShowForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CoordsShowForm");
    setWindowTitle("Internal coordinates in current molecule");
    setModal(false);
    auto* l = new QVBoxLayout(this);
    Memo1 = NewListingMemo(this);
    l->addWidget(Memo1, 1);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    AddCopyClose(this, b, Memo1);
    l->addLayout(b);
    AlignResizeForm(this, 0.6, 370);
}

void TCoordsShowForm::ShowCoords(const TMolecule& mol) {
    FMol = &mol;
    ReShowLines();
    show();
    raise();
}

// Does nothing before the first ShowCoords. The molecule is read again on each call, so calling
// this after a change to the molecule brings the text up to date.
void TCoordsShowForm::ReShowLines() {
    if (FMol) SetMemoLines(Memo1, GetInternalCoordsLines(*FMol));
}

TCoordsShowForm& CoordsShowForm() {
    static TCoordsShowForm* f = new TCoordsShowForm();
    return *f;
}
