// Every menu item reaches a handler: a file of each broad kind is opened, every item of every
// Data Explorer pop-up is triggered on each kind of node the file gives, then every item of the
// main window's menus; an item that reports that it has no handler fails the walk. Windows that
// wait for an answer are closed, other programs are not started and links are not opened.
#include "main_form_fixture.h"
#include "recording_runner.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/run_commands.h"
#include "platform/notifier.h"
#include "platform/process_runner.h"
#include "render/picture.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace menuwalk_test {

// Catches the browser openings of help links.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl&) {}
};

// The enabled items below a menu, each by its path of object names (captions where unnamed).
void LeafPaths(QMenu* m, const QStringList& prefix, std::vector<QStringList>& out) {
    emit m->aboutToShow(); // menus that fill or enable their items when opened
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        QStringList path = prefix;
        path << (a->objectName().isEmpty() ? a->text() : a->objectName());
        if (a->menu())
            LeafPaths(a->menu(), path, out);
        else
            out.push_back(path);
    }
}

QAction* FindByPath(QMenu* m, const QStringList& path) {
    for (qsizetype i = 0; m && i < path.size(); ++i) {
        if (i > 0) emit m->aboutToShow();
        QAction* found = nullptr;
        for (QAction* a : m->actions())
            if ((a->objectName().isEmpty() ? a->text() : a->objectName()) == path[i]) found = a;
        if (!found) return nullptr;
        if (i + 1 == path.size()) return found;
        m = found->menu();
    }
    return nullptr;
}

// The unhandled commands reported since the last call.
std::vector<std::string> TakeFallThroughs() {
    std::vector<std::string> r;
    for (const std::string& a : qv::GetHeadlessNotifier().assertions)
        if (a.find("has no handler") != std::string::npos) r.push_back(a);
    qv::GetHeadlessNotifier().Clear();
    return r;
}

struct TWalkFile {
    const char* file;
    const char* kind;
};

// One file of each broad kind; together their nodes offer every pop-up of the explorer.
const TWalkFile kFiles[] = {
    {"gaussian/cclib__basicGaussian16--dvb_ir.out", "Gaussian optimisation and frequencies"},
    {"gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log", "Gaussian relaxed scan"},
    {"gaussian/cclib__basicGaussian16--dvb_td.out", "Gaussian excited states"},
    {"cif/obabel__test02.nohall.cif", "crystal"},
    {"cube/iodata__cubegen_h2o_5points.cube", "cube"},
    {"xyz/chemfiles__trajectory.xyz", "trajectory"},
    {"molden/iodata__h2o_ccpvdz_cfour.molden", "orbitals"},
    {"sdf/chemfiles__aspirin.sdf", "molecule file"},
    {"pdb/chemfiles__short-atom.pdb", "protein"},
    {"off/trimesh__comments.off", "cavity mesh"},
};

// The buttons of the explorer's panels that open pop-up menus.
const char* const kPopupButtons[] = {"ToolsButton",         "CrystToolsButton",      "ShowSpectrumButton",
                                     "ViewScanGraphButton", "JobToolsButton",        "ResultDataToolsButton",
                                     "OptToolsButton"};

class MenuWalk : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : {"https", "http", "file"}) QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
        qv::SetProcessRunner(&runner);
        runner.failStart = true;
        form = mwtest::ShowFreshMainForm(QSize(1000, 700));
        // Windows that wait for an answer (modal, or shown with a loop of their own) are answered
        // with Cancel, so each item returns; the tool windows items open are closed as well. An
        // answer is a user action of its own: the work of an item is counted up to it and anew
        // after it.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            bool closed = false;
            auto close = [&closed](QWidget* w) {
                w->close();
                closed = true;
            };
            if (QWidget* w = QApplication::activeModalWidget()) close(w);
            if (QWidget* p = QApplication::activePopupWidget()) close(p);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && qobject_cast<QDialog*>(w)) close(w);
            if (closed && counted) CheckWork(" (until its window was answered)");
        });
        closer.start(10);
    }
    void TearDown() override {
        closer.stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible()) w->close();
        form.reset();
        qv::SetProcessRunner(nullptr);
        for (const char* scheme : {"https", "http", "file"}) QDesktopServices::unsetUrlHandler(scheme);
        qv::GetHeadlessNotifier().quiet = false;
    }

    // The work since the last check: the item (or the answer to its window) builds the picture's
    // scene, fits its view and draws its frame at most once each and the refined frame at most
    // once, and every pass of a loop it starts (a camera flight, an animation) keeps to one of
    // each. A preview window's frames are its own.
    void CheckWork(const std::string& when) {
        const TWorkCounts& work = form->Core.Picture.Work;
        const TWorkTally& a = work.Actions;
        const long long builds = a.Builds - since.Actions.Builds, fits = a.Fits - since.Actions.Fits,
                        frames = a.Frames - since.Actions.Frames, fine = work.FineFrames - since.FineFrames,
                        overbudget = work.LoopPassesOverBudget - since.LoopPassesOverBudget;
        if (builds > 1 || fits > 1 || frames > 1 || fine > 1)
            ADD_FAILURE() << *counted << when << ": " << builds << " scene builds, " << fits << " fits, " << frames
                          << " frames, " << fine << " refined frames (at most one each)";
        if (overbudget > 0)
            ADD_FAILURE() << *counted << when << ": " << overbudget << " loop passes built, fitted or drew more than once";
        since = work;
    }

    // Triggers one item as a click would: the menu closes first, then the command runs; its work
    // is counted until the events it left are handled.
    void Trigger(QMenu* menu, const QStringList& path, const std::string& where) {
        QAction* a = FindByPath(menu, path);
        if (!a) return; // an earlier item changed what the menu offers
        menu->hide();
        const std::string item = where + " > " + path.join(" > ").toStdString();
        counted = item;
        since = form->Core.Picture.Work;
        a->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
        ++triggered;
        CheckWork("");
        counted.reset();
        for (const std::string& f : TakeFallThroughs()) ADD_FAILURE() << item << ": " << f;
    }

    // Every pop-up of the explorer on the first node of each kind.
    void WalkExplorer(const std::string& file) {
        Tresultdataform* w = resultdataform();
        ASSERT_NE(w, nullptr);
        std::set<TNodeKind> seen;
        for (size_t i = 0; i < w->Tree.Nodes().size(); ++i) {
            const TNodeKind kind = w->Tree.Nodes()[i]->Data->Kind();
            if (!seen.insert(kind).second) continue;
            auto select = [&]() -> bool {
                if (i >= w->Tree.Nodes().size() || w->Tree.Nodes()[i]->Data->Kind() != kind) return false;
                w->ClickNode(w->Tree.Nodes()[i]);
                QApplication::processEvents();
                return true;
            };
            for (const char* name : kPopupButtons) {
                if (!select()) break;
                auto* button = w->findChild<QToolButton*>(name);
                ASSERT_NE(button, nullptr) << name;
                if (!button->isVisible() || !button->isEnabled()) continue;
                auto open = [&]() -> QMenu* {
                    button->click();
                    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
                };
                QMenu* menu = open();
                if (!menu) continue; // the button opens no menu for this node
                std::vector<QStringList> paths;
                LeafPaths(menu, {}, paths);
                menu->close();
                const std::string where = file + " [" + w->Tree.Nodes()[i]->Text + "] " + name;
                for (const QStringList& path : paths) {
                    if (!select()) break;
                    if (!button->isVisible()) break;
                    QMenu* m = open();
                    if (!m) break;
                    Trigger(m, path, where);
                    m->deleteLater();
                }
            }
        }
    }

    // Every item of the main window's menus.
    void WalkMainMenus(const std::string& file) {
        // Items that leave the test's world: the desktop's file associations and the end of the program.
        const std::set<QString> skipped = {"Exit1", "Associate Quorvanta with files"};
        for (QToolButton* b : form->findChildren<QToolButton*>()) {
            QMenu* menu = b->menu();
            if (!menu || !b->isVisible()) continue;
            std::vector<QStringList> paths;
            LeafPaths(menu, {}, paths);
            for (const QStringList& path : paths) {
                const QAction* a = FindByPath(menu, path);
                if (!a || skipped.count(a->objectName()) || skipped.count(a->text())) continue;
                Trigger(menu, path, file + " main menu " + b->text().toStdString());
            }
        }
    }

    UrlCatcher catcher;
    qvtest::RecordingRunner runner;
    mwtest::UserDirScope scope{"menuwalk_user"};
    std::unique_ptr<TMainForm> form;
    QTimer closer;
    int triggered = 0;
    // The item whose work is counted, and the counts at the start of its stretch.
    std::optional<std::string> counted;
    TWorkCounts since;
};

TEST_F(MenuWalk, EveryItemOfEveryMenuReachesAHandler) {
    for (const TWalkFile& f : kFiles) QV_REQUIRE_TESTDATA(f.file);
    for (const TWalkFile& f : kFiles) {
        SCOPED_TRACE(std::string(f.kind) + ": " + f.file);
        form->Core.Doc.Results.Clear();
        ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(f.file).string())) << f.file;
        QApplication::processEvents();
        TakeFallThroughs();
        WalkExplorer(f.file);
    }
    // The main menus on the first kind's job (items that clear it run on what is left).
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(kFiles[0].file).string()));
    QApplication::processEvents();
    WalkMainMenus(kFiles[0].file);
    EXPECT_GT(triggered, 200);
}

} // namespace menuwalk_test

#include "menu_walk_test.moc"
