/*
 * Drives the main window's caption commands by menu action and simulated mouse input, on a water
 * molecule read from a file, and checks the caption text each atom ends up with. Setup installs a
 * fake clock, shows a fresh form and opens the molecule; the tests then trigger actions by name
 * and click the picture where an atom's coordinates project to. The tests advance the fake clock
 * themselves, so the gap between two clicks is exact. Teardown clears the state that is reached
 * without the form: scene objects, selected object, clock and notifier flag.
 */
#include "main_form_fixture.h"
#include "real_input.h"
#include "mainwindow/ui/edit_menu.h"

#include "../main_window_test_helpers.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_input.h"
#include "mainwindow/ui/picture_widget.h"
#include "molecule/current_molecule.h"
#include "platform/clock.h"
#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "results/result_data.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace captioncommands_ui_test {

class CaptionCommandsUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::SetClock(&clock);
        form = mwtest::ShowFreshMainForm(QSize(900, 700));
        const auto water = scope.dir() / "water.xyz";
        std::ofstream(water) << "3\nwater\n" << mwtest::kWater;
        ASSERT_TRUE(form->Core.OpenFile(water.string()));
        QApplication::processEvents();
        pic = form->Picture();
    }
    void TearDown() override {
        // The form goes while the fake clock is still installed. The clock is a member of this
        // fixture, so the global pointer to it must be reset before the fixture is destroyed.
        form.reset();
        ClearObjects(CurPicture(), CurScene());
        CurPicture().SelectedObject = nullptr;
        qv::SetClock(nullptr);
        qv::GetHeadlessNotifier().quiet = false;
    }
    void Trigger(const char* name) {
        QAction* a = form->EditCommands()->Action(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(qvtest::Choose(a));
        QApplication::processEvents();
    }
    QPoint AtomPoint(int a) const {
        const TVPos p = CountVPos(form->Core.Picture, CurrentMolecule().atoms[a]->pos);
        // Projected y grows upwards and widget y downwards, hence the flip: with an image height
        // of 700, a vy of 0 lands on row 699.
        return QPoint(int(std::lround(p.vx)), form->Core.Picture.ImageHeight - 1 - int(std::lround(p.vy)));
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), pic->mapToGlobal(QPointF(p)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(pic, &e);
    }
    void Click(QPoint p, std::int64_t ms = 50) {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        clock.Advance(ms);
        Send(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
    static std::vector<std::string> AtomCaptions() {
        std::vector<std::string> r;
        for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) r.push_back(CurrentMolecule().atoms[i]->caption.ftext);
        return r;
    }

    // Members are destroyed in reverse order, so the clock and the user directory outlive the form
    // declared after them.
    qv::FakeClock clock{100000};
    mwtest::UserDirScope scope{"captioncommands_ui_user"};
    std::unique_ptr<TMainForm> form;
    TPictureWidget* pic = nullptr;
};

using VS = std::vector<std::string>;

// Clicked atoms are numbered in click order from 1, the count starting afresh with each use of
// the command; a quick double click on empty space ends the numbering.
TEST_F(CaptionCommandsUiTest, ClickedAtomsGetConsecutiveNumbersUntilADoubleClickOnEmptySpace) {
    Trigger("ClearAtLabelsAction");
    Trigger("Clickonatomstolabelthemwiththeirnewnumbers1");
    EXPECT_EQ(form->StatusLabel()->text(), "Click on atoms to add labels, double left-click on the screen to finish");
    Click(AtomPoint(2));
    clock.Advance(1000);
    Click(AtomPoint(0));
    // Atom 2 was clicked first and atom 0 second, so by atom index the captions read 2, empty, 1.
    EXPECT_EQ(AtomCaptions(), (VS{"2", "", "1"}));

    const QPoint empty(5, pic->height() - 5);
    // The long pause keeps this click from pairing with the one on the atom. The two presses on
    // empty space are then 250 ms apart: 50 ms held and 200 ms between.
    clock.Advance(1000);
    Click(empty);
    clock.Advance(200);
    Click(empty);
    clock.Advance(1000);
    Click(AtomPoint(1));
    EXPECT_EQ(AtomCaptions(), (VS{"2", "", "1"}));

    clock.Advance(1000);
    Trigger("Clickonatomstolabelthemwiththeirnewnumbers1");
    Click(AtomPoint(1));
    // Atom 2 keeps its "1" from the first use, so the restarted count gives the same number twice.
    EXPECT_EQ(AtomCaptions(), (VS{"2", "1", "1"}));
}

// The menu command releases the shown numbers as free labels, those on the small hydrogens
// too; numbers shown afterwards come
// next to them.
TEST_F(CaptionCommandsUiTest, ReleasingCaptionsLeavesFreeLabelsBesideNewNumbers) {
    // Starts from an empty scene, so that the final count of 3 objects is the released labels
    // alone.
    ClearObjects(form->Core.Picture, form->Core.Scene);
    Trigger("ShowAtomNumsAction");
    QApplication::processEvents();
    Trigger("Releaseallcaptions1");
    EXPECT_EQ(AtomCaptions(), (VS{"", "", ""}));
    std::vector<std::string> texts;
    for (int i = 0; i < form->Core.Scene.ObjectsCount; ++i)
        if (auto* l = dynamic_cast<TStaticLabel*>(form->Core.Scene.Objects[i])) texts.push_back(l->fText);
    // Sorted, so the check does not depend on the order in which the labels were added to the
    // scene.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (VS{"1", "2", "3"}));
    Trigger("ShowAtomTypesAction");
    EXPECT_EQ(AtomCaptions(), (VS{"O", "H", "H"}));
    EXPECT_EQ(form->Core.Scene.ObjectsCount, 3);
}

} // namespace captioncommands_ui_test
