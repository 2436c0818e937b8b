#pragma once
// The picture's keys: motion keys and their buttons, the camera slots on the digit keys and
// the camera as text.
#include "foundation/geometry.h"
#include "mainwindow/motion_loop.h"

#include <array>
#include <string>
#include <vector>

// The motion button of a key (numeric-pad digits with Num Lock map like the keys they
// replace); MotionButtonsCount for other keys.
TMotionButton MotionButtonOfKey(TMotionKey key);
// Buttons a key's release lets go.
std::vector<TMotionButton> ButtonsReleasedByKey(TMotionKey key);

// Ten camera slots on the digit keys; only '0' and '5' to '9' are used.
class TCameraSlots {
public:
    static bool SlotKey(int digit) { return digit == 0 || (digit >= 5 && digit <= 9); }
    // Ctrl+digit: stores the camera; the status text to show ("" for a key without a slot).
    std::string Store(int digit, const TPosition& camera);
    // Digit: restores the camera when the slot was stored; "" when nothing happened.
    std::string Restore(int digit, TPosition& camera) const;
    bool Stored(int digit) const { return digit >= 0 && digit <= 9 && FStored[digit]; }

private:
    std::array<bool, 10> FStored{};
    std::array<TPosition, 10> FKameras{};
};

// Four lines of three numbers: the position, then the rows of the rotation matrix.
std::vector<std::string> PositionToText(const TPosition& position);
// Reads the first three words of lines 1 to 4 (runs of characters up to code 32 separate);
// raises on a missing line or word or a word that is not a number, leaving result unchanged.
void TextToPosition(const std::vector<std::string>& lines, TPosition& result);
