#include "render/sphere_sqrt_table.h"

#include <cmath>

namespace {

std::array<float, RadBufferSize> MakeRadBuffer() {
    std::array<float, RadBufferSize> b{};
    for (int i = 0; i < RadBufferSize; ++i) {
        const double t = (i - 4999.5) / 4999.5;
        const double v = 1 - t * t;
        b[i] = static_cast<float>(v > 0 ? std::sqrt(v) : 0);
    }
    return b;
}

} // namespace

// Filled on first use (std::sqrt is not a constant expression for every compiler).
const std::array<float, RadBufferSize>& RadBuffer() {
    static const std::array<float, RadBufferSize> table = MakeRadBuffer();
    return table;
}
