#pragma once
// The list of display schemes (51 slots), the selected and the applied scheme, mixed mode,
// and the one rule whether shadows are drawn. The current scheme (`info`) is the scheme the
// renderer draws with: DrawScheme() returns it, and it always lives in a slot of the list
// (or is the renderer's built-in default before any scheme is read).
#include "render/draw_frame.h"
#include "render/display_scheme.h"

#include <array>
#include <memory>

struct TSchemesData {
    static constexpr int MaxSchemes = 51;

    bool MixedSchemesMode = false;
    bool SchemesStructChanged = false;
    bool SchemesChanged = false;
    bool SchemeNumChanged = false;
    std::array<std::unique_ptr<TScheme>, MaxSchemes> schemes;
    int SchemesCount = 0;
    int curscheme = 0;
    int mainscheme = -1;

    // Makes scheme num current (mixed mode): curscheme := num and the renderer draws with it.
    void SetCurScheme(int num);
    bool Full() const { return SchemesCount >= MaxSchemes; }
};

inline TSchemesData SchemesData;

struct TInfoData {
    // False above 200 atoms when the option says so; otherwise the scheme's shadow switch
    // when its lighting is on.
    bool GetDrawShadows() const;
};
inline TInfoData infodata;

// The option "Do not draw shadows if the number of atoms is bigger than 200" (set by the options).
extern bool FHideShadowsIfNumberOfAtomsBigger200;

// Makes the renderer draw with scheme (a slot of the list) and ask infodata about shadows.
void SetInfo(TScheme* scheme);
// The current scheme.
inline TScheme& CurInfo() { return DrawScheme(); }
