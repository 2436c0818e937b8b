#pragma once
// The picture: the camera it is seen with, its depth fog, the size of its frame and the scheme
// it is drawn with, kept together in one object instead of loose variables.
#include "foundation/geometry.h"
#include "render/draw_state.h"

class TScheme;

struct TPicture {
    // Camera: position and turn, the projection factors of x and y (kamzy = kamzx * optionsvycoef),
    // the point the view turns about and parallel projection.
    TPosition Kamera{{0, 0, -10}, BlankMatrix()};
    double kamzx = 500, kamzy = 500;
    double optionsvycoef = 1;
    TVect RotationPoint;
    bool Isometry = false;
    // Drawing switches.
    bool DrawFine = true;
    bool OptionsDrawPlanesForDihedrals = false;
    bool SecondLightCounting = true;
    bool AlwaysInShadow = false;
    // Depth fog.
    bool Fogging = false;
    double FoggingBegZ = 1.0, FoggingKoef = 0.05, FoggingOrig = 0.3;
    // Size of the frame.
    int ImageWidth = 0, ImageHeight = 0;
    // The scheme drawn with (DrawScheme); none: the renderer's built-in one.
    TScheme* Scheme = nullptr;
    // What the frame is drawn with on the calling thread.
    TDrawState DrawState;
};

namespace pictureimpl {
extern TPicture Current; // defined in camera_lighting.cpp
}

// The picture being drawn.
inline TPicture& CurPicture() { return pictureimpl::Current; }
