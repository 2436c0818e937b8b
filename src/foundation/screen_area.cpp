/*
 * Shrinks a window to what fits in a screen area, then limits its offset and converts it to screen
 * coordinates.
 */
#include "foundation/screen_area.h"

#include <algorithm>

TFormPlace KeepInsideArea(TFormPlace p, const TScreenArea& area, int framew, int frameh) {
    // Size comes first because the offset limit depends on it: width 1200 in an area of 1000 with
    // framew 10 becomes 990, leaving only offset 0.
    p.width = std::max(1, std::min(p.width, area.width - framew));
    p.height = std::max(1, std::min(p.height, area.height - frameh));
    p.left = std::clamp(p.left, 0, std::max(0, area.width - framew - p.width)) + area.left;
    p.top = std::clamp(p.top, 0, std::max(0, area.height - frameh - p.height)) + area.top;
    return p;
}
