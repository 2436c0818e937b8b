// Every item of the crystal tools menu chosen as the user would, by a click in the open menu, on
// real crystals. The commands fly the camera and rebuild the results panel that owns the menu;
// they must run after the menu has closed, never inside its mouse handler. This test is built
// in the sanitizer tree too, where freeing the menu under its own handler is reported.
#include "mainwindow/ui/main_form.h"
#include "../ui/main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "explorer/ui/crystal_tools_forms.h"
#include "explorer/ui/results_tree_window.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "installed_molecule.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

namespace crystalwalk {

void Settle() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

// Dialogs the commands open are answered: file choosers cancelled, Miller indices "1 0 0",
// every other dialog accepted.
class TDialogAnswerer {
public:
    TDialogAnswerer() {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            if (qobject_cast<QFileDialog*>(d)) return d->reject();
            if (auto* in = qobject_cast<QInputDialog*>(d)) in->setTextValue("1 0 0");
            d->accept();
        });
        FTimer.start();
    }

private:
    QTimer FTimer;
};

// Leaf items of the menu model: the names from the top menu down.
void Leaves(const TMenuItemState& m, std::vector<std::string> path, std::vector<std::vector<std::string>>& out) {
    for (const TMenuItemState& i : m.Items) {
        std::vector<std::string> p = path;
        p.push_back(i.Name);
        if (i.Items.empty()) out.push_back(p);
        else Leaves(i, p, out);
    }
}

QAction* Named(QMenu& menu, const std::string& name) {
    for (QAction* a : menu.actions())
        if (a->objectName() == QString::fromStdString(name)) return a;
    return nullptr;
}

TTreeNode* FirstGeometryNode(Tresultdataform& w) {
    for (TTreeNode* n : w.Tree.Nodes())
        if (n->Data && n->Data->Kind() == TNodeKind::Main) return n;
    return nullptr;
}

QToolButton* CrystToolsButton(Tresultdataform& w) {
    const QString caption = QString::fromStdString(w.Tree.Charges.CrystToolsButton.Caption);
    for (QToolButton* b : w.findChildren<QToolButton*>())
        if (b->text() == caption && b->isVisible()) return b;
    return nullptr;
}

bool InsideRelease = false;

// A press and release on the item of the open menu.
void ClickItem(QMenu& menu, QAction* item) {
    const QPointF at = menu.actionGeometry(item).center();
    const QPointF global = menu.mapToGlobal(at);
    menu.setActiveAction(item);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    InsideRelease = true;
    QApplication::sendEvent(&menu, &release);
    InsideRelease = false;
}

void CloseToolWindows() {
    ChooseCrystSubcellsForm().close();
    ChooseCrystFloatBoundariesForm().close();
    while (QWidget* p = QApplication::activePopupWidget()) p->close();
}

// Opens the crystal tools menu on the file's first structure and clicks each item in turn.
void WalkCrystalTools(const std::string& file) {
    mwtest::UserDirScope scope{"crystal_walk_user"};
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::UseShippedBondTable();
    form.resize(1100, 800);
    form.show();
    Settle();
    ASSERT_TRUE(form.Core.OpenFile(qvtest::TestDataFile(file).string()));
    Settle();
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    TDialogAnswerer answers;
    std::vector<std::vector<std::string>> leaves;
    Leaves(w->Tree.CrystToolsPopup, {}, leaves);
    ASSERT_GT(leaves.size(), 30u);
    int chosen = 0;
    for (const auto& path : leaves) {
        const std::string& leaf = path.back();
        if (leaf == "Hekp1" || leaf == "Showgallery1") continue; // help pages open a browser
        SCOPED_TRACE(file + ": " + leaf);
        TTreeNode* geom = FirstGeometryNode(*w);
        ASSERT_NE(geom, nullptr);
        w->ClickNode(geom);
        Settle();
        QToolButton* button = CrystToolsButton(*w);
        ASSERT_NE(button, nullptr);
        button->click();
        Settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* item = nullptr;
        for (size_t k = 0; k < path.size(); ++k) {
            item = Named(*menu, path[k]);
            ASSERT_NE(item, nullptr) << path[k];
            if (k + 1 == path.size()) break;
            if (!item->isEnabled()) break;
            menu->setActiveAction(item);
            Settle();
            ASSERT_NE(item->menu(), nullptr);
            if (!item->menu()->isVisible()) item->menu()->popup(menu->mapToGlobal(menu->actionGeometry(item).topRight()));
            Settle();
            menu = item->menu();
        }
        if (!item->isEnabled() || item->menu()) {
            CloseToolWindows();
            continue;
        }
        bool ranInside = false;
        bool ran = false;
        QObject::connect(item, &QAction::triggered, [&] {
            ran = true;
            ranInside = InsideRelease;
        });
        ClickItem(*menu, item);
        Settle();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(ranInside) << "the command ran inside the menu's mouse handler";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ++chosen;
        CloseToolWindows();
        Settle();
    }
    EXPECT_GT(chosen, 20);
    EXPECT_GT(form.Core.Doc.Results.fjobscount, 1) << "no command added a structure";
    qv::GetHeadlessNotifier().quiet = false;
}

TEST(CrystalToolsWalk, EveryItemOnPyrite) {
    QV_REQUIRE_TESTDATA("cif/aiidacry17__pyrite.cif");
    WalkCrystalTools("cif/aiidacry17__pyrite.cif");
}

TEST(CrystalToolsWalk, EveryItemOnManganeseOxidePoscar) {
    QV_REQUIRE_TESTDATA("vasp-poscar/chemfiles__MnO.cartesian.poscar");
    WalkCrystalTools("vasp-poscar/chemfiles__MnO.cartesian.poscar");
}

} // namespace crystalwalk
