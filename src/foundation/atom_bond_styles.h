#pragma once
// Display-style records of elements and bond types, kept per element and per bond type by the
// display schemes and per atom or bond as individual styles.
#include "platform/canvas.h"
#include "foundation/surface_records.h"

struct TAtomTypeInfo {
    int unusedbuff = 0;
    tSurface Surf;
    double Radius = 0; // angstrom
    bool FHideFrame = false;
    bool FWithEllipse = false;

    void Assign(const TAtomTypeInfo& otherinfo) {
        Surf = otherinfo.Surf;
        Radius = otherinfo.Radius;
        FHideFrame = otherinfo.FHideFrame;
        FWithEllipse = otherinfo.FWithEllipse;
    }
};

enum TBondStyle : int { notexist = 0, normalcylinder = 1, doublecylinder = 2, fragmented = 3 };

struct TBondTypeInfo {
    TBondStyle Style = notexist;
    double Radius = 0; // angstrom
    tSurface surf;
    double unusedbuffer = 0;
    int Number = 0;
    double KInterColor = 0;
    bool F2dStyle = false;
    T2dLineType F2dLineType = 0;
    TPen F2dStick1Pen;
    TPen F2dStick2Pen;

    void Assign(const TBondTypeInfo& otherinfo) {
        Style = otherinfo.Style;
        Radius = otherinfo.Radius;
        surf = otherinfo.surf;
        Number = otherinfo.Number;
        KInterColor = otherinfo.KInterColor;
        F2dStyle = otherinfo.F2dStyle;
        F2dLineType = otherinfo.F2dLineType;
        F2dStick1Pen = otherinfo.F2dStick1Pen;
        F2dStick2Pen = otherinfo.F2dStick2Pen;
    }
};
