/*
 * Fills the pages of a modal dialog from a private copy of a display scheme and writes them back
 * on demand. Prepare remembers the caller's scheme, copies it into fcurscheme and calls
 * WatchComponents, which runs the Show methods. ApplyChanges goes the opposite way: the Store
 * methods read the widgets into fcurscheme, then ApplySchemeEdit receives both schemes together
 * with Marks. The atom, bond and vector pages show one entry at a time, picked by CurAtomType,
 * CurBondType and CurVectType, so an entry has to be stored before its index moves on. ffilling is
 * raised while code, not the user, sets the widgets.
 */
#include "scene/ui/scheme_editor.h"
#include "scene/ui/scheme_editor_detail.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/font_pen_dialogs.h"
#include "foundation/ui/window_placement.h"
#include "molecule/chem_data.h"
#include "scene/shown_vectors.h"
#include "scene/ui/style_form_helpers.h"
#include "scene/ui/surface_color_group_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using styleforms::QS;
using styleforms::SS;

namespace schemeedit_detail {
QString Num(double v) { return QS(FloatToStr(v)); }
// Text that is not a number ends the running Store method here, and ApplyChanges then returns
// false.
double Parse(const QLineEdit* e) { return StrToFloat(SS(e->text())); }
TColor IntToButton(IntColor c) { return IntToTColor(c); }
} // namespace schemeedit_detail

// The header gives the widget pointers no initial value, so the Build methods and the button lines
// have to create them before Prepare can fill anything. Widgets made with this as parent are
// deleted by Qt together with the dialog.
Tschemeeditform::Tschemeeditform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), fcurscheme(std::make_unique<TScheme>()), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Scheme editor");
    Pages = new QTabWidget(this);
    BuildCommonPage();
    BuildAtomPage();
    BuildBondPage();
    BuildIsoPage();
    BuildLabelsPage();
    BuildParamsPage();
    BuildVectorsPage();
    Build2dPage();
    OkButton = new QPushButton("Ok", this);
    ApplyButton = new QPushButton("Apply", this);
    SaveButton = new QPushButton("Save", this);
    CloseButton = new QPushButton("Close", this);
    OkButton->setDefault(true);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    for (QPushButton* b : {OkButton, ApplyButton, SaveButton, CloseButton}) buttons->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Pages);
    l->addLayout(buttons);
    // Ok closes the window only after a successful ApplyChanges; a field that cannot be read keeps
    // it open with the input still in place.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyChanges()) accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.7);
}

Tschemeeditform::~Tschemeeditform() = default;

// ------------------------------------------------------------------ showing

void Tschemeeditform::Prepare(TScheme& scheme) {
    // Only the address is kept, so the caller's scheme has to outlive every later ApplyChanges and
    // SaveClick, not just this call.
    feditingscheme = &scheme;
    fcurscheme->Assign(scheme);
    fcurscheme->sourcefilename = scheme.sourcefilename;
    CurAtomType = 0;
    CurBondType = 0;
    CurVectType = 0;
    // Marks left over from a previously edited scheme would otherwise reach ApplySchemeEdit as
    // changes made to this one.
    Marks.Clear();
    Pages->setCurrentIndex(0);
    WatchComponents();
}

// exec runs its own event loop and returns once the window is closed, so Apply may write to scheme
// several times before this call ends.
void Tschemeeditform::EditScheme(TScheme& scheme) {
    Prepare(scheme);
    exec();
}

// Copies the whole working copy into the widgets. Fonts and pens have no widget that holds their
// value, so they go into members such as FLabelFont, from which the Store methods take them back.
void Tschemeeditform::WatchComponents() {
    using namespace schemeedit_detail;
    const TScheme& s = *fcurscheme;
    // Setters such as setChecked, setValue and setText emit the same change signals as a user's
    // edit; the flag lets a handler tell the two apart.
    ffilling = true;
    BackColorButton->setColor(IntToButton(s.backcolor));
    LightingCheck->setChecked(s.enablelighting);
    // The edits hold the direction as LightShown gives it and StoreCommon converts it back with
    // LightStored, so a change to one conversion needs the matching change in the other.
    const TVect ml = LightShown(s.lightvect), sl = LightShown(s.secondlightvect);
    const double mv[] = {ml.x, ml.y, ml.z}, sv[] = {sl.x, sl.y, sl.z};
    for (int i = 0; i < 3; ++i) {
        MainLightEdits[i]->setText(Num(mv[i]));
        SecondLightEdits[i]->setText(Num(sv[i]));
    }
    ShadowsCheck->setChecked(s.drawshadows);
    TwoLightsCheck->setChecked(s.drawsecondlight);
    GridCheck->setChecked(s.GridOnAtoms);
    RotateGridCheck->setChecked(s.RotateGrid);
    EdgesCheck->setChecked(s.DrawAtomsEdges);
    MonochromeCheck->setChecked(s.Monochrome);
    MainLightColor->setColor(FColorToT(s.mainlight.color));
    SecondLightColor->setColor(FColorToT(s.secondlight.color));
    const double mi[] = {s.mainlight.ambint, s.mainlight.diffint, s.mainlight.specint};
    const double si[] = {s.secondlight.ambint, s.secondlight.diffint, s.secondlight.specint};
    for (int i = 0; i < 3; ++i) {
        MainLightTracks[i]->setValue(IntensityTrackPosition(mi[i]));
        SecondLightTracks[i]->setValue(IntensityTrackPosition(si[i]));
    }
    // FogKoef alone carries both the check box state and the slider position; FogFromControls
    // joins the two again when storing.
    FogCheck->setChecked(FogChecked(s.FogKoef));
    FogTrack->setEnabled(FogChecked(s.FogKoef));
    FogTrack->setValue(FogTrackPosition(s.FogKoef));
    BorderTrack->setValue(BorderTrackPosition(s.AtomsEdgesWidth));
    FixedWidthCheck->setChecked(s.fixededgewidth);
    (s.SelectAtomsWithBorder ? WithBordersRadio : WhiteColorRadio)->setChecked(true);
    // List rows serve directly as indexes into atomsinfo, bondsinfo and VectsStyle, so the lists
    // must keep the order of those arrays.
    ElementList->setCurrentRow(CurAtomType);
    BondTypeList->setCurrentRow(CurBondType);
    VectKindList->setCurrentRow(CurVectType);
    ffilling = false;
    ShowAtom();
    ShowBond();
    ShowIso();
    // Labels.
    ffilling = true;
    // The flag had to be raised again for this second group, because ShowBond lowers it at its
    // end.
    const TCaptionData& c = s.captionstyle;
    LabOnAtomCheck->setChecked(c.fOnAtom);
    Lab3dCheck->setChecked(c.fstyle3d);
    LabWithLineCheck->setChecked(c.fwithlineto);
    LabPropSizeCheck->setChecked(c.fpropsize);
    LabFilledCheck->setChecked(c.FFilledBackground);
    LabSmallDigitsCheck->setChecked(c.FSmallDigits);
    FLabelFont = c.ffont;
    FLabelLinePen = c.flinepen;
    LabSizeTrack->setValue(SizeTrackPosition(c.fSizeKoef));
    LabSizeEdit->setText(Num(std::fabs(c.fSizeKoef)));
    PropSizeTrack->setValue(SizeTrackPosition(s.AtomPropLabelsSizeCoef));
    PropSizeEdit->setText(Num(std::fabs(s.AtomPropLabelsSizeCoef)));
    // Parameters.
    FStParamsFont = s.StructParamsStyle.Font;
    FStParamsPen = s.StructParamsStyle.Pen;
    FStParamsArcPen = s.StructParamsStyle.ArcPen;
    DigLenEdit->setText(QString::number(s.StructParamsStyle.DigNumLen));
    DigAngEdit->setText(QString::number(s.StructParamsStyle.DigNumAng));
    // Vectors.
    FAxesFont = s.AxesLabelsFont;
    PlanesColorButton->setColor(FColorToT(s.SymPlaneColor));
    PlaneSizeEdit->setText(Num(s.SymPlaneSize));
    // 2d style.
    AutoLabelsCheck->setChecked(s.AutoLabelsOnAtoms);
    // The widget names differ from what they control: HideTypesCheck stands for
    // AddHydrogensToLabels, and its memo lists AddAtomToLabelsTypes by name, one type per line.
    HideTypesCheck->setChecked(s.AddHydrogensToLabels);
    std::vector<std::string> types;
    for (int t : s.AddAtomToLabelsTypes) types.push_back(AtomTypeName(t));
    HideTypesMemo->setPlainText(styleforms::LinesText(types));
    (s.AddHydrogensToCarbonsOnly ? CarbonsOnlyRadio : AnyHeteroRadio)->setChecked(true);
    HideLabelsCheck->setChecked(s.HideCertainCaptionsOnAtoms);
    HideLabelsMemo->setPlainText(styleforms::LinesText(s.CertainCaptionsOnAtomsToHide));
    HideFragsCheck->setChecked(s.HideCertainFragments);
    HideFragsMemo->setPlainText(styleforms::LinesText(s.CertainFrasgmentsToHide));
    ffilling = false;
    // These calls read the check boxes filled above to set what is enabled, so they have to come
    // last. ShowVect raises and lowers ffilling by itself.
    LabelsEnabled();
    ShowVect();
    Enabled2d();
}

void Tschemeeditform::ShowAtom() {
    const TAtomTypeInfo& a = fcurscheme->atomsinfo[static_cast<std::size_t>(CurAtomType)];
    AtomColorBox->SetSurface(a.Surf);
    AtomRadiusEdit->setText(QS(Format("%3f", {a.Radius})));
    AtomTranspCheck->setChecked(a.Surf.transparent);
    OnlyCaptionCheck->setChecked(a.FHideFrame);
    // Cleared after the widgets are filled, so that a signal caused by the filling does not count
    // as an edit of this element.
    curatomchanged = false;
}

// Stores the shown element only. The radius is parsed before the first assignment, so a bad number
// leaves the element's entry as it was.
void Tschemeeditform::StoreAtom() {
    TAtomTypeInfo& a = fcurscheme->atomsinfo[static_cast<std::size_t>(CurAtomType)];
    const double r = schemeedit_detail::Parse(AtomRadiusEdit);
    a.Surf = AtomColorBox->Surface();
    // The check box has the last word on transparency; set before the line above, it would be
    // overwritten by the colour box's surface.
    a.Surf.transparent = AtomTranspCheck->isChecked();
    a.Radius = r;
    a.FHideFrame = OnlyCaptionCheck->isChecked();
    // The mark is set per element and not cleared here, so elements edited earlier stay marked
    // when another one is shown.
    if (curatomchanged) Marks.atomsurfchanged[static_cast<std::size_t>(CurAtomType)] = true;
}

void Tschemeeditform::ShowBond() {
    ffilling = true;
    const TBondTypeInfo& b = fcurscheme->bondsinfo[static_cast<std::size_t>(CurBondType)];
    (b.F2dStyle ? Bond2dRadio : Bond3dRadio)->setChecked(true);
    // Clamping keeps an out-of-range style from selecting a row that does not exist, which would
    // leave the combo box empty.
    BondStyleCombo->setCurrentIndex(std::clamp(static_cast<int>(b.Style), 0, 3));
    BondColorBox->SetSurface(b.surf);
    SoftingTrack->setValue(SoftingTrackPosition(b.KInterColor, 40));
    BondRadiusEdit->setText(QS(Format("%3f", {b.Radius})));
    BondTranspCheck->setChecked(b.surf.transparent);
    // A count of 1 is shown as an unchecked box. If the user checks the box but leaves 1 in the
    // field, 1 is stored and the box comes back unchecked.
    MultiCylCheck->setChecked(b.Number != 1);
    CylEdit->setText(QString::number(b.Number));
    // Line types count from 1 and rows from 0: type 4 selects row 3, while a type outside 1 to 4,
    // such as 0, selects no row.
    LineTypeList->setCurrentRow(b.F2dLineType >= 1 && b.F2dLineType <= 4 ? b.F2dLineType - 1 : -1);
    FLine1Pen = b.F2dStick1Pen;
    FLine2Pen = b.F2dStick2Pen;
    ffilling = false;
    BondEnabled();
}

// Both numbers are parsed before the entry is touched, so a failure leaves the bond type
// unchanged. With MultiCylCheck off the count is 1 and the text in CylEdit is not even read.
void Tschemeeditform::StoreBond() {
    TBondTypeInfo& b = fcurscheme->bondsinfo[static_cast<std::size_t>(CurBondType)];
    const double r = schemeedit_detail::Parse(BondRadiusEdit);
    const int number = MultiCylCheck->isChecked() ? StrToInt(SS(CylEdit->text())) : 1;
    b.F2dStyle = Bond2dRadio->isChecked();
    b.Style = static_cast<TBondStyle>(std::max(BondStyleCombo->currentIndex(), 0));
    b.surf = BondColorBox->Surface();
    // The 40 is the slider range and has to match the one given to SoftingTrackPosition in
    // ShowBond, or the value would shift with each show and store.
    b.KInterColor = SoftingFromTrack(SoftingTrack->value(), 40);
    b.Radius = r;
    b.surf.transparent = BondTranspCheck->isChecked();
    b.Number = number;
    // Reverses the mapping in ShowBond: row 3 gives type 4. No selected row (-1) gives type 1, so
    // a type that was out of range becomes 1 once stored.
    b.F2dLineType = LineTypeList->currentRow() < 0 ? 1 : LineTypeList->currentRow() + 1;
    b.F2dStick1Pen = FLine1Pen;
    b.F2dStick2Pen = FLine2Pen;
}

// Enables just the controls that matter for the chosen style. A 2d bond uses the line list and
// pens, a 3d one the combo box; colour belongs to normalcylinder and fragmented, softing to
// doublecylinder, and radius and transparency to everything but notexist. Disabled controls keep
// their values and StoreBond still reads them.
void Tschemeeditform::BondEnabled() {
    const bool is2d = Bond2dRadio->isChecked();
    const int style = BondStyleCombo->currentIndex();
    const bool colour = !is2d && (style == normalcylinder || style == fragmented);
    const bool softing = !is2d && style == doublecylinder;
    const bool cyls = !is2d && (style == normalcylinder || style == doublecylinder);
    const bool visible = !is2d && style != notexist;
    BondStyleCombo->setEnabled(!is2d);
    BondColorBox->setEnabled(colour);
    SoftingTrack->setEnabled(softing);
    MultiCylCheck->setEnabled(cyls);
    BondTranspCheck->setEnabled(visible);
    BondRadiusEdit->setEnabled(visible);
    const bool count = MultiCylCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(CylLabel), static_cast<QWidget*>(CylEdit), static_cast<QWidget*>(CylPlus),
                       static_cast<QWidget*>(CylMinus)})
        w->setEnabled(count);
    LineTypeList->setEnabled(is2d);
    Line1PenButton->setEnabled(is2d);
    // Row 3 is line type 4, the only one for which the second pen can be edited.
    Line2PenButton->setEnabled(is2d && LineTypeList->currentRow() == 3);
}

// The index of the checked radio button is the numeric TIsoStyleType value, so the buttons have to
// follow the order of that enum. With none checked the answer is istriangles.
int Tschemeeditform::IsoKind() const {
    for (int i = 0; i < 3; ++i)
        if (IsoKindRadios[i]->isChecked()) return i;
    return istriangles;
}

void Tschemeeditform::ShowIso() {
    const TIsoStyle& iso = fcurscheme->isostyle;
    IsoKindRadios[std::clamp(static_cast<int>(iso.Style), 0, 2)]->setChecked(true);
    IsoLineButtons[0]->setColor(IntToTColor(iso.Color1));
    IsoLineButtons[1]->setColor(IntToTColor(iso.Color2));
    IsoSurfButtons[0]->setColor(IntToTColor(ColorFromSurface(iso.Surf1)));
    IsoSurfButtons[1]->setColor(IntToTColor(ColorFromSurface(iso.surf2)));
    for (std::size_t i = 0; i < 5; ++i) IsoMapButtons[i]->setColor(IntToTColor(ColorFromSurface(iso.mapsurfaces[i])));
    IsoShineBar->setValue(ShineTrackPosition(iso.Surf1.specular, 100));
    IsoTranspCheck->setChecked(iso.Transp);
    IsoKindChanged();
}

// Line and surface colour buttons take turns being visible: surfaces show IsoSurfButtons, the
// other two kinds IsoLineButtons. Shine and transparency can be edited for surfaces only.
void Tschemeeditform::IsoKindChanged() {
    const bool surface = IsoKind() == istriangles;
    for (int i = 0; i < 2; ++i) {
        IsoLineButtons[i]->setVisible(!surface);
        IsoSurfButtons[i]->setVisible(surface);
    }
    IsoShineBar->setEnabled(surface);
    IsoTranspCheck->setEnabled(surface);
}

// Builds a new style from the widgets instead of changing fields of the old one. Hidden buttons
// are read too, so the colours of the kind not in use are carried along. The 100 is the shine
// range also used in ShowIso.
void Tschemeeditform::StoreIso() {
    std::array<TColor, 5> maps{};
    for (std::size_t i = 0; i < 5; ++i) maps[i] = IsoMapButtons[i]->color();
    fcurscheme->isostyle = IsoStyleFromColors(static_cast<TIsoStyleType>(IsoKind()),
                                              {IsoLineButtons[0]->color(), IsoLineButtons[1]->color()},
                                              {IsoSurfButtons[0]->color(), IsoSurfButtons[1]->color()}, maps,
                                              IsoShineBar->value(), 100, IsoTranspCheck->isChecked());
}

// Labels beside the atom may have a connecting line, labels on the atom may be 3d. The size
// controls need a label that is on the atom and not 3d.
void Tschemeeditform::LabelsEnabled() {
    const bool onatom = LabOnAtomCheck->isChecked();
    LabWithLineCheck->setEnabled(!onatom);
    LabLineStyleButton->setEnabled(!onatom && LabWithLineCheck->isChecked());
    Lab3dCheck->setEnabled(onatom);
    const bool size = onatom && !Lab3dCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(LabPropSizeCheck), static_cast<QWidget*>(LabSizeLabel),
                       static_cast<QWidget*>(LabSizeEdit), static_cast<QWidget*>(LabSizeTrack),
                       static_cast<QWidget*>(LabSizePlus), static_cast<QWidget*>(LabSizeMinus)})
        w->setEnabled(size);
}

void Tschemeeditform::StoreLabels() {
    const double propsize = StrToFloat(SS(PropSizeEdit->text()));
    TCaptionData& c = fcurscheme->captionstyle;
    c.fOnAtom = LabOnAtomCheck->isChecked();
    c.fstyle3d = Lab3dCheck->isChecked();
    c.fwithlineto = LabWithLineCheck->isChecked();
    c.ffont = FLabelFont;
    c.flinepen = FLabelLinePen;
    c.fpropsize = LabPropSizeCheck->isChecked();
    c.FFilledBackground = LabFilledCheck->isChecked();
    c.FSmallDigits = LabSmallDigitsCheck->isChecked();
    c.fSizeKoef = SizeFromControls(SS(LabSizeEdit->text()), LabSizeTrack->value());
    // Has to follow the ffont assignment, since it works from the font already stored in c.
    UpdateSurfaceByFont(c);
    fcurscheme->AtomPropLabelsSizeCoef = propsize;
}

// Both digit counts are parsed first, so one bad field leaves fonts, pens and counts of the
// working copy unchanged.
void Tschemeeditform::StoreParams() {
    TVariesStyle& v = fcurscheme->StructParamsStyle;
    const int len = StrToInt(SS(DigLenEdit->text()));
    const int ang = StrToInt(SS(DigAngEdit->text()));
    v.Font = FStParamsFont;
    v.Pen = FStParamsPen;
    v.ArcPen = FStParamsArcPen;
    v.DigNumLen = len;
    v.DigNumAng = ang;
}

void Tschemeeditform::ShowVect() {
    using namespace schemeedit_detail;
    ffilling = true;
    const TVectorStyle& v = fcurscheme->VectsStyle[static_cast<std::size_t>(CurVectType)];
    VectLengthEdit->setText(Num(v.Length));
    VectLengthRelCheck->setChecked(v.LengthRelToMolSize);
    VectWidthEdit->setText(Num(v.Thickness));
    VectWidthRelCheck->setChecked(v.ThicknessRelToMolSize);
    VectPointerEdit->setText(Num(v.RelPointerThickness));
    VectColorBox->SetSurface(v.surf);
    BothSidedCheck->setChecked(v.BothSided);
    // Custom vectors do not let the user edit length or BothSided here. StoreVect reads these
    // fields all the same and writes back what was shown.
    const bool custom = CurVectType == vtcustom;
    VectLengthEdit->setEnabled(!custom);
    VectLengthRelCheck->setEnabled(!custom);
    BothSidedCheck->setEnabled(!custom);
    ffilling = false;
}

void Tschemeeditform::StoreVect() {
    using namespace schemeedit_detail;
    TVectorStyle& v = fcurscheme->VectsStyle[static_cast<std::size_t>(CurVectType)];
    v.Length = Parse(VectLengthEdit);
    v.LengthRelToMolSize = VectLengthRelCheck->isChecked();
    v.Thickness = Parse(VectWidthEdit);
    v.ThicknessRelToMolSize = VectWidthRelCheck->isChecked();
    v.RelPointerThickness = Parse(VectPointerEdit);
    // The pointer length has no field of its own and follows the thickness: an entry of 2 gives a
    // length of 3.2.
    v.RelPointerLength = 1.6 * v.RelPointerThickness;
    v.surf = VectColorBox->Surface();
    v.BothSided = BothSidedCheck->isChecked();
}

void Tschemeeditform::Enabled2d() {
    HideTypesMemo->setEnabled(HideTypesCheck->isChecked());
    CarbonsOnlyRadio->setEnabled(HideTypesCheck->isChecked());
    AnyHeteroRadio->setEnabled(HideTypesCheck->isChecked());
    HideLabelsMemo->setEnabled(HideLabelsCheck->isChecked());
    HideFragsMemo->setEnabled(HideFragsCheck->isChecked());
}

void Tschemeeditform::Store2d() {
    TScheme& s = *fcurscheme;
    std::vector<int> types;
    // The names are turned into numbers before the first assignment, so an exception during
    // conversion would leave the 2d settings untouched.
    for (const std::string& l : styleforms::TextLines(HideTypesMemo->toPlainText())) types.push_back(GetAtomCharge(l));
    s.AutoLabelsOnAtoms = AutoLabelsCheck->isChecked();
    s.AddHydrogensToLabels = HideTypesCheck->isChecked();
    s.AddAtomToLabelsTypes = types;
    s.AddHydrogensToCarbonsOnly = CarbonsOnlyRadio->isChecked();
    s.HideCertainCaptionsOnAtoms = HideLabelsCheck->isChecked();
    s.CertainCaptionsOnAtomsToHide = styleforms::TextLines(HideLabelsMemo->toPlainText());
    s.HideCertainFragments = HideFragsCheck->isChecked();
    s.CertainFrasgmentsToHide = styleforms::TextLines(HideFragsMemo->toPlainText());
}

// Covers more than the common page: the axes font and the symmetry plane colour and size, which
// WatchComponents fills with the vector settings, are stored here and not in StoreVect.
void Tschemeeditform::StoreCommon() {
    using namespace schemeedit_detail;
    TScheme& s = *fcurscheme;
    s.backcolor = TColorToInt(BackColorButton->color());
    s.enablelighting = LightingCheck->isChecked();
    s.lightvect = LightStored({Parse(MainLightEdits[0]), Parse(MainLightEdits[1]), Parse(MainLightEdits[2])});
    s.secondlightvect =
        LightStored({Parse(SecondLightEdits[0]), Parse(SecondLightEdits[1]), Parse(SecondLightEdits[2])});
    s.drawshadows = ShadowsCheck->isChecked();
    s.drawsecondlight = TwoLightsCheck->isChecked();
    s.GridOnAtoms = GridCheck->isChecked();
    s.RotateGrid = RotateGridCheck->isChecked();
    s.DrawAtomsEdges = EdgesCheck->isChecked();
    s.Monochrome = MonochromeCheck->isChecked();
    s.mainlight.color = TColorToF(MainLightColor->color());
    // Only the main light's ambient value uses MainAmbientFromTrack; the other five intensity
    // sliders go through IntensityFromTrack.
    s.mainlight.ambint = MainAmbientFromTrack(MainLightTracks[0]->value());
    s.mainlight.diffint = IntensityFromTrack(MainLightTracks[1]->value());
    s.mainlight.specint = IntensityFromTrack(MainLightTracks[2]->value());
    s.secondlight.color = TColorToF(SecondLightColor->color());
    s.secondlight.ambint = IntensityFromTrack(SecondLightTracks[0]->value());
    s.secondlight.diffint = IntensityFromTrack(SecondLightTracks[1]->value());
    s.secondlight.specint = IntensityFromTrack(SecondLightTracks[2]->value());
    s.FogKoef = FogFromControls(FogCheck->isChecked(), FogTrack->value());
    s.AtomsEdgesWidth = BorderFromTrack(BorderTrack->value());
    s.fixededgewidth = FixedWidthCheck->isChecked();
    s.SelectAtomsWithBorder = WithBordersRadio->isChecked();
    s.AxesLabelsFont = FAxesFont;
    s.SymPlaneColor = TColorToF(PlanesColorButton->color());
    s.SymPlaneSize = Parse(PlaneSizeEdit);
}

bool Tschemeeditform::ApplyChanges() {
    // Without a previous Prepare there is no scheme to write to.
    if (!feditingscheme) return false;
    return styleforms::Showing([this] {
        StoreAtom();
        StoreBond();
        StoreCommon();
        StoreIso();
        StoreLabels();
        StoreParams();
        StoreVect();
        Store2d();
        // Comes last so that the caller's scheme is reached only when every page could be read.
        // After a failure, the pages stored before it keep their new values in the working copy
        // alone.
        ApplySchemeEdit(FPicture, FScene, FMolecule, *feditingscheme, *fcurscheme, Marks);
    });
}

// Saves the caller's scheme, not the working copy, so the changes have to be applied first; if
// that fails, nothing is written.
bool Tschemeeditform::SaveClick() {
    if (!ApplyChanges()) return false;
    return styleforms::Showing([this] { SaveEditedScheme(*feditingscheme); });
}

Tschemeeditform& schemeeditform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Tschemeeditform>(owner, pic, scene, mol);
}
