// Screenshots of the picture's interaction for the documentation. Runs only when QV_SCREENSHOT_DIR
// names the folder to write into (tools/interaction-screens runs it under Xvfb); skipped otherwise.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "mainwindow/ui/picture_input.h"
#include "mainwindow/ui/picture_widget.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "results/result_data.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "real_display.h"
#include "installed_molecule.h"

namespace interactionscreens_test {

void Pause(int ms) {
    for (int i = 0; i < ms / 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

TEST(InteractionScreens, RotateSelectMeasure) {
    const char* out = std::getenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(out && *out);
    const char* src = std::getenv("QV_SCREENSHOT_FILE");
    ASSERT_TRUE(src && std::filesystem::exists(src)) << "QV_SCREENSHOT_FILE names no file";
    mwtest::UserDirScope scope("interaction_screens");
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    TMainForm form;
    mwtest::InstallFormMolecule(form);
    form.FinishCreate(TCommandLine{});
    form.resize(1000, 720);
    form.show();
    Pause(300);
    ASSERT_TRUE(form.Core.OpenFile(src));
    Pause(300);
    TPictureWidget* pic = form.Picture();
    auto send = [pic](QEvent::Type t, Qt::MouseButton b, QPoint p, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(p), pic->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
        QApplication::sendEvent(pic, &e);
        QApplication::processEvents();
    };
    auto atompoint = [&form](int a) {
        const TVPos p = CountVPos(form.Core.Picture, CurrentMolecule().atoms[a]->pos);
        return QPoint(int(std::lround(p.vx)), form.Core.Picture.ImageHeight - 1 - int(std::lround(p.vy)));
    };
    auto save = [&](const char* name) {
        Pause(200);
        form.grab().save(QString::fromUtf8(out) + "/" + name);
    };
    // Rotate with the right button in small steps.
    QPoint c(pic->width() / 2, pic->height() / 2);
    send(QEvent::MouseButtonPress, Qt::RightButton, c, Qt::RightButton);
    for (int i = 1; i <= 12; ++i) send(QEvent::MouseMove, Qt::NoButton, c + QPoint(8 * i, 3 * i), Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton, c + QPoint(96, 36), Qt::NoButton);
    save("interaction-rotate.png");
    // Select two atoms by clicking them (a pause between the clicks keeps them single clicks).
    for (int a : {0, 1}) {
        send(QEvent::MouseButtonPress, Qt::LeftButton, atompoint(a), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, atompoint(a), Qt::NoButton);
        Pause(450);
    }
    save("interaction-select.png");
    // Two more atoms: the dihedral of four selected atoms is measured.
    for (int a : {2, 3}) {
        send(QEvent::MouseButtonPress, Qt::LeftButton, atompoint(a), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, atompoint(a), Qt::NoButton);
        Pause(450);
    }
    save("interaction-measure.png");
    EXPECT_EQ(CurrentMolecule().selected.selnum, 4);
}

} // namespace interactionscreens_test
