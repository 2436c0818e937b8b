/*
 * Drives the two flat button kinds through synthetic mouse events and direct setters, then checks
 * their state, signals and painted pixels. Light buttons on one panel act as a group: the one
 * holding the pointer shows the full lightened colour, and the others mix it in by distance or by
 * a fixed custom factor. The rounded button is drawn into an image with a known background, so
 * outline, face and untouched pixels can be told apart.
 */
#include "foundation/ui/light_button.h"
#include "foundation/ui/round_button.h"

#include <QImage>
#include <QPainter>
#include <QApplication>
#include <QMouseEvent>
#include <QCursor>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace buttons_test {

// Delivers the event straight to the widget before returning, so a check may follow at once. On a
// release the held buttons exclude the left one, as Qt reports them after the button has gone up.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(LightButton, MixingRoundsHalvesToEven) {
    // Halfway is 127.5 for each channel, which goes to the even 128.
    EXPECT_EQ(MixLightColors(Qt::black, Qt::white, 0.5), QColor(128, 128, 128));
    // 1.5, 3.5 and 5.5 become 2, 4 and 6; truncation would leave the first colour unchanged.
    EXPECT_EQ(MixLightColors(QColor(1, 3, 5), QColor(2, 4, 6), 0.5), QColor(2, 4, 6));
    EXPECT_EQ(MixLightColors(QColor(10, 20, 30), Qt::white, 0), QColor(10, 20, 30));
}

// Three black buttons that lighten to white, at x = 0, 50 and 200 on a shown panel. The panel is
// their parent and deletes them.
struct LightRow : ::testing::Test {
    QWidget panel;
    TLightButton* a = new TLightButton(&panel);
    TLightButton* b = new TLightButton(&panel);
    TLightButton* far = new TLightButton(&panel);
    void SetUp() override {
        panel.resize(400, 100);
        for (TLightButton* x : {a, b, far}) {
            x->resize(22, 23);
            x->SetColor(QColor(0, 0, 0));
            x->SetLightenedColor(QColor(255, 255, 255));
        }
        a->move(0, 0);
        b->move(50, 0);   // centres 50 apart
        far->move(200, 0);
        panel.show();
    }
};

TEST_F(LightRow, GlowFadesWithDistance) {
    a->SetMouseInControl(true);
    EXPECT_EQ(a->FaceColor(), QColor(255, 255, 255));
    // At 50 pixels half the glow is left, 127.5 rounded to 128; at 200 pixels none is.
    EXPECT_EQ(b->FaceColor(), QColor(128, 128, 128));
    EXPECT_EQ(far->FaceColor(), QColor(0, 0, 0));
    a->SetMouseInControl(false);
    EXPECT_EQ(b->ButtonWithMouse(), nullptr);
    EXPECT_EQ(b->FaceColor(), QColor(0, 0, 0));
}

TEST_F(LightRow, LateLeaveOfTheFormerButtonIsIgnored) {
    a->SetMouseInControl(true);
    b->SetMouseInControl(true); // enter B before A's leave arrives
    // A leave from a button that no longer holds the pointer must not clear the group's record,
    // which already names b.
    a->SetMouseInControl(false);
    for (TLightButton* x : {a, b, far}) EXPECT_EQ(x->ButtonWithMouse(), b);
    EXPECT_EQ(b->FaceColor(), QColor(255, 255, 255));
}

TEST_F(LightRow, CustomLightingIgnoresDistance) {
    for (TLightButton* x : {a, b, far}) x->SetCustomLighting(0.75);
    a->SetMouseInControl(true);
    EXPECT_EQ(a->FaceColor(), QColor(255, 255, 255));
    // 255 * 0.75 = 191.25, rounded to 191, at 50 and 200 pixels alike; a itself still shows the
    // full colour.
    EXPECT_EQ(b->FaceColor(), QColor(191, 191, 191));
    EXPECT_EQ(far->FaceColor(), QColor(191, 191, 191));
    far->DisableCustomLighting();
    EXPECT_EQ(far->FaceColor(), QColor(0, 0, 0));
}

// Counts the paint events a widget gets while it lives.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        Count += e->type() == QEvent::Paint;
        // False lets the event go on to the widget, so counting doesn't stop the painting.
        return false;
    }
    int Count = 0;
};

TEST_F(LightRow, QuickRepaintDrawsOnlyWhenTheColourChanged) {
    // The pointer rests beside the buttons, whose glow the test sets.
    QCursor::setPos(panel.mapToGlobal(QPoint(panel.width() - 1, panel.height() - 1)));
    TPaintCount bpaints(b), farpaints(far);
    // The window system's first paints of the row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bpaints.Count > 0 && farpaints.Count > 0; }, 60000));
    bpaints.Count = farpaints.Count = 0;
    // The row's repaint that draws b's new colour would draw far too, had far asked for one.
    a->SetMouseInControl(true); // far is out of range: its colour stays
    ASSERT_TRUE(QTest::qWaitFor([&] { return bpaints.Count > 0; }, 60000));
    EXPECT_EQ(bpaints.Count, 1);
    EXPECT_EQ(farpaints.Count, 0);
    a->SetMouseInControl(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bpaints.Count > 1; }, 60000));
    EXPECT_EQ(bpaints.Count, 2);
    EXPECT_EQ(farpaints.Count, 0);
    far->grab(); // a window-system paint always draws
    EXPECT_EQ(farpaints.Count, 1);
}

TEST_F(LightRow, MouseStatesAndDown) {
    int clicks = 0, dbl = 0;
    QObject::connect(a, &TFlatSpeedButton::clicked, [&] { ++clicks; });
    QObject::connect(a, &TFlatSpeedButton::doubleClicked, [&] { ++dbl; });
    SendMouse(a, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(a->State(), bsDown);
    EXPECT_TRUE(a->Pressed());
    SendMouse(a, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(a->State(), bsUp);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(a->Down()); // clicking never sets Down

    SendMouse(a, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(a, QEvent::MouseMove, QPoint(40, 5));
    EXPECT_EQ(a->State(), bsUp); // dragged outside: drawn up
    SendMouse(a, QEvent::MouseButtonRelease, QPoint(40, 5)); // released outside
    EXPECT_EQ(clicks, 1);

    // Down is set by code and shows as bsExclusive, apart from the bsDown of a held mouse button.
    a->SetDown(true);
    EXPECT_EQ(a->State(), bsExclusive);
    SendMouse(a, QEvent::MouseButtonDblClick, QPoint(5, 5));
    EXPECT_EQ(dbl, 1);
    a->SetDown(false);
    EXPECT_EQ(a->State(), bsUp);
    a->setEnabled(false);
    a->grab();
    EXPECT_EQ(a->State(), bsDisabled);
}

namespace {
// The button drawn over a background of its own, as its paint event draws it.
QImage PaintRounded(TNewEMDSSButton& b) {
    QImage img(b.size(), QImage::Format_RGB32);
    img.fill(QColor(100, 150, 200));
    // DrawChildren alone leaves out the window background, so where the button paints nothing the
    // filled colour stays visible.
    b.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}
} // namespace

TEST(RoundSpeedButton, RoundedOutline) {
    TNewEMDSSButton b;
    b.resize(100, 30);
    EXPECT_EQ(b.Radius(), 4);
    EXPECT_TRUE(b.Transparent());
    QImage img = PaintRounded(b);
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // Light runs along the top and left and dark along the bottom and right; the samples sit on
    // the edges, near the rounded corners and mid-side.
    EXPECT_EQ(img.pixel(2, 0), white);
    EXPECT_EQ(img.pixel(94, 0), white);
    EXPECT_EQ(img.pixel(0, 3), white);
    EXPECT_EQ(img.pixel(0, 25), white);
    EXPECT_EQ(img.pixel(50, 29), black);
    EXPECT_EQ(img.pixel(99, 15), black);
    EXPECT_EQ(img.pixel(50, 15), qRgb(100, 150, 200)); // transparent face

    b.SetDown(true); // sunken: light and dark exchanged
    img = PaintRounded(b);
    EXPECT_EQ(img.pixel(50, 0), black);
    EXPECT_EQ(img.pixel(50, 29), white);

    TNewEMDSSButton square;
    square.resize(40, 20);
    square.SetRadius(0);
    square.SetTransparent(false);
    square.SetPanelColor(QColor(10, 20, 30));
    img = PaintRounded(square);
    // With radius 0 the outline reaches the corner pixels themselves.
    EXPECT_EQ(img.pixel(0, 0), white);
    EXPECT_EQ(img.pixel(39, 19), black);
    EXPECT_EQ(img.pixel(20, 10), qRgb(10, 20, 30));
}

TEST(RoundSpeedButton, ActiveFontUnderThePointer) {
    TNewEMDSSButton b;
    QFont bold = b.font();
    bold.setBold(true);
    b.SetActiveFont(bold);
    b.SetMouseInControl(true);
    EXPECT_TRUE(b.MouseInControl());
    EXPECT_TRUE(b.ActiveFont().bold());
    b.SetMouseInControl(false);
    EXPECT_FALSE(b.MouseInControl());
}

} // namespace buttons_test
