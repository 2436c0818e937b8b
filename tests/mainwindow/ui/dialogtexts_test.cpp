// Every dialog of the program opens at the default font without a label, button or list item
// cut off. A new dialog class joins the catalogue below with one line (its class name and how
// to get an instance); DialogTexts.CatalogueHoldsEveryDialogClass fails for one that did not.
// ctest runs these tests offscreen and again under Xvfb (MainWindowUnderXvfb).
#include "jobs/ui/ExtractPropertiesFromSerie_u.h"
#include "jobs/ui/SchedulerForm_u.h"
#include "jobs/ui/BasisDialogs_u.h"
#include "jobs/ui/SelBasisForm_u.h"
#include "jobs/ui/ZmatForms_u.h"
#include "jobs/ui/BatScriptsForm_u.h"
#include "jobs/ui/GamessBatForms_u.h"
#include "jobs/ui/GaussBatForm_u.h"
#include "jobs/ui/InpChangerForms_u.h"
#include "jobs/ui/OrcaCustomBatForms_u.h"
#include "tools/ui/GedWindows_u.h"
#include "MainFormFixture.h"

#include "charts/ui/MODiagram_u.h"
#include "charts/ui/ChartDialogs_u.h"
#include "charts/ui/ChartStyle_u.h"
#include "explorer/ui/ComputeThermodFuncs_u.h"
#include "explorer/ui/CrystLatticeForms_u.h"
#include "explorer/ui/CrystToolsForms_u.h"
#include "explorer/ui/CustomIsotopesSelection_u.h"
#include "charts/ui/ChartStyle2lines_form.h"
#include "foundation/ui/ColorButtons_u.h"
#include "foundation/ui/FlatSpeedButton_u.h"
#include "foundation/ui/OutProcForms.h"
#include "foundation/ui/SmallDialogs_u.h"
#include "jobs/ui/FilterForm_u.h"
#include "jobs/ui/HierarchyForms_u.h"
#include "jobs/ui/JobsBaseForm_u.h"
#include "jobs/ui/ScanForms_u.h"
#include "mainwindow/ui/AnimParamForms_u.h"
#include "mainwindow/ui/AnimShots_u.h"
#include "mainwindow/ui/CitationForm.h"
#include "mainwindow/ui/CustomAniGif_u.h"
#include "mainwindow/ui/FragmentsExtractor_u.h"
#include "mainwindow/ui/HintForm.h"
#include "mainwindow/ui/ImCapForm.h"
#include "mainwindow/ui/OptionsForm.h"
#include "mainwindow/ui/RegForm.h"
#include "mainwindow/ui/SaveAnimation_u.h"
#include "mainwindow/ui/SaveCommands_u.h"
#include "mainwindow/ui/SavePictureDialog.h"
#include "mainwindow/ui/SaveXYZForm_u.h"
#include "molecule/ui/ChooseDisplStep_u.h"
#include "molecule/ui/GetCellParams_u.h"
#include "molecule/ui/GetFragName_u.h"
#include "molecule/ui/RotatorForm_u.h"
#include "molecule/ui/TranslateCoords_u.h"
#include "molecule/ui/bondsconfirm_u.h"
#include "molecule/ui/bondstable_u.h"
#include "molecule/ui/selectatom_u.h"
#include "molecule/ui/ufragedit.h"
#include "molecule/ui/uzmateditor.h"
#include "readers/ui/SupplemFilesForm_u.h"
#include "readers/ui/TrajectoryPartReadForm_u.h"
#include "scene/ui/AddObjects_u.h"
#include "scene/ui/ColorAtomsForm_u.h"
#include "scene/ui/MixedSchemes_u.h"
#include "scene/ui/atomprops.h"
#include "scene/ui/schemeedit.h"
#include "scene/ui/surfacestyle_u.h"
#include "scene/ui/uatomstyle.h"
#include "scene/ui/uschemes.h"
#include "molecule/ui/StructuresCombinerForm_u.h"
#include "orbitals/ui/ChooseOpForm_u.h"
#include "tools/ui/ComputeDialogs_u.h"
#include "orbitals/ui/ChooseMolOrbsForm_u.h"
#include "orbitals/ui/CubeCoordsForm_u.h"
#include "orbitals/ui/CubeExportForm_u.h"
#include "orbitals/ui/OrbitalsSourceForm_u.h"
#include "orbitals/ui/OrbsAnalysisForm_u.h"
#include "orbitals/ui/TextMOShowForm_u.h"
#include "explorer/ui/PlanePosForm_u.h"
#include "tools/ui/ChooseOrbSec_u.h"
#include "tools/ui/MolPropsForm_u.h"
#include "tools/ui/GeometryForms_u.h"
#include "tools/ui/MolMechForm_u.h"
#include "tools/ui/LongStringForm_u.h"
#include "tools/ui/MassForms_u.h"
#include "tools/ui/OccsTableForms_u.h"
#include "tools/ui/ReactCalculatorForm_u.h"
#include "tools/ui/ShowCompStructures_u.h"
#include "tools/ui/groupslist_form.h"
#include "tools/ui/DivideByResid_u.h"
#include "tools/ui/SelectionWindows_u.h"
#include "tools/ui/StylePickers_u.h"
#include "tools/ui/TextWindows_u.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextStream>
#include <QToolButton>

#include <cxxabi.h>
#include <functional>
#include <memory>
#include <set>
#include <typeinfo>

namespace {

struct TDialogEntry {
    const char* name;              // the class name, as declared
    std::function<QDialog*()> get; // the program's instance (created on first use)
};

// Every dialog class of the program. Add a line for a new one.
const std::vector<TDialogEntry>& DialogCatalogue() {
    static const std::vector<TDialogEntry> list = {
        // foundation
        {"TGet2StringsForm", [] { return &Get2StringsForm(); }},
        {"TShowTextForm", [] { return &ShowTextForm(); }},
        {"TSimpeTextShowForm", [] { return &SimpeTextShowForm(); }},
        {"TChooseFromAnyStringListForm", [] { return &ChooseFromAnyStringListForm(); }},
        {"TStandTableShowForm", [] { return &StandTableShowForm(); }},
        {"Thelpform", [] { return &helpform(); }},
        {"Tpendialogform", [] { return &pendialogform(); }},
        {"TProgressFormView", [] { return OutProcFormView(); }},
        {"TProgressFormView", [] { return ProgressShowFormView(); }},
        {"TProgressFormView", [] { return OutProcNoPercentFormView(); }},
        // molecule
        {"TGetCellParamsForm", [] { return &GetCellParamsForm(); }},
        {"TConfirmBondLenChangesForm", [] { return &ConfirmBondLenChangesForm(); }},
        {"Tfrmzmateditor", [] { return &ZmatEditorForm(); }},
        {"Tselectatomform", [] { return &selectatomform(); }},
        {"TGetFragNameForm", [] { return &GetFragNameForm(); }},
        {"TRotatorForm", [] { return &RotatorForm(); }},
        {"TTranslateCoordsForm", [] { return &TranslateCoordsForm(); }},
        {"TChooseDisplStepForm", [] { return &ChooseDisplStepForm(); }},
        {"Tfrageditform", [] { return &frageditform(); }},
        {"TCheckListDialogForm", [] { return &CheckListDialogForm(); }},
        {"TBondsTableForm", [] { return &BondsTableForm(); }},
        // scene
        {"Tatompropsform", [] { return &atompropsform(); }},
        {"Teditlabelform", [] { return &editlabelform(); }},
        {"TVariesStyleForm", [] { return &VariesStyleForm(); }},
        {"Tisostyleform", [] { return &isostyleform(); }},
        {"TCavStyleForm", [] { return &CavStyleForm(); }},
        {"TPCMSpheresStyleForm", [] { return &PCMSpheresStyleForm(); }},
        {"TAddObjectsForm", [] { return &AddObjectsForm(); }},
        {"TMixedSchemesForm", [] { return &MixedSchemesForm(); }},
        {"TOniomMixedStyleForm",
         [] {
             static TOniomMixedStyleForm* f = new TOniomMixedStyleForm();
             f->Prepare(true, true, true);
             return f;
         }},
        {"Tschemeeditform", [] { return &schemeeditform(); }},
        {"Tatomstyleform", [] { return &atomstyleform(); }},
        {"Tbondstyleform", [] { return &bondstyleform(); }},
        {"Tfrmschemes", [] { return &frmschemes(); }},
        {"TColorAtomsForm", [] { return &ColorAtomsForm(); }},
        {"THideAtomsForm", [] { return &HideAtomsForm(); }},
        {"TKamPosForm", [] { return &KamPosForm(); }},
        // explorer
        {"TComputeThermodFuncsForm", [] { return &ComputeThermodFuncsForm(); }},
        {"TCustomIsotopesSelectionForm", [] { return &CustomIsotopesSelectionForm(); }},
        {"TChooseRedefLaticceParamsForm", [] { return &ChooseRedefLaticceParamsForm(); }},
        {"TRedefLatForMilForm", [] { return &RedefLatForMilForm(); }},
        {"TFragmentsExtractorForm", [] { return &FragmentsExtractorForm(); }},
        {"TTypesOfAtomsNoExtractForm", [] { return &TypesOfAtomsNoExtractForm(); }},
        {"TChooseCrystSubcellsForm", [] { return &ChooseCrystSubcellsForm(); }},
        {"TChooseCrystFloatBoundariesForm", [] { return &ChooseCrystFloatBoundariesForm(); }},
        {"TShowCrystCellParamsForm", [] { return &ShowCrystCellParamsForm(); }},
        // readers
        {"TTrajectoryPartReadForm", [] { return &TrajectoryPartReadForm(); }},
        {"TSupplemFilesForm", [] { return &SupplemFilesForm(); }},
        // orbitals
        {"TChooseOpForm", [] { return &ChooseOpForm(); }},
        {"TChooseMolOrbsForm", [] { return &ChooseMolOrbsForm(); }},
        {"TOrbitalsSourceForm", [] { return &OrbitalsSourceForm(); }},
        {"TCubeCoordsForm", [] { return &CubeCoordsForm(); }},
        {"TCubeExportForm", [] { return &CubeExportForm(); }},
        {"TTextMOShowForm", [] { return &TextMOShowForm(); }},
        {"TOrbsAnalysisForm", [] { return &OrbsAnalysisForm(); }},
        {"TCheckMosForSelForm", [] { return &CheckMosForSelForm(); }},
        {"TGetPosNormForm", [] { return &GetPosNormForm(); }},
        {"TMolPropsForm", [] { return &MolPropsForm(); }},
        {"TChooseOrbSecForm", [] { return &ChooseOrbSecForm(); }},
        // charts
        {"TChooseChartFrameForm", [] { return &ChooseChartFrameForm(); }},
        {"TChooseChartYFrameForm", [] { return &ChooseChartYFrameForm(); }},
        {"TMODiagramStyleForm", [] { return &MODiagramStyleForm(); }},
        {"TExportDataForm", [] { return &ExportDataForm(); }},
        {"TInterpCoordsForm", [] { return &InterpCoordsForm(); }},
        {"TChartStyleForm", [] { return &ChartStyleForm(); }},
        {"TChartStyle2linesForm", [] { return &ChartStyle2linesForm(); }},
        // jobs
        {"TSortChangeForm", [] { return &SortChangeForm(); }},
        {"TJobPropsForm", [] { return &JobPropsForm(); }},
        {"TFilterForm", [] { return &FilterForm(); }},
        {"TChooseScanDirForm", [] { return &ChooseScanDirForm(); }},
        {"TScanLogForm", [] { return &ScanLogWindow(); }},
        {"Tjobsbaseform", [] { return &JobsBaseForm(); }},
        {"TExtractPropsFromSerieForm", [] { return &ExtractPropsFromSerieForm(); }},
        {"TSchedulerForm", [] { return &SchedulerForm(); }},
        // main window
        {"TCitationForm", [] { return CitationForm(); }},
        {"TAnimShotsForm", [] { return AnimShotsForm(); }},
        {"Toptionsform", [] { return OptionsForm(); }},
        {"THintForm", [] { return HintForm(); }},
        {"TShowWarningForm", [] { return ShowWarningForm(); }},
        {"TSaveMFJForm", [] { return &SaveMFJForm(); }},
        {"TTinkerAtomTypesForm", [] { return &TinkerAtomTypesForm(); }},
        {"TChooseSTLParamsForm", [] { return &ChooseSTLParamsForm(); }},
        {"TCustomAniGifForm", [] { return CustomAniGifForm(); }},
        {"TSaveXYZForm", [] { return &SaveXYZForm(); }},
        {"TSavepicturedialog", [] { return Savepicturedialog(); }},
        {"TImCapForm", [] { return &ImCapForm(); }},
        {"TSaveAnimationForm", [] { return SaveAnimationForm(); }},
        {"TRegForm", [] { return RegForm(); }},
        {"TFreqAnimForm", [] { return FreqAnimForm(); }},
        {"TRotAnimForm", [] { return RotAnimForm(); }},
        {"TGetFreqNumForm", [] { return GetFreqNumForm(); }},
        {"TScanAnimationStepsForm", [] { return ScanAnimationStepsForm(); }},
        {"TStructuresCombinerForm", [] { return &StructuresCombinerForm(); }},
        // tools
        {"TComputModulePropsForm", [] { return &ComputModulePropsForm(); }},
        {"TChooseChargeSpinForm", [] { return &ChooseChargeSpinForm(); }},
        {"TChooseScanParamsForm", [] { return &ChooseScanParamsForm(); }},
        {"TMolMechForm", [] { return &MolMechForm(); }},
        {"TMassCalculatorForm", [] { return &MassCalculatorForm(); }},
        {"TAtomicMassesFileEditForm", [] { return &AtomicMassesFileEditForm(); }},
        {"TMassSpecAnalyzerForm", [] { return &MassSpecAnalyzerForm(); }},
        {"TMassSpecEnumOptionsForm", [] { return &MassSpecEnumOptionsForm(); }},
        {"TCollDiamForm", [] { return &CollDiamForm(); }},
        {"TMolSquareCalcForm", [] { return &MolSquareCalcForm(); }},
        {"TReactCalculatorForm", [] { return &ReactCalculatorForm(); }},
        {"TMultMolsReactEnCalcForm", [] { return &MultMolsReactEnCalcForm(); }},
        {"TShowLongStringForm", [] { return &ShowLongStringForm(); }},
        {"TOccsCalculatorForm", [] { return &OccsCalculatorForm(); }},
        {"TTableFormatterForm", [] { return &TableFormatterForm(); }},
        {"TShowCompStructForm", [] { return &ShowCompStructForm(); }},
        {"TGroupsListForm", [] { return &GroupsListForm(); }},
        {"TShowEditNumsOfSelAtomsForm", [] { return &ShowEditNumsOfSelAtomsForm(); }},
        {"TChooseCoordsRangeForm", [] { return &ChooseCoordsRangeForm(); }},
        {"TShowStatOnAtBondTypesForm", [] { return &ShowStatOnAtBondTypesForm(); }},
        {"TShowMomentOfInertiaForm", [] { return &ShowMomentOfInertiaForm(); }},
        {"TChooseVanRadiiSourceForm", [] { return &ChooseVanRadiiSourceForm(); }},
        {"TDivideByResidForm", [] { return &DivideByResidForm(); }},
        {"TTextOutForm", [] { return &TextOutForm(); }},
        {"TShowValueForm", [] { return &ShowValueForm(); }},
        {"TBasInterfaceHelpForm", [] { return &BasInterfaceHelpForm(); }},
        {"TRefManagerForm", [] { return &RefManagerForm(); }},
        {"TChoosePlaneColorForm", [] { return &ChoosePlaneColorForm(); }},
        {"TChooseVectColorForm", [] { return &ChooseVectColorForm(); }},
        {"TChooseAngMultForRotForm", [] { return &ChooseAngMultForRotForm(); }},
        {"TFormSizeEditForm", [] { return &FormSizeEditForm(); }},
        {"TTermsShowForm", [] { return &TermsShowForm(); }},
        {"TCoordsShowForm", [] { return &CoordsShowForm(); }},
        // input generation
        {"TSelBasisForm", [] { return &SelBasisForm(); }},
        {"TEditBasisesForm", [] { return &EditBasisesForm(); }},
        {"TGetStringTextForm", [] { return &GetStringTextForm(); }},
        {"TChooseBuiltBasForm", [] { return &ChooseBuiltBasForm(); }},
        {"TChooseGaussianForm", [] { return &ChooseGaussianForm(); }},
        {"TZmatParamsForm", [] { return &ZmatParamsForm(); }},
        {"TZmatShowForm", [] { return &ZmatShowForm(); }},
        {"TGaussBatForm", [] { return &GaussBatForm(); }},
        {"TGamessBatGenForm", [] { return &GamessBatGenForm(); }},
        {"TWinGamBatGenForm", [] { return &WinGamBatGenForm(); }},
        {"TOrcaBatGenForm", [] { return &OrcaBatGenForm(); }},
        {"TLinuxBatGenForm", [] { return &LinuxBatGenForm(); }},
        {"TBatScriptsForm", [] { return &BatScriptsForm(); }},
        {"TGjfChangerForm", [] { return &GjfChangerForm(); }},
        {"TOrcaInpChangerForm", [] { return &OrcaInpChangerForm(); }},
    };
    return list;
}

QString Plain(const QString& text) { return QString(text).remove('&'); }

int TextWidth(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : Plain(text).split('\n')) w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

QString Where(const QWidget* w) {
    QString path = w->metaObject()->className();
    if (!w->objectName().isEmpty()) path += " " + w->objectName();
    return path;
}

// What of the dialog's texts does not fit its widget, one line each.
QStringList ClippedTexts(QDialog* d) {
    QStringList out;
    auto clip = [&](const QWidget* w, const QString& text, int need, int have) {
        if (need > have) out << QString("%1 \"%2\": needs %3 px, has %4").arg(Where(w), text).arg(need).arg(have);
    };
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(d) || w->width() <= 0) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || l->pixmap().cacheKey() != 0) continue;
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height() + 1)
                    out << QString("%1 \"%2\": wrapped text needs %3 px high, has %4")
                               .arg(Where(l), l->text())
                               .arg(l->heightForWidth(l->width()))
                               .arg(l->height());
            } else if (!Qt::mightBeRichText(l->text())) {
                clip(l, l->text(), TextWidth(l->fontMetrics(), l->text()) + 2 * l->margin() + l->indent() * (l->indent() > 0),
                     l->contentsRect().width());
            } else {
                clip(l, l->text(), l->minimumSizeHint().width(), l->width());
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty()) continue;
            const int text = TextWidth(b->fontMetrics(), b->text()) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            if (qobject_cast<QCheckBox*>(b)) {
                clip(b, b->text(), text, b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width());
            } else if (qobject_cast<QRadioButton*>(b)) {
                clip(b, b->text(), text, b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width());
            } else if (qobject_cast<QPushButton*>(b)) {
                clip(b, b->text(), text, b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width());
            } else {
                clip(b, b->text(), text + 4, b->width());
            }
        } else if (auto* f = qobject_cast<TFlatSpeedButton*>(w)) {
            if (!f->Caption().isEmpty()) clip(f, f->Caption(), TextWidth(f->fontMetrics(), f->Caption()) + 4, f->width());
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            const int have = list->viewport()->width();
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem* it = list->item(i);
                const int icon = it->icon().isNull() ? 0 : list->iconSize().width() + 4;
                clip(list, it->text(), TextWidth(list->fontMetrics(), it->text()) + icon + 6, have);
            }
        }
    }
    return out;
}

std::string Demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? d.get() : mangled;
}

class DialogTexts : public ::testing::Test {
protected:
    void SetUp() override {
        form = mwtest::ShowFreshMainForm();
        InstallProgressForms();
    }
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    mwtest::UserDirScope scope{"dialogtexts_user"};
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(DialogTexts, NoDialogCutsOffALabelAButtonOrAListItem) {
    for (const TDialogEntry& e : DialogCatalogue()) {
        QDialog* d = e.get();
        ASSERT_NE(d, nullptr) << e.name;
        EXPECT_EQ(Demangled(typeid(*d).name()), e.name) << "catalogue line of " << e.name;
        d->show();
        QApplication::processEvents();
        const QStringList clipped = ClippedTexts(d);
        EXPECT_TRUE(clipped.isEmpty()) << e.name << " (" << d->windowTitle().toStdString() << "):\n  "
                                       << clipped.join("\n  ").toStdString();
        d->hide();
    }
}

TEST_F(DialogTexts, TheCheckFindsTextsCutOff) {
    QDialog d;
    d.setFixedSize(200, 200);
    auto* label = new QLabel("Lanthanides and actinides", &d);
    label->setGeometry(0, 0, 40, 20);
    auto* button = new QPushButton("Cancel", &d);
    button->setGeometry(0, 30, 30, 25);
    auto* check = new QCheckBox("Save bonding information", &d);
    check->setGeometry(0, 60, 50, 20);
    auto* list = new QListWidget(&d);
    list->setGeometry(0, 90, 60, 60);
    list->addItem("Simple XYZ format (atom types as numbers)");
    auto* fits = new QLabel("Ok", &d);
    fits->setGeometry(100, 0, 90, 20);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(ClippedTexts(&d).size(), 4) << ClippedTexts(&d).join("\n").toStdString();
}

TEST_F(DialogTexts, CatalogueHoldsEveryDialogClass) {
    std::set<std::string> listed;
    for (const TDialogEntry& e : DialogCatalogue()) {
        listed.insert(e.name);
        // A shared base of listed dialogs (a window kind of its own) is covered by them.
        for (const QMetaObject* m = e.get()->metaObject(); m; m = m->superClass()) listed.insert(m->className());
    }
    const QRegularExpression decl(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+QDialog\b)");
    QDirIterator it(QString(QV_SOURCE_DIR) + "/src", {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QTextStream(&f).readAll();
        for (auto m = decl.globalMatch(text); m.hasNext();) {
            const std::string cls = m.next().captured(1).toStdString();
            ++found;
            EXPECT_TRUE(listed.count(cls)) << cls << " (" << it.filePath().toStdString()
                                           << ") is a dialog: add it to DialogCatalogue() in " << __FILE__;
        }
    }
    EXPECT_GT(found, 50);
}
