#pragma once
// Qt key codes of the picture's keys: motion keys (numeric-pad digits with Num Lock map like
// the keys printed on them) and the digit keys of the camera slots.
#include "mainwindow/motion_loop.h"

#include <Qt>

TMotionKey MotionKeyFromQt(int key, Qt::KeyboardModifiers modifiers);
// The digit of a main-keyboard digit key, -1 for other keys (numeric-pad digits included).
int CameraSlotDigitFromQt(int key, Qt::KeyboardModifiers modifiers);
// Numeric-pad 5 with Num Lock on ("Update the center of mouse rotation").
bool IsKeypadFive(int key, Qt::KeyboardModifiers modifiers);
