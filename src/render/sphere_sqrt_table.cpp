#include "render/sphere_sqrt_table.h"

#include <cmath>

float radbuffer[RadBufferSize];
bool RadBufferFilled = false;

void FillRadBuffer() {
    for (int i = 0; i < RadBufferSize; ++i) {
        const double t = (i - 4999.5) / 4999.5;
        const double v = 1 - t * t;
        radbuffer[i] = static_cast<float>(v > 0 ? std::sqrt(v) : 0);
    }
    RadBufferFilled = true;
}

void PrepareRadBuffer() {
    if (!RadBufferFilled) FillRadBuffer();
}
