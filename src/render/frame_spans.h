#pragma once
// Spans of cells written into the frame's buffers, logged so that the next frame erases only them,
// and the dirty sectors of the window.
#include "render/colors_materials.h"

#include <cstdint>

struct TZSpan {
    float* first;
    float* last;
};

struct TIdSpan {
    std::uint16_t* first;
    std::uint16_t* last;
};

struct TShadowSpan {
    std::int16_t* beg;
    std::int16_t* last;
};

struct TDrawnSpan {
    IntColor* first;
    IntColor* last;
};

// Rectangle in scene coordinates (Top >= Bottom for a filled one).
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
};

struct TSector {
    TRect oldborder, curborder;
};
