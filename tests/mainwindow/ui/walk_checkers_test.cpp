// The menu walk's checkers see what a faulty program shows: given a wrong value bar, status line
// or Coord bar, or a picture left stale, each says so and names what is wrong. The wrong view is
// put in place as a faulty program would leave it: a widget's text set, the document changed
// behind the views without the core following, a frame drawn over the picture.
#include "derived_views_check.h"
#include "fresh_frame.h"
#include "main_form_fixture.h"

#include "mainwindow/ui/input_dispatch.h"
#include "molecule/current_molecule.h"
#include "test_data.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

namespace walkcheckers {

// Water of the fixture, in the plane x = 0: O1 (0, 0, 0.119340), H2 and H3; r(1-2) 0.96856, a(2-1-3)
// 103.941.
constexpr const char* kWaterLog = "gaussian/g2-water.log";

// A fresh main window showing the water with the atoms selected, its views filled by the program.
struct TFormWithWater {
    // Declared before the form, so it is in place when the window is built and is destroyed after
    // the window is gone. Swapping the two members would reverse that.
    mwtest::UserDirScope scope{"walk_checkers_user"};
    std::unique_ptr<TMainForm> form = mwtest::ShowFreshMainForm({600, 450});

    // Opens the fixture, lets the window settle, then selects the atoms one by one. The file check
    // is an EXPECT because gtest's ASSERT macros return from the function, which a constructor
    // does not allow.
    explicit TFormWithWater(const std::vector<int>& selection) {
        EXPECT_TRUE(form->Core.OpenFile(qvtest::FixtureFile(kWaterLog).string()));
        mwtest::Settle();
        // Selecting inside a user action makes the views follow: the action ends with the
        // constructor's body, so the core has taken the selection before a test touches the form.
        const TMainWindowCore::TUserAction click(form->Core);
        // The order given is kept and matters: indices count from 0 and labels from 1, so {1, 0,
        // 2} is measured as a(2-1-3), with O1 at the apex.
        for (int a : selection) Mol().AddSelected(a, true, false);
    }
    TMolecule& Mol() const { return form->Core.Doc.Molecule; }
    TValueBar& Bar() const { return *form->EditCommands()->ValueBar(); }
    // The document changed behind the picture: the event loop's next turn takes nothing.
    void NothingDeliveredSinceTurn() const { TakeDeliveredSinceTurn(); }
};

// One row of the table: the atoms to select, the damage done to the views that then agree with
// them, and the words the checker must answer with.
struct TWrongView {
    const char* what;
    std::vector<int> selection;
    std::function<void(TFormWithWater&)> spoil;
    // Looked for as a part of the checker's answer, so one spoiled view may bring further
    // differences along without failing the row.
    std::string said;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace walkcheckers

// Spoils one view at a time, by a widget's text or visibility or by a change of the molecule
// outside any user action, and expects the checker to quote both what is shown and what the
// document holds.
TEST(WalkCheckers, DerivedViewsDifferenceNamesAWrongValueBarStatusLineOrCoordBar) {
    using namespace walkcheckers;
    const TWrongView cases[] = {
        {"a wrong number", {0, 1}, [](TFormWithWater& w) { w.Bar().ValueEdit->setText("1.00000"); },
         "the value bar shows r(1-2): 1.00000 where the selection measures r(1-2): 0.96856"},
        {"a wrong label", {0, 1}, [](TFormWithWater& w) { w.Bar().VariAtomsLabel->setText("r(1-3):"); },
         "the value bar shows r(1-3): 0.96856 where the selection measures r(1-2): 0.96856"},
        {"an atom moved behind the bar", {1, 0, 2}, [](TFormWithWater& w) { w.Mol().atoms[2]->pos.z += 0.3; },
         "the value bar shows a(2-1-3): 103.941 where the selection measures a(2-1-3): 120.720"},
        {"no value for the selection's distance", {0, 1}, [](TFormWithWater& w) { w.Bar().ValueEdit->hide(); },
         "the value bar shows no value for r(1-2): 0.96856"},
        {"a value for one atom", {0}, [](TFormWithWater& w) {
             // Text alone is not enough here: the checker reads a hidden field as no value, as the
             // row that hides ValueEdit shows, so the field is also made visible.
             w.Bar().ValueEdit->setText("0.96856");
             w.Bar().ValueEdit->show();
         },
         "the value bar shows Coord: 0.96856 for 1 selected atoms"},
        {"a value for no atom", {}, [](TFormWithWater& w) {
             // The label is set as well because the message quotes label and number together.
             w.Bar().VariAtomsLabel->setText("r(1-2):");
             w.Bar().ValueEdit->setText("0.96856");
             w.Bar().ValueEdit->show();
         },
         "the value bar shows r(1-2): 0.96856 for 0 selected atoms"},
        {"a parameter's label beside one atom's coordinates", {0},
         [](TFormWithWater& w) { w.Bar().VariAtomsLabel->setText("r(1-2):"); },
         "the value bar reads r(1-2): for 1 selected atoms"},
        {"a parameter's label for no atom", {}, [](TFormWithWater& w) {
             // Unlike the row above, no number is put in, so the checker must object to the label
             // alone: it says "reads" instead of "shows".
             w.Bar().VariAtomsLabel->setText("r(1-2):");
             w.Bar().VariAtomsLabel->show();
         },
         "the value bar reads r(1-2): for 0 selected atoms"},
        {"a wrong status line", {0, 1}, [](TFormWithWater& w) { w.form->StatusLabel()->setText("1 atom selected: O1"); },
         "the status line says \"1 atom selected: O1\" where the selection is \"2 atoms selected: O1, H2"},
        {"a selection changed behind the status line", {0}, [](TFormWithWater& w) { w.Mol().AddSelected(1, true, false); },
         "the status line says \"1 atom selected: O1\" where the selection is \"2 atoms selected: O1, H2"},
        {"a wrong coordinate", {0}, [](TFormWithWater& w) { w.Bar().ZEdit->setText("0.218"); },
         "the Coord bar shows 0.000 0.000 0.218 where atom 1 stands at 0.000 0.000 0.119"},
        {"an atom moved behind the Coord bar", {1}, [](TFormWithWater& w) { w.Mol().atoms[1]->pos.x += 0.5; },
         "the Coord bar shows 0.000 0.763 -0.477 where atom 2 stands at 0.500 0.763 -0.477"},
        {"no coordinates for the one atom", {0}, [](TFormWithWater& w) {
             for (QLineEdit* e : {w.Bar().XEdit, w.Bar().YEdit, w.Bar().ZEdit}) e->hide();
         },
         "the Coord bar shows no atom where atom 1 stands at 0.000 0.000 0.119"},
        {"an atom shown with none selected", {0}, [](TFormWithWater& w) { w.Mol().DeselectAll(); },
         "the Coord bar shows 0.000 0.000 0.119 for 0 selected atoms"},
        {"a selection of an atom the molecule lacks", {0}, [](TFormWithWater& w) { w.Mol().selected.AddSelected({5}); },
         "the selection names atoms the molecule does not have"},
    };
    // A new window for each row keeps one row's damage out of the next.
    for (const TWrongView& c : cases) {
        SCOPED_TRACE(c.what);
        TFormWithWater w(c.selection);
        // An empty difference before the damage proves that what is said afterwards comes from the
        // damage. A failure here ends the whole test, while a wrong message below lets the
        // remaining rows run.
        ASSERT_EQ(mwtest::DerivedViewsDifference(*w.form), "") << "the views as the program fills them";
        c.spoil(w);
        // Asked straight after the damage, with no Settle between, which could give the program a
        // turn to refresh the views.
        const std::string said = mwtest::DerivedViewsDifference(*w.form);
        EXPECT_TRUE(Contains(said, c.said)) << "wanted \"" << c.said << "\" in: \"" << said << "\"";
    }
}

// Tells three findings apart: stamps out of date, a scene unlike one built anew, and pixels unlike
// a frame drawn anew. Each row lists which must be reported and which must not.
TEST(WalkCheckers, FreshFrameDifferenceNamesAStaleScenesStampsOrPixels) {
    using namespace walkcheckers;
    const std::string stale = "the picture was not built and drawn from the document as it is";
    const std::string scene = "the scene differs from the document's built anew";
    const std::string pixels = "pixels differ from the frame drawn anew";
    struct TStaleFrame {
        const char* what;
        std::function<void(TFormWithWater&)> spoil;
        // Together the two lists cover the three messages in each row, so a checker that always
        // reported everything would fail.
        std::vector<std::string> said, unsaid;
    };
    // The build and the frame held for current whatever they were made from (a stamp missing a field).
    auto forgeStamps = [](TFormWithWater& w) {
        TMainWindowCore& core = w.form->Core;
        // Both copies of the scene's stamp, the scene's own and the picture's, get the same value,
        // taken from the molecule as it is at the call.
        core.Scene.BuiltFrom = core.Picture.SceneStamp = SceneSourceStamp(core.Picture, core.Scene, w.Mol());
        // Taken last, from a picture that already carries the new scene stamp.
        core.Picture.DrawnFrom = FrameSourceStamp(core.Picture);
    };
    const TStaleFrame cases[] = {
        {"an old scene: an atom moved behind the picture",
         [](TFormWithWater& w) {
             w.NothingDeliveredSinceTurn();
             w.Mol().atoms[1]->pos.x += 0.5;
         },
         {stale, scene, pixels}, {}},
        {"a frame drawn from another stamp: the camera turned by a hair",
         [](TFormWithWater& w) {
             w.NothingDeliveredSinceTurn();
             // Far too small to move a pixel, and the scene does not depend on it here, yet the
             // stamp differs: only the stamp's message is due.
             w.form->Core.Picture.Kamera.pos.x += 1e-9;
         },
         {stale}, {scene, pixels}},
        {"a scene whose stamp misses a moved atom",
         [&forgeStamps](TFormWithWater& w) {
             w.NothingDeliveredSinceTurn();
             w.Mol().atoms[1]->pos.x += 0.5;
             // Must follow the move: stamps forged before it would not match the moved atom, and
             // the stale message would appear.
             forgeStamps(w);
         },
         {scene, pixels}, {stale}},
        // Moved within the molecule's plane: across it the atoms' depths, all equal, change their order.
        {"a scene whose stamp misses an atom moved by a hair",
         [&forgeStamps](TFormWithWater& w) {
             w.NothingDeliveredSinceTurn();
             // Small enough to leave the pixels equal but still seen when scenes are compared, so
             // the scene's message stands alone.
             w.Mol().atoms[1]->pos.y += 1e-8;
             forgeStamps(w);
         },
         {scene}, {stale, pixels}},
        {"an old frame drawn over the picture",
         [](TFormWithWater& w) {
             // A deep copy, so the old pixels survive the redraw below.
             const QImage old = w.form->Picture()->Frame().copy();
             {
                 // The inner block ends the action, which draws the turned view before the old
                 // frame is laid over it. Stamps and scene are then current and the pixels alone
                 // are wrong.
                 const TMainWindowCore::TUserAction turn(w.form->Core);
                 mwtest::TurnCamera(w.form->Core.Picture);
                 w.form->Core.Picture.Kamera.pos.x += 0.5;
             }
             w.form->Picture()->DrawOverFrame(old);
         },
         {pixels}, {stale, scene}},
    };
    for (const TStaleFrame& c : cases) {
        SCOPED_TRACE(c.what);
        TFormWithWater w({0, 1});
        ASSERT_EQ(mwtest::FreshFrameDifference(*w.form), "") << "the picture as the program shows it";
        c.spoil(w);
        const std::string said = mwtest::FreshFrameDifference(*w.form);
        for (const std::string& s : c.said) EXPECT_TRUE(Contains(said, s)) << "wanted \"" << s << "\" in: \"" << said << "\"";
        for (const std::string& s : c.unsaid) EXPECT_FALSE(Contains(said, s)) << "not wanted \"" << s << "\" in: \"" << said << "\"";
    }
}
