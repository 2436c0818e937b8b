// Screenshot of the groups window with the symmetry elements of D6h drawn over benzene, for
// docs/. Runs only when QV_SCREENSHOT_DIR names a folder (tools/symmetry-screenshot).
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "scene/scene.h"
#include "test_data.h"
#include "mainwindow/ui/symmetry_menu.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "scene/shown_vectors.h"
#include "results/result_data.h"
#include "tools/ui/orientation_choice_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include "real_display.h"
#include "installed_molecule.h"


TEST(SymmetryScreens, GroupsWindowOverBenzene) {
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(!dir.isEmpty());
    mwtest::UserDirScope scope{"symmetry_screens_user"};
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    mwtest::UseShippedBondTable();
    form.resize(1100, 800);
    form.show();
    mwtest::Settle();
    ASSERT_TRUE(form.Core.OpenFile(qvtest::FixtureFile("symmetry/benzene_xtbopt.xyz").string()));
    mwtest::Settle();
    // Turned so that the six-fold axis and the mirror planes are seen from the side.
    std::unique_ptr<TMolData> mol = CurrentMolecule().GetCurMolData();
    mol->RotateCoords(AxisRotationMatrix(TVect{1, 0.2, 0}, 1.1));
    CurrentMolecule().ApplyMolData(*mol);
    TGroupsListForm& g = GroupsListForm();
    bool shot = false;
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [&] {
        if (!g.isVisible()) return;
        t->stop();
        EXPECT_EQ(form.Core.Scene.ShownVectors.FPlanesCount, 7);
        mwtest::Settle();
        QPixmap main = form.grab(), list = g.grab();
        QPixmap both(main.width() + list.width(), std::max(main.height(), list.height()));
        both.fill(Qt::white);
        QPainter p(&both);
        p.drawPixmap(0, 0, main);
        p.drawPixmap(main.width(), 0, list);
        p.end();
        shot = both.save(QString::fromUtf8(dir) + "/symmetry-groups-window.png");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&g, &esc);
    });
    t->start(20);
    ApplyGroup(form.Core.Doc.Molecule, form.Core.Picture, form.Core.Scene, 81); // D6h
    delete t;
    EXPECT_TRUE(shot);
}
