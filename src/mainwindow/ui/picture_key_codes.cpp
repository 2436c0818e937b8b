#include "mainwindow/ui/picture_key_codes.h"

TMotionKey MotionKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (keypad) {
        switch (key) {
        case Qt::Key_1: return mkEnd;
        case Qt::Key_2: return mkDown;
        case Qt::Key_3: return mkPageDown;
        case Qt::Key_4: return mkLeft;
        case Qt::Key_6: return mkRight;
        case Qt::Key_7: return mkHome;
        case Qt::Key_8: return mkUp;
        case Qt::Key_9: return mkPageUp;
        default: break;
        }
    }
    switch (key) {
    case Qt::Key_Up: return mkUp;
    case Qt::Key_Down: return mkDown;
    case Qt::Key_Left: return mkLeft;
    case Qt::Key_Right: return mkRight;
    case Qt::Key_PageUp: return mkPageUp;
    case Qt::Key_PageDown: return mkPageDown;
    case Qt::Key_Home: return mkHome;
    case Qt::Key_End: return mkEnd;
    default: return mkOther;
    }
}

int CameraSlotDigitFromQt(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier) || key < Qt::Key_0 || key > Qt::Key_9) return -1;
    return key - Qt::Key_0;
}

bool IsKeypadFive(int key, Qt::KeyboardModifiers modifiers) {
    return key == Qt::Key_5 && modifiers.testFlag(Qt::KeypadModifier);
}
