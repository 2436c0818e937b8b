// The jobs archive in the main window: its menu, its preview in the shared scene
// (drawn by the main renderer, ended when the main picture draws), saving at close,
// and the screenshot of the archive window for the documentation.
#include "main_form_fixture.h"
#include "real_input.h"
#include "jobs/jobs_catalogue.h"
#include "jobs/directory_scan.h"
#include "jobs/ui/directory_scan_forms.h"
#include "jobs/ui/jobs_archive_menu.h"
#include "foundation/ui/window_helpers.h"
#include "platform/ui/dialog_opener.h"
#include "jobs/ui/jobs_archive_window.h"
#include "jobs/ui/jobs_filter_form.h"
#include "foundation/ui/window_placement.h"
#include "platform/ui/qt_platform.h"
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "molecule/ui/fragments_editor.h"
#include "results/hints.h"
#include "results/ui/hint_form.h"
#include "mainwindow/ui/picture_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QRegion>
#include <QMessageBox>
#include <QWindow>

#include <map>

#include <fstream>
#include <functional>
#include <utility>
#include <sstream>
#include <QTreeWidget>
#include "real_display.h"
#include "installed_molecule.h"

namespace jobsarchive_mainwindow_test {

namespace fs = std::filesystem;

const char* const kWater = "O 0 0 0.117\nH 0 0.757 -0.467\nH 0 -0.757 -0.467\n";

TJobInfoFields Benzene() {
    TJobInfoFields j;
    j.Name = "benzene.log";
    j.SourceFile = "/data/benzene.log";
    j.SourceBeg = 0;
    j.SourceLast = 10;
    j.RouteSection = "#p b3lyp/6-31g(d) opt";
    j.MethodString = "RB3LYP/6-31G(d)";
    j.JobType = jtopt;
    j.Optimized = true;
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265358979 / 3;
        j.Atoms.push_back(6);
        j.Coords.push_back({1.39 * std::cos(a), 1.39 * std::sin(a), 0});
        j.Atoms.push_back(1);
        j.Coords.push_back({2.47 * std::cos(a), 2.47 * std::sin(a), 0});
    }
    return j;
}

// The program's archive holding benzene alone, as loaded from its file.
TJobsDataBase& ArchiveOfBenzene() {
    TJobsDataBase& base = MainJobsBase();
    base.Clear();
    int already = 0;
    base.AddList({Benzene()}, already);
    base.Finish();
    base.FLoaded = true;
    base.FChanged = false;
    return base;
}

using mwtest::MakeActive;
using mwtest::NonBackground;

TEST(JobsArchiveInMainWindow, ToolsMenuPreviewSharedSceneAndSavingAtClose) {
    mwtest::UserDirScope scope{"jobsarchive_mw_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    for (const char* name : {"Scandirectoriesandshowfoundjobs1", "Viewcontentsofthejobsarchive1", "Clearjobsarchive1"})
        EXPECT_NE(form->findChild<QAction*>(name), nullptr) << name;
    EXPECT_EQ(form->findChild<QAction*>("Clearjobsarchive1")->text(), "Clear jobs archive");
    mwtest::LoadCurrent(kWater);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 3);

    // The archive previews with the main renderer, in place of the current molecule.
    TJobsDataBase& base = MainJobsBase();
    base.Clear();
    int already = 0;
    base.AddList({Benzene()}, already);
    base.Finish();
    base.UpdateStructureNames(0, 0);
    base.FLoaded = true;
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    w.ShowData(base);
    ASSERT_TRUE(w.PreviewEnabled());
    w.jobstree->setCurrentItem(w.jobstree->findItems("benzene.log", Qt::MatchExactly | Qt::MatchRecursive)[0]);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 12);
    EXPECT_GT(NonBackground(w.MolImg->pixmap().toImage()), 200);

    // A click on the main picture: the preview ends and the molecule comes back.
    QTest::mouseClick(form->Picture(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(w.PreviewEnabled());
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);

    // The fragment window and the archive share one preview: a new claim ends the other.
    w.PreparePreview();
    ASSERT_TRUE(w.PreviewEnabled());
    frageditform().ShowForEditing(CurrentMolecule());
    frageditform().StartPreview();
    EXPECT_FALSE(w.PreviewEnabled());
    EXPECT_TRUE(frageditform().Previewing());
    w.PreparePreview();
    EXPECT_FALSE(frageditform().Previewing());
    frageditform().close();
    w.close();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);

    // Closing the main window writes the changed archive.
    ASSERT_TRUE(base.FChanged);
    form->close();
    FProgramStopped = false; // set by the close, for the tests after this one
    EXPECT_TRUE(fs::exists(scope.dir() / "Archivedata.bin"));
    EXPECT_FALSE(base.FChanged);
    base.Clear();
    base.FChanged = false;
    base.FLoaded = false;
    qv::GetHeadlessNotifier().quiet = false;
}

// A scan added to the archive shows the archive window, whose preview borrows the main scene.
// Once the main picture draws again it shows the opened structure as before, not the last
// previewed one (nor the empty picture of a selected group).
TEST(JobsArchiveInMainWindow, MainPictureComesBackAfterAScanIntoTheArchive) {
    QV_REQUIRE_TESTDATA("gaussian");
    mwtest::UserDirScope scope{"jobsarchive_scan_picture_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_gopt.out").string()));
    QApplication::processEvents();
    form->Core.TakeChanges();
    const int atoms = CurrentMolecule().AtomsCount;
    const QImage before = form->Picture()->Frame().copy();
    ASSERT_GT(NonBackground(before), 1000);

    TJobsDataBase& base = MainJobsBase();
    base.Clear();
    base.FChanged = false;
    base.FLoaded = false;
    TScanLog scan(ScanLogWindow());
    std::unique_ptr<TJobsDataBase> temporary;
    TJobsDataBase* shown = ScanDirectoriesCommand(qvtest::TestDataFile("gaussian").string(), true, scan, temporary);
    ASSERT_EQ(shown, &base);
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    w.ShowData(*shown);
    ASSERT_TRUE(w.PreviewEnabled());
    for (const bool group : {true, false}) {
        SCOPED_TRACE(group ? "a group selected" : "a job selected");
        if (!group) {
            w.PreparePreview();
            const auto found = w.jobstree->findItems("cclib__basicGaussian16--dvb_ir.out",
                                                     Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            w.jobstree->setCurrentItem(found[0]);
            ASSERT_NE(w.CurJob(), nullptr);
        } else {
            EXPECT_EQ(w.CurJob(), nullptr);
        }
        QTest::mouseClick(form->Picture(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_FALSE(w.PreviewEnabled());
        EXPECT_EQ(CurrentMolecule().AtomsCount, atoms);
        EXPECT_TRUE(form->Picture()->Frame() == before);
    }
    w.close();
    base.Clear();
    base.FChanged = false;
    base.FLoaded = false;
    qv::GetHeadlessNotifier().quiet = false;
}

// A TD-DFT output with one de-excitation coefficient made big, in the folder; empty when the
// test data's output lacks the coefficient.
fs::path TdOutputWithBigDeexcitation(const fs::path& dir) {
    std::stringstream text;
    text << std::ifstream(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_td.out"), std::ios::binary).rdbuf();
    std::string td = text.str();
    const std::string coef = "      33 <- 38        -0.02081";
    const size_t at = td.find(coef);
    if (at == std::string::npos) return {};
    td.replace(at, coef.size(), "      33 <- 38        -0.12081");
    fs::create_directories(dir);
    const fs::path file = dir / "td.log";
    std::ofstream(file, std::ios::binary) << td;
    return file;
}

// "Scan directories" of the folder, its jobs shown without adding them to the archive (or added).
void ScanInto(TMainForm& form, const fs::path& dir, bool add = false) {
    QTimer::singleShot(0, [&dir, add] {
        TChooseScanDirForm& choose = ChooseScanDirForm();
        choose.LabeledEdit1->setText(QString::fromStdString(dir.string()));
        choose.CheckBox1->setChecked(add);
        choose.OkButton->click();
    });
    ScanDirectoriesAndShowFoundJobs(form, form.Core.Doc.Molecule);
}

// Whether the window's own picture is what the screen shows where the window lies: no other
// window covers it.
bool InFrontOnScreen(QWidget* w) {
    mwtest::Settle();
    const QRect r = w->geometry();
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.size() != own.size()) return false;
    int same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) same += screen.pixel(x, y) == own.pixel(x, y);
    return same > own.width() * own.height() * 9 / 10;
}

// The warning of a TD-DFT output with big de-excitations, met while "Scan directories" reads it,
// opens over the archive window that shows the jobs (not over a hidden leader) and names the
// file; so does a hint of the readers.
TEST(JobsArchiveInMainWindow, ReaderWindowsOfAScanOpenOverTheArchiveWindow) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    mwtest::UserDirScope scope{"jobsarchive_warning_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    const fs::path dir = scope.dir() / "scanned";
    const fs::path file = TdOutputWithBigDeexcitation(dir);
    ASSERT_FALSE(file.empty());

    const bool allowed = HintWindowsAllowed;
    HintWindowsAllowed = true;
    ScanInto(*form, dir);
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    ASSERT_TRUE(w.isVisible());
    TShowWarningForm* warning = ShowWarningForm();
    ASSERT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->parentWidget(), &w);
    EXPECT_TRUE(warning->isWindow());
    const std::string shown = warning->Memo1->toPlainText().toStdString();
    EXPECT_NE(shown.find("in " + file.string() + " has big de-excitations (-0.12081)"), std::string::npos) << shown;

    // A hint of the readers while the archive's scan reads.
    {
        const qv::TDialogOpenerScope over(&w);
        HintForm()->ShowSpecialHint(2);
    }
    EXPECT_TRUE(HintForm()->isVisible());
    EXPECT_EQ(HintForm()->parentWidget(), &w);
    EXPECT_TRUE(HintForm()->isWindow());

    warning->hide();
    HintForm()->hide();
    HintWindowsAllowed = allowed;
    w.close();
    qv::GetHeadlessNotifier().quiet = false;
}

// Calls the function as the window shows (its first showing while the object lives).
class TOnShow : public QObject {
public:
    TOnShow(QWidget* w, std::function<void()> fn) : FFn(std::move(fn)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show && FFn) std::exchange(FFn, nullptr)();
        return false;
    }

private:
    std::function<void()> FFn;
};

// The jobs a scan adds to the archive are in the archive file while the warning met in the scan
// waits for the user (they were written after it closed: a crash then lost the jobs the archive
// window showed); the file holds every job the tree shows.
TEST(JobsArchiveInMainWindow, TheArchiveFileHoldsTheScannedJobsWhileTheScanNotesWait) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    QV_REQUIRE_TESTDATA("gaussian/avo1__methane.g03");
    mwtest::UserDirScope scope{"jobsarchive_notes_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    TJobsDataBase& base = MainJobsBase();
    base.Clear();
    base.FChanged = false;
    base.FLoaded = false;
    const fs::path dir = scope.dir() / "runs ü";
    ASSERT_FALSE(TdOutputWithBigDeexcitation(dir).empty());
    fs::copy_file(qvtest::TestDataFile("gaussian/avo1__methane.g03"), dir / "methane.g03");
    const bool allowed = HintWindowsAllowed;
    HintWindowsAllowed = true;
    int ondisk = -1, inmemory = -1;
    TOnShow atwarning(ShowWarningForm(), [&] {
        TJobsDataBase back;
        back.LoadFromFile(ArchiveFilePath());
        ondisk = back.FCount;
        inmemory = base.FCount;
    });
    ScanInto(*form, dir, true);
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    ASSERT_TRUE(ShowWarningForm()->isVisible());
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.JobsBase(), &base);
    EXPECT_EQ(inmemory, 2);
    EXPECT_EQ(ondisk, inmemory);
    std::function<int(QTreeWidgetItem*)> leaves = [&](QTreeWidgetItem* item) {
        int n = 0;
        for (int i = 0; i < item->childCount(); ++i)
            n += item->child(i)->childCount() == 0 ? 1 : leaves(item->child(i));
        return n;
    };
    EXPECT_EQ(leaves(w.jobstree->invisibleRootItem()), ondisk);
    ShowWarningForm()->hide();
    HintWindowsAllowed = allowed;
    w.close();
    base.Clear();
    base.FChanged = false;
    base.FLoaded = false;
    qv::GetHeadlessNotifier().quiet = false;
}

// Under a real display the warning met during the scan and a hint opened while the scan read
// are in front of the archive window that shows the found jobs, their buttons in reach; the
// scan's log is a window of the archive window too.
TEST(JobsArchiveInMainWindow, ReaderWindowsOfAScanAreInFrontOfTheArchiveWindow) {
    QV_REQUIRE_REAL_DISPLAY();
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    mwtest::UserDirScope scope{"jobsarchive_warning_front_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    const fs::path dir = scope.dir() / "scanned";
    ASSERT_FALSE(TdOutputWithBigDeexcitation(dir).empty());
    const bool allowed = HintWindowsAllowed;
    HintWindowsAllowed = true;
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    w.hide();
    // A hint that a reader opens while the scan reads, the archive window still hidden.
    TScanLogForm& log = ScanLogWindow();
    QWidget* logparent = nullptr;
    QTimer::singleShot(0, [&] {
        const qv::TDialogOpenerScope over(&w);
        HintForm()->ShowSpecialHint(2);
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (log.isVisible()) logparent = log.parentWidget();
    });
    poll.start(5);
    ScanInto(*form, dir);
    poll.stop();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(logparent, &w);
    TShowWarningForm* warning = ShowWarningForm();
    ASSERT_TRUE(warning->isVisible());
    ASSERT_TRUE(HintForm()->isVisible());
    // Each over a corner of the archive window, where it would cover them, apart from each other.
    const QRect archive = w.geometry();
    warning->move(archive.topLeft() + QPoint(10, 10));
    HintForm()->move(archive.bottomRight() - QPoint(HintForm()->width(), HintForm()->height()) - QPoint(10, 10));
    ASSERT_FALSE(warning->geometry().intersects(HintForm()->geometry()));
    for (QWidget* d : {static_cast<QWidget*>(warning), static_cast<QWidget*>(HintForm())}) {
        ASSERT_TRUE(archive.contains(d->geometry())) << d->windowTitle().toStdString();
        EXPECT_TRUE(InFrontOnScreen(d)) << d->windowTitle().toStdString();
    }
    warning->hide();
    HintForm()->hide();
    HintWindowsAllowed = allowed;
    w.close();
    qv::GetHeadlessNotifier().quiet = false;
}

// "Scan directories" while the archive window is open (it stays on top): the folder chooser is
// a window of the archive window, in front of it with its buttons in reach; without the archive
// window it is one of the main window.
TEST(JobsArchiveInMainWindow, TheFolderChooserOpensInFrontOfTheOpenArchiveWindow) {
    mwtest::UserDirScope scope{"jobsarchive_chooser_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    TJobsDataBase& base = ArchiveOfBenzene();
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "archive window open" : "archive window closed");
        if (open) {
            EXPECT_TRUE(qvtest::Choose(form->findChild<QAction*>("Viewcontentsofthejobsarchive1")));
            ASSERT_TRUE(w.isVisible());
        } else {
            w.close();
        }
        TChooseScanDirForm& choose = ChooseScanDirForm();
        QWidget* parent = nullptr;
        bool shown = false, infront = false;
        QTimer::singleShot(0, [&] {
            parent = choose.parentWidget();
            shown = choose.isVisible();
            // Under a real display the whole chooser is what the screen shows, over the archive.
            infront = !open || QGuiApplication::platformName() != "xcb" || InFrontOnScreen(&choose);
            choose.CancelButton->click();
        });
        EXPECT_TRUE(qvtest::Choose(form->findChild<QAction*>("Scandirectoriesandshowfoundjobs1")));
        EXPECT_TRUE(shown);
        EXPECT_EQ(parent, open ? static_cast<QWidget*>(&w) : static_cast<QWidget*>(form.get()));
        EXPECT_TRUE(infront);
        EXPECT_TRUE(choose.isWindow());
    }
    base.Clear();
    base.FChanged = false;
    base.FLoaded = false;
    qv::GetHeadlessNotifier().quiet = false;
}

// The archive window that shows the jobs of a scan keeps painting its picture while its own
// warning (the de-excitations met in the scan) is the active window: choosing another job draws
// that job. The preview ends when a window that is not its own becomes active.
TEST(JobsArchiveInMainWindow, TheArchivePaintsWhileItsOwnWarningIsActive) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--water_ccsdt.log");
    mwtest::UserDirScope scope{"jobsarchive_paint_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    mwtest::LoadCurrent(kWater);
    const fs::path dir = scope.dir() / "scanned";
    ASSERT_FALSE(TdOutputWithBigDeexcitation(dir).empty());
    fs::copy_file(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--water_ccsdt.log"), dir / "water.log");
    const bool allowed = HintWindowsAllowed;
    HintWindowsAllowed = true;
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    w.SetTreeCategory(jtcName); // the jobs are the tree's top level
    ScanInto(*form, dir);
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.jobstree->topLevelItemCount(), 2);
    TShowWarningForm* warning = ShowWarningForm();
    ASSERT_TRUE(warning->isVisible());
    ASSERT_EQ(warning->parentWidget(), &w);
    ASSERT_TRUE(MakeActive(warning));
    EXPECT_TRUE(w.PreviewEnabled());
    for (int i : {1, 0}) {
        const QImage before = w.MolImg->pixmap().toImage();
        w.jobstree->setCurrentItem(w.jobstree->topLevelItem(i));
        ASSERT_NE(w.CurJob(), nullptr);
        EXPECT_EQ(CurrentMolecule().AtomsCount, static_cast<int>(w.CurJob()->Atoms.size()));
        const QImage now = w.MolImg->pixmap().toImage();
        EXPECT_GT(NonBackground(now), 1000) << i;
        EXPECT_FALSE(now == before) << i;
    }
    // Under a real display the archive window is what the screen shows where the warning leaves it.
    if (QGuiApplication::platformName() == "xcb") {
        warning->move(w.geometry().right() - warning->width() / 2, w.geometry().top() + 40);
        mwtest::Settle();
        const QRect r = w.geometry();
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        const QImage own = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(screen.size(), own.size());
        // The warning, and the hint window the scan may show where it was first placed, stand over it.
        QRegion covered(warning->frameGeometry().translated(-r.topLeft()));
        if (HintForm()->isVisible()) covered += HintForm()->frameGeometry().translated(-r.topLeft());
        int same = 0, seen = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                if (covered.contains(QPoint(x, y))) continue;
                ++seen;
                same += screen.pixel(x, y) == own.pixel(x, y);
            }
        EXPECT_GT(same, seen * 9 / 10);
    }
    // The main window active: the preview ends and the main molecule comes back.
    ASSERT_TRUE(MakeActive(form.get()));
    EXPECT_FALSE(w.PreviewEnabled());
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    warning->hide();
    HintWindowsAllowed = allowed;
    w.close();
    qv::GetHeadlessNotifier().quiet = false;
}

// Why a window manager would not keep the box in front of the archive window, which stays on
// top: it is not one of the archive window's own windows (transient for it, or for one of its
// windows), it lies in a lower layer than the archive window, it is not over the archive window,
// or, under a real display, the screen does not show it.
std::string CoveringFault(QWidget& box, QWidget& archive) {
    std::ostringstream fault;
    QWindow* own = box.windowHandle();
    if (!own || !archive.windowHandle()) return "no native window";
    bool owned = false;
    for (QWindow* p = own->transientParent(); p; p = p->transientParent()) owned = owned || p == archive.windowHandle();
    if (!owned)
        fault << "not a window of the archive window (transient for \""
              << (own->transientParent() ? own->transientParent()->title().toStdString() : std::string("nothing"))
              << "\"); ";
    if ((archive.windowHandle()->flags() & Qt::WindowStaysOnTopHint) && !(own->flags() & Qt::WindowStaysOnTopHint))
        fault << "in a lower layer than the archive window, which stays on top; ";
    if (!archive.frameGeometry().contains(box.frameGeometry().center())) fault << "not over the archive window; ";
    if (QGuiApplication::platformName() == "xcb" && !InFrontOnScreen(&box)) fault << "not what the screen shows; ";
    return fault.str();
}

// A message raised while the archive window is open opens in front of it, where the user works:
// a formula template that cannot be read (the box stood under the archive window, blocking every
// input), and a scan of a folder that does not exist.
TEST(JobsArchiveInMainWindow, MessagesOpenInFrontOfTheOpenArchiveWindow) {
    mwtest::UserDirScope scope{"jobsarchive_message_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(900, 700));
    const std::unique_ptr<QObject> placing(KeepWindowsInsideTheScreen(QApplication::instance()));
    qv::QtNotifier boxes;
    const qv::ScopedNotifier shown(boxes);
    TJobsDataBase& base = ArchiveOfBenzene();
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    std::map<std::string, std::string> faults;
    std::string now;
    auto box = [&](QWidget& d) {
        auto* b = qobject_cast<QMessageBox*>(&d);
        if (!b) return false;
        faults[now] = b->text().toStdString() + ": " + CoveringFault(*b, w);
        b->accept();
        return true;
    };
    // A template of an element that does not exist, typed in the formula filter's template query.
    now = "template";
    ASSERT_TRUE(qvtest::Choose(form->findChild<QAction*>("Viewcontentsofthejobsarchive1")));
    ASSERT_TRUE(MakeActive(&w));
    QTimer::singleShot(0, [&] {
        qvtest::TModalAnswerer answers({qvtest::EnterText("Q2"), box});
        FilterForm().TemplateBtn->click();
        FilterForm().CancelButton->click();
    });
    w.FilterBtn->click();
    // "Scan directories" of a folder that does not exist.
    now = "scan";
    ASSERT_TRUE(MakeActive(&w));
    {
        qvtest::TModalAnswerer answers({qvtest::Answer<TChooseScanDirForm>([&](TChooseScanDirForm& d) {
                                            d.LabeledEdit1->setText(QString::fromStdString((scope.dir() / "gone").string()));
                                            d.CheckBox1->setChecked(false);
                                            d.OkButton->click();
                                        }),
                                        box});
        EXPECT_TRUE(qvtest::Choose(form->findChild<QAction*>("Scandirectoriesandshowfoundjobs1")));
    }
    ASSERT_EQ(faults.size(), 2u);
    for (const auto& [what, fault] : faults) EXPECT_EQ(fault.substr(fault.find(": ") + 2), "") << what << ": " << fault;
    w.close();
    base.Clear();
    base.FChanged = false;
    base.FLoaded = false;
}

// tools/jobsarchive-screenshots runs it under Xvfb.
TEST(JobsArchiveScreens, ArchiveWindowWithAPreviewedJob) {
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(!dir.isEmpty());
    QV_REQUIRE_TESTDATA("gaussian");
    mwtest::UserDirScope scope{"jobsarchive_screens_user"};
    auto form = mwtest::ShowFreshMainForm(QSize(1000, 700));
    auto temporary = std::make_unique<TJobsDataBase>();
    TScanLog scan(ScanLogWindow());
    ASSERT_TRUE(ScanDirectoryIntoBase(qvtest::TestDataFile("gaussian").string(), *temporary, scan));
    Tjobsbaseform& w = JobsBaseForm(*form, form->Core.Doc.Molecule);
    w.resize(1000, 620);
    w.ShowData(std::move(temporary));
    w.jobstree->expandAll();
    const auto found = w.jobstree->findItems("cclib__basicGaussian16--dvb_gopt.out", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    w.jobstree->setCurrentItem(found[0]);
    w.jobstree->scrollToItem(found[0]);
    mwtest::Settle();
    w.DrawPreview();
    EXPECT_GT(NonBackground(w.MolImg->pixmap().toImage()), 1000);
    w.grab().save(QString::fromUtf8(dir) + "/jobsarchive-preview.png");
    w.close();
    qv::GetHeadlessNotifier().quiet = false;
}

} // namespace jobsarchive_mainwindow_test
