/*
 * Checks how a mouse drag becomes a line, pointer or label laid over the picture, and how such
 * objects are later moved or given a new font. A drag arms a kind, presses at one point and
 * releases at another, and the release creates the object, adds it to the scene and selects it.
 * Mouse points count y downward while stored positions count it upward, so expected values depend
 * on the picture height. The tests share the current picture, scene and notifier, which the
 * fixture resets around each test.
 */
#include "mainwindow/overlay_placing.h"

#include "main_window_test_helpers.h"
#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "render/figures.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_picture.h"

namespace {

class OverlayPlacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::GetHeadlessNotifier().quiet = true;
        qv::GetHeadlessNotifier().Clear();
        // Objects and selection are global, so what an earlier test left would spoil the object
        // counts and the checks of the selected object.
        ClearObjects(CurPicture(), CurScene());
        CurPicture().SelectedObject = nullptr;
        oldh = CurPicture().ImageHeight;
        // A fixed height makes the flipped y values predictable: a mouse y of 20 is stored as 400
        // - 1 - 20 = 379. The old height is kept for TearDown.
        CurPicture().ImageHeight = 400;
        font.SetHeight(-30);
    }
    void TearDown() override {
        ClearObjects(CurPicture(), CurScene());
        CurPicture().SelectedObject = nullptr;
        CurPicture().ImageHeight = oldh;
        qv::GetHeadlessNotifier().quiet = false;
    }
    // Runs a whole drag in the order the placing needs: the kind first, then the press, then the
    // release. Returns the new object, or null when nothing was placed.
    TPutingFigure* Place(TPlacingKind kind, int x1, int y1, int x2, int y2,
                         const std::function<bool(std::string&)>& edit = {}) {
        placing.Begin(kind);
        placing.Press(x1, y1);
        return placing.Release(x2, y2, pen, font, edit);
    }
    TOverlayPlacing placing{CurPicture(), CurScene()};
    TPen pen;
    TFont font;
    int oldh = 0;
};

TEST_F(OverlayPlacingTest, LinesAndPointersAreStoredWithYUpward) {
    auto* line = dynamic_cast<TPutingStaticLine*>(Place(TPlacingKind::Line, 10, 20, 110, 220));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(dynamic_cast<TPutingStaticPointer*>(line), nullptr);
    EXPECT_EQ(line->fpos1.x, 10);
    EXPECT_EQ(line->fpos1.y, 379);
    EXPECT_EQ(line->fpos2.y, 179);
    EXPECT_EQ(CurPicture().SelectedObject, line);
    // One Begin serves one drag, so each further object needs its own Begin.
    EXPECT_FALSE(placing.Armed());
    EXPECT_NE(dynamic_cast<TPutingStaticPointer*>(Place(TPlacingKind::Pointer, 0, 0, 5, 5)), nullptr);
    EXPECT_EQ(CurScene().ObjectsCount, 2);
}

TEST_F(OverlayPlacingTest, LabelTakesTheDraggedHeightAndNeedsSixPixelsOfWidth) {
    auto* label = dynamic_cast<TStaticLabel*>(Place(TPlacingKind::Label, 50, 100, 150, 140, [](std::string& t) {
        t = "Hello";
        return true;
    }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fText, "Hello");
    // The label was dragged from y 100 to 140, so its font height becomes -40 in place of the
    // fixture's -30. The negative sign is kept.
    EXPECT_EQ(label->ffont.height, -40);
    EXPECT_EQ(label->fpos.x, 50);
    EXPECT_EQ(label->fpos.y, 299);
    // Five pixels wide: nothing placed, the last object is selected.
    CurPicture().SelectedObject = nullptr;
    EXPECT_EQ(Place(TPlacingKind::Label, 50, 100, 55, 140), nullptr);
    EXPECT_EQ(CurScene().ObjectsCount, 1);
    EXPECT_EQ(CurPicture().SelectedObject, label);
}

TEST_F(OverlayPlacingTest, AFullListRefusesWithAMessage) {
    // The six pixel limit is for labels only: the first line here runs from (0, 0) to (0, 1) and
    // still counts towards the full list.
    for (int i = 0; i < MaxOverlayObjects; ++i) ASSERT_NE(Place(TPlacingKind::Line, 0, 0, i, 1), nullptr);
    EXPECT_EQ(Place(TPlacingKind::Pointer, 0, 0, 5, 5), nullptr);
    EXPECT_EQ(Place(TPlacingKind::Label, 0, 0, 50, 50), nullptr);
    EXPECT_EQ(CurScene().ObjectsCount, MaxOverlayObjects);
    // Each of the two refused drags leaves one message. SetUp cleared the list, so no older ones
    // are counted.
    ASSERT_EQ(qv::GetHeadlessNotifier().messages.size(), 2u);
    EXPECT_EQ(qv::GetHeadlessNotifier().messages[0].text, OverlayListFullText);
}

TEST_F(OverlayPlacingTest, ANewFontKeepsTheLabelCentred) {
    TStaticLabel label(CurPicture(), "Text", font, TPoint{100, 200});
    // The position is the upper left corner with y upward, so the centre is half a width to the
    // right and half a height down, hence the minus.
    const int cx = label.fpos.x + label.fwidth / 2, cy = label.fpos.y - label.fheight / 2;
    TFont big = font;
    big.SetHeight(-60);
    SetLabelFontKeepCentre(CurPicture(), label, big);
    EXPECT_GT(label.fwidth, 0);
    // Halving whole numbers drops the remainder, so the centre may shift by one pixel.
    EXPECT_NEAR(label.fpos.x + label.fwidth / 2, cx, 1);
    EXPECT_NEAR(label.fpos.y - label.fheight / 2, cy, 1);
}

TEST_F(OverlayPlacingTest, MovingTheSelectedObject) {
    auto* line = dynamic_cast<TPutingStaticLine*>(Place(TPlacingKind::Line, 10, 20, 110, 220));
    ASSERT_NE(line, nullptr);
    const TPoint p1 = line->fpos1;
    line->fedgeselected = false;
    // Place left the line selected, so it can be moved at once. The mouse goes from (60, 120) to
    // (70, 110), which is 10 right and 10 up, and the stored y therefore grows by 10.
    MoveSelectedObject(CurPicture(), 60, 120, 70, 110);
    EXPECT_EQ(line->fpos1.x, p1.x + 10);
    EXPECT_EQ(line->fpos1.y, p1.y + 10);
}

} // namespace
