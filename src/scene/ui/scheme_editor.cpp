#include "scene/ui/scheme_editor.h"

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
Tschemeeditform* gForm = nullptr;
const char* const kBondTypeNames[] = {"Single", "Aromatic", "Double", "Triple", "H-bond"};
const char* const kBondStyleNames[] = {"Not visible", "Simple cylinder", "Color by elements", "Fragmented"};
const char* const kLineTypeNames[] = {"1 line", "2 lines", "3 lines", "2 different lines"};

QString Num(double v) { return QS(FloatToStr(v)); }
double Parse(const QLineEdit* e) { return StrToFloat(SS(e->text())); }
TColor IntToButton(IntColor c) { return IntToTColor(c); }
} // namespace schemeedit_detail

Tschemeeditform::Tschemeeditform(QWidget* parent) : QDialog(parent), fcurscheme(std::make_unique<TScheme>()) {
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
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyChanges()) accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.7);
}

Tschemeeditform::~Tschemeeditform() {
    if (schemeedit_detail::gForm == this) schemeedit_detail::gForm = nullptr;
}

// ------------------------------------------------------------------ pages

void Tschemeeditform::BuildCommonPage() {
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    auto light = [this] { LightTouched(); };
    auto check = [&](const char* caption, bool marks) {
        auto* c = new QCheckBox(caption, page);
        if (marks) connect(c, &QCheckBox::clicked, this, light);
        return c;
    };
    BackColorButton = styleforms::ColorButton(page);
    g->addWidget(new QLabel("Background:", page), 0, 0);
    g->addWidget(BackColorButton, 0, 1);
    LightingCheck = check("Lighting on", true);
    ShadowsCheck = check("Draw shadows", true);
    TwoLightsCheck = check("Two lights", true);
    GridCheck = check("Grid on atoms", true);
    RotateGridCheck = check("Rotate grid", false);
    RotateGridCheck->setVisible(false);
    EdgesCheck = check("Atoms/bonds in border", false);
    MonochromeCheck = check("Monochrome", true);
    int row = 1;
    for (QCheckBox* c : {LightingCheck, ShadowsCheck, TwoLightsCheck, GridCheck, EdgesCheck, MonochromeCheck})
        g->addWidget(c, row++, 0, 1, 2);
    auto vectrow = [&](const char* caption, QLineEdit** edits, int r) {
        auto* box = new QGroupBox(caption, page);
        auto* h = new QHBoxLayout(box);
        const char* names[] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i) {
            h->addWidget(new QLabel(names[i], box));
            edits[i] = new QLineEdit(box);
            edits[i]->setMaximumWidth(60);
            connect(edits[i], &QLineEdit::textEdited, this, light);
            h->addWidget(edits[i]);
        }
        g->addWidget(box, r, 2, 1, 3);
    };
    vectrow("Main light orientation", MainLightEdits, 0);
    vectrow("Second light orientation", SecondLightEdits, 1);
    auto lightbox = [&](const char* caption, TColorButton*& button, QSlider** tracks, int r) {
        auto* box = new QGroupBox(caption, page);
        auto* bl = new QGridLayout(box);
        button = styleforms::ColorButton(box, light);
        bl->addWidget(button, 0, 0, 1, 2);
        const char* names[] = {"Ambient intensity:", "Diffuse intensity:", "Specular intensity:"};
        for (int i = 0; i < 3; ++i) {
            bl->addWidget(new QLabel(names[i], box), i + 1, 0);
            tracks[i] = styleforms::Track(box, 0, 20);
            connect(tracks[i], &QSlider::valueChanged, this, [this] {
                if (!ffilling) LightTouched();
            });
            bl->addWidget(tracks[i], i + 1, 1);
        }
        g->addWidget(box, r, 2, 4, 3);
    };
    lightbox("Main light color", MainLightColor, MainLightTracks, 2);
    lightbox("Second light color", SecondLightColor, SecondLightTracks, 6);
    FogCheck = check("Depth cueing:", false);
    FogTrack = styleforms::Track(page, 0, 15);
    connect(FogCheck, &QCheckBox::toggled, FogTrack, &QWidget::setEnabled);
    connect(FogTrack, &QSlider::valueChanged, this, [this] {
        if (!ffilling) LightTouched();
    });
    g->addWidget(FogCheck, row, 0);
    g->addWidget(FogTrack, row++, 1);
    BorderTrack = styleforms::Track(page, 1, 12);
    connect(BorderTrack, &QSlider::valueChanged, this, [this] {
        if (!ffilling) LightTouched();
    });
    g->addWidget(new QLabel("Border width:", page), row, 0);
    g->addWidget(BorderTrack, row++, 1);
    FixedWidthCheck = check("Fixed width", true);
    g->addWidget(FixedWidthCheck, row++, 0, 1, 2);
    auto* sel = new QGroupBox("Atoms selection", page);
    auto* sl = new QHBoxLayout(sel);
    WithBordersRadio = new QRadioButton("With borders", sel);
    WhiteColorRadio = new QRadioButton("White color", sel);
    sl->addWidget(WithBordersRadio);
    sl->addWidget(WhiteColorRadio);
    g->addWidget(sel, row++, 0, 1, 2);
    g->setRowStretch(std::max(row, 10), 1);
    Pages->addTab(page, "Common properties");
}

void Tschemeeditform::BuildAtomPage() {
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    ElementList = new QListWidget(page);
    for (int i = 0; i < SchemeElementsCount; ++i) ElementList->addItem(QS(AtomTypeName(i)));
    g->addWidget(ElementList, 0, 0, 5, 1);
    AtomColorBox = new TColorGroupBox(page);
    AtomColorBox->setTitle("Atom color");
    connect(AtomColorBox, &TColorGroupBoxBase::UserChange, this, [this] { curatomchanged = true; });
    g->addWidget(AtomColorBox, 0, 1, 1, 2);
    AtomRadiusEdit = new QLineEdit(page);
    g->addWidget(new QLabel("Radius:", page), 1, 1);
    g->addWidget(AtomRadiusEdit, 1, 2);
    AtomTranspCheck = new QCheckBox("transparent", page);
    connect(AtomTranspCheck, &QCheckBox::clicked, this, [this] { curatomchanged = true; });
    OnlyCaptionCheck = new QCheckBox("Show only caption", page);
    g->addWidget(AtomTranspCheck, 2, 1, 1, 2);
    g->addWidget(OnlyCaptionCheck, 3, 1, 1, 2);
    g->setRowStretch(4, 1);
    connect(ElementList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (ffilling || row < 0 || row == CurAtomType) return;
        if (!styleforms::Showing([this] { StoreAtom(); })) {
            ffilling = true;
            ElementList->setCurrentRow(CurAtomType);
            ffilling = false;
            return;
        }
        CurAtomType = row;
        ShowAtom();
    });
    Pages->addTab(page, "Atom properties");
}

void Tschemeeditform::BuildBondPage() {
    using namespace schemeedit_detail;
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    BondTypeList = new QListWidget(page);
    for (const char* n : kBondTypeNames) BondTypeList->addItem(n);
    g->addWidget(BondTypeList, 0, 0, 6, 1);
    Bond3dRadio = new QRadioButton("3D style", page);
    Bond2dRadio = new QRadioButton("2D style", page);
    g->addWidget(Bond3dRadio, 0, 1);
    g->addWidget(Bond2dRadio, 0, 2);
    BondStyleCombo = new QComboBox(page);
    for (const char* n : kBondStyleNames) BondStyleCombo->addItem(n);
    g->addWidget(BondStyleCombo, 1, 1, 1, 2);
    BondColorBox = new TColorGroupBox(page);
    BondColorBox->setTitle("Bond color");
    g->addWidget(BondColorBox, 2, 1, 1, 2);
    SoftingTrack = styleforms::Track(page, 0, 40);
    g->addWidget(new QLabel("Intersection softening:", page), 3, 1);
    g->addWidget(SoftingTrack, 3, 2);
    BondRadiusEdit = new QLineEdit(page);
    g->addWidget(new QLabel("Radius:", page), 4, 1);
    g->addWidget(BondRadiusEdit, 4, 2);
    BondTranspCheck = new QCheckBox("transparent", page);
    g->addWidget(BondTranspCheck, 5, 1);
    MultiCylCheck = new QCheckBox("Multi-cylinder bond", page);
    g->addWidget(MultiCylCheck, 6, 1);
    auto* cyl = new QHBoxLayout();
    CylLabel = new QLabel("Number of cylinders:", page);
    CylEdit = new QLineEdit(page);
    CylEdit->setMaximumWidth(40);
    CylPlus = styleforms::StepButton(page, CylEdit, 1, 1, 10);
    CylMinus = styleforms::StepButton(page, CylEdit, -1, 1, 10);
    for (QWidget* w : {static_cast<QWidget*>(CylLabel), static_cast<QWidget*>(CylEdit), static_cast<QWidget*>(CylPlus),
                       static_cast<QWidget*>(CylMinus)})
        cyl->addWidget(w);
    g->addLayout(cyl, 6, 2);
    LineTypeList = new QListWidget(page);
    for (const char* n : kLineTypeNames) LineTypeList->addItem(n);
    LineTypeList->setMaximumHeight(80);
    g->addWidget(LineTypeList, 7, 1, 1, 2);
    Line1PenButton = new QPushButton("Line 1 pen", page);
    Line2PenButton = new QPushButton("Line 2 pen", page);
    g->addWidget(Line1PenButton, 8, 1);
    g->addWidget(Line2PenButton, 8, 2);
    g->setRowStretch(9, 1);
    connect(Line1PenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FLine1Pen, this); });
    connect(Line2PenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FLine2Pen, this); });
    for (QRadioButton* r : {Bond3dRadio, Bond2dRadio}) connect(r, &QRadioButton::clicked, this, [this] { BondEnabled(); });
    connect(BondStyleCombo, &QComboBox::currentIndexChanged, this, [this] { BondEnabled(); });
    connect(MultiCylCheck, &QCheckBox::clicked, this, [this] { BondEnabled(); });
    connect(LineTypeList, &QListWidget::currentRowChanged, this, [this] { BondEnabled(); });
    connect(BondTypeList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (ffilling || row < 0 || row == CurBondType) return;
        if (!styleforms::Showing([this] { StoreBond(); })) {
            ffilling = true;
            BondTypeList->setCurrentRow(CurBondType);
            ffilling = false;
            return;
        }
        CurBondType = row;
        ShowBond();
    });
    Pages->addTab(page, "Bond properties");
}

void Tschemeeditform::BuildIsoPage() {
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    const char* kinds[] = {"Points", "Lines", "Surface"};
    auto* group = new QButtonGroup(page);
    for (int i = 0; i < 3; ++i) {
        IsoKindRadios[i] = new QRadioButton(kinds[i], page);
        group->addButton(IsoKindRadios[i], i);
        g->addWidget(IsoKindRadios[i], i, 0);
        connect(IsoKindRadios[i], &QRadioButton::clicked, this, [this] { IsoKindChanged(); });
    }
    const char* lobes[] = {"+ Color:", " - Color:"};
    for (int i = 0; i < 2; ++i) {
        g->addWidget(new QLabel(lobes[i], page), i, 1);
        IsoLineButtons[i] = styleforms::ColorButton(page);
        IsoSurfButtons[i] = styleforms::ColorButton(page);
        g->addWidget(IsoLineButtons[i], i, 2);
        g->addWidget(IsoSurfButtons[i], i, 3);
    }
    g->addWidget(new QLabel("Map colors:", page), 3, 0);
    auto* maps = new QHBoxLayout();
    for (auto*& b : IsoMapButtons) {
        b = styleforms::ColorButton(page);
        maps->addWidget(b);
    }
    g->addLayout(maps, 3, 1, 1, 3);
    IsoShineBar = new QScrollBar(Qt::Horizontal, page);
    IsoShineBar->setRange(0, 100);
    g->addWidget(new QLabel("Shine:", page), 4, 0);
    g->addWidget(IsoShineBar, 4, 1, 1, 3);
    IsoTranspCheck = new QCheckBox("Transparent", page);
    g->addWidget(IsoTranspCheck, 5, 0);
    g->setRowStretch(6, 1);
    Pages->addTab(page, "Isosurface style");
}

void Tschemeeditform::BuildLabelsPage() {
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    LabOnAtomCheck = new QCheckBox("Draw on atom", page);
    Lab3dCheck = new QCheckBox("3d style", page);
    LabWithLineCheck = new QCheckBox("With line", page);
    LabFontButton = new QPushButton("Font...", page);
    LabLineStyleButton = new QPushButton("Line style...", page);
    LabPropSizeCheck = new QCheckBox("Proportional size", page);
    LabFilledCheck = new QCheckBox("Filled background", page);
    LabSmallDigitsCheck = new QCheckBox("Small digit characters", page);
    int row = 0;
    for (QWidget* w : {static_cast<QWidget*>(LabOnAtomCheck), static_cast<QWidget*>(Lab3dCheck),
                       static_cast<QWidget*>(LabWithLineCheck), static_cast<QWidget*>(LabFontButton),
                       static_cast<QWidget*>(LabLineStyleButton), static_cast<QWidget*>(LabPropSizeCheck),
                       static_cast<QWidget*>(LabFilledCheck), static_cast<QWidget*>(LabSmallDigitsCheck)})
        g->addWidget(w, row++, 0, 1, 2);
    auto sizerow = [&](const char* caption, QLabel** label, QLineEdit*& edit, QSlider*& track, QToolButton** plus,
                       QToolButton** minus) {
        auto* lab = new QLabel(caption, page);
        if (label) *label = lab;
        edit = new QLineEdit(page);
        edit->setMaximumWidth(70);
        track = styleforms::Track(page, 0, 15);
        auto* p = new QToolButton(page);
        p->setText("+");
        auto* m = new QToolButton(page);
        m->setText("-");
        QSlider* t = track;
        QLineEdit* e = edit;
        connect(p, &QToolButton::clicked, t, [t] { t->setValue(t->value() + 1); });
        connect(m, &QToolButton::clicked, t, [t] { t->setValue(t->value() - 1); });
        connect(t, &QSlider::valueChanged, e, [this, e](int pos) {
            if (!ffilling) e->setText(schemeedit_detail::Num(SizeFromTrack(pos)));
        });
        if (plus) *plus = p;
        if (minus) *minus = m;
        auto* h = new QHBoxLayout();
        for (QWidget* w : {static_cast<QWidget*>(lab), static_cast<QWidget*>(e), static_cast<QWidget*>(t),
                           static_cast<QWidget*>(p), static_cast<QWidget*>(m)})
            h->addWidget(w);
        g->addLayout(h, row++, 0, 1, 2);
    };
    sizerow("Size coef.:", &LabSizeLabel, LabSizeEdit, LabSizeTrack, &LabSizePlus, &LabSizeMinus);
    sizerow("Size coef. for atomic properties:", nullptr, PropSizeEdit, PropSizeTrack, nullptr, nullptr);
    g->setRowStretch(row, 1);
    for (QCheckBox* c : {LabOnAtomCheck, Lab3dCheck, LabWithLineCheck})
        connect(c, &QCheckBox::clicked, this, [this] { LabelsEnabled(); });
    connect(LabFontButton, &QPushButton::clicked, this, [this] { ChooseCanvasFont(FLabelFont, this); });
    connect(LabLineStyleButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FLabelLinePen, this); });
    Pages->addTab(page, "Labels on atoms/bonds");
}

void Tschemeeditform::BuildParamsPage() {
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    ParFontButton = new QPushButton("Font...", page);
    ParPenButton = new QPushButton("Pen (lines)...", page);
    ParArcPenButton = new QPushButton("Pen (arcs)...", page);
    g->addWidget(ParFontButton, 0, 0);
    g->addWidget(ParPenButton, 1, 0);
    g->addWidget(ParArcPenButton, 2, 0);
    auto* box = new QGroupBox("Number of digits after decimal point", page);
    auto* bl = new QGridLayout(box);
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
    g->addWidget(box, 3, 0);
    g->setRowStretch(4, 1);
    connect(ParFontButton, &QPushButton::clicked, this, [this] { ChooseCanvasFont(FStParamsFont, this); });
    connect(ParPenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FStParamsPen, this); });
    connect(ParArcPenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FStParamsArcPen, this); });
    Pages->addTab(page, "Struct. params");
}

void Tschemeeditform::BuildVectorsPage() {
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    VectKindList = new QListWidget(page);
    for (int i = 0; i < VectTypesCount; ++i) VectKindList->addItem(QS(VectTypeName(static_cast<TVectType>(i))));
    g->addWidget(VectKindList, 0, 0, 5, 1);
    VectLengthEdit = new QLineEdit(page);
    VectLengthRelCheck = new QCheckBox("Relative to mol. size", page);
    VectWidthEdit = new QLineEdit(page);
    VectWidthRelCheck = new QCheckBox("Relative to mol. size", page);
    VectPointerEdit = new QLineEdit(page);
    g->addWidget(new QLabel("Length:", page), 0, 1);
    g->addWidget(VectLengthEdit, 0, 2);
    g->addWidget(VectLengthRelCheck, 0, 3);
    g->addWidget(new QLabel("Width: ", page), 1, 1);
    g->addWidget(VectWidthEdit, 1, 2);
    g->addWidget(VectWidthRelCheck, 1, 3);
    g->addWidget(new QLabel("Rel. pointer size:", page), 2, 1);
    g->addWidget(VectPointerEdit, 2, 2);
    VectColorBox = new TColorGroupBox(page);
    VectColorBox->setTitle("Vector color");
    g->addWidget(VectColorBox, 3, 1, 1, 2);
    BothSidedCheck = new QCheckBox("Both-sided vector", page);
    g->addWidget(BothSidedCheck, 4, 1, 1, 2);
    AxesFontButton = new QPushButton("Axes labels font...", page);
    g->addWidget(AxesFontButton, 5, 0);
    PlanesColorButton = styleforms::ColorButton(page);
    g->addWidget(new QLabel("Planes color:", page), 6, 0);
    g->addWidget(PlanesColorButton, 6, 1);
    PlaneSizeEdit = new QLineEdit(page);
    g->addWidget(new QLabel("Symmetry plane size:", page), 7, 0);
    g->addWidget(PlaneSizeEdit, 7, 1);
    g->setRowStretch(8, 1);
    connect(AxesFontButton, &QPushButton::clicked, this, [this] { ChooseCanvasFont(FAxesFont, this); });
    connect(VectKindList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (ffilling || row < 0 || row == CurVectType) return;
        if (!styleforms::Showing([this] { StoreVect(); })) {
            ffilling = true;
            VectKindList->setCurrentRow(CurVectType);
            ffilling = false;
            return;
        }
        CurVectType = row;
        ShowVect();
    });
    Pages->addTab(page, "Vectors");
}

void Tschemeeditform::Build2dPage() {
    auto* page = new QWidget();
    auto* g = new QGridLayout(page);
    auto light = [this] { LightTouched(); };
    AutoLabelsCheck = new QCheckBox("Automatic labels on atoms", page);
    HideTypesCheck = new QCheckBox("Hide certain atom types bonded to heteroatoms:", page);
    HideTypesMemo = new QPlainTextEdit(page);
    CarbonsOnlyRadio = new QRadioButton("Hide [hydrogen] atoms bonded to carbons only", page);
    AnyHeteroRadio = new QRadioButton("Hide [hydrogen] atoms bonded to any heteroatoms", page);
    HideLabelsCheck = new QCheckBox("Hide certain labels on atoms:", page);
    HideLabelsMemo = new QPlainTextEdit(page);
    HideFragsCheck = new QCheckBox("Hide certain fragments", page);
    HideFragsMemo = new QPlainTextEdit(page);
    for (QPlainTextEdit* m : {HideTypesMemo, HideLabelsMemo, HideFragsMemo}) {
        m->setTabChangesFocus(true);
        m->setMaximumHeight(90);
        connect(m, &QPlainTextEdit::textChanged, this, [this] {
            if (!ffilling) LightTouched();
        });
    }
    g->addWidget(AutoLabelsCheck, 0, 0, 1, 2);
    g->addWidget(HideTypesCheck, 1, 0, 1, 2);
    g->addWidget(HideTypesMemo, 2, 0, 2, 1);
    g->addWidget(CarbonsOnlyRadio, 2, 1);
    g->addWidget(AnyHeteroRadio, 3, 1);
    g->addWidget(HideLabelsCheck, 4, 0);
    g->addWidget(HideLabelsMemo, 5, 0);
    g->addWidget(HideFragsCheck, 4, 1);
    g->addWidget(HideFragsMemo, 5, 1);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{AutoLabelsCheck, HideTypesCheck, CarbonsOnlyRadio,
                                                                       AnyHeteroRadio, HideLabelsCheck, HideFragsCheck})
        connect(b, &QAbstractButton::clicked, this, [this, light] {
            light();
            Enabled2d();
        });
    Pages->addTab(page, "2d style");
}

// ------------------------------------------------------------------ showing

void Tschemeeditform::Prepare(TScheme& scheme) {
    feditingscheme = &scheme;
    fcurscheme->Assign(scheme);
    fcurscheme->sourcefilename = scheme.sourcefilename;
    CurAtomType = 0;
    CurBondType = 0;
    CurVectType = 0;
    Marks.Clear();
    Pages->setCurrentIndex(0);
    WatchComponents();
}

void Tschemeeditform::EditScheme(TScheme& scheme) {
    Prepare(scheme);
    exec();
}

void Tschemeeditform::WatchComponents() {
    using namespace schemeedit_detail;
    const TScheme& s = *fcurscheme;
    ffilling = true;
    BackColorButton->setColor(IntToButton(s.backcolor));
    LightingCheck->setChecked(s.enablelighting);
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
    FogCheck->setChecked(FogChecked(s.FogKoef));
    FogTrack->setEnabled(FogChecked(s.FogKoef));
    FogTrack->setValue(FogTrackPosition(s.FogKoef));
    BorderTrack->setValue(BorderTrackPosition(s.AtomsEdgesWidth));
    FixedWidthCheck->setChecked(s.fixededgewidth);
    (s.SelectAtomsWithBorder ? WithBordersRadio : WhiteColorRadio)->setChecked(true);
    ElementList->setCurrentRow(CurAtomType);
    BondTypeList->setCurrentRow(CurBondType);
    VectKindList->setCurrentRow(CurVectType);
    ffilling = false;
    ShowAtom();
    ShowBond();
    ShowIso();
    // Labels.
    ffilling = true;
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
    curatomchanged = false;
}

void Tschemeeditform::StoreAtom() {
    TAtomTypeInfo& a = fcurscheme->atomsinfo[static_cast<std::size_t>(CurAtomType)];
    const double r = schemeedit_detail::Parse(AtomRadiusEdit);
    a.Surf = AtomColorBox->Surface();
    a.Surf.transparent = AtomTranspCheck->isChecked();
    a.Radius = r;
    a.FHideFrame = OnlyCaptionCheck->isChecked();
    if (curatomchanged) Marks.atomsurfchanged[static_cast<std::size_t>(CurAtomType)] = true;
}

void Tschemeeditform::ShowBond() {
    ffilling = true;
    const TBondTypeInfo& b = fcurscheme->bondsinfo[static_cast<std::size_t>(CurBondType)];
    (b.F2dStyle ? Bond2dRadio : Bond3dRadio)->setChecked(true);
    BondStyleCombo->setCurrentIndex(std::clamp(static_cast<int>(b.Style), 0, 3));
    BondColorBox->SetSurface(b.surf);
    SoftingTrack->setValue(SoftingTrackPosition(b.KInterColor, 40));
    BondRadiusEdit->setText(QS(Format("%3f", {b.Radius})));
    BondTranspCheck->setChecked(b.surf.transparent);
    MultiCylCheck->setChecked(b.Number != 1);
    CylEdit->setText(QString::number(b.Number));
    LineTypeList->setCurrentRow(b.F2dLineType >= 1 && b.F2dLineType <= 4 ? b.F2dLineType - 1 : -1);
    FLine1Pen = b.F2dStick1Pen;
    FLine2Pen = b.F2dStick2Pen;
    ffilling = false;
    BondEnabled();
}

void Tschemeeditform::StoreBond() {
    TBondTypeInfo& b = fcurscheme->bondsinfo[static_cast<std::size_t>(CurBondType)];
    const double r = schemeedit_detail::Parse(BondRadiusEdit);
    const int number = MultiCylCheck->isChecked() ? StrToInt(SS(CylEdit->text())) : 1;
    b.F2dStyle = Bond2dRadio->isChecked();
    b.Style = static_cast<TBondStyle>(std::max(BondStyleCombo->currentIndex(), 0));
    b.surf = BondColorBox->Surface();
    b.KInterColor = SoftingFromTrack(SoftingTrack->value(), 40);
    b.Radius = r;
    b.surf.transparent = BondTranspCheck->isChecked();
    b.Number = number;
    b.F2dLineType = LineTypeList->currentRow() < 0 ? 1 : LineTypeList->currentRow() + 1;
    b.F2dStick1Pen = FLine1Pen;
    b.F2dStick2Pen = FLine2Pen;
}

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
    Line2PenButton->setEnabled(is2d && LineTypeList->currentRow() == 3);
}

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

void Tschemeeditform::IsoKindChanged() {
    const bool surface = IsoKind() == istriangles;
    for (int i = 0; i < 2; ++i) {
        IsoLineButtons[i]->setVisible(!surface);
        IsoSurfButtons[i]->setVisible(surface);
    }
    IsoShineBar->setEnabled(surface);
    IsoTranspCheck->setEnabled(surface);
}

void Tschemeeditform::StoreIso() {
    std::array<TColor, 5> maps{};
    for (std::size_t i = 0; i < 5; ++i) maps[i] = IsoMapButtons[i]->color();
    fcurscheme->isostyle = IsoStyleFromColors(static_cast<TIsoStyleType>(IsoKind()),
                                              {IsoLineButtons[0]->color(), IsoLineButtons[1]->color()},
                                              {IsoSurfButtons[0]->color(), IsoSurfButtons[1]->color()}, maps,
                                              IsoShineBar->value(), 100, IsoTranspCheck->isChecked());
}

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
    UpdateSurfaceByFont(c);
    fcurscheme->AtomPropLabelsSizeCoef = propsize;
}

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
        ApplySchemeEdit(*feditingscheme, *fcurscheme, Marks);
    });
}

bool Tschemeeditform::SaveClick() {
    if (!ApplyChanges()) return false;
    return styleforms::Showing([this] { SaveEditedScheme(*feditingscheme); });
}

Tschemeeditform& schemeeditform() {
    if (!schemeedit_detail::gForm) schemeedit_detail::gForm = new Tschemeeditform();
    return *schemeedit_detail::gForm;
}
