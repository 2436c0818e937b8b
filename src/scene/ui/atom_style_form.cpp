#include "scene/ui/atom_style_form.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/font_pen_dialogs.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "scene/style_edits.h"
#include "scene/ui/style_form_helpers.h"
#include "scene/ui/surface_color_group_box.h"
#include "scene/molecule_display.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cctype>

using styleforms::QS;
using styleforms::SS;

namespace atomstyle_detail {
// OK, Apply, Restore, Cancel in one row; Enter is OK and Escape Cancel.
QHBoxLayout* Buttons(QDialog* d, QPushButton*& ok, QPushButton*& apply, QPushButton*& restore, QPushButton*& cancel) {
    ok = new QPushButton("OK", d);
    apply = new QPushButton("Apply", d);
    restore = new QPushButton("Restore", d);
    cancel = new QPushButton("Cancel", d);
    ok->setDefault(true);
    auto* h = new QHBoxLayout();
    for (QPushButton* b : {ok, apply, restore, cancel}) h->addWidget(b);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return h;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace atomstyle_detail

// ------------------------------------------------------------------ atom

Tatomstyleform::Tatomstyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Atom style");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    ColorBox = new TColorGroupBox(this);
    ColorBox->setTitle("Atom color");
    RadiusEdit = new QLineEdit(this);
    TranspCheck = new QCheckBox("Transparent", this);
    OnlyCaptionCheck = new QCheckBox("Show only caption", this);
    ClickedRadio = new QRadioButton("Apply to clicked atom", this);
    AllRadio = new QRadioButton("Apply to all", this);
    auto* g = new QGridLayout(this);
    g->addWidget(ColorBox, 0, 0, 4, 1);
    g->addWidget(new QLabel("Radius:", this), 0, 1);
    g->addWidget(RadiusEdit, 0, 2);
    g->addWidget(TranspCheck, 1, 1, 1, 2);
    g->addWidget(OnlyCaptionCheck, 2, 1, 1, 2);
    g->addWidget(ClickedRadio, 4, 0, 1, 3);
    g->addWidget(AllRadio, 5, 0, 1, 3);
    g->addLayout(atomstyle_detail::Buttons(this, OkButton, ApplyButton, RestoreButton, CancelButton), 6, 0, 1, 3);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyChanges()) accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(RestoreButton, &QPushButton::clicked, this, &Tatomstyleform::RestoreClick);
    AlignForm(this, 0, -0.4);
}

void Tatomstyleform::Prepare(int atomnum) {
    fatom = atomnum;
    if (atomnum >= 0 && atomnum < FMolecule.AtomsCount)
        setWindowTitle(QS("Style of atom " + FMolecule.atoms[static_cast<std::size_t>(atomnum)]->Name));
    UpdateComponents();
}

void Tatomstyleform::EditAtom(int atomnum) {
    if (atomnum < 0 || atomnum >= FMolecule.AtomsCount) return;
    Prepare(atomnum);
    exec();
}

void Tatomstyleform::UpdateComponents() {
    if (fatom < 0 || fatom >= FMolecule.AtomsCount) return;
    const TAtom& a = *FMolecule.atoms[static_cast<std::size_t>(fatom)];
    const TAtomTypeInfo& s = GetSourceStyle(FPicture, a);
    OnlyCaptionCheck->setChecked(s.FHideFrame);
    ColorBox->SetSurface(s.Surf);
    RadiusEdit->setText(QS(Format("%.3f", {s.Radius})));
    TranspCheck->setChecked(s.Surf.transparent);
    AllRadio->setText(QS("Apply to all " + AtomTypeName(a.typ) + " atoms"));
    (a.FIndividStyle ? ClickedRadio : AllRadio)->setChecked(true);
}

bool Tatomstyleform::ApplyChanges() {
    return styleforms::Showing([this] {
        TAtomTypeInfo s;
        s.FHideFrame = OnlyCaptionCheck->isChecked();
        s.Surf = ColorBox->Surface();
        s.Radius = StrToFloat(SS(RadiusEdit->text()));
        s.Surf.transparent = TranspCheck->isChecked();
        ApplyAtomStyle(FPicture, FScene, FMolecule, fatom, s, AllRadio->isChecked());
    });
}

void Tatomstyleform::RestoreClick() {
    RestoreAtomStyle(FMolecule, fatom);
    UpdateComponents();
}

// ------------------------------------------------------------------ bond

Tbondstyleform::Tbondstyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Bond style");
    ColorBox = new TColorGroupBox(this);
    ColorBox->setTitle("Bond color");
    auto* stylebox = new QWidget(this);
    auto* sg = new QGridLayout(stylebox);
    StyleCombo = new QComboBox(stylebox);
    for (const char* n : {"Not visible", "Simple cylinder", "Color by elements", "Fragmented"}) StyleCombo->addItem(n);
    sg->addWidget(new QLabel("Bond style:", stylebox), 0, 0);
    sg->addWidget(StyleCombo, 0, 1, 1, 3);
    SmoothingTrack = styleforms::Track(stylebox, 0, 100);
    sg->addWidget(new QLabel("Color smoothing:", stylebox), 1, 0);
    sg->addWidget(SmoothingTrack, 1, 1, 1, 3);
    RadiusEdit = new QLineEdit(stylebox);
    sg->addWidget(new QLabel("Radius:", stylebox), 2, 0);
    sg->addWidget(RadiusEdit, 2, 1, 1, 3);
    TranspCheck = new QCheckBox("Transparent", stylebox);
    sg->addWidget(TranspCheck, 3, 0, 1, 4);
    MultiCylCheck = new QCheckBox("Multi-cylinder bond", stylebox);
    sg->addWidget(MultiCylCheck, 4, 0, 1, 4);
    CylLabel = new QLabel("Number of cylinders:", stylebox);
    CylEdit = new QLineEdit(stylebox);
    CylEdit->setMaximumWidth(40);
    CylPlus = styleforms::StepButton(stylebox, CylEdit, 1, 1, 10);
    CylMinus = styleforms::StepButton(stylebox, CylEdit, -1, 1, 10);
    sg->addWidget(CylLabel, 5, 0);
    sg->addWidget(CylEdit, 5, 1);
    sg->addWidget(CylPlus, 5, 2);
    sg->addWidget(CylMinus, 5, 3);
    DimList = new QListWidget(this);
    DimList->addItems({"3D style", "2D style"});
    DimList->setMaximumHeight(48);
    LineList = new QListWidget(this);
    LineList->addItems({"1 line", "2 lines", "3 lines", "2 different lines"});
    LineList->setMaximumHeight(80);
    Line1PenButton = new QPushButton("Line 1 pen", this);
    Line2PenButton = new QPushButton("Line 2 pen", this);
    ClickedRadio = new QRadioButton("Apply to clicked bond", this);
    AllRadio = new QRadioButton("Apply to all", this);
    auto* g = new QGridLayout(this);
    g->addWidget(ColorBox, 0, 0, 2, 1);
    g->addWidget(stylebox, 0, 1, 2, 2);
    g->addWidget(DimList, 2, 0);
    g->addWidget(LineList, 2, 1, 2, 1);
    g->addWidget(Line1PenButton, 2, 2);
    g->addWidget(Line2PenButton, 3, 2);
    g->addWidget(ClickedRadio, 4, 0, 1, 3);
    g->addWidget(AllRadio, 5, 0, 1, 3);
    g->addLayout(atomstyle_detail::Buttons(this, OkButton, ApplyButton, RestoreButton, CancelButton), 6, 0, 1, 3);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (ApplyChanges()) accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(RestoreButton, &QPushButton::clicked, this, &Tbondstyleform::RestoreClick);
    connect(Line1PenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FLine1Pen, this); });
    connect(Line2PenButton, &QPushButton::clicked, this, [this] { ChooseCanvasPen(FLine2Pen, this); });
    connect(StyleCombo, &QComboBox::activated, this, [this] { WatchEnabled(); });
    connect(DimList, &QListWidget::itemClicked, this, [this] { WatchEnabled(); });
    connect(DimList, &QListWidget::currentRowChanged, this, [this] { WatchEnabled(); });
    connect(LineList, &QListWidget::currentRowChanged, this, [this] { WatchEnabled(); });
    connect(MultiCylCheck, &QCheckBox::clicked, this, [this] { WatchEnabled(); });
    connect(TranspCheck, &QCheckBox::clicked, this, [this] { WatchEnabled(); });
    AlignForm(this, 0, -0.4);
}

void Tbondstyleform::Prepare(int bondnum) {
    fbond = bondnum;
    if (bondnum >= 0 && bondnum < FMolecule.BondsCount) {
        const TBond& b = *FMolecule.bonds[static_cast<std::size_t>(bondnum)];
        setWindowTitle(QS("Style of bond " + FMolecule.atoms[static_cast<std::size_t>(b.Atom1)]->Name + " - " +
                          FMolecule.atoms[static_cast<std::size_t>(b.Atom2)]->Name));
    }
    UpdateComponents();
}

void Tbondstyleform::EditBond(int bondnum) {
    if (bondnum < 0 || bondnum >= FMolecule.BondsCount) return;
    Prepare(bondnum);
    exec();
}

void Tbondstyleform::UpdateComponents() {
    if (fbond < 0 || fbond >= FMolecule.BondsCount) return;
    const TBond& b = *FMolecule.bonds[static_cast<std::size_t>(fbond)];
    const TBondTypeInfo& s = GetBondStyle(FPicture, FMolecule, b);
    StyleCombo->setCurrentIndex(std::clamp(static_cast<int>(s.Style), 0, 3));
    ColorBox->SetSurface(s.surf);
    SmoothingTrack->setValue(SoftingTrackPosition(s.KInterColor, 100));
    RadiusEdit->setText(QS(Format("%3f", {s.Radius})));
    TranspCheck->setChecked(s.surf.transparent);
    if (b.StyleInfo)
        ClickedRadio->setChecked(true);
    else
        AllRadio->setChecked(true);
    AllRadio->setText(QS("Apply to all " + atomstyle_detail::Lower(BondTypeName(b.Typ)) + " bonds"));
    MultiCylCheck->setChecked(s.Number > 1);
    CylEdit->setText(QString::number(s.Number));
    DimList->setCurrentRow(s.F2dStyle ? 1 : 0);
    LineList->setCurrentRow(LineListIndex(s.F2dLineType));
    FLine1Pen = s.F2dStick1Pen;
    FLine2Pen = s.F2dStick2Pen;
    WatchEnabled();
}

void Tbondstyleform::WatchEnabled() {
    const bool is2d = DimList->currentRow() == 1;
    const int style = StyleCombo->currentIndex();
    if (is2d) {
        for (QWidget* w : {static_cast<QWidget*>(StyleCombo), static_cast<QWidget*>(ColorBox),
                           static_cast<QWidget*>(SmoothingTrack), static_cast<QWidget*>(MultiCylCheck),
                           static_cast<QWidget*>(TranspCheck), static_cast<QWidget*>(RadiusEdit)})
            w->setEnabled(false);
        LineList->setEnabled(true);
        Line1PenButton->setEnabled(true);
        Line2PenButton->setEnabled(LineList->currentRow() == 3);
        return;
    }
    LineList->setEnabled(false);
    Line1PenButton->setEnabled(false);
    Line2PenButton->setEnabled(false);
    StyleCombo->setEnabled(true);
    ColorBox->setEnabled(style == normalcylinder || style == fragmented);
    SmoothingTrack->setEnabled(style == doublecylinder);
    MultiCylCheck->setEnabled(style == normalcylinder || style == doublecylinder);
    TranspCheck->setEnabled(style != notexist);
    RadiusEdit->setEnabled(style != notexist);
    const bool count = MultiCylCheck->isChecked() && style != fragmented;
    for (QWidget* w : {static_cast<QWidget*>(CylLabel), static_cast<QWidget*>(CylEdit), static_cast<QWidget*>(CylPlus),
                       static_cast<QWidget*>(CylMinus)})
        w->setEnabled(count);
}

bool Tbondstyleform::ApplyChanges() {
    return styleforms::Showing([this] {
        TBondTypeInfo s;
        s.surf = ColorBox->Surface();
        s.Radius = StrToFloat(SS(RadiusEdit->text()));
        s.Style = static_cast<TBondStyle>(std::max(StyleCombo->currentIndex(), 0));
        s.KInterColor = SoftingFromTrack(SmoothingTrack->value(), 100);
        s.Number = BondCylindersFromControls(MultiCylCheck->isChecked(), SS(CylEdit->text()));
        s.surf.transparent = TranspCheck->isChecked();
        s.F2dStyle = DimList->currentRow() == 1;
        s.F2dLineType = std::max(LineList->currentRow(), 0) + 1;
        s.F2dStick1Pen = FLine1Pen;
        s.F2dStick2Pen = FLine2Pen;
        ApplyBondStyle(FPicture, FMolecule, fbond, s, AllRadio->isChecked());
    });
}

void Tbondstyleform::RestoreClick() {
    RestoreBondStyle(FMolecule, fbond);
    UpdateComponents();
}

Tatomstyleform& atomstyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Tatomstyleform>(owner, pic, scene, mol);
}

Tbondstyleform& bondstyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Tbondstyleform>(owner, pic, scene, mol);
}
