/*
 * Turns a fragment of the current molecule and redraws the picture at each new angle.
 * RotateAlongSelectedCommand needs two selected atoms, has PrepareRotation load the molecule into
 * FRotator, then shows the window. The scroll bar and the angle field both end in SetAngle, which
 * writes the turned positions straight into the global atoms. Confirm keeps them, CancelRotation
 * puts the starting ones back, and hiding the window drops the prepared state.
 */
#include "molecule/ui/RotatorForm_u.h"

#include "foundation/simplefuncs.h"
#include "foundation/textnumbers.h"
#include "foundation/ui/FormPlacement_u.h"
#include "molecule/Molecules.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace rotatorform_detail {
TRotatorForm* gRotatorForm = nullptr;
} // namespace rotatorform_detail

TRotatorForm::TRotatorForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Rotation of fragment");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ScrollBar = new QScrollBar(Qt::Horizontal, this);
    ScrollBar->setRange(0, 200);
    ScrollBar->setValue(100);
    AngleEdit = new QLineEdit("0", this);
    SetButton = new QPushButton("Set", this);
    ConfirmButton = new QPushButton("Confirm", this);
    CancelButton = new QPushButton("Cancel", this);
    auto* l = new QGridLayout(this);
    l->addWidget(ScrollBar, 0, 0, 1, 4);
    l->addWidget(new QLabel("Angle, deg:", this), 1, 0);
    l->addWidget(AngleEdit, 1, 1);
    l->addWidget(SetButton, 1, 2);
    l->addWidget(ConfirmButton, 2, 2);
    l->addWidget(CancelButton, 2, 3);
    // Position 100 is no turn and each step is 1.8 degrees, so 150 gives 90 and 0 gives -180.
    connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int p) {
        if (FSettingScroll) return;
        const double deg = (p - 100) / 100.0 * 180.0;
        AngleEdit->setText(QString::asprintf("%.4f", deg));
        SetAngle(deg);
    });
    auto typed = [this] {
        double deg;
        if (!TryStrToFloat(AngleEdit->text().toStdString(), deg)) return;
        SetAngle(deg);
        // The flag stops the scroll bar from answering with its own rounded angle: 10 degrees
        // lands on position 106, which would come back as 10.8.
        FSettingScroll = true;
        ScrollBar->setValue(int(std::lround(100 + deg / 180.0 * 100)));
        FSettingScroll = false;
    };
    connect(AngleEdit, &QLineEdit::returnPressed, this, typed);
    connect(SetButton, &QPushButton::clicked, this, typed);
    connect(ConfirmButton, &QPushButton::clicked, this, &TRotatorForm::Confirm);
    connect(CancelButton, &QPushButton::clicked, this, &TRotatorForm::CancelRotation);
    AlignForm(this, 0, -0.9);
}

TRotatorForm::~TRotatorForm() = default;

void TRotatorForm::PrepareRotation() {
    if (!FRotator)
        FRotator = std::make_unique<TGeometryRotator>();
    else
        FRotator->Clear();
    std::vector<int> types(AtomsCount);
    std::vector<TVect> coords(AtomsCount);
    for (int i = 0; i < AtomsCount; ++i) {
        types[i] = atoms[i]->typ;
        coords[i] = atoms[i]->pos;
    }
    std::vector<int> b1, b2;
    for (int i = 0; i < BondsCount; ++i) {
        if (bonds[i]->FHide) continue;
        b1.push_back(bonds[i]->Atom1);
        b2.push_back(bonds[i]->Atom2);
    }
    // Atom numbers are 0-based here, and hidden bonds were left out above, so they do not tie
    // atoms together in the rotator.
    FRotator->PrepareAllForSimpleRotation(types, coords, b1, b2, selected.AtomsFrom0(0), selected.AtomsFrom0(1));
    FPrepared = true;
    FSettingScroll = true;
    ScrollBar->setValue(100);
    FSettingScroll = false;
    AngleEdit->setText("0");
}

// GetSelAtom gives an atom's number in the molecule, and GetNewCoord takes that number, not the
// loop index.
void TRotatorForm::WriteNewCoords() {
    for (int i = 0; i < FRotator->GetSelAtomsCount(); ++i) {
        const int a = FRotator->GetSelAtom(i);
        if (a >= 0 && a < AtomsCount) atoms[a]->pos = FRotator->GetNewCoord(a);
    }
    if (UpdatePic) UpdatePic();
}

// The angle is the whole turn from the prepared geometry, so 30 and then 50 ends at 50, not 80.
void TRotatorForm::SetAngle(double degrees) {
    if (!Prepared()) return;
    FRotator->RotateFromOrigin(degrees * M_PI / 180.0);
    WriteNewCoords();
}

void TRotatorForm::Confirm() {
    if (Prepared()) AtomsChanged(false, "Rotate atoms");
    FPrepared = false;
    close();
}

void TRotatorForm::CancelRotation() {
    if (Prepared()) {
        // This must come before close(), because hideEvent clears the rotator and the starting
        // positions with it.
        FRotator->RestoreOrigin();
        WriteNewCoords();
    }
    FPrepared = false;
    close();
}

void TRotatorForm::hideEvent(QHideEvent* e) {
    if (FRotator) FRotator->Clear();
    FPrepared = false;
    QDialog::hideEvent(e);
}

TRotatorForm& RotatorForm() {
    if (!rotatorform_detail::gRotatorForm) rotatorform_detail::gRotatorForm = new TRotatorForm();
    return *rotatorform_detail::gRotatorForm;
}

void RotateAlongSelectedCommand() {
    // Checked before the window is touched, so a wrong selection leaves a rotation in progress as
    // it was.
    if (selected.selnum != 2) throw EQuorvantaError("2 atoms must be selected.");
    RotatorForm().PrepareRotation();
    RotatorForm().show();
}
