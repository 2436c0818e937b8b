// A fit to be flown (the size windows' "Center"): the core draws the change's frame and hands the
// flight to its window, the camera still where it was; with no window to fly, it fits at once.
#include <gtest/gtest.h>

#include "installed_core_objects.h"
#include "main_window_test_helpers.h"
#include "mainwindow/main_window_core.h"
#include "molecule/current_molecule.h"
#include "render/camera_lighting.h"
#include "render/draw_frame.h"
#include "scene/molecule_view.h"

#include <string>
#include <variant>
#include <vector>

TEST(CentreFlight, TheWindowFliesAfterTheFrameAndWithoutOneTheCoreFitsAtOnce) {
    TMainWindowCore core;
    TInstallCoreObjects install{core};
    InitShowPutingArrays(core.Picture);
    mwtest::LoadCurrent(mwtest::kWater);
    TPicture& pic = core.Picture;
    MoveKamera(pic, 3, -2, 6);
    const TPosition away = pic.Kamera;
    FitViewToMolecule(pic, core.Doc.Molecule);
    const TVect fitted = pic.Kamera.pos;
    ASSERT_GT(CoordsDist(fitted, away.pos), 1);
    pic.Kamera = away;

    std::vector<std::string> order;
    core.Hooks.RenderAndShow = [&order] { order.push_back("frame"); };
    core.Hooks.Show = [&](const TMainWindowNote& note) {
        if (!std::holds_alternative<TCenterFlightNote>(note)) return;
        order.push_back("flight");
        EXPECT_EQ(CoordsDist(pic.Kamera.pos, away.pos), 0) << "the flight starts where the camera is";
    };
    core.Doc.Molecule.NoteChange({.View = {.fit = TViewRequest::fitInFlight}});
    core.TakeChanges();
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "flight"}));

    core.Hooks = {};
    core.Doc.Molecule.NoteChange({.View = {.fit = TViewRequest::fitInFlight}});
    core.TakeChanges();
    EXPECT_LT(CoordsDist(pic.Kamera.pos, fitted), 1e-9);
}
