// The Tools menu holds every tool in its place, and no item says it is not built.
#include "main_form_fixture.h"
#include "real_input.h"
#include "charts/ui/chart_dialogs.h"
#include "charts/ui/spectrum_window.h"
#include "foundation/ui/table_grid.h"
#include "jobs/ui/property_extraction_form.h"
#include "jobs/ui/scheduler_form.h"
#include "jobs/batch_files.h"
#include "jobs/ui/gaussian_batch_form.h"
#include "jobs/ui/orca_custom_script_forms.h"
#include "mainwindow/ui/tools_menu.h"
#include "charts/ui/mo_diagram_window.h"
#include "orbitals/ui/choose_orbitals_form.h"
#include "orbitals/ui/orbital_input_text_form.h"
#include "results_nodes.h"
#include <QPlainTextEdit>
#include <QListWidget>
#include "recording_runner.h"
#include "platform/process_runner.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace toolsmenu_test {

// Catches the browser openings of help links.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void Open(const QUrl& u) { urls.push_back(u); }
};

// Every item below the menu by its path of captions ("Scripts > Extract ...").
void Walk(QMenu* m, const QString& prefix, std::map<QString, QAction*>& items, std::vector<QString>& doubles) {
    std::set<QString> seen;
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        const QString path = prefix.isEmpty() ? a->text() : prefix + " > " + a->text();
        if (!seen.insert(a->text()).second) doubles.push_back(path);
        if (a->menu())
            Walk(a->menu(), path, items, doubles);
        else
            items[path] = a;
    }
}

struct TExpected {
    const char* path;
    bool hidden = false;
};

// The Tools items of the tool tables (the input and Z-matrix commands included).
const std::vector<TExpected>& ExpectedTools() {
    static const std::vector<TExpected> list = {
        {"Jobs archive > Scan directories and show found Gaussian jobs"},
        {"Jobs archive > View contents of the jobs archive"},
        {"Jobs archive > Clear jobs archive"},
        {"Scripts > Run currently opened file in Orca"},
        {"Scripts > Run currently opened file with custom script"},
        {"Scripts > Run currently opened file in Gaussian"},
        {"Scripts > Extract energies from multiple output files"},
        {"Simple utilities > Create custom spectrum"},
        {"Simple utilities > Create custom 3d graph"},
        {"Calculate collision diameter1 сохр", true},
        {"Create input file"},
        {"Create section for input file > GAMESS-US ($basis, $ecp only)"},
        {"Create section for input file > Gaussian (basis sets, ecp)"},
        {"Mass spectrum analysis tools > Calculate the mass of current molecule with standard distribution of isotopes"},
        {"Mass spectrum analysis tools > Calculate the mass of current molecule with custom distribution of isotopes"},
        {"Mass spectrum analysis tools > Calculate the mass spectrum of fragment ions"},
        {"Calculate effective size or area of current molecule > Calculate effective size of molecule (collision diameter)"},
        {"Calculate effective size or area of current molecule > Calculate molecular area"},
        {"Calculate effective size or area of current molecule > Set default table of van-der-waals radii"},
        {"Simple utilities > Calculate occupancies or percentages of conformers by energies"},
        {"Simple utilities > Calculate the energy of a reaction"},
        {"Simple utilities > Calculate mean absolute deviations for a linear fit"},
        {"Simple utilities > Table formatter"},
        {"Simple utilities > Utilities not related to chemistry > Simple job scheduler"},
        {"Utilities for working with custom graphs > Old graphs digitizer"},
        {"Utilities for working with custom graphs > Graph analyzer (calculate the area of a peak on a custom spectrum)"},
        {"Utilities for working with custom graphs > Reference manager", true},
        {"Orbitals > Convert orbitals into input format > GAMESS (US) format"},
        {"Orbitals > Convert orbitals into input format > Gaussian format"},
        {"Apply custom geometrical parameters (distances, angles)"},
        {"GED tools > Group distances in molecule"},
        {"GED tools > Enumerate internal coordinates"},
        {"Fragments Extractor"},
        {"Supporting... > Edit fragments database"},
    };
    return list;
}

// The batch-file and input-changer windows come with their own work.
const std::vector<const char*>& BatchToolsItems() {
    static const std::vector<const char*> list = {
        "Scripts > Generate .bat script for files conversion",
        "Scripts > Generate Gaussian batch file",
        "Scripts > Generate .bat file for PCGamess/Firefly",
        "Scripts > Generate .bat file for Wingamess",
        "Scripts > Generate .bat file for ORCA",
        "Scripts > Generate custom script file (e.g. for Linux)",
        "Scripts > Modify multiple Gaussian input files",
        "Scripts > Modify multiple Orca input files",
    };
    return list;
}

class ToolsMenu : public ::testing::Test {
protected:
    void SetUp() override {
        QDesktopServices::setUrlHandler("https", &catcher, "Open");
        QDesktopServices::setUrlHandler("http", &catcher, "Open");
        QDesktopServices::setUrlHandler("file", &catcher, "Open");
        form = mwtest::ShowFreshMainForm();
        tools = mwtest::MainMenu(*form, "Tools");
        ASSERT_NE(tools, nullptr);
        Walk(tools, {}, items, doubles);
        for (QLineEdit* e : {OrcaBatGenForm().OrcaExeLocEdit, OrcaBatGenForm().BatFileEdit, LinuxBatGenForm().ExeFileLocEdit,
                             LinuxBatGenForm().ScriptFileLocEdit, GaussBatForm().bcffileedit,
                             GaussBatForm().GaussExeFileLocEdit})
            batchsettings.emplace_back(e, e->text());
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("file");
        for (auto& [edit, text] : batchsettings) edit->setText(text);
    }
    // The batch windows' settings as a case found them; they are put back after it.
    std::vector<std::pair<QLineEdit*, QString>> batchsettings;
    std::vector<std::string> Messages() {
        std::vector<std::string> res;
        for (const auto& m : qv::GetHeadlessNotifier().messages) res.push_back(m.text);
        qv::GetHeadlessNotifier().Clear();
        return res;
    }
    UrlCatcher catcher;
    std::unique_ptr<TMainForm> form;
    QMenu* tools = nullptr;
    std::map<QString, QAction*> items;
    std::vector<QString> doubles;
};

TEST_F(ToolsMenu, EveryToolIsInItsPlaceOnce) {
    EXPECT_TRUE(doubles.empty()) << doubles.front().toStdString();
    for (const TExpected& e : ExpectedTools()) {
        auto it = items.find(QString::fromUtf8(e.path));
        ASSERT_NE(it, items.end()) << e.path;
        EXPECT_EQ(it->second->isVisible(), !e.hidden) << e.path;
    }
    for (const char* p : BatchToolsItems()) EXPECT_TRUE(items.count(p)) << p;
    // "Build Z-matrix" sits in the File menu, where the picture mode enables it.
    std::map<QString, QAction*> file;
    Walk(mwtest::MainMenu(*form, "File"), {}, file, doubles);
    for (const char* f : {"Gaussian format", "KCED format", "GAMESS format (with $ZMAT section)", "Molpro format"})
        EXPECT_TRUE(file.count(QString("Build Z-matrix > ") + f)) << f;
}

TEST_F(ToolsMenu, NoItemIsLeftUnbuilt) {
    mwtest::LoadCurrent(mwtest::kWater);
    // Windows that wait for an answer are answered with Cancel, so each item returns.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    closer.start(20);
    const std::set<QString> skipped = {
        "Associate Quorvanta with files", // writes the desktop's file associations
    };
    for (const auto& [path, action] : items) {
        if (skipped.count(path)) continue;
        qv::GetHeadlessNotifier().Clear();
        EXPECT_TRUE(qvtest::Choose(action));
        QApplication::processEvents();
        const std::vector<std::string> said = Messages();
        for (const std::string& m : said)
            EXPECT_EQ(m.find("is not available in this version yet"), std::string::npos) << path.toStdString() << ": " << m;
    }
    closer.stop();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form.get() && w->isVisible() && qobject_cast<QDialog*>(w)) w->close();
    EXPECT_FALSE(catcher.urls.empty()); // "Create input file" opens its article
}

TEST_F(ToolsMenu, RunCommandsCheckFirstAndRunTheOpenedFile) {
    // Nothing configured: the commands say what to set up.
    form->Core.LastOpened.FLastFileOpened = "/w/job.INP";
    EXPECT_TRUE(qvtest::Choose(items.at("Scripts > Run currently opened file in Orca")));
    EXPECT_TRUE(qvtest::Choose(items.at("Scripts > Run currently opened file with custom script")));
    EXPECT_TRUE(qvtest::Choose(items.at("Scripts > Run currently opened file in Gaussian")));
    const std::vector<std::string> m = Messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].rfind("You need to firstly configure the Orca .bat creator form (specify", 0), 0u);
    EXPECT_EQ(m[1], "You need to firstly configure the custom script creator form (set the name of the executable file).");
    EXPECT_EQ(m[2], "No .gjf file opened yet.");

    // Configured: the ORCA and custom-script windows write their files for the opened file and run it.
    QTemporaryDir dir;
    const std::string orcabat = dir.filePath("orca.bat").toStdString(), script = dir.filePath("run.sh").toStdString();
    OrcaBatGenForm().OrcaExeLocEdit->setText("/opt/orca/orca");
    OrcaBatGenForm().BatFileEdit->setText(QString::fromStdString(orcabat));
    LinuxBatGenForm().ExeFileLocEdit->setText("/bin/sh");
    LinuxBatGenForm().ScriptFileLocEdit->setText(QString::fromStdString(script));
    qvtest::RecordingRunner ran;
    qv::SetProcessRunner(&ran);
    EXPECT_TRUE(qvtest::Choose(items.at("Scripts > Run currently opened file in Orca")));
    EXPECT_TRUE(qvtest::Choose(items.at("Scripts > Run currently opened file with custom script")));
    qv::SetProcessRunner(nullptr);
    ASSERT_EQ(ran.starts.size(), 2u);
    EXPECT_EQ(ran.starts[0].arguments, OrcaRunOneFile("/opt/orca/orca", "/w/job.INP").arguments);
    EXPECT_EQ(ran.starts[1].arguments, CustomScriptRun(script).arguments);
    EXPECT_TRUE(std::filesystem::exists(orcabat));
    EXPECT_TRUE(std::filesystem::exists(script));
    EXPECT_TRUE(Messages().empty());

    // Gaussian starts with the files as whole arguments, without a shell.
    qvtest::RecordingRunner recorder;
    recorder.failStart = true;
    qv::SetProcessRunner(&recorder);
    form->Core.LastOpened.FLastFileOpened = "/w/my jobs/a b.gjf";
    GaussBatForm().bcffileedit->setText("/w/jobs.bcf");
    GaussBatForm().GaussExeFileLocEdit->setText("g16");
    EXPECT_TRUE(qvtest::Choose(items.at("Scripts > Run currently opened file in Gaussian")));
    qv::SetProcessRunner(nullptr);
    ASSERT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(recorder.starts[0].program, "g16");
    EXPECT_EQ(recorder.starts[0].arguments, (std::vector<std::string>{"/w/my jobs/a b.gjf", "/w/my jobs/a b.out"}));
    EXPECT_EQ(Messages().size(), 1u); // the start failure is reported
}

TEST_F(ToolsMenu, CustomSpectrumTakesTheFilledRows) {
    auto fill = [](std::vector<std::pair<const char*, const char*>> rows) {
        QTimer::singleShot(0, [rows] {
            TExportDataForm& f = ExportDataForm();
            for (size_t r = 0; r < rows.size(); ++r) {
                f.OriginGrid1->SetCells(0, static_cast<int>(r) + 1, rows[r].first);
                f.OriginGrid1->SetCells(1, static_cast<int>(r) + 1, rows[r].second);
            }
            f.OkButton->click();
        });
    };
    fill({{"100", "1"}, {"200", "2,5"}, {"300", "0.5"}});
    EXPECT_TRUE(qvtest::Choose(items.at("Simple utilities > Create custom spectrum")));
    TSpectrumForm& s = SpectrumForm();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.windowTitle(), "Custom spectrum");
    EXPECT_TRUE(Messages().empty());
    s.close();
    // A cell that is not a number ends the command with the conversion error.
    fill({{"100", "1"}, {"x", "2"}});
    EXPECT_TRUE(qvtest::Choose(items.at("Simple utilities > Create custom spectrum")));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(ToolsMenu, OrbitalsAreReachedFromTheMenuAndFromTheirStructure) {
    // A GAMESS-US single point (60 orbitals) and a Molden file (50), each opened alone.
    const std::pair<const char*, int> files[] = {{"gamess/cclib__basicGAMESS-US2018--dvb_sp.out", 60},
                                                 {"molden/iodata__nh3_orca.molden", 50}};
    for (const auto& [file, mos] : files) {
        QV_REQUIRE_TESTDATA(file);
        SCOPED_TRACE(file);
        ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(file).string()));
        QApplication::processEvents();
        // The structure's node offers every orbital tool.
        Tresultdataform* w = mwtest::ClickLastMainGeometry();
        ASSERT_NE(w, nullptr);
        for (const char* item : {"OrbitalsUpItem", "RenderOrbitalsItem", "InterpretOrbitalsItem", "ConvertOrbitalsItem",
                                 "MODiagramItem"})
            EXPECT_TRUE(w->Tree.ToolsPopup.Find(item)->Enabled) << item;
        EXPECT_TRUE(w->Tree.ToolsMenuActive());
        // The Tools menu shows its "Orbitals" and each command reaches the orbitals.
        QAction* orbitals = tools->findChild<QAction*>("Orbitals1");
        ASSERT_NE(orbitals, nullptr);
        EXPECT_TRUE(orbitals->isVisible());
        EXPECT_TRUE(orbitals->isEnabled());
        EXPECT_TRUE(qvtest::Choose(items.at("Orbitals > Convert orbitals into input format > GAMESS (US) format")));
        QApplication::processEvents();
        EXPECT_TRUE(TextMOShowForm().isVisible());
        EXPECT_FALSE(TextMOShowForm().Memo1->toPlainText().isEmpty());
        TextMOShowForm().close();
        EXPECT_TRUE(qvtest::Choose(items.at("Orbitals > Show MO energies diagram")));
        QApplication::processEvents();
        EXPECT_TRUE(MODiagramForm().isVisible());
        EXPECT_EQ(MODiagramForm().Core.FAlphaMOsCount(), mos);
        MODiagramForm().close();
        // Rendering asks which orbitals: one line per orbital, then the densities.
        int lines = -1;
        QTimer::singleShot(0, [&lines] {
            lines = ChooseMolOrbsForm().CheckListBox1->count();
            ChooseMolOrbsForm().close();
        });
        EXPECT_TRUE(qvtest::Choose(items.at("Orbitals > Render molecular orbitals")));
        EXPECT_GE(lines, mos);
        EXPECT_TRUE(Messages().empty());
    }
}

} // namespace toolsmenu_test

#include "toolsmenu_test.moc"
