#pragma once
// The list of display schemes (51 slots), the selected and the applied scheme, mixed mode,
// and the one rule whether shadows are drawn. The current scheme (`info`) is the scheme the
// renderer draws with: DrawScheme() returns it, and it always lives in a slot of the list
// (or is the renderer's built-in default before any scheme is read).
#include "render/draw_frame.h"
#include "render/display_scheme.h"

#include <array>
#include <filesystem>
#include <memory>

class TMolecule;
class TOptionsData;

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
    // Folder whose scheme files the index lines name (set by ReadSchemes; tests may set it).
    std::filesystem::path SchemesReadDir;
    // The option "Do not draw shadows if the number of atoms is bigger than 200" (set by the options).
    bool FHideShadowsIfNumberOfAtomsBigger200 = false;

    // Makes scheme num current (mixed mode): curscheme := num and the picture draws with it.
    void SetCurScheme(TPicture& pic, int num);
    bool Full() const { return SchemesCount >= MaxSchemes; }
};

inline TSchemesData SchemesData;

// The scheme list's rule on shadows from the options (at start-up and whenever they change).
void FillSchemeSettings(const TOptionsData& options, TSchemesData& schemes);

struct TInfoData {
    // False above 200 atoms when the option says so; otherwise the scheme's shadow switch
    // when its lighting is on.
    bool GetDrawShadows(TPicture& pic, const TMolecule& mol) const;
};
inline TInfoData infodata;

// Above 200 atoms when the option says so: the scene builds the molecule without shadows.
bool TooBigForShadows(const TMolecule& mol);
// While display schemes are mixed, the scheme of slot `slot` of the list (null when schemes are
// not mixed or the slot is empty).
const TScheme* MixedSchemeOfSlot(int slot);
