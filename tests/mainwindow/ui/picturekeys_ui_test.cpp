#include "mainwindow/ui/picture_key_codes.h"
#include "mainwindow/picture_keys.h"

#include <gtest/gtest.h>

namespace picturekeys_ui_test {

TEST(PictureKeysQt, KeypadDigitsActLikeTheirKeys) {
    struct TCase { int key; bool keypad; TMotionKey motion; TMotionButton button; } cases[] = {
        {Qt::Key_Home, false, mkHome, rotbyzminbutton},     {Qt::Key_7, true, mkHome, rotbyzminbutton},
        {Qt::Key_PageUp, false, mkPageUp, rotbyzplusbutton}, {Qt::Key_9, true, mkPageUp, rotbyzplusbutton},
        {Qt::Key_3, true, mkPageDown, moveforwardbutton},   {Qt::Key_1, true, mkEnd, movebackbutton},
        {Qt::Key_4, true, mkLeft, rotbyyminbutton},         {Qt::Key_Right, false, mkRight, rotbyyplusbutton},
        {Qt::Key_2, true, mkDown, rotbyxplusbutton},        {Qt::Key_Up, false, mkUp, rotbyxminbutton},
        {Qt::Key_7, false, mkOther, MotionButtonsCount},
    };
    for (const TCase& c : cases) {
        const Qt::KeyboardModifiers m = c.keypad ? Qt::KeypadModifier : Qt::NoModifier;
        EXPECT_EQ(MotionKeyFromQt(c.key, m), c.motion) << c.key;
        EXPECT_EQ(MotionButtonOfKey(MotionKeyFromQt(c.key, m)), c.button) << c.key;
    }
    EXPECT_EQ(CameraSlotDigitFromQt(Qt::Key_7, Qt::ControlModifier), 7);
    EXPECT_EQ(CameraSlotDigitFromQt(Qt::Key_7, Qt::KeypadModifier), -1);
    EXPECT_TRUE(IsKeypadFive(Qt::Key_5, Qt::KeypadModifier));
    EXPECT_FALSE(IsKeypadFive(Qt::Key_5, Qt::NoModifier));
}

} // namespace picturekeys_ui_test
