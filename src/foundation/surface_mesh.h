#pragma once
// A surface as triangles and edge lines over shared points, each point with its normal.
#include "foundation/geometry.h"

#include <array>
#include <vector>

struct TSurfaceMesh {
    std::vector<TVect> points;
    std::vector<TVect> normals; // one per point
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::array<int, 2>> lines;
};
