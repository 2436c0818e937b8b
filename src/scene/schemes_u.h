#pragma once
// The display scheme as far as the renderer reads it: lights, background,
// fog, outlines, grid and grey mode, 2D style and the default label style.
// The scheme subsystem extends this record with the element and bond styles.
#include "foundation/geometry.h"
#include "render/declarationsforbitmap.h"
#include "render/picsandcaptions.h"

#include <string>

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

    bool Is2dStyle() const { return AutoLabelsOnAtoms; }
};
