/*
 * Asks for styles, rotation copies and sizes in modal dialogs and writes the answers back only
 * after Ok. RunPicker blocks until the dialog closes, and the caller's objects are changed only if
 * it reports acceptance. The shared dialogs are built once and reused, so the result flag is reset
 * at each run, and a field that is not reloaded keeps its last text. The vector dialog converts
 * its numbers before it closes; the angle and size dialogs convert theirs afterwards.
 */
#include "tools/ui/style_pickers.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "scene/ui/surface_color_group_box.h"
#include "tools/ui/calculator_window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// ---- Common pattern

TPickerDialog::TPickerDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    FBody = new QVBoxLayout(this);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    OkButton->setAutoDefault(true);
    // FRes is set before accept() ends the modal run, because RunPicker tests both.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        FRes = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Derived constructors call this last, as the row goes below whatever FBody already holds.
void TPickerDialog::AddButtons() {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(OkButton);
    row->addWidget(CancelButton);
    FBody->addLayout(row);
}

static bool RunPicker(TPickerDialog& d) {
    // Cleared because a reused dialog still carries the flag of its last Ok.
    d.FRes = false;
    return d.exec() == QDialog::Accepted && d.FRes;
}

// ---- Planes

TChoosePlaneColorForm::TChoosePlaneColorForm(QWidget* parent) : TPickerDialog(parent) {
    setWindowTitle("Changing the plane's color");
    ColorBox = new TColorGroupBox(this);
    ColorBox->setTitle("Color selection");
    ColorBox->SetEditShininess(true);
    ColorBox->SetEditComplexColor(false);
    FBody->addWidget(ColorBox);
    TranspCheck = new QCheckBox("Transparent", this);
    FBody->addWidget(TranspCheck);
    AddButtons();
}

bool TChoosePlaneColorForm::EditPlanesStyles(TShownVectors& vectors, int begplanenum, int lastplanenum) {
    // std::clamp needs a lower bound that is not above the upper one, so an empty list has to
    // leave here first.
    if (vectors.FPlanesCount == 0) return false;
    begplanenum = std::clamp(begplanenum, 0, vectors.FPlanesCount - 1);
    // The lower bound is the start just clamped, so the range holds at least one plane. Of 5
    // planes, 3 to 9 becomes 3 to 4, and 4 to 2 becomes 4 alone.
    lastplanenum = std::clamp(lastplanenum, begplanenum, vectors.FPlanesCount - 1);
    // The last plane of the range supplies the values shown at first. After Ok the whole range
    // gets one common surface, including the properties the user left alone.
    const tSurface& s = vectors.Plane(lastplanenum).surf;
    ColorBox->SetSurface(s);
    TranspCheck->setChecked(s.transparent);
    if (!RunPicker(*this)) return false;
    for (int i = begplanenum; i <= lastplanenum; ++i) {
        TShownPlane& p = vectors.Plane(i);
        p.surf = ColorBox->Surface();
        // Must follow the assignment of surf, which would otherwise overwrite the flag taken from
        // the check box.
        p.surf.transparent = TranspCheck->isChecked();
        p.StandardStyle = false;
    }
    return true;
}

bool TChoosePlaneColorForm::EditPlanesStyles(TShownVectors& vectors, int planenum) {
    // The value -1 means all planes. With an empty list this passes -1 as the end, but the range
    // version returns before using it. Other numbers are clamped there: 7 with 5 planes edits
    // plane 4.
    if (planenum == -1) return EditPlanesStyles(vectors, 0, vectors.FPlanesCount - 1);
    return EditPlanesStyles(vectors, planenum, planenum);
}

// surf is both the starting value and the result, and it is left untouched on Cancel.
bool TChoosePlaneColorForm::GetPlaneSurf(tSurface& surf) {
    ColorBox->SetSurface(surf);
    if (!RunPicker(*this)) return false;
    surf = ColorBox->Surface();
    return true;
}

TChoosePlaneColorForm& ChoosePlaneColorForm() {
    // The lambda runs once, on the first call, so the window is aligned at creation and not at
    // each use.
    static TChoosePlaneColorForm* f = [] {
        auto* w = new TChoosePlaneColorForm();
        AlignForm(w, 0, -0.4);
        return w;
    }();
    return *f;
}

// ---- Vectors

TChooseVectColorForm::TChooseVectColorForm(QWidget* parent) : TPickerDialog(parent) {
    setWindowTitle("Vector style");
    ColorBox = new TColorGroupBox(this);
    ColorBox->setTitle("Vector color");
    ColorBox->SetEditShininess(true);
    ColorBox->SetEditComplexColor(false);
    FBody->addWidget(ColorBox);
    TranspCheck = new QCheckBox("Transparent", this);
    FBody->addWidget(TranspCheck);
    auto* form = new QFormLayout();
    auto edit = [this, form](const char* label) {
        auto* e = new QLineEdit(this);
        form->addRow(label, e);
        return e;
    };
    VectorWidthEdit = edit("Thickness: ");
    ArLenEdit = edit("Arrow length: ");
    ArWidthEdit = edit("Arrow thickness: ");
    CapHeightEdit = edit("Caption height: ");
    CapPosEdit = edit("Caption position: ");
    ArrowTypeCombo = new QComboBox(this);
    ArrowTypeCombo->addItems({"No arrow", "One arrow", "Two arrows"});
    form->addRow("Arrow type:", ArrowTypeCombo);
    FBody->addLayout(form);
    capfontbutton = new QPushButton("Caption font...", this);
    FBody->addWidget(capfontbutton);
    connect(capfontbutton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // A cancelled font dialog leaves FCapFont alone. A chosen font waits in the window and
        // reaches the vectors in EditVectors, after Ok.
        const QFont f = QFontDialog::getFont(&ok, FCapFont, this);
        if (ok) FCapFont = f;
    });
    AddButtons();
    // "Ok" reads the fields first; a bad number keeps the dialog open.
    disconnect(OkButton, &QPushButton::clicked, nullptr, nullptr);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        RunReportingErrors([this] {
            // An exception from here skips the next two statements, so FRes stays false and the
            // dialog is not accepted.
            ApplyChanges();
            FRes = true;
            accept();
        });
    });
}

void TChooseVectColorForm::UpdateComponents(const TShownVector& v) {
    VectorWidthEdit->setText(QStr(FloatToStr(v.styledata.width)));
    ArLenEdit->setText(QStr(FloatToStr(v.styledata.arrowlength)));
    ArWidthEdit->setText(QStr(FloatToStr(v.styledata.arrowwidth)));
    CapHeightEdit->setText(QStr(FloatToStr(v.captionrad)));
    CapPosEdit->setText(QStr(FloatToStr(v.captionpos)));
    ArrowTypeCombo->setCurrentIndex(static_cast<int>(v.endtype));
    // QFont wants a positive point size, so a stored size of 0 becomes 1.
    FCapFont = QFont(QStr(v.captionfont.name), static_cast<int>(std::max<std::int64_t>(1, v.captionfont.size)));
    ColorBox->SetSurface(v.styledata.surf);
    TranspCheck->setChecked(v.styledata.surf.transparent);
}

// Fills the window's own members and touches no vector. If a conversion throws, the members before
// it are already new and the rest are old; EditVectors reads them only after an Ok in which all
// were set.
void TChooseVectColorForm::ApplyChanges() {
    // A combo box without a selection has index -1, which is clamped to 0, the first arrow type.
    fartype = static_cast<TVectEndType>(std::clamp(ArrowTypeCombo->currentIndex(), 0, 2));
    fwidth = StrToFloat(StdStr(VectorWidthEdit->text()));
    farlen = StrToFloat(StdStr(ArLenEdit->text()));
    farwidth = StrToFloat(StdStr(ArWidthEdit->text()));
    fcapheight = StrToFloat(StdStr(CapHeightEdit->text()));
    fcappos = StrToFloat(StdStr(CapPosEdit->text()));
}

bool TChooseVectColorForm::EditVectors(TShownVectors& vectors, int vectnum) {
    if (vectors.FVectorsCount == 0) return false;
    // The value -1 takes the whole list. Another number is clamped to a single vector, so 9 among
    // 4 vectors edits vector 3.
    const int first = vectnum == -1 ? 0 : std::clamp(vectnum, 0, vectors.FVectorsCount - 1);
    const int last = vectnum == -1 ? vectors.FVectorsCount - 1 : first;
    // With several vectors the fields show the last one, and after Ok its values, edited or not,
    // go to them all.
    UpdateComponents(vectors.Vector(last));
    if (!RunPicker(*this)) return false;
    for (int i = first; i <= last; ++i) {
        TShownVector& v = vectors.Vector(i);
        v.captionpos = fcappos;
        v.captionrad = fcapheight;
        v.endtype = fartype;
        v.styledata.width = fwidth;
        v.styledata.arrowwidth = farwidth;
        v.styledata.arrowlength = farlen;
        v.styledata.surf = ColorBox->Surface();
        v.styledata.surf.transparent = TranspCheck->isChecked();
        v.captionfont.name = StdStr(FCapFont.family());
        // pointSize() is -1 for a font sized in pixels; the vector then keeps its old caption
        // size.
        if (FCapFont.pointSize() > 0) v.captionfont.size = FCapFont.pointSize();
        v.StandardStyle = false;
    }
    return true;
}

TChooseVectColorForm& ChooseVectColorForm() {
    static TChooseVectColorForm* f = [] {
        auto* w = new TChooseVectColorForm();
        AlignForm(w, 0, -0.8);
        return w;
    }();
    return *f;
}

// ---- Angle and count of rotation copies

TChooseAngMultForRotForm::TChooseAngMultForRotForm(QWidget* parent) : TPickerDialog(parent) {
    setWindowTitle("ChooseAngMultForRotForm");
    auto* form = new QFormLayout();
    AngEdit = new QLineEdit("180", this);
    MultEdit = new QLineEdit("1", this);
    form->addRow("Angle:", AngEdit);
    form->addRow("Duplicate N times:", MultEdit);
    FBody->addLayout(form);
    Button3 = new QPushButton("Set standard", this);
    Button3->setAutoDefault(false);
    FBody->addWidget(Button3);
    StandardMenu = new QMenu(this);
    // The entries run from C2 to C12, then plain 13, 14 and 15. Each handler captures n by value,
    // since the loop variable is gone by the time an entry is clicked.
    for (int n = 2; n <= 15; ++n) {
        QAction* a = StandardMenu->addAction(n <= 12 ? QString("C%1").arg(n) : QString::number(n));
        a->setData(n);
        connect(a, &QAction::triggered, this, [this, n] { nmenuclick(n); });
    }
    Button3->setMenu(StandardMenu);
    AddButtons();
}

// Divides a full turn into n equal steps, with the original counting as one position: n = 3 gives
// 120 degrees and 2 copies, n = 12 gives 30 degrees and 11.
void TChooseAngMultForRotForm::nmenuclick(int n) {
    AngEdit->setText(QStr(FloatToStr(360.0 / n)));
    MultEdit->setText(QString::number(n - 1));
}

bool TChooseAngMultForRotForm::GetAngMult(double& ang, int& mult) {
    if (!RunPicker(*this)) return false;
    // Both texts are converted before either result is assigned, so a conversion error leaves ang
    // and mult unchanged. The dialog has closed by then, and the exception goes on to the caller.
    const double a = StrToFloat(StdStr(AngEdit->text()));
    const int m = StrToInt(StdStr(MultEdit->text()));
    ang = a;
    mult = m;
    return true;
}

TChooseAngMultForRotForm& ChooseAngMultForRotForm() {
    static TChooseAngMultForRotForm* f = [] {
        auto* w = new TChooseAngMultForRotForm();
        AlignForm(w);
        return w;
    }();
    return *f;
}

// ---- Sizes

TFormSizeEditForm::TFormSizeEditForm(bool labelled, QWidget* parent) : TPickerDialog(parent) {
    // The flag picks the window title and the field captions together; the unlabelled variant has
    // rows with empty captions.
    setWindowTitle(labelled ? "Image size" : "SetMainWindowSizeForm");
    auto* form = new QFormLayout();
    WidthEdit = new QLineEdit(this);
    HeightEdit = new QLineEdit(this);
    form->addRow(labelled ? "Width:" : "", WidthEdit);
    form->addRow(labelled ? "Height:" : "", HeightEdit);
    FBody->addLayout(form);
    AddButtons();
}

bool TFormSizeEditForm::EditSize(int& wid, int& hei) {
    // The current size is loaded on each call, so text left from an earlier, cancelled run does
    // not reappear.
    WidthEdit->setText(QString::number(wid));
    HeightEdit->setText(QString::number(hei));
    WidthEdit->setFocus();
    if (!RunPicker(*this)) return false;
    // Converted into locals first, as in GetAngMult, so wid and hei change together or not at all.
    const int w = StrToInt(StdStr(WidthEdit->text()));
    const int h = StrToInt(StdStr(HeightEdit->text()));
    wid = w;
    hei = h;
    return true;
}

TFormSizeEditForm& FormSizeEditForm() {
    static TFormSizeEditForm* f = [] {
        auto* w = new TFormSizeEditForm(true);
        AlignForm(w, 0, -0.5);
        return w;
    }();
    return *f;
}

TFormSizeEditForm& SetMainWindowSizeForm() {
    // A second object of the same class, separate from the one in FormSizeEditForm, so each keeps
    // its own title and fields. This one is not passed to AlignForm.
    static TFormSizeEditForm* f = new TFormSizeEditForm(false);
    return *f;
}
