#pragma once
// Services of the main window and its small windows that the structure commands ask for (the
// redraw and status line come from EditHooks); empty members are skipped, so the commands run
// headless in tests.
#include "foundation/geometry.h"

#include <functional>
#include <string>
#include <vector>

class TMolData;

struct TStructCommandHooks {
    // The shared text window: lines, outer width and height, help page address.
    std::function<void(const std::vector<std::string>&, int, int, const std::string&)> ShowText;
    // The angle and count of rotation copies: false on Cancel.
    std::function<bool(double&, int&)> GetAngMult;
    // The plane-style dialog for planes beg..last (-1, -1: all); true after "Ok".
    std::function<bool(int, int)> EditPlanesStyles;
    // The vector-style dialog for one vector (-1: all); true after "Ok".
    std::function<bool(int)> EditVectors;
    // The coordinate-range dialog: bounds xbeg, xlast, ybeg, ylast, zbeg, zlast; false on Cancel.
    std::function<bool(double&, double&, double&, double&, double&, double&)> GetRange;
    // The principal-axes window: shift, axes and moments.
    std::function<void(const TVect&, const TRotMatrix&, const TVect&)> ShowPrAxes;
    std::function<void()> ShowSelectedNumbers;     // the atom-numbers window
    std::function<void(const TMolData&)> ShowStatistics;
    std::function<void(const TMolData&)> DivideByResidues;
};
extern TStructCommandHooks StructHooks;

namespace structcmd {
// Message box captioned "Quorvanta".
void Refuse(const std::string& text);
void Status(const std::string& text);
void Generate();
void Order(bool recount = true);
void RebuildAndOrder(bool recount = true);
// A point as x;y;z, each coordinate in angstrom to four decimals (a shown text).
std::string PointText(const TVect& p);
// Shift by -origin, then the rotation that turns dir onto +Z.
TTranslation FrameToZ(const TVect& origin, const TVect& dir);
} // namespace structcmd
