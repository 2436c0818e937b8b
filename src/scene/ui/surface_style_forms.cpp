/*
 * Lets the user edit three surface styles: isosurface, cavity and PCM spheres. The first two load
 * the picture's current scheme in Prepare, keep separate colours for the surface kind and for
 * points and lines, and write back only in ApplyChanges. The PCM window knows no picture: it edits
 * a style handed in by the caller and stores it only on Ok. Prepare must run before a window is
 * shown, which EditStyle sees to.
 */
#include "scene/ui/surface_style_forms.h"

#include "foundation/ui/window_placement.h"
#include "scene/scheme_list_state.h"
#include "scene/style_edits.h"
#include "scene/ui/style_form_helpers.h"
#include "scene/ui/surface_color_group_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace surfacestyle_detail {
QListWidget* KindList(QWidget* parent) {
    auto* l = new QListWidget(parent);
    // The row order matters: both windows cast the row to TIsoStyleType and compare it with
    // istriangles to detect "Surface".
    l->addItems({"Points", "Lines", "Surface"});
    l->setMaximumHeight(64);
    return l;
}
QScrollBar* ShineBar(QWidget* parent, int max) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setRange(0, max);
    return b;
}
// Fills the caller's button pointers, so it must run before Ok and Apply are connected. Only
// Cancel is wired here; it closes the window and does not undo what Apply has already written.
QHBoxLayout* OkApplyCancel(QDialog* d, QPushButton*& ok, QPushButton*& apply, QPushButton*& cancel) {
    ok = new QPushButton("Ok", d);
    apply = new QPushButton("Apply", d);
    cancel = new QPushButton("Cancel", d);
    ok->setDefault(true);
    auto* h = new QHBoxLayout();
    for (QPushButton* b : {ok, apply, cancel}) h->addWidget(b);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return h;
}
TColor SurfColor(const tSurface& s) { return IntToTColor(ColorFromSurface(s)); }
} // namespace surfacestyle_detail

// ------------------------------------------------------------------ isosurfaces

Tisostyleform::Tisostyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    using namespace surfacestyle_detail;
    setWindowTitle("Isosurface style");
    // The qualified name is needed: inside the class the member KindList hides the helper function
    // of the same name.
    KindList = surfacestyle_detail::KindList(this);
    auto* g = new QGridLayout(this);
    g->addWidget(KindList, 0, 0, 3, 1);
    const char* lobes[] = {"+ Color:", " - Color:"};
    for (int i = 0; i < 2; ++i) {
        // Each pick is stored at once, because switching the kind reloads the lobe buttons from
        // the stored colours.
        LobeButtons[i] = styleforms::ColorButton(this, [this] { UpdateColors(); });
        g->addWidget(new QLabel(lobes[i], this), i, 1);
        g->addWidget(LobeButtons[i], i, 2);
    }
    g->addWidget(new QLabel("Map colors:", this), 3, 0);
    auto* maps = new QHBoxLayout();
    for (auto*& b : MapButtons) {
        b = styleforms::ColorButton(this, [this] { UpdateColors(); });
        maps->addWidget(b);
    }
    g->addLayout(maps, 3, 1, 1, 2);
    ShineBar = surfacestyle_detail::ShineBar(this, 20);
    g->addWidget(new QLabel("Shine:", this), 4, 0);
    g->addWidget(ShineBar, 4, 1, 1, 2);
    TranspCheck = new QCheckBox("Transparent", this);
    g->addWidget(TranspCheck, 5, 0);
    g->addLayout(OkApplyCancel(this, OkButton, ApplyButton, CancelButton), 6, 0, 1, 3);
    connect(KindList, &QListWidget::currentRowChanged, this, [this] { UpdateComps(); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    AlignForm(this);
}

void Tisostyleform::Prepare() {
    using surfacestyle_detail::SurfColor;
    const TIsoStyle& s = DrawScheme(FPicture).isostyle;
    FLineColors = {IntToTColor(s.Color1), IntToTColor(s.Color2)};
    FSurfColors = {SurfColor(s.Surf1), SurfColor(s.surf2)};
    for (std::size_t i = 0; i < 5; ++i) FMapColors[i] = SurfColor(s.mapsurfaces[i]);
    ShineBar->setValue(ShineTrackPosition(s.Surf1.specular, ShineBar->maximum()));
    TranspCheck->setChecked(s.Transp);
    // No kind is shown yet; UpdateComps records the row once the buttons carry that kind's
    // colours.
    fshownkind = -1;
    KindList->setCurrentRow(std::clamp(static_cast<int>(s.Style), 0, 2));
    // Needed although the row signal also calls it: Qt sends no signal when the row stays the
    // same, and a reopened window would then keep the old colours.
    UpdateComps();
}

void Tisostyleform::EditStyle() {
    Prepare();
    exec();
}

// Copies stored colours to the buttons, not the other way, so button colours must already have
// been stored by UpdateColors. Points and lines share one pair of lobe colours, the surface kind
// has its own, and the map colours are common to all three.
void Tisostyleform::UpdateComps() {
    const bool surface = KindList->currentRow() == istriangles;
    const auto& lobes = surface ? FSurfColors : FLineColors;
    for (std::size_t i = 0; i < 2; ++i) LobeButtons[i]->setColor(lobes[i]);
    for (std::size_t i = 0; i < 5; ++i) MapButtons[i]->setColor(FMapColors[i]);
    TranspCheck->setEnabled(surface);
    ShineBar->setEnabled(surface);
    fshownkind = KindList->currentRow();
}

// Goes by fshownkind, not the list's current row: the buttons hold the colours of the kind last
// shown, and during a switch the row may already name another.
void Tisostyleform::UpdateColors() {
    auto& lobes = fshownkind == istriangles ? FSurfColors : FLineColors;
    for (std::size_t i = 0; i < 2; ++i) lobes[i] = LobeButtons[i]->color();
    for (std::size_t i = 0; i < 5; ++i) FMapColors[i] = MapButtons[i]->color();
}

void Tisostyleform::ApplyChanges() {
    UpdateColors();
    // With no row selected currentRow is -1, which is taken as 0, the first kind. Both colour
    // pairs are passed whatever the kind.
    ApplyIsoStyle(FPicture, FScene, FMolecule, IsoStyleFromColors(static_cast<TIsoStyleType>(std::max(KindList->currentRow(), 0)), FLineColors,
                                     FSurfColors, FMapColors, ShineBar->value(), ShineBar->maximum(),
                                     TranspCheck->isChecked()));
}

// ------------------------------------------------------------------ cavities

TCavStyleForm::TCavStyleForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), FPicture(pic), FScene(scene), FMolecule(mol) {
    using namespace surfacestyle_detail;
    setWindowTitle("CavStyleForm");
    ColorButton = styleforms::ColorButton(this);
    KindList = surfacestyle_detail::KindList(this);
    ShineBar = surfacestyle_detail::ShineBar(this, 100);
    TranspCheck = new QCheckBox("Transparent", this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Color:", this), 0, 0);
    g->addWidget(ColorButton, 0, 1);
    g->addWidget(KindList, 1, 0, 1, 2);
    g->addWidget(new QLabel("Shine:", this), 2, 0);
    g->addWidget(ShineBar, 2, 1);
    g->addWidget(TranspCheck, 3, 0, 1, 2);
    g->addLayout(OkApplyCancel(this, OkButton, ApplyButton, CancelButton), 4, 0, 1, 2);
    connect(KindList, &QListWidget::currentRowChanged, this, [this] { UpdateComps(); });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    AlignForm(this);
}

void TCavStyleForm::Prepare() {
    const TCavityStyle& c = DrawScheme(FPicture).CavityStyle;
    FLineColor = IntToTColor(c.Col);
    FSurfColor = surfacestyle_detail::SurfColor(c.Surf);
    // 100 is the bar's maximum set in the constructor; ApplyChanges passes the same number, so
    // position and specular are converted on one scale.
    ShineBar->setValue(ShineTrackPosition(c.Surf.specular, 100));
    TranspCheck->setChecked(c.Transp);
    KindList->setCurrentRow(std::clamp(static_cast<int>(c.Style), 0, 2));
    UpdateComps();
}

void TCavStyleForm::EditStyle() {
    Prepare();
    exec();
}

void TCavStyleForm::UpdateComps() {
    const bool surface = KindList->currentRow() == istriangles;
    ColorButton->setColor(surface ? FSurfColor : FLineColor);
    TranspCheck->setEnabled(surface);
    ShineBar->setEnabled(surface);
}

void TCavStyleForm::ApplyChanges() {
    // The button's colour belongs to the selected kind only; the other colour is passed on as
    // stored.
    if (KindList->currentRow() == istriangles)
        FSurfColor = ColorButton->color();
    else
        FLineColor = ColorButton->color();
    ApplyCavityStyle(FPicture, FScene, FMolecule, CavityStyleFromColors(static_cast<TIsoStyleType>(std::max(KindList->currentRow(), 0)), FLineColor,
                                           FSurfColor, ShineBar->value(), 100, TranspCheck->isChecked()));
}

// ------------------------------------------------------------------ PCM spheres

TPCMSpheresStyleForm::TPCMSpheresStyleForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("PCM spheres style");
    ColorBox = new TColorGroupBox(this);
    TranspCheck = new QCheckBox("Transparent", this);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    auto* g = new QGridLayout(this);
    g->addWidget(ColorBox, 0, 0, 1, 2);
    g->addWidget(TranspCheck, 1, 0, 1, 2);
    g->addWidget(OkButton, 2, 0);
    g->addWidget(CancelButton, 2, 1);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this);
}

void TPCMSpheresStyleForm::Prepare(const TPcmSpheresStyle& curstyle) {
    ColorBox->SetSurface(curstyle.surf);
    TranspCheck->setChecked(curstyle.surf.transparent);
}

void TPCMSpheresStyleForm::Store(TPcmSpheresStyle& curstyle) const {
    curstyle.surf = ColorBox->Surface();
    // The order matters: assigning surf replaces the whole material, its transparent flag
    // included, so the check box is written after it.
    curstyle.surf.transparent = TranspCheck->isChecked();
}

// Closing by anything but Ok returns false with curstyle untouched, as Store runs only after
// acceptance.
bool TPCMSpheresStyleForm::EditStyle(TPcmSpheresStyle& curstyle) {
    Prepare(curstyle);
    if (exec() != QDialog::Accepted) return false;
    Store(curstyle);
    return true;
}

// pic, scene and mol are used only when the owner's window is first made. Later calls return that
// window, still bound to the first references, so these must outlive it.
Tisostyleform& isostyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<Tisostyleform>(owner, pic, scene, mol);
}
TCavStyleForm& CavStyleForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<TCavStyleForm>(owner, pic, scene, mol);
}
TPCMSpheresStyleForm& PCMSpheresStyleForm(QWidget& owner) { return styleforms::FormOf<TPCMSpheresStyleForm>(owner); }
