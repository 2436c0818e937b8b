/*
 * Checks the colour button's clicks, drawing and colour conversions, and the pen dialog built
 * around such a button. A TColor keeps red in its lowest byte, while a high byte of 0xFF marks an
 * index into the system colours. The dialog tests queue their user actions before Execute, which
 * blocks until OK or Cancel closes the form.
 */
#include "foundation/ui/color_buttons.h"
#include "platform/notifier.h"
#include "modal_answers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace colorbuttons_test {

void Mouse(QWidget* w, QEvent::Type type) {
    const QPointF pos(3, 3);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(ColorButton, ClickHoverAndFace) {
    TGrColorButton b;
    b.resize(53, 21);
    // Blue is FF, green 80 and red 40, hence QColor(0x40, 0x80, 0xFF) in the pixel check below.
    b.setColor(0x00FF8040);
    int clicks = 0;
    QObject::connect(&b, &TColorButton::clicked, [&] { ++clicks; });
    Mouse(&b, QEvent::MouseButtonPress);
    EXPECT_TRUE(b.Down());
    Mouse(&b, QEvent::MouseButtonRelease);
    EXPECT_FALSE(b.Down());
    EXPECT_EQ(clicks, 1);

    QImage img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(20, 10), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(img.pixelColor(20, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::black));
    // Each channel moves by 50: blue 255 down to 205, green 128 up to 178, red 64 up to 114.
    EXPECT_EQ(TColorButton::HoverColor(0x00FF8040), 0x00CDB272);
    EXPECT_EQ(TColorToQColor(QColorToTColor(QColor(1, 2, 3))), QColor(1, 2, 3));
}

TEST(ColorButton, SystemColoursResolveThroughTheTable) {
    // The window-text colour of a new font is black, the window colour white, not dark reds.
    EXPECT_EQ(TColorToQColor(TFontData{}.Color), QColor(Qt::black));
    EXPECT_EQ(TColorToQColor(TColor(0xFF000005u)), QColor(Qt::white));
    EXPECT_EQ(TColorToQColor(TColor(0xFF00000Fu)), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(TColorToQColor(TColor(0xFF0000FFu)), QColor(Qt::black));
}

// Runs the dialog with a quiet notifier that keeps messages in a list; TearDown unhooks it before
// the member is destroyed.
struct PenDialog : ::testing::Test {
    Tpendialogform form;
    qv::HeadlessNotifier notes;
    void SetUp() override {
        notes.quiet = true;
        qv::SetNotifier(&notes);
    }
    void TearDown() override {
        qv::SetNotifier(nullptr);
    }
};

TEST_F(PenDialog, ConfirmedPenComesBack) {
    TPenData given;
    given.Color = 0x0000FF;
    given.Width = 3;
    given.Style = psDot;
    form.setpen(given);
    // Has to exist before the colour button is clicked, since it supplies the answer to the colour
    // dialog that click opens.
    qvtest::TModalAnswerer answerer({qvtest::PickColor(0x00FF00)});
    QTimer::singleShot(0, &form, [this] {
        EXPECT_EQ(form.WidthEdit->text(), "3");
        // The combo's positions stand for pen styles: psDot is 2, and 4, chosen below, comes back
        // as psDashDotDot.
        EXPECT_EQ(form.stylecombo->currentIndex(), 2);
        form.ColorButton1->clicked();
        form.IncWidthButton->click();
        form.stylecombo->setCurrentIndex(4);
        form.okbutton->click();
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(form.pen().Color, 0x00FF00);
    EXPECT_EQ(form.pen().Width, 4);
    EXPECT_EQ(form.pen().Style, psDashDotDot);
}

TEST_F(PenDialog, CancelAndBadWidthKeepThePen) {
    TPenData given;
    given.Width = 1;
    form.setpen(given);
    QTimer::singleShot(0, &form, [this] {
        form.DecWidthButton->click(); // stays at least 1
        EXPECT_EQ(form.WidthEdit->text(), "1");
        form.WidthEdit->setText("wide");
        form.IncWidthButton->click(); // not an integer: nothing
        EXPECT_EQ(form.WidthEdit->text(), "wide");
        form.okbutton->click(); // refused, the dialog stays open
        EXPECT_TRUE(form.isVisible());
        form.cancelbutton->click();
    });
    EXPECT_FALSE(form.Execute());
    // Only OK reports the bad width; the increment click on the same text stayed silent.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "'wide' is not a valid integer value");
    EXPECT_EQ(form.pen().Width, 1);
    EXPECT_EQ(form.pen().Style, psSolid);
}

} // namespace colorbuttons_test
