#include "mainwindow/ui/options_form.h"

#include "foundation/ui/web_pages.h"
#include "mainwindow/file_associations.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "results/options.h"
#include "platform/notifier.h"
#include "results/reader_settings.h"
#include "scene/scheme_list_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
Toptionsform* OptionsFormInstance = nullptr;

QSlider* OptionsTrack(QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(0, 50);
    return s;
}

int OptionsTrackPos(double value, double fullscale) { return static_cast<int>(std::nearbyint(50 * value / fullscale)); }
} // namespace

Toptionsform* OptionsForm() {
    if (!OptionsFormInstance) OptionsFormInstance = new Toptionsform();
    return OptionsFormInstance;
}

Toptionsform::Toptionsform(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Preferences");
    auto* lay = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    lay->addWidget(Pages);

    auto* common = new QWidget();
    auto* cf = new QFormLayout(common);
    autoshowfirsthelpcheck = new QCheckBox("Show help window at startup");
    cf->addRow(autoshowfirsthelpcheck);
    SpecHintsCheckList = new QListWidget();
    for (const char* n : SpecialHintNames) {
        auto* it = new QListWidgetItem(n, SpecHintsCheckList);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    }
    cf->addRow(SpecHintsCheckList);
    SpecWarningsCheckList = new QListWidget();
    for (const char* n : SpecialWarningsNames) {
        auto* it = new QListWidgetItem(n, SpecWarningsCheckList);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    }
    cf->addRow(SpecWarningsCheckList);
    DefaultViewTypeCombo = new QComboBox();
    DefaultViewTypeCombo->addItems({"Isometry", "Perspective"});
    cf->addRow("Default view type:", DefaultViewTypeCombo);
    auto* vy = new QWidget();
    auto* vyl = new QHBoxLayout(vy);
    VY1Button = new QRadioButton("Y up");
    VYm1Button = new QRadioButton("Y down");
    vyl->addWidget(VY1Button);
    vyl->addWidget(VYm1Button);
    cf->addRow("View axes orientation:", vy);
    StructComparerStyle = new QComboBox();
    StructComparerStyle->addItems({"No difference", "Different colors 1", "Different colors 2", "Transparency",
                                   "Grid on atoms", "Numbers"});
    cf->addRow("Structure comparer:", StructComparerStyle);
    CoordsFormatCombo = new QComboBox();
    for (const char* n : CoordFormatNames) CoordsFormatCombo->addItem(n);
    cf->addRow("Default coords format:", CoordsFormatCombo);
    Pages->addTab(common, "Common");

    auto* inter = new QWidget();
    auto* il = new QFormLayout(inter);
    il->addRow(new QLabel("Key scroll sensitivity"));
    il->addRow("Moving:", msangstremsaddtrack = OptionsTrack(inter));
    il->addRow("Scaling:", mskamzmulttrack = OptionsTrack(inter));
    il->addRow("Rotation:", mssceneradsaddtrack = OptionsTrack(inter));
    il->addRow("Dragging:", msatomaddtrack = OptionsTrack(inter));
    mskameraradsaddtrack = OptionsTrack(inter);
    mskameraradsaddtrack->hide();
    il->addRow(new QLabel("Mouse scroll sensitivity"));
    il->addRow("Moving:", HeightMoveRangetrack = OptionsTrack(inter));
    il->addRow("Rotation:", HeightRotAngletrack = OptionsTrack(inter));
    transpplanescheck = new QCheckBox("Select dihedrals");
    il->addRow(transpplanescheck, new QLabel("with transparent planes"));
    Pages->addTab(inter, "Interface");

    auto* gauss = new QWidget();
    auto* gl = new QFormLayout(gauss);
    gl->addRow("Formchk utility:", formchkedit = new QLineEdit());
    Pages->addTab(gauss, "Gaussian");

    auto* gam = new QWidget();
    auto* gml = new QFormLayout(gam);
    gml->addRow("Bond order threshold for visualization:", GamBondThresholdEdit = new QLineEdit());
    gml->addRow(ShowGamBondsCheck = new QCheckBox("Show bonds from GAMESS output files"));
    Pages->addTab(gam, "Gamess");

    auto* cif = new QWidget();
    auto* cl = new QFormLayout(cif);
    cl->addRow(CutOverlapAtomsCifCheck = new QCheckBox("Cut overlapping atoms when reading .cif files"));
    cl->addRow("Atom distance threshold for auto cutting, Angs:", DistAutoCutThreshold = new QLineEdit());
    cl->addRow("Atom distance threshold for manual cutting, Angs:", DistManualCutThreshold = new QLineEdit());
    Pages->addTab(cif, ".cif files");

    auto* other = new QWidget();
    auto* ol = new QVBoxLayout(other);
    ol->addWidget(ShowPrAxesAfterSetMomInCheck =
                      new QCheckBox("Show principal axes after setting the moments of inertia of molecule"));
    ol->addWidget(HideShadowsForBigNumAtomsCheck =
                      new QCheckBox("Do not draw shadows if the number of atoms is bigger than 200"));
    ol->addStretch(1);
    Pages->addTab(other, "Other");

    auto* bottom = new QHBoxLayout();
    saveprefscheck = new QCheckBox("Save preferences");
    bottom->addWidget(saveprefscheck);
    bottom->addStretch(1);
    auto* ok = new QPushButton("OK");
    auto* cancel = new QPushButton("Cancel");
    HelpButton = new QPushButton("Help");
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    bottom->addWidget(HelpButton);
    connect(HelpButton, &QPushButton::clicked, this,
            [] { OpenWebPage(HelpPageUrl("help/prefwindow.html")); });
    lay->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, [this] { okbuttonClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(autoshowfirsthelpcheck, &QCheckBox::clicked, this, [this] { saveprefscheck->setChecked(true); });
    connect(DefaultViewTypeCombo, &QComboBox::activated, this, [this] {
        FViewTypeChanged = true;
        saveprefscheck->setChecked(true);
    });
    connect(VY1Button, &QRadioButton::clicked, this, [this] { FViewOrientChanged = true; });
    connect(VYm1Button, &QRadioButton::clicked, this, [this] { FViewOrientChanged = true; });
}

void Toptionsform::UpdateComponents() {
    const TOptionsData& o = Options;
    autoshowfirsthelpcheck->setChecked(o.FShowBasInterfaceHelp);
    for (int i = 0; i < SpecialHintsCount; ++i)
        SpecHintsCheckList->item(i)->setCheckState(o.ShowSpecialHints[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < SpecialWarningsCount; ++i)
        SpecWarningsCheckList->item(i)->setCheckState(o.ShowSpecialWarnings[static_cast<size_t>(i)] ? Qt::Checked
                                                                                                    : Qt::Unchecked);
    DefaultViewTypeCombo->setCurrentIndex(o.DefaultPerspective ? 1 : 0);
    msangstremsaddtrack->setValue(OptionsTrackPos(o.msangstremsadd, 0.03));
    mskamzmulttrack->setValue(OptionsTrackPos(o.mskamzmult, 0.006));
    mssceneradsaddtrack->setValue(OptionsTrackPos(o.mssceneradsadd, 0.015));
    msatomaddtrack->setValue(OptionsTrackPos(o.msatomsmalladd, 0.004));
    mskameraradsaddtrack->setValue(OptionsTrackPos(o.mskameraradsadd, 0.0015));
    HeightMoveRangetrack->setValue(OptionsTrackPos(o.HeightMoveRange, 40));
    HeightRotAngletrack->setValue(OptionsTrackPos(o.HeightRotAngle, 30));
    (o.VyKoef > 0 ? VY1Button : VYm1Button)->setChecked(true);
    formchkedit->setText(QString::fromStdString(o.files.formchk));
    GamBondThresholdEdit->setText(o.BondOrderThreshold < -1000000 ? QString()
                                                                   : QString::fromStdString(FloatToStr(o.BondOrderThreshold)));
    transpplanescheck->setChecked(o.DrawPlanesForDihedrals);
    ShowGamBondsCheck->setChecked(o.ShowGamessBonds);
    StructComparerStyle->setCurrentIndex(o.MergeStructuresVisualizationType);
    CoordsFormatCombo->setCurrentIndex(o.DefaultCoordFormat);
    CutOverlapAtomsCifCheck->setChecked(o.CutCoordsForCifFiles);
    DistAutoCutThreshold->setText(QString::fromStdString(FloatToStr(o.CutCoordsCifTheshold)));
    DistManualCutThreshold->setText(QString::fromStdString(FloatToStr(o.CutCoordsCifBigThreshold)));
    ShowPrAxesAfterSetMomInCheck->setChecked(o.FShowPrAxesAfterSetting);
    HideShadowsForBigNumAtomsCheck->setChecked(o.FHideShadowsIfNumberOfAtomsBigger200);
    saveprefscheck->setChecked(false);
    FViewOrientChanged = FViewTypeChanged = false;
}

void Toptionsform::ApplyChanges() {
    TOptionsData& o = Options;
    o.FShowBasInterfaceHelp = autoshowfirsthelpcheck->isChecked();
    for (int i = 0; i < SpecialHintsCount; ++i)
        o.ShowSpecialHints[static_cast<size_t>(i)] = SpecHintsCheckList->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < SpecialWarningsCount; ++i)
        o.ShowSpecialWarnings[static_cast<size_t>(i)] = SpecWarningsCheckList->item(i)->checkState() == Qt::Checked;
    o.DefaultPerspective = DefaultViewTypeCombo->currentIndex() == 1;
    o.msangstremsadd = msangstremsaddtrack->value() * 0.03 / 50;
    o.mskamzmult = mskamzmulttrack->value() * 0.006 / 50;
    o.mssceneradsadd = mssceneradsaddtrack->value() * 0.015 / 50;
    o.msatomsmalladd = msatomaddtrack->value() * 0.004 / 50;
    o.mskameraradsadd = mskameraradsaddtrack->value() * 0.0015 / 50;
    o.HeightMoveRange = HeightMoveRangetrack->value() * 40.0 / 50;
    o.HeightRotAngle = HeightRotAngletrack->value() * 30.0 / 50;
    o.VyKoef = VY1Button->isChecked() ? 1 : -1;
    o.files.formchk = formchkedit->text().toStdString();
    double thr;
    std::string t = GamBondThresholdEdit->text().toStdString();
    o.BondOrderThreshold = (!t.empty() && TryStrToFloat(t, thr)) ? thr : BondOrderThresholdNotSet;
    o.DrawPlanesForDihedrals = transpplanescheck->isChecked();
    o.ShowGamessBonds = ShowGamBondsCheck->isChecked();
    o.MergeStructuresVisualizationType = StructComparerStyle->currentIndex();
    o.DefaultCoordFormat = static_cast<TCoordFormat>(std::max(0, CoordsFormatCombo->currentIndex()));
    o.CutCoordsForCifFiles = CutOverlapAtomsCifCheck->isChecked();
    std::string a = DistAutoCutThreshold->text().replace(',', '.').toStdString();
    std::string m = DistManualCutThreshold->text().replace(',', '.').toStdString();
    o.CutCoordsCifTheshold = SafeStrToFloat(a, 0.01);
    o.CutCoordsCifBigThreshold = SafeStrToFloat(m, 0.3);
    o.FShowPrAxesAfterSetting = ShowPrAxesAfterSetMomInCheck->isChecked();
    o.FHideShadowsIfNumberOfAtomsBigger200 = HideShadowsForBigNumAtomsCheck->isChecked();
}

void Toptionsform::okbuttonClick() {
    ApplyChanges();
    Options.FillReaderSettings(ReaderSettings);
    FillSchemeSettings(Options, SchemesData);
    if (saveprefscheck->isChecked()) Options.Save();
    accept();
}

void Toptionsform::EditOptions() {
    UpdateComponents();
    Pages->setCurrentIndex(0);
    exec();
}
