#pragma once
// Keeping a window inside the usable part of its screen.
#include "foundation/simple_helpers.h"

// The usable part of a screen (without panels), in screen pixels.
struct TScreenArea {
    int left = 0, top = 0, width = 0, height = 0;
};
// The place (given relative to the area's corner) moved into the area, with its frame (framew
// and frameh added to its size) wholly inside: a window larger than the area shrinks to it.
TFormPlace KeepInsideArea(TFormPlace p, const TScreenArea& area, int framew, int frameh);
