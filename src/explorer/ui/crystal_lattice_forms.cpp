/*
 * Two modal dialogs that derive a new lattice from an old one and show it before it is accepted.
 * In the first the user types an integer matrix, and an edit recalculates the new vectors, a
 * rotated copy and the cell parameters. In the second the integer rows come from the caller, and
 * the user describes a slab by top, thickness and gap, as fractions of the new c or in angstroms,
 * both kept in step. GetNewABC and Proceed store the old lattice in the form before calculating,
 * run the dialog, and write the caller's outputs after Ok.
 */
#include "explorer/ui/crystal_lattice_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "scene/shown_vectors.h"

namespace crystlatticeforms {

QString VectText(const char* name, const TVect& v) {
    return QString::fromStdString(std::string(name) + " (" + Format("%.6f;%.6f;%.6f", {v.x, v.y, v.z}) + ")");
}

// Blank lines at the end are dropped, so a newline typed after the last row does not count as a
// further matrix row: "1 0 0", "0 1 0", "0 0 1", "" gives three lines. Blank lines between rows
// are kept.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
    std::vector<std::string> lines;
    for (const QString& l : memo->toPlainText().split('\n')) lines.push_back(l.toStdString());
    while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string::npos) lines.pop_back();
    return lines;
}

// The arrows start at the origin. Without a picture or a vector store the call does nothing, so
// the forms also work with no scene attached.
void AddArrows(TPicture* pic, TShownVectors* shown, const TVect& a, const TVect& b, const TVect& c, TMolecule* mol) {
    if (!shown || !pic) return;
    shown->AddLabeledSimpleCustomVector(*pic, TVect{0, 0, 0}, a, "A");
    shown->AddLabeledSimpleCustomVector(*pic, TVect{0, 0, 0}, b, "B");
    shown->AddLabeledSimpleCustomVector(*pic, TVect{0, 0, 0}, c, "C");
}

// The buttons come back through the references so that the form can keep them as members. Their
// clicks end exec() with Accepted or Rejected, which is what the entry methods test.
void AddOkCancel(QDialog* d, QVBoxLayout* lay, QPushButton*& ok, QPushButton*& cancel) {
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton("Ok", d);
    cancel = new QPushButton("Cancel", d);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

// Reserves the width at once, because the labels start almost empty and receive long number texts
// later.
QLabel* AddWideLabel(QDialog* d, QVBoxLayout* lay, const char* text) {
    auto* l = new QLabel(text, d);
    l->setMinimumWidth(420);
    lay->addWidget(l);
    return l;
}

} // namespace crystlatticeforms

// ---- Redefine cells

TChooseRedefLaticceParamsForm::TChooseRedefLaticceParamsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Redefine cells");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("New A, B, C vectors in in terms of old:", this));
    auto* cols = new QHBoxLayout;
    for (const char* c : {"a", "b", "c"}) cols->addWidget(new QLabel(c, this));
    lay->addLayout(cols);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setPlainText("1  0  0\n0  1  0\n0  0  1");
    Memo1->setMinimumHeight(80);
    lay->addWidget(Memo1);
    auto* clip = new QHBoxLayout;
    CopyButton = new QPushButton("Copy", this);
    PasteButton = new QPushButton("Paste", this);
    clip->addWidget(CopyButton);
    clip->addWidget(PasteButton);
    lay->addLayout(clip);
    auto label = [&](const char* text) { return crystlatticeforms::AddWideLabel(this, lay, text); };
    AvectLabel = label("A:");
    BvectLabel = label("B:");
    CvectLabel = label("C:");
    lay->addWidget(new QLabel("After rotation:", this));
    RotAvectLabel = label("A:");
    RotBvectLabel = label("B:");
    RotCvectLabel = label("C:");
    lay->addWidget(new QLabel("New lattice parameters:", this));
    abcLabel = label("");
    albetgamlabel = label("");
    ShowButton = new QPushButton("Show new lattice vectors on image", this);
    lay->addWidget(ShowButton);
    crystlatticeforms::AddOkCancel(this, lay, OkButton, CancelButton);
    // Connected after the identity matrix has been put in, so building the form does not start a
    // calculation while FOld is still empty.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { TryUpdateResCellParams(); });
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        Memo1->selectAll();
        QApplication::clipboard()->setText(Memo1->toPlainText());
    });
    connect(PasteButton, &QPushButton::clicked, this, [this] {
        // Clearing and inserting both change the text, so the results are first reset for an empty
        // matrix and then calculated for the pasted one.
        Memo1->clear();
        Memo1->insertPlainText(QApplication::clipboard()->text());
    });
    connect(ShowButton, &QPushButton::clicked, this, [this] { ShowVectorsOnImage(); });
}

// Works in three stages, new vectors, rotated vectors and cell parameters, with a flag for each. A
// later stage can fail while the earlier ones stay valid, so a false return does not mean that
// FResAvect, FResBvect and FResCvect are unusable; FHasResVects tells that.
bool TChooseRedefLaticceParamsForm::TryUpdateResCellParams() {
    using crystlatticeforms::VectText;
    // Everything is reset first, so a matrix that cannot be read leaves no flag or label from the
    // previous one.
    FHasResVects = FHasResabc = FHasResRotatedVects = false;
    FResMaxn = 1;
    for (QLabel* l : {AvectLabel, RotAvectLabel}) l->setText("A:");
    for (QLabel* l : {BvectLabel, RotBvectLabel}) l->setText("B:");
    for (QLabel* l : {CvectLabel, RotCvectLabel}) l->setText("C:");
    abcLabel->clear();
    albetgamlabel->clear();
    TRotMatrixInt mat;
    if (!GetRotMatIntFromStrings(crystlatticeforms::MemoLines(Memo1), mat)) return false;
    FResMat = mat;
    // Rows 2 0 0, 0 1 0, 0 0 3 give 3, while an all-zero matrix gives 1 because of the lower
    // bound.
    FResMaxn = std::max(1, MaxAbsEntry(mat));
    NewVectsByIntMatrix(mat, FOld, FResAvect, FResBvect, FResCvect);
    FHasResVects = true;
    AvectLabel->setText(VectText("A:", FResAvect));
    BvectLabel->setText(VectText("B:", FResBvect));
    CvectLabel->setText(VectText("C:", FResCvect));
    TRotMatrix r;
    // Without a rotation the method stops here, with the unrotated vectors still shown and still
    // usable by GetNewABC.
    if (!UnderMatrixToVectsForXY(FResAvect, FResBvect, FResCvect, r)) return false;
    FResRotatedAVect = RotateVect(FResAvect, r);
    FResRotatedBVect = RotateVect(FResBvect, r);
    FResRotatedCVect = RotateVect(FResCvect, r);
    FHasResRotatedVects = true;
    RotAvectLabel->setText(VectText("A:", FResRotatedAVect));
    RotBvectLabel->setText(VectText("B:", FResRotatedBVect));
    RotCvectLabel->setText(VectText("C:", FResRotatedCVect));
    // Cell angles need an a of nonzero length and a b that is not parallel to it. Rows 1 0 0 and 2
    // 0 0 make the cross product of a and b zero, so the parameter labels stay empty although the
    // vectors are shown.
    if (FResRotatedAVect.VectRad() < 1e-10 || VectMult(FResAvect, FResBvect).VectRad() < 1e-10) return false;
    ComputeABCFromLatticeVectors(FResRotatedAVect, FResRotatedBVect, FResRotatedCVect, fResabc);
    abcLabel->setText(QString::fromStdString(Format("a: %.6f; b: %.6f; c: %.6f", {fResabc.a, fResabc.b, fResabc.c})));
    albetgamlabel->setText(QString::fromStdString(Format("alpha: %.6f; beta: %.6f; gamma: %.6f",
                                                         {fResabc.AlphaInDegrees(), fResabc.BetaInDegrees(),
                                                          fResabc.GammaInDegrees()})));
    FHasResabc = true;
    return true;
}

bool TChooseRedefLaticceParamsForm::GetNewABC(const TVect& olda, const TVect& oldb, const TVect& oldc, TVect& newa,
                                              TVect& newb, TVect& newc, TRotMatrixInt& mat, int& maxn) {
    FOld.vects = {olda, oldb, oldc};
    // The form keeps its matrix text between calls, so no text change announces the new old
    // vectors; this call brings the labels up to date with them.
    TryUpdateResCellParams();
    if (exec() != QDialog::Accepted) return false;
    TryUpdateResCellParams();
    // Cancel or an unreadable matrix returns before the outputs are touched. The outputs are the
    // unrotated vectors; the rotated ones and the cell parameters are not needed for success.
    if (!FHasResVects) return false;
    newa = FResAvect;
    newb = FResBvect;
    newc = FResCvect;
    mat = FResMat;
    maxn = FResMaxn;
    return true;
}

// Draws the unrotated vectors, and nothing while the matrix cannot be read.
void TChooseRedefLaticceParamsForm::ShowVectorsOnImage() {
    if (FHasResVects) crystlatticeforms::AddArrows(Picture, Shown, FResAvect, FResBvect, FResCvect, Mol);
}

// Built on first use and kept until the program ends, so the matrix typed last is there at the
// next call. Holding a pointer rather than an object means that no widget destructor runs during
// static teardown.
TChooseRedefLaticceParamsForm& ChooseRedefLaticceParamsForm() {
    static TChooseRedefLaticceParamsForm* form = [] {
        auto* f = new TChooseRedefLaticceParamsForm;
        AlignForm(f);
        return f;
    }();
    return *form;
}

// ---- Cleave surface parameters

TRedefLatForMilForm::TRedefLatForMilForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Cleave surface parameters");
    auto* lay = new QVBoxLayout(this);
    RedLatParamsMemo = new QPlainTextEdit(this);
    RedLatParamsMemo->setReadOnly(true);
    RedLatParamsMemo->setMinimumHeight(70);
    lay->addWidget(RedLatParamsMemo);
    auto label = [&](const char* text) { return crystlatticeforms::AddWideLabel(this, lay, text); };
    AvectLabel = label("A:");
    BvectLabel = label("B:");
    CvectLabel = label("C:");
    ExtractABPlaneCheck = new QCheckBox("Extract AB plane", this);
    CropNonUnXYCheck = new QCheckBox("Crop non-unique atoms in XY directions", this);
    CropNonUnZCheck = new QCheckBox("Crop non-unique atoms in Z direction", this);
    // The boxes are checked before their signals are connected. WatchCompsEnabled reads the line
    // edits, which do not exist yet at this point.
    for (QCheckBox* c : {ExtractABPlaneCheck, CropNonUnXYCheck, CropNonUnZCheck}) {
        c->setChecked(true);
        lay->addWidget(c);
    }
    auto* grid = new QGridLayout;
    auto slablabel = [&](const char* text, int row, int col) {
        auto* l = new QLabel(text, this);
        // Collected so that WatchCompsEnabled can grey the captions together with the edits.
        SlabLabels << l;
        grid->addWidget(l, row, col);
    };
    slablabel("Fractional", 0, 1);
    slablabel("Angstrom", 0, 2);
    slablabel("Top:", 1, 0);
    slablabel("Thickness:", 2, 0);
    slablabel("New gap (C):", 3, 0);
    auto edit = [&](int row, int col) {
        auto* e = new QLineEdit(this);
        grid->addWidget(e, row, col);
        return e;
    };
    TopFracEdit = edit(1, 1);
    TopAngsEdit = edit(1, 2);
    ThicknessFracEdit = edit(2, 1);
    ThicknessAngsEdit = edit(2, 2);
    GapFracEdit = edit(3, 1);
    GapAngsEdit = edit(3, 2);
    lay->addLayout(grid);
    ShowButton = new QPushButton("Show new lattice vectors on image", this);
    lay->addWidget(ShowButton);
    crystlatticeforms::AddOkCancel(this, lay, OkButton, CancelButton);
    connect(ShowButton, &QPushButton::clicked, this, [this] { ShowVectorsOnImage(); });
    connect(ExtractABPlaneCheck, &QCheckBox::toggled, this, [this] { WatchCompsEnabled(); });
    connect(CropNonUnXYCheck, &QCheckBox::toggled, this, [this] { WatchCompsEnabled(); });
    // textChanged also fires when code sets the text, so the two directions of conversion would
    // call each other without end if FUpdating did not stop them.
    for (QLineEdit* e : {TopFracEdit, ThicknessFracEdit, GapFracEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { RecAngsByFrac(); });
    connect(TopAngsEdit, &QLineEdit::textChanged, this, [this] { AngsEditChange(TopAngsEdit, TopFracEdit); });
    connect(ThicknessAngsEdit, &QLineEdit::textChanged, this,
            [this] { AngsEditChange(ThicknessAngsEdit, ThicknessFracEdit); });
    connect(GapAngsEdit, &QLineEdit::textChanged, this, [this] { AngsEditChange(GapAngsEdit, GapFracEdit); });
}

// Each row holds the integer coefficients of one new vector: FAFrac of 1 1 0 gives old a plus old
// b. Must run before the slab edits are filled, because their conversion uses the length of
// FResCVect.
void TRedefLatForMilForm::ComputeABC() {
    FResAVect = IntCombinationOfVects(FAFrac, FOld);
    FResBVect = IntCombinationOfVects(FBFrac, FOld);
    FResCVect = IntCombinationOfVects(FCFrac, FOld);
}

void TRedefLatForMilForm::ShowABC() {
    auto row = [](const TVectorInt& v) {
        return QString("%1  %2  %3").arg(v.x).arg(v.y).arg(v.z);
    };
    RedLatParamsMemo->setPlainText(row(FAFrac) + "\n" + row(FBFrac) + "\n" + row(FCFrac));
    AvectLabel->setText(crystlatticeforms::VectText("A:", FResAVect));
    BvectLabel->setText(crystlatticeforms::VectText("B:", FResBVect));
    CvectLabel->setText(crystlatticeforms::VectText("C:", FResCVect));
}

// Cropping in Z is offered just for a slab that is the whole cell, top 0 and thickness 1, and
// while XY cropping is checked. A thickness of 0.5, or one that is not a number, disables it. The
// box keeps its check mark while disabled, which is why ReadOptions also looks at the enabled
// state.
void TRedefLatForMilForm::WatchCompsEnabled() {
    const bool slab = ExtractABPlaneCheck->isChecked();
    for (QLabel* l : SlabLabels) l->setEnabled(slab);
    for (QLineEdit* e : {TopFracEdit, TopAngsEdit, ThicknessFracEdit, ThicknessAngsEdit, GapFracEdit, GapAngsEdit})
        e->setEnabled(slab);
    double top = 0, thick = 0;
    const bool whole = TryStrToFloatStd(TopFracEdit->text().toStdString(), top) &&
                       TryStrToFloatStd(ThicknessFracEdit->text().toStdString(), thick) && std::fabs(top) < 1e-10 &&
                       std::fabs(thick - 1) < 1e-10;
    CropNonUnXYCheck->setEnabled(slab);
    CropNonUnZCheck->setEnabled(slab && CropNonUnXYCheck->isChecked() && whole);
}

void TRedefLatForMilForm::RecAngsByFrac() {
    if (FUpdating) return;
    FUpdating = true;
    const double len = FResCVect.VectRad();
    const std::pair<QLineEdit*, QLineEdit*> pairs[] = {
        {TopFracEdit, TopAngsEdit}, {ThicknessFracEdit, ThicknessAngsEdit}, {GapFracEdit, GapAngsEdit}};
    for (const auto& [frac, angs] : pairs) {
        double v = 0;
        if (TryStrToFloatStd(frac->text().toStdString(), v)) angs->setText(QString::fromStdString(FloatToStr(v * len)));
    }
    FUpdating = false;
    // Top and thickness decide whether Z cropping is available, so the enabled states follow the
    // new numbers.
    WatchCompsEnabled();
}

void TRedefLatForMilForm::AngsEditChange(QLineEdit* angs, QLineEdit* frac) {
    if (FUpdating) return;
    FUpdating = true;
    // The partner is emptied first, so an angstrom text that is not a number leaves no outdated
    // fraction behind, and the fraction is what ReadOptions takes. With c 20 long, 5 becomes 0.25;
    // a zero length is kept out of the division.
    frac->clear();
    double v = 0;
    const double len = FResCVect.VectRad();
    if (TryStrToFloatStd(angs->text().toStdString(), v) && len > 0)
        frac->setText(QString::fromStdString(FloatToStr(v / len)));
    FUpdating = false;
    WatchCompsEnabled();
}

void TRedefLatForMilForm::ShowVectorsOnImage() {
    crystlatticeforms::AddArrows(Picture, Shown, FResAVect, FResBVect, FResCVect, Mol);
}

void TRedefLatForMilForm::ReadOptions(TCellCutOptions& options) const {
    options.extractabplane = ExtractABPlaneCheck->isChecked();
    // A disabled box counts as unchecked, whatever mark it shows.
    options.cropxy = CropNonUnXYCheck->isChecked() && CropNonUnXYCheck->isEnabled();
    options.cropz = CropNonUnZCheck->isChecked() && CropNonUnZCheck->isEnabled();
    // Without a slab both crops are forced on and the method returns early, so top, thickness and
    // gap keep the values the caller put in.
    if (!options.extractabplane) {
        options.cropxy = options.cropz = true;
        return;
    }
    options.newtop = StrToFloat(TopFracEdit->text().toStdString());
    options.newthickness = StrToFloat(ThicknessFracEdit->text().toStdString());
    options.newgap = StrToFloat(GapFracEdit->text().toStdString());
}

bool TRedefLatForMilForm::Proceed(const TVectorInt& afrac, const TVectorInt& bfrac, const TVectorInt& cfrac,
                                  const TLatticeVects& old, TVect& resa, TVect& resb, TVect& resc,
                                  TCellCutOptions& options) {
    FOld = old;
    FAFrac = afrac;
    FBFrac = bfrac;
    FCFrac = cfrac;
    // The order matters: the texts set below trigger the conversion to angstroms, which needs the
    // length of the new c.
    ComputeABC();
    ShowABC();
    TopFracEdit->setText("0.0");
    ThicknessFracEdit->setText("1.0");
    const double len = FResCVect.VectRad();
    // The starting gap is 30 angstroms as a fraction of c: 1.5 for a c 20 long, and 0 when c has
    // no length.
    GapFracEdit->setText(QString::fromStdString(FloatToStr(len > 0 ? 30 / len : 0)));
    // Called directly because setting a text equal to the present one sends no signal, as can
    // happen when the form is used again.
    WatchCompsEnabled();
    if (exec() != QDialog::Accepted) return false;
    // Reached after Ok; Cancel leaves the caller's vectors and options as they were.
    resa = FResAVect;
    resb = FResBVect;
    resc = FResCVect;
    ReadOptions(options);
    return true;
}

// One instance for the whole run, so the check boxes keep their state between calls, while Proceed
// sets the slab numbers anew.
TRedefLatForMilForm& RedefLatForMilForm() {
    static TRedefLatForMilForm* form = [] {
        auto* f = new TRedefLatForMilForm;
        AlignForm(f, 0, -0.7);
        return f;
    }();
    return *form;
}
