#pragma once
// Placement rules of the main window, view modes and the caption.
#include <string>

struct TWindowRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TWindowRect&) const = default;
};

// The main window placed from the screen size; minheight is the height the
// window's bars and buttons need.
TWindowRect WatchWindowsPosition(int screenwidth, int screenheight, int minheight);

// Widening and shifting once the docked results window shows.
TWindowRect MoveWindowsToFree(const TWindowRect& r, int screenwidth);

// View modes: 0 Image, 1 Abstract, 2 Source, 3 Coord, 4 Image/Abstract.
enum TViewModeNum { vmImage = 0, vmAbstract = 1, vmSource = 2, vmCoord = 3, vmImageAbstract = 4 };

struct TPossibleModes {
    bool Image = true, Abstract = false, Source = false, Coord = true;
    bool Allows(int mode) const;
    bool ImageAbstractEnabled() const { return Image && Abstract; }
};

// True when an image view is visible for the mode asked (mode 0: any picture).
bool BasicModeEnabled(int viewmode, int mode);

// The window caption.
std::string MainWindowCaption(bool hasbeenopenedfile, const std::string& tempsourcefile, const std::string& molname);
// Results computed for a structure: the structure's file (its formula in brackets without one)
// and what was computed, e.g. "water.xyz: XTB frequencies".
std::string ComputedResultsName(const std::string& file, const std::string& molname, const std::string& what);
