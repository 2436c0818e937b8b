#pragma once
// Helpers shared by the vector and the matrix geometry.
#include "platform/random.h"

namespace geometry_detail {

inline double Rnd() { return qv::GetRandom().Next(); }

inline double ClampUnit(double c) { return c > 1 ? 1.0 : (c < -1 ? -1.0 : c); }

} // namespace geometry_detail
