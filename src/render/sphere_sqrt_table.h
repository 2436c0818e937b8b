#pragma once
// Square-root table of the sphere rasteriser: RadBuffer()[i] = sqrt(1 - t^2),
// t = (i - 4999.5) / 4999.5.
#include <array>

constexpr int RadBufferSize = 10000;
const std::array<float, RadBufferSize>& RadBuffer();
