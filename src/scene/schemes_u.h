#pragma once
// The display scheme as far as the renderer reads it: lights, background,
// fog, outlines, grid and grey mode, 2D style and the default label style.
// The scheme subsystem extends this record with the element and bond styles.
#include "foundation/geometry.h"
#include "render/declarationsforbitmap.h"
#include "molecule/BasicMolDecl_styles.h"
#include "render/picsandcaptions.h"

#include <array>
#include <string>
#include <vector>

// Decimals of the shown distances and angles.
struct TVariesStyle {
    int DigNumLen = 3;
    int DigNumAng = 1;
};

class TScheme {
public:
    std::string name;
    std::string sourcefilename;
    int OldCCBuildNum = 0;
    bool enablelighting = false;
    bool drawshadows = false;
    IntColor backcolor = 0;
    TVect lightvect;
    TVect secondlightvect;
    TLightData mainlight;
    TLightData secondlight;
    int FogKoef = 0;
    double AtomsEdgesWidth = 0;
    bool drawsecondlight = false;
    bool GridOnAtoms = false;
    bool RotateGrid = false;
    bool DrawAtomsEdges = false;
    bool Monochrome = false;
    bool fixededgewidth = false;
    TCaptionData captionstyle;
    bool AutoLabelsOnAtoms = false;
    // Automatic labels: folded elements, hidden label texts and collapsed groups.
    bool AddHydrogensToLabels = false;
    bool AddHydrogensToCarbonsOnly = false;
    bool HideCertainCaptionsOnAtoms = false;
    bool HideCertainFragments = false;
    std::vector<int> AddAtomToLabelsTypes;
    std::vector<std::string> CertainCaptionsOnAtomsToHide;
    std::vector<std::string> CertainFrasgmentsToHide;
    TVariesStyle StructParamsStyle;
    // Element styles (a neutral radius until a scheme file sets them).
    std::array<TAtomTypeInfo, 106> atomsinfo = [] {
        std::array<TAtomTypeInfo, 106> a{};
        for (auto& i : a) i.Radius = 0.3;
        return a;
    }();

    bool Is2dStyle() const { return AutoLabelsOnAtoms; }
};
