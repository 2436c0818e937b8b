#pragma once
// Click and double-click timing of the picture, from press and release times of the program's
// clock (not the toolkit's double-click event): a click is a release less than 400 ms after
// its press, a double click a second click on the same figure less than 200 ms after the
// first, and two quick clicks on empty space within 600 ms end the numbering mode.
#include <cstdint>

constexpr std::int64_t maxclickinterval = 400;
constexpr std::int64_t maxdoubleclickinterval = 200;
constexpr std::int64_t maxdoubleclickintervalforatseqadd = 600;

class TClickTiming {
public:
    std::int64_t FLastMouseDownTime = 0;
    std::int64_t FLastMouseUpTime = -1000000;
    int FLastClickedFigureNum = -1;
    bool FLastBondClicked = false;
    std::int64_t FLastClickedFigureTime = -1000000;
    bool FClickedOnce = false;
    std::int64_t FClickedOnceTime = 0;

    void Press(std::int64_t now) { FLastMouseDownTime = now; }
    bool IsClick(std::int64_t releasetime) const { return releasetime - FLastMouseDownTime < maxclickinterval; }
    // Bookkeeping of quick presses; true when this quick click on empty space follows another
    // within 600 ms (the numbering mode ends).
    bool NoteQuickClick(std::int64_t releasetime, bool onfigure);
    // A completed click on a figure: true for the second click of a double click. The click
    // becomes the last one.
    bool FigureClicked(int figurenum, bool bond, std::int64_t releasetime);
    // A right click on the figure last clicked, soon after the last release.
    bool RightDoubleClick(int figurenum, std::int64_t releasetime) const {
        return figurenum >= 0 && figurenum == FLastClickedFigureNum &&
               releasetime - FLastMouseUpTime < maxdoubleclickinterval;
    }
};
