#include "mainwindow/click_timing.h"

bool TClickTiming::NoteQuickClick(std::int64_t releasetime, bool onfigure) {
    if (!IsClick(releasetime)) return false;
    if (FClickedOnce) {
        FClickedOnce = false;
        return !onfigure && releasetime - FClickedOnceTime < maxdoubleclickintervalforatseqadd;
    }
    FClickedOnce = true;
    FClickedOnceTime = releasetime;
    return false;
}

bool TClickTiming::FigureClicked(int figurenum, bool bond, std::int64_t releasetime) {
    const bool dbl = releasetime - FLastMouseDownTime < maxdoubleclickinterval && figurenum == FLastClickedFigureNum &&
                     bond == FLastBondClicked && releasetime - FLastClickedFigureTime < maxdoubleclickinterval;
    FLastClickedFigureNum = figurenum;
    FLastBondClicked = bond;
    FLastClickedFigureTime = releasetime;
    return dbl;
}
