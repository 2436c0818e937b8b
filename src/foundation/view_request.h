#pragma once
// What a change of the shown structure asks of the view; the owner of the view carries it out
// (ApplyViewRequest), so the code that changes the structure never moves the camera itself.
#include "foundation/geometry.h"

#include <cstdint>

struct TViewRequest {
    // First the view may fit the molecule now shown ...
    enum TFit : std::uint8_t {
        fitNone,      // the camera stays where it is
        fitIfPending, // fits only when the last fit found no molecule to show
        fitNew,       // fits as for a new molecule
    };
    // ... then the camera moves.
    enum TKind : std::uint8_t {
        vrKeep,     // the view stays as it is
        vrStepBack, // the camera steps back from where it is (nothing to frame)
        vrReset,    // the rotation point goes to center (else to the camera), the camera there, then steps back
    };
    TKind kind = vrKeep;
    bool hascenter = false;
    TVect center{};
    TFit fit = fitNone;
};
