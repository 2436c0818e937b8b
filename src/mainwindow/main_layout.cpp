/*
 * Works out the main window's rectangle, the view modes allowed and the caption texts from its
 * arguments alone, without touching a window.
 */
#include "mainwindow/main_layout.h"

#include <algorithm>
#include <cmath>

namespace {
// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }
} // namespace

TWindowRect WatchWindowsPosition(int screenwidth, int screenheight, int minheight) {
    // These are shares of the screen. A 1000 x 800 screen with minheight 500 gives Left 100, Top
    // 72, Width 800 and Height 656.
    double a = 0.8, b = 0.82;
    if (screenheight < 650) a = b = 0.96;
    int minh = std::min(screenheight, minheight);
    // Raises the share until the minimum fits. As minh is capped at the screen height, the share
    // does not pass 1.
    if (screenheight * b < minh && screenheight > 0) b = double(minh) / screenheight;
    int minw = std::min(screenwidth, 400);
    if (screenwidth * a < minw && screenwidth > 0) a = double(minw) / screenwidth;
    TWindowRect r;
    r.Left = RoundHalfEven(screenwidth * (0.5 - a / 2));
    // Above a share of 0.95 the window is no longer centred but set near the top: height 600 with
    // share 0.96 gives 1.2, so Top is 1.
    r.Top = b <= 0.95 ? RoundHalfEven(screenheight * (0.5 - b / 2)) : RoundHalfEven(screenheight * (0.05 - 0.05 * b));
    r.Width = RoundHalfEven(a * screenwidth);
    r.Height = RoundHalfEven(b * screenheight);
    return r;
}

TWindowRect MoveWindowsToFree(const TWindowRect& r0, int screenwidth) {
    TWindowRect r = r0;
    bool moved = false;
    if (r.Left > 80) {
        r.Left -= 40;
        moved = true;
    }
    // Near the right edge the width grows only by what the shift freed, so the right side stays
    // put. On a screen 1000 wide, Left 100 and Width 800 become 60 and 880.
    if (r.Left + r.Width >= screenwidth - 120) {
        if (moved) r.Width += 40;
    } else {
        r.Width += 80;
    }
    return r;
}

bool TPossibleModes::Allows(int mode) const {
    switch (mode) {
    case vmImage: return Image;
    case vmAbstract: return Abstract;
    case vmSource: return Source;
    case vmCoord: return Coord;
    case vmImageAbstract: return Image && Abstract;
    default: return false;
    }
}

bool BasicModeEnabled(int viewmode, int mode) {
    // The combined mode counts as both of its halves, so either one asked for is visible.
    if (viewmode == vmImageAbstract) return mode == vmImage || mode == vmAbstract;
    return mode == viewmode;
}

std::string MainWindowCaption(bool hasbeenopenedfile, const std::string& tempsourcefile, const std::string& molname) {
    if (hasbeenopenedfile) return tempsourcefile.empty() ? "Quorvanta" : tempsourcefile + " - Quorvanta";
    return "[" + molname + "] - Quorvanta";
}

std::string ComputedResultsName(const std::string& file, const std::string& molname, const std::string& what) {
    return (file.empty() ? "[" + molname + "]" : file) + ": " + what;
}
