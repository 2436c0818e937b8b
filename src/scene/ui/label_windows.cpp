/*
 * Windows for editing labels, bonds, atoms and the style of structural parameters. Tatompropsform
 * carries the shared controls and a working copy of the label style, curcapstyle: UpdateComponents
 * loads it, WatchCurComponents shows it, Watchcurcapstyle reads the controls back and ApplyChanges
 * writes it out. The bond and default label windows derive from it and override the loading and
 * writing steps, while the buttons stay wired in the base. The label text editor and the parameter
 * style window stand apart, each with its own Prepare step that must come before the window is
 * shown.
 */
#include "scene/ui/label_windows.h"

#include "foundation/number_format.h"
#include "foundation/ui/font_pen_dialogs.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "platform/ui/qt_canvas.h"
#include "scene/scheme_list_state.h"
#include "scene/style_edits.h"
#include "scene/ui/style_form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using styleforms::QS;
using styleforms::SS;

// ------------------------------------------------------------------ atom window

Tatompropsform::Tatompropsform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    TypeLabel = new QLabel("Type:", this);
    TypeCombo = new QComboBox(this);
    // An element can be typed as well as picked, since ApplyChanges passes on the text of the box
    // and not its index.
    TypeCombo->setEditable(true);
    for (int i = 0; i < 106; ++i) TypeCombo->addItem(QS(AtomTypeName(i)));
    CaptionLabel = new QLabel("Caption:", this);
    CaptionEdit = new QLineEdit(this);
    FontButton = new QPushButton("Font...", this);
    ColorButton = new QPushButton("Color...", this);
    // Only the bond window makes this button visible.
    ColorButton->setVisible(false);
    PropsGroup = new QGroupBox("Caption properties", this);
    LineStyleButton = new QPushButton("Line style...", PropsGroup);
    SizeLabel = new QLabel("Size coef:", PropsGroup);
    SizeEdit = new QLineEdit(PropsGroup);
    SizeEdit->setMaximumWidth(70);
    SizeTrack = styleforms::Track(PropsGroup, 0, 15);
    SizePlus = new QToolButton(PropsGroup);
    SizePlus->setText("+");
    SizeMinus = new QToolButton(PropsGroup);
    SizeMinus->setText("-");
    OnAtomCheck = new QCheckBox("Draw on atom", PropsGroup);
    Style3dCheck = new QCheckBox("3d style", PropsGroup);
    WithLineCheck = new QCheckBox("With line", PropsGroup);
    PropSizeCheck = new QCheckBox("Proportional size", PropsGroup);
    SmallDigitsCheck = new QCheckBox("Small digit characters", PropsGroup);
    FilledCheck = new QCheckBox("Non-transparent background", PropsGroup);
    auto* pg = new QGridLayout(PropsGroup);
    pg->addWidget(LineStyleButton, 0, 0);
    auto* size = new QHBoxLayout();
    for (QWidget* w : {static_cast<QWidget*>(SizeLabel), static_cast<QWidget*>(SizeEdit),
                       static_cast<QWidget*>(SizeTrack), static_cast<QWidget*>(SizePlus),
                       static_cast<QWidget*>(SizeMinus)})
        size->addWidget(w);
    pg->addLayout(size, 1, 0, 1, 2);
    // The counter runs from 2 to 7 and lays the six boxes out in two columns on grid rows 2 to 4:
    // 2 gives row 2, column 0, and 5 gives row 3, column 1.
    int row = 2;
    for (QCheckBox* c : {OnAtomCheck, Style3dCheck, WithLineCheck, PropSizeCheck, SmallDigitsCheck, FilledCheck}) {
        pg->addWidget(c, row / 2 + 1, row % 2);
        ++row;
        // The clicked signal comes from the user and not from setChecked, so code that fills the
        // boxes has to call WatchEnabled itself.
        connect(c, &QCheckBox::clicked, this, [this] { WatchEnabled(); });
    }
    OkButton = new QPushButton("OK", this);
    ApplyButton = new QPushButton("Apply", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    auto* g = new QGridLayout(this);
    g->addWidget(TypeLabel, 0, 0);
    g->addWidget(TypeCombo, 0, 1);
    g->addWidget(CaptionLabel, 1, 0);
    g->addWidget(CaptionEdit, 1, 1);
    g->addWidget(FontButton, 2, 0);
    g->addWidget(ColorButton, 2, 1);
    g->addWidget(PropsGroup, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {OkButton, ApplyButton, CancelButton}) buttons->addWidget(b);
    g->addLayout(buttons, 4, 0, 1, 2);
    // The slider keeps its value within its range, so the plus and minus buttons need no check at
    // either end.
    connect(SizePlus, &QToolButton::clicked, this, [this] { SizeTrack->setValue(SizeTrack->value() + 1); });
    connect(SizeMinus, &QToolButton::clicked, this, [this] { SizeTrack->setValue(SizeTrack->value() - 1); });
    // The slider has only whole positions. While WatchCurComponents fills the window, ffilling
    // keeps the slider from overwriting the exact coefficient in the edit.
    connect(SizeTrack, &QSlider::valueChanged, this, [this](int pos) {
        if (!ffilling) SizeEdit->setText(QS(FloatToStr(SizeFromTrack(pos))));
    });
    // The font and line dialogs work on curcapstyle, so the molecule does not change until
    // ApplyChanges runs.
    connect(FontButton, &QPushButton::clicked, this, [this] { ChooseCanvasFont(curcapstyle.ffont, this); });
    connect(LineStyleButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(curcapstyle.flinepen, this); });
    // When applying fails, the window stays open with its input so that the entry can be
    // corrected.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyAndRedraw()) accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyAndRedraw(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.7);
}

// Atom numbers count from 0 inside the program and from 1 in the title, so atom 0 shows as "Atom
// 1". The one-element list lets ApplyChanges treat one atom and several in the same way.
void Tatompropsform::PrepareAtom(int atomnum) {
    FHasSeveralAtoms = false;
    fatom = atomnum;
    FAtoms = {atomnum};
    setWindowTitle(QS("Atom " + std::to_string(atomnum + 1)));
    UpdateComponents();
}

// The controls show the type and label of the first atom, while the full list is kept for
// ApplyAtomProps. An empty list gives fatom -1, for which UpdateComponents leaves the controls
// alone.
void Tatompropsform::PrepareSeveralAtoms(const std::vector<int>& edatoms) {
    FHasSeveralAtoms = true;
    fatom = edatoms.empty() ? -1 : edatoms.front();
    FAtoms = edatoms;
    setWindowTitle("Selected atoms");
    UpdateComponents();
}

// Runs the window modally and ignores a number outside the molecule. Cancel does not take back
// what the Apply button has already written.
void Tatompropsform::EditAtom(int atomnum) {
    if (atomnum < 0 || atomnum >= FMolecule.AtomsCount) return;
    PrepareAtom(atomnum);
    exec();
}

void Tatompropsform::EditSeveralAtoms(const std::vector<int>& edatoms) {
    if (edatoms.empty()) return;
    PrepareSeveralAtoms(edatoms);
    exec();
}

// Loads the atom fatom into the window. The range check guards the index into atoms. The style has
// to be assigned before WatchCurComponents, which reads only curcapstyle, and WatchEnabled comes
// last because it depends on the boxes just set.
void Tatompropsform::UpdateComponents() {
    if (fatom < 0 || fatom >= FMolecule.AtomsCount) return;
    const TAtom& a = *FMolecule.atoms[static_cast<std::size_t>(fatom)];
    TypeCombo->setCurrentText(QS(AtomTypeName(a.typ)));
    curcapstyle.Assign(a.caption);
    WatchCurComponents();
    WatchEnabled();
}

// Copies curcapstyle to the controls; Watchcurcapstyle is the way back. A new style field with a
// control of its own needs a line in both.
void Tatompropsform::WatchCurComponents() {
    ffilling = true;
    CaptionEdit->setText(QS(curcapstyle.ftext));
    OnAtomCheck->setChecked(curcapstyle.fOnAtom);
    Style3dCheck->setChecked(curcapstyle.fstyle3d);
    WithLineCheck->setChecked(curcapstyle.fwithlineto);
    PropSizeCheck->setChecked(curcapstyle.fpropsize);
    SmallDigitsCheck->setChecked(curcapstyle.FSmallDigits);
    FilledCheck->setChecked(curcapstyle.FFilledBackground);
    SizeTrack->setValue(SizeTrackPosition(curcapstyle.fSizeKoef));
    // The coefficient is shown without its sign. It comes from the style itself and not from the
    // slider, so a value between two slider positions is shown as it is.
    SizeEdit->setText(QS(FloatToStr(std::fabs(curcapstyle.fSizeKoef))));
    ffilling = false;
}

// Reads the controls into curcapstyle. The font and the line pen are missing here because their
// dialogs change the working copy directly. The size is worked out from both the edit text and the
// slider position.
void Tatompropsform::Watchcurcapstyle() {
    curcapstyle.ftext = SS(CaptionEdit->text());
    curcapstyle.fwithlineto = WithLineCheck->isChecked();
    curcapstyle.fOnAtom = OnAtomCheck->isChecked();
    curcapstyle.fstyle3d = Style3dCheck->isChecked();
    curcapstyle.fSizeKoef = SizeFromControls(SS(SizeEdit->text()), SizeTrack->value());
    curcapstyle.fpropsize = PropSizeCheck->isChecked();
    curcapstyle.FSmallDigits = SmallDigitsCheck->isChecked();
    curcapstyle.FFilledBackground = FilledCheck->isChecked();
    UpdateSurfaceByFont(curcapstyle);
}

// Enables only the controls that matter for the chosen way of drawing. With "Draw on atom" set and
// "3d style" clear, the size controls and the 3d box are on and the line controls are off; setting
// "3d style" then turns the size controls off. With "Draw on atom" clear, the line box is on, and
// the line style button follows it. A disabled box keeps its tick, and Watchcurcapstyle still
// reads it.
void Tatompropsform::WatchEnabled() {
    const bool onatom = OnAtomCheck->isChecked();
    const bool style3d = Style3dCheck->isChecked();
    WithLineCheck->setEnabled(!onatom);
    LineStyleButton->setEnabled(!onatom && WithLineCheck->isChecked());
    Style3dCheck->setEnabled(onatom);
    ColorButton->setEnabled(onatom && style3d);
    const bool size = onatom && !style3d;
    for (QWidget* w : {static_cast<QWidget*>(PropSizeCheck), static_cast<QWidget*>(SizeLabel),
                       static_cast<QWidget*>(SizeEdit), static_cast<QWidget*>(SizeTrack),
                       static_cast<QWidget*>(SizePlus), static_cast<QWidget*>(SizeMinus)})
        w->setEnabled(size);
}

// Watchcurcapstyle has to run first, or the style applied would lack the latest edits in the
// controls.
void Tatompropsform::ApplyChanges() {
    const std::string type = SS(TypeCombo->currentText());
    Watchcurcapstyle();
    ApplyAtomProps(FMolecule, FAtoms, type, curcapstyle);
}

// ApplyChanges is virtual, so the OK and Apply buttons connected in the base constructor run the
// writing step of the derived window. The result is the one Showing returns.
bool Tatompropsform::ApplyAndRedraw() {
    return styleforms::Showing([this] {
        ApplyChanges();
    });
}

// ------------------------------------------------------------------ bond window

Tbondpropsform::Tbondpropsform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol) : Tatompropsform(parent, pic, scene, mol) {
    // The base constructor has filled the box with elements, so it is emptied before the bond
    // types go in. It is no longer editable, which limits the choice to the list.
    TypeCombo->clear();
    TypeCombo->setEditable(false);
    // The order must match the numeric values of the bond type, because UpdateComponents selects
    // the entry by casting Typ to an index.
    for (int i = 0; i < 5; ++i) TypeCombo->addItem(QS(BondTypeName(i)));
    OnAtomCheck->setText("Draw on bond");
    ColorButton->setVisible(true);
    ColorButton->setEnabled(false);
    DeleteButton = new QPushButton("Delete bond", this);
    // The base window uses grid rows 0 to 4, so this button goes below them. The cast relies on
    // the base constructor having installed a QGridLayout.
    static_cast<QGridLayout*>(layout())->addWidget(DeleteButton, 5, 0);
    connect(DeleteButton, &QPushButton::clicked, this, &Tbondpropsform::DeleteBondClick);
}

// The title prints the two atom numbers as the bond stores them, without the 1 that PrepareAtom
// adds. For a number outside the molecule, both the title and the controls keep their earlier
// contents.
void Tbondpropsform::PrepareBond(int bondnum) {
    fbondnum = bondnum;
    if (bondnum >= 0 && bondnum < FMolecule.BondsCount) {
        const TBond& b = *FMolecule.bonds[static_cast<std::size_t>(bondnum)];
        setWindowTitle(QS("Bond " + std::to_string(b.Atom1) + " - " + std::to_string(b.Atom2)));
    }
    UpdateComponents();
}

void Tbondpropsform::EditBond(int bondnum) {
    if (bondnum < 0 || bondnum >= FMolecule.BondsCount) return;
    PrepareBond(bondnum);
    exec();
}

// Replaces the atom version and loads the bond fbondnum instead, so fbondnum must be set before
// the call, as PrepareBond does.
void Tbondpropsform::UpdateComponents() {
    if (fbondnum < 0 || fbondnum >= FMolecule.BondsCount) return;
    const TBond& b = *FMolecule.bonds[static_cast<std::size_t>(fbondnum)];
    TypeCombo->setCurrentIndex(static_cast<int>(b.Typ));
    curcapstyle.Assign(b.Caption());
    WatchCurComponents();
    WatchEnabled();
    // WatchEnabled may just have enabled this button, so this line has to come after it.
    ColorButton->setEnabled(false);
}

// Same order as in the atom window, but it writes to the single bond fbondnum.
void Tbondpropsform::ApplyChanges() {
    const std::string type = SS(TypeCombo->currentText());
    Watchcurcapstyle();
    ApplyBondProps(FMolecule, fbondnum, type, curcapstyle);
}

// Closes the window without going through ApplyChanges. The number is set to -1 because it no
// longer stands for the deleted bond, and UpdateComponents ignores a negative number.
void Tbondpropsform::DeleteBondClick() {
    DeleteBondFromWindow(FPicture, FScene, FMolecule, fbondnum);
    fbondnum = -1;
    accept();
}

// ------------------------------------------------------------------ default labels

Talllabelsstyleform::Talllabelsstyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : Tatompropsform(parent, pic, scene, mol) {
    setWindowTitle("Default labels style");
    PropsGroup->setTitle("Labels properties");
    // A default style belongs to no single atom, so the type and caption controls are hidden.
    for (QWidget* w : {static_cast<QWidget*>(TypeLabel), static_cast<QWidget*>(TypeCombo),
                       static_cast<QWidget*>(CaptionLabel), static_cast<QWidget*>(CaptionEdit)})
        w->setVisible(false);
    // Adding the button to this layout takes it out of the outer grid and places it beside the
    // line style button.
    static_cast<QGridLayout*>(PropsGroup->layout())->addWidget(FontButton, 0, 1);
    OnAtomCheck->setChecked(true);
    PropSizeCheck->setChecked(true);
    // Ticking the boxes from code does not touch curcapstyle, so the defaults are copied into it
    // here.
    Watchcurcapstyle();
    AlignForm(this, 0, -0.6);
}

// Starts from the label style of the picture's display scheme. The text is cleared because
// Watchcurcapstyle later reads it back from the hidden caption edit, which would otherwise carry a
// text into the default style.
void Talllabelsstyleform::Prepare() {
    curcapstyle.Assign(DrawScheme(FPicture).captionstyle);
    curcapstyle.ftext.clear();
    WatchCurComponents();
    WatchEnabled();
}

void Talllabelsstyleform::Edit() {
    Prepare();
    exec();
}

// Shows curcapstyle as it stands and loads nothing from an atom. Reading the style from the scheme
// is left to Prepare.
void Talllabelsstyleform::UpdateComponents() {
    WatchCurComponents();
    WatchEnabled();
}

// Hands over the picture as well as the molecule, unlike the atom and bond versions, since the
// style was taken from the picture's scheme.
void Talllabelsstyleform::ApplyChanges() {
    Watchcurcapstyle();
    ApplyAllLabelsStyle(FPicture, FMolecule, curcapstyle);
}

// ------------------------------------------------------------------ label text editor

Teditlabelform::Teditlabelform(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Edit = new QLineEdit(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Edit);
    // This signal also comes when code changes the text, so a long initial text set in Prepare
    // widens the editor too.
    connect(Edit, &QLineEdit::textChanged, this, [this] { Widen(); });
    connect(Edit, &QLineEdit::returnPressed, this, &QDialog::accept);
}

// Makes room for the text, two spaces and 20 pixels more. If the text with its spaces measures
// 100, then 120 is needed: an editor 80 wide grows to 120 and one 150 wide stays. Deleting text
// does not shrink it; only Prepare sets a smaller width again.
void Teditlabelform::Widen() {
    const QFontMetrics fm(Edit->font());
    const int need = fm.horizontalAdvance(Edit->text() + "  ") + 20;
    if (need > Edit->width()) {
        Edit->setFixedWidth(need);
        setFixedWidth(need);
    }
}

// The order matters. The font must be set before the text, because Widen measures with the edit's
// font, and the starting width must be set before the text, or it would undo the widening. A
// firstwidth below 20 is raised to 20.
void Teditlabelform::Prepare(const std::string& str, const TFont& font, int firstwidth, int left, int top) {
    move(left, top);
    Edit->setFont(qv::QtCanvas::ToQFont(font));
    Edit->setFixedWidth(std::max(firstwidth, 20));
    setFixedWidth(Edit->width());
    Edit->setText(QS(str));
    Edit->selectAll();
    adjustSize();
}

std::string Teditlabelform::Text() const { return SS(Edit->text()); }

std::string Teditlabelform::EditString(const std::string& str, const TFont& font, int firstwidth, int left, int top) {
    Prepare(str, font, firstwidth, left, top);
    exec();
    return Text();
}

// ------------------------------------------------------------------ parameter style

TVariesStyleForm::TVariesStyleForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Style of structural parameters");
    FontButton = new QPushButton("Font...", this);
    PenButton = new QPushButton("Pen (lines)...", this);
    ArcPenButton = new QPushButton("Pen (arcs)...", this);
    auto* box = new QGroupBox("Number of digits after dec. point", this);
    auto* bl = new QGridLayout(box);
    // Builds one row with a caption, an edit and two step buttons, and stores the new edit in the
    // member passed by reference. It captures local variables by reference, so it can only be used
    // inside this constructor.
    auto digits = [&](const char* caption, QLineEdit*& edit, int r) {
        edit = new QLineEdit(box);
        edit->setMaximumWidth(50);
        bl->addWidget(new QLabel(caption, box), r, 0);
        bl->addWidget(edit, r, 1);
        bl->addWidget(styleforms::StepButton(box, edit, 1, 1, 1000000), r, 2);
        bl->addWidget(styleforms::StepButton(box, edit, -1, 1, 1000000), r, 3);
    };
    digits("For distances:", DigLenEdit, 0);
    digits("For angles:", DigAngEdit, 1);
    OkButton = new QPushButton("OK", this);
    ApplyButton = new QPushButton("Apply", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    auto* g = new QGridLayout(this);
    g->addWidget(FontButton, 0, 0);
    g->addWidget(PenButton, 1, 0);
    g->addWidget(ArcPenButton, 2, 0);
    g->addWidget(box, 0, 1, 3, 1);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {OkButton, ApplyButton, CancelButton}) buttons->addWidget(b);
    g->addLayout(buttons, 3, 0, 1, 2);
    // The font and pen dialogs change the form's own copies, which reach the scheme only through
    // ApplyChanges.
    connect(FontButton, &QPushButton::clicked, this, [this] { ChooseCanvasFont(FFont, this); });
    connect(PenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FPen, this); });
    connect(ArcPenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FArcPen, this); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyChanges()) accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.7);
}

// Copies the style out of the display scheme, so edits that are cancelled leave the scheme alone.
// The next call overwrites them.
void TVariesStyleForm::Prepare() {
    const TVariesStyle& v = DrawScheme(FPicture).StructParamsStyle;
    FFont = v.Font;
    FPen = v.Pen;
    FArcPen = v.ArcPen;
    DigLenEdit->setText(QString::number(v.DigNumLen));
    DigAngEdit->setText(QString::number(v.DigNumAng));
}

void TVariesStyleForm::Edit() {
    Prepare();
    exec();
}

// The digit counts go on as text and are not converted here. OK closes the window only when this
// returns true.
bool TVariesStyleForm::ApplyChanges() {
    return styleforms::Showing([this] {
        ApplyVariesStyle(FPicture, FScene, FMolecule, FFont, FPen, FArcPen, SS(DigLenEdit->text()), SS(DigAngEdit->text()));
    });
}

// The functions from here on get a window through FormOf for the given owner. It may still show
// values from earlier use, so open it through a method such as EditAtom, EditBond or Edit, which
// loads the current ones first.
Tatompropsform& atompropsform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Tatompropsform>(owner, pic, scene, mol);
}
Tbondpropsform& bondpropsform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Tbondpropsform>(owner, pic, scene, mol);
}
Talllabelsstyleform& alllabelsstyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Talllabelsstyleform>(owner, pic, scene, mol);
}
Teditlabelform& editlabelform(QWidget& owner) { return styleforms::FormOf<Teditlabelform>(owner); }
TVariesStyleForm& VariesStyleForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<TVariesStyleForm>(owner, pic, scene, mol);
}
