#pragma once
// The material group box of the style windows: TColorGroupBoxT over the renderer's material
// (tSurface) and its colour helpers; a new box shows the red material.
#include "foundation/ui/color_group_box.h"
#include "render/colors_materials.h"

struct TSurfaceColorOps {
    static void WatchColorAndKoef(const fColor& c, fColor& rescol, double& kmult) { ::WatchColorAndKoef(c, rescol, kmult); }
    static TColor FColorToT(const fColor& c) { return ::FColorToT(c); }
    static fColor mixcolors(const fColor& c1, const fColor& c2, double k) { return ::mixcolors(c1, c2, k); }
    static fColor TColorToF(TColor c) { return ::TColorToF(c); }
    static fColor MultColor(const fColor& c, double k) { return ::MultColor(c, k); }
    static fColor GrayColor(double i) { return ::GrayColor(i); }
};

class TColorGroupBox : public TColorGroupBoxT<tSurface, TSurfaceColorOps> {
public:
    explicit TColorGroupBox(QWidget* parent = nullptr) : TColorGroupBox(RedSurface(), parent) {}
    TColorGroupBox(const tSurface& initial, QWidget* parent) : TColorGroupBoxT(initial, parent) { SetSurface(initial); }
};
