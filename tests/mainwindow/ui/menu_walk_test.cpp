// Every command reaches its handler and is one change: a file of each broad kind is opened, and
// with no atom, one to four atoms and every atom selected, every item of the main window's menus
// and of every Data Explorer pop-up (on the first node of each kind) is chosen as a person chooses
// it, and every node of the results tree is clicked. An item that reports that it has no handler
// fails the walk, and so does an item, a click or the answer to a window that builds the scene,
// fits the view or draws more than once, that runs a loop showing frames beyond its budget or
// twice, or that changes the document other than by one undo step. Windows that wait are answered with their defaults; a file chooser that saves gets a file
// of the walk's folder, one that opens is cancelled; other programs are not started and links are
// not opened.
#include "menu_walk.h"

#include "derived_views_check.h"
#include "installed_molecule.h"
#include "mainwindow/ui/animation_frames_window.h"
#include "mainwindow/ui/fragments_extractor.h"
#include "molecule/ui/rotator_form.h"
#include "molecule/current_molecule.h"
#include "molecule/scene_preview.h"
#include "test_data.h"

#include <QDesktopServices>

namespace menuwalk {

class TUrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl&) {}
};

// A window answered with OK so many times within one item is cancelled from then on: a command
// that asks again until it likes the answer ends.
constexpr int kDefaultAnswersPerItem = 3;

void TMenuWalk::SetUp() {
    catcher = std::make_unique<TUrlCatcher>();
    for (const char* scheme : {"https", "http", "file"}) QDesktopServices::setUrlHandler(scheme, catcher.get(), "Open");
    qv::SetProcessRunner(&runner);
    runner.failStart = true;
    saved = scope.dir() / "saved";
    std::filesystem::create_directories(saved);
    // No other running copy answers (nor keeps the walk waiting for its answer).
    qputenv("QV_COPIES_DIR", QString::fromStdString((scope.dir() / "copies").string()).toLocal8Bit());
    form = mwtest::ShowFreshMainForm(QSize(1000, 700));
    // The lattice tools' pauses end at once.
    pauses = std::make_unique<qvtest::TQuickPauses>();
    QObject::connect(&closer, &QTimer::timeout, [this] { AnswerWaitingWindows(); });
    closer.start(10);
}

void TMenuWalk::TearDown() {
    RecordProperty("chosen", chosen);
    RecordProperty("clicks", clicks);
    RecordProperty("answers", answers);
    RecordProperty("freshchecks", freshchecks);
    closer.stop();
    CloseLeftWindows();
    pauses.reset();
    form.reset();
    qv::SetProcessRunner(nullptr);
    qunsetenv("QV_COPIES_DIR");
    for (const char* scheme : {"https", "http", "file"}) QDesktopServices::unsetUrlHandler(scheme);
    qv::GetHeadlessNotifier().quiet = false;
}

void TMenuWalk::OpenFile(const std::string& name) {
    file = name;
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(name).string())) << name;
    QApplication::processEvents();
    const TMolecule& mol = form->Core.Doc.Molecule;
    opened = {mol.AtomsCount, mol.BondsCount, form->Core.Doc.Results.fjobscount};
    TakeFallThroughs();
}

void TMenuWalk::Restore(TSelection selection) {
    const TMolecule& mol = form->Core.Doc.Molecule;
    const TOpened now{mol.AtomsCount, mol.BondsCount, form->Core.Doc.Results.fjobscount};
    // A full history drops its first entry with each step: the walk's history check counts entries.
    const bool historyfull = mol.CurMolState.MolLog.FCoordsCount >= TCoordLog::MaxCoords - 2;
    if (now.atoms != opened.atoms || now.bonds != opened.bonds || now.jobs != opened.jobs || form->Core.FViewMode != vmImage ||
        historyfull) {
        if (form->Core.FViewMode != vmImage) form->Core.SetViewMode(vmImage);
        OpenFile(file);
    }
    Select(selection);
}

void TMenuWalk::Select(TSelection selection) {
    TMolecule& mol = form->Core.Doc.Molecule;
    std::vector<int> atoms;
    const int n = selection == TSelection::All ? mol.AtomsCount : static_cast<int>(selection);
    for (int i = 0; i < n && i < mol.AtomsCount; ++i) atoms.push_back(i);
    if (mol.AllSelectedArray() == atoms) return;
    mol.DeselectAll();
    if (!atoms.empty()) mol.SetSelectedFromArray(atoms);
    QApplication::processEvents();
}

void TMenuWalk::StartCounting(const std::string& what) {
    counted = what;
    since = itemStart = form->Core.Picture.Work;
    answersInItem = 0;
    historyMark = mwtest::MarkHistory(form->Core.Doc.Molecule);
}

void TMenuWalk::CheckWork(const std::string& when) {
    const TWorkCounts& work = form->Core.Picture.Work;
    const TWorkTally& a = work.Actions;
    const long long builds = a.Builds - since.Actions.Builds, fits = a.Fits - since.Actions.Fits,
                    frames = a.Frames - since.Actions.Frames, fine = work.FineFrames - since.FineFrames,
                    overbudget = work.LoopPassesOverBudget - since.LoopPassesOverBudget,
                    again = work.LoopsRunAgain - since.LoopsRunAgain;
    const std::string what = *counted + when;
    if (builds > 1 || fits > 1 || frames > 1 || fine > 1)
        ADD_FAILURE() << what << ": " << builds << " scene builds, " << fits << " fits, " << frames << " frames, "
                      << fine << " refined frames (at most one each)";
    if (overbudget > 0)
        ADD_FAILURE() << what << ": " << overbudget << " passes of the loop \"" << work.LoopAtFault
                      << "\" went beyond its budget";
    if (again > 0) ADD_FAILURE() << what << ": the loop \"" << work.LoopAtFault << "\" ran again within one action";
    stretchStart = since;
    since = work;
}

void TMenuWalk::CheckPictureShowsTheDocument(const std::string& when) {
    TMainWindowCore& core = form->Core;
    if (!counted || core.MotionLoopRunning || ScenePreviewRunning(core.Doc.Molecule)) return;
    // The views as the window shows them, before the fresh frame presents anything.
    if (const std::string views = mwtest::DerivedViewsDifference(*form); !views.empty())
        ADD_FAILURE() << *counted << when << ": " << views;
    const std::string difference = mwtest::FreshFrameDifference(*form);
    if (!difference.empty()) ADD_FAILURE() << *counted << when << ": " << difference;
    ++freshchecks;
    // The fresh frame let the loop turn: what the core did at that turn counts with the stretch
    // before it (a scene built again after the item's own build is a second build).
    since = stretchStart;
    CheckWork(when + " (with the loop's turn after it)");
}

// A window that shows structures of its own in the document's molecule while it is open: the
// fragments extractor (the whole molecule parked, given back when it closes), the frames window
// and the rotation of a fragment (the frame or the turn they leave is one step when they go).
static bool WindowShowsItsStructures() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() &&
            (qobject_cast<TFragmentsExtractorForm*>(w) || qobject_cast<TAnimShotsForm*>(w) || qobject_cast<TRotatorForm*>(w)))
            return true;
    return false;
}

void TMenuWalk::CheckHistory(const std::string& when) {
    const TMolecule& mol = form->Core.Doc.Molecule;
    // A preview shows its structure in the document's molecule, whose own is parked meanwhile.
    if (!counted || ScenePreviewRunning(mol) || WindowShowsItsStructures()) return;
    if (const std::string history = mwtest::HistoryDifference(mol, historyMark); !history.empty())
        ADD_FAILURE() << *counted << when << ": " << history;
    historyMark = mwtest::MarkHistory(mol);
}

void TMenuWalk::StopCounting() {
    CheckWork("");
    CheckHistory("");
    // Over the whole item, its windows' waits too, every frame drawn is one the core showed.
    const TWorkTally& a = form->Core.Picture.Work.Actions;
    if (const long long own = (a.Frames - itemStart.Actions.Frames) - (a.Shown - itemStart.Actions.Shown))
        ADD_FAILURE() << *counted << ": " << own << " frames drawn that the core did not show";
    CheckPictureShowsTheDocument("");
    // What closing the windows the item left changes is held to the history too.
    CloseLeftWindows();
    CheckHistory(" (closing the windows it left)");
    counted.reset();
    for (const std::string& f : TakeFallThroughs()) ADD_FAILURE() << file << ": " << f;
}

void TMenuWalk::AnswerWaitingWindows() {
    if (answering) return;
    if (QWidget* p = QApplication::activePopupWidget(); p && counted) p->close();
    QWidget* waiting = QApplication::activeModalWidget();
    if (!waiting)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w) && !qobject_cast<TProgressFormView*>(w)) waiting = w;
    if (!waiting || qobject_cast<TProgressFormView*>(waiting)) return;
    if (counted) {
        CheckWork(" (until its window was answered)");
        CheckHistory(" (until its window was answered)");
        CheckPictureShowsTheDocument(" (while its window waits)");
    }
    // The answer comes after this turn of the closer: a window it opens in turn is answered too.
    answering = waiting;
    QTimer::singleShot(0, waiting, [this, waiting] {
        answering = nullptr;
        Answer(*waiting);
    });
}

void TMenuWalk::Answer(QWidget& w) {
    ++answers;
    // A window that stays after its answer (a tool window that applies) is closed.
    if (!answeredWindows.insert(&w).second) {
        w.close();
        return;
    }
    if (auto* chooser = qobject_cast<QFileDialog*>(&w)) {
        QLineEdit* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        if (chooser->acceptMode() == QFileDialog::AcceptSave && chooser->fileMode() != QFileDialog::Directory && name) {
            name->setText(QString::fromStdString((saved / ("walk" + std::to_string(answers))).string()));
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            QTest::keyClick(&w, Qt::Key_Escape);
        }
        return;
    }
    if (const TOtherAnswer* other = OtherAnswerOf(w)) {
        if (other == otherGiven) {
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (b->text() == other->button && b->isVisible() && b->isEnabled()) return QTest::mouseClick(b, Qt::LeftButton);
            ADD_FAILURE() << *counted << ": no button \"" << other->button << "\" to press";
        } else if (!otherGiven) {
            otherOffered = other;
        }
    }
    QAbstractButton* ok = ++answersInItem <= kDefaultAnswersPerItem ? DefaultAnswerButton(w) : nullptr;
    if (ok) FillIn(w);
    if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    else QTest::keyClick(&w, Qt::Key_Escape);
}

void TMenuWalk::CloseLeftWindows() {
    qvtest::CloseOpenMenus();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
    answeredWindows.clear();
}

bool TMenuWalk::Choose(const std::function<QMenu*()>& open, const QStringList& path, const std::string& what) {
    QMenu* menu = open();
    if (!menu) return false;
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        QAction* sub = ItemNamed(*menu, path[i]);
        if (!sub || !sub->menu() || !sub->isEnabled()) break;
        menu->setActiveAction(sub);
        QTest::keyClick(menu, Qt::Key_Right);
        menu = sub->menu();
    }
    QAction* item = ItemNamed(*menu, path.last());
    if (!item || !item->isEnabled() || !menu->isVisible()) {
        qvtest::CloseOpenMenus();
        return false;
    }
    StartCounting(what);
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    ++chosen;
    StopCounting();
    QApplication::processEvents();
    // A window of the item offered another answer: the item once more, given that answer.
    if (const TOtherAnswer* other = std::exchange(otherOffered, nullptr)) {
        otherGiven = other;
        Choose(open, path, what + " (answered \"" + other->button + "\")");
        otherGiven = nullptr;
    }
    return true;
}

void TMenuWalk::WalkMainMenus(TSelection selection) {
    for (QToolButton* b : form->findChildren<QToolButton*>()) {
        QMenu* menu = b->menu();
        if (!menu || !b->isVisible()) continue;
        std::vector<QStringList> paths;
        LeafPaths(menu, {}, paths);
        for (const QStringList& path : paths) {
            if (SkippedItems().count(path.last())) continue;
            Restore(selection);
            const QString title = QString(b->text()).remove('&');
            const std::string what = file + " (" + SelectionName(selection) + ") main menu " + title.toStdString() + " > " +
                                     path.join(" > ").toStdString();
            Choose(
                [b, menu] {
                    menu->popup(b->mapToGlobal(QPoint(0, b->height())));
                    return menu;
                },
                path, what);
        }
    }
}

namespace {

// The tree's items, top to bottom, every branch expanded.
std::vector<QTreeWidgetItem*> TreeItems(QTreeWidget& tree) {
    tree.expandAll();
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) items.push_back(*it);
    return items;
}

// The node an item of the window shows; null when the model has no such node.
const TTreeNode* NodeOf(Tresultdataform& w, const QTreeWidgetItem* item) {
    for (const TTreeNode* n : w.Tree.Nodes())
        if (w.ItemOf(n) == item) return n;
    return nullptr;
}

// The item of the first node of a kind; null when the tree has none.
QTreeWidgetItem* FirstItemOfKind(Tresultdataform& w, TNodeKind kind) {
    TreeItems(*w.datatree());
    for (const TTreeNode* n : w.Tree.Nodes())
        if (n->Data && n->Data->Kind() == kind) return w.ItemOf(n);
    return nullptr;
}

} // namespace

void TMenuWalk::ClickNode(QTreeWidgetItem* item, bool twice, const std::string& what) {
    QTreeWidget* tree = item->treeWidget();
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    StartCounting(what);
    if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    else QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ++clicks;
    StopCounting();
}

void TMenuWalk::ClickEveryNode(TSelection selection) {
    Restore(selection);
    Tresultdataform* w = Explorer();
    ASSERT_NE(w, nullptr);
    const size_t count = TreeItems(*w->datatree()).size();
    std::set<TNodeKind> doubled;
    for (size_t i = 0; i < count; ++i) {
        const std::vector<QTreeWidgetItem*> items = TreeItems(*w->datatree());
        if (i >= items.size()) break; // a click changed the tree
        const TTreeNode* node = NodeOf(*w, items[i]);
        const bool twice = node && node->Data && doubled.insert(node->Data->Kind()).second;
        Select(selection);
        ClickNode(items[i], false, file + " (" + SelectionName(selection) + ") click on [" + items[i]->text(0).toStdString() + "]");
        const std::vector<QTreeWidgetItem*> again = TreeItems(*w->datatree());
        if (twice && i < again.size())
            ClickNode(again[i], true,
                      file + " (" + SelectionName(selection) + ") double click on [" + again[i]->text(0).toStdString() + "]");
    }
}

void TMenuWalk::WalkExplorer(TSelection selection) {
    Restore(selection);
    Tresultdataform* w = Explorer();
    ASSERT_NE(w, nullptr);
    std::vector<TNodeKind> kinds;
    for (const TTreeNode* n : w->Tree.Nodes())
        if (n->Data && std::find(kinds.begin(), kinds.end(), n->Data->Kind()) == kinds.end()) kinds.push_back(n->Data->Kind());
    for (const TNodeKind kind : kinds) {
        // The node's item clicked: false when the tree no longer has the kind.
        auto focus = [&]() -> bool {
            QTreeWidgetItem* item = FirstItemOfKind(*w, kind);
            if (!item) return false;
            ClickNode(item, false, file + " (" + SelectionName(selection) + ") click on [" + item->text(0).toStdString() + "]");
            return true;
        };
        for (const char* name : kPopupButtons) {
            if (!focus()) break;
            auto* button = w->findChild<QToolButton*>(name);
            ASSERT_NE(button, nullptr) << name;
            auto open = [button]() -> QMenu* {
                if (!button->isVisible() || !button->isEnabled()) return nullptr;
                QTest::mouseClick(button, Qt::LeftButton);
                return qobject_cast<QMenu*>(QApplication::activePopupWidget());
            };
            QMenu* menu = open();
            if (!menu) continue; // the button opens no menu for this node
            std::vector<QStringList> paths;
            LeafPaths(menu, {}, paths);
            qvtest::CloseOpenMenus();
            const std::string where = file + " (" + SelectionName(selection) + ") [" + FirstItemOfKind(*w, kind)->text(0).toStdString() + "] " + name;
            for (const QStringList& path : paths) {
                Restore(selection);
                if (!focus()) break;
                Choose(open, path, where + " > " + path.join(" > ").toStdString());
            }
        }
    }
}

// One file of each broad kind; together their nodes offer every pop-up of the explorer. The
// first four are walked with no atom, one, two and every atom selected over the main menus, the
// pop-ups and the tree; the rest give the pop-ups their nodes. Three and four atoms selected (an
// angle and a dihedral) are walked on the optimisation, whose nodes offer the most commands, and
// on the trajectory's unbonded atoms, which commands move one by one (Superpose atoms moves the
// third alone); the crystal's tools take the same roads with three atoms as with two or all, and
// the water of the orbitals has three atoms.
const TWalkFile kFiles[] = {
    {"gaussian/cclib__basicGaussian16--dvb_ir.out", "Gaussian optimisation and vibrations", true},
    {"cif/obabel__test02.nohall.cif", "crystal"},
    {"xyz/chemfiles__trajectory.xyz", "trajectory", true},
    {"molden/iodata__h2o_ccpvdz_cfour.molden", "orbitals"},
    {"gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log", "Gaussian relaxed scan"},
    {"gaussian/cclib__basicGaussian16--dvb_td.out", "Gaussian excited states"},
    {"cube/iodata__cubegen_h2o_5points.cube", "cube"},
    {"sdf/chemfiles__aspirin.sdf", "molecule file"},
    {"pdb/chemfiles__short-atom.pdb", "protein"},
    {"off/trimesh__comments.off", "cavity mesh"},
};
constexpr size_t kFullyWalked = 4;

struct TWalkCase {
    size_t file;
    TSelection selection;
};

class MenuWalk : public TMenuWalk, public ::testing::WithParamInterface<TWalkCase> {};

// The main menus, the pop-ups and the tree of one file with one selection.
TEST_P(MenuWalk, EveryCommandReachesAHandlerAndIsOneChange) {
    const TWalkFile& f = kFiles[GetParam().file];
    QV_REQUIRE_TESTDATA(f.file);
    SCOPED_TRACE(std::string(f.kind) + ": " + f.file);
    // Each part starts from the file as it opens (a mode clicked last would animate on).
    OpenFile(f.file);
    ClickEveryNode(GetParam().selection);
    OpenFile(f.file);
    WalkExplorer(GetParam().selection);
    OpenFile(f.file);
    WalkMainMenus(GetParam().selection);
    EXPECT_GT(chosen, 200);
    EXPECT_GT(clicks, 0);
}

std::vector<TWalkCase> WalkCases() {
    std::vector<TWalkCase> cases;
    for (size_t f = 0; f < kFullyWalked; ++f)
        for (TSelection s : {TSelection::None, TSelection::OneAtom, TSelection::TwoAtoms, TSelection::ThreeAtoms, TSelection::FourAtoms,
                             TSelection::All})
            if (kFiles[f].angles || (s != TSelection::ThreeAtoms && s != TSelection::FourAtoms)) cases.push_back({f, s});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TWalkCase>& info) {
    static const char* const files[] = {"Vibrations", "Crystal", "Trajectory", "Orbitals"};
    static const char* const selections[] = {"NoSelection", "OneAtom", "TwoAtoms", "ThreeAtoms", "FourAtoms", "AllAtoms"};
    return std::string(files[info.param.file]) + selections[static_cast<int>(info.param.selection)];
}

INSTANTIATE_TEST_SUITE_P(FilesAndSelections, MenuWalk, ::testing::ValuesIn(WalkCases()), CaseName);

class MenuWalkOfOtherFiles : public TMenuWalk {};

// The pop-ups of the explorer on the nodes of the other kinds of files.
TEST_F(MenuWalkOfOtherFiles, EveryPopupReachesAHandlerAndIsOneChange) {
    for (size_t i = kFullyWalked; i < std::size(kFiles); ++i) QV_REQUIRE_TESTDATA(kFiles[i].file);
    for (size_t i = kFullyWalked; i < std::size(kFiles); ++i) {
        SCOPED_TRACE(std::string(kFiles[i].kind) + ": " + kFiles[i].file);
        OpenFile(kFiles[i].file);
        WalkExplorer(TSelection::None);
    }
    EXPECT_GT(chosen, 50);
}

} // namespace menuwalk

#include "menu_walk_test.moc"
