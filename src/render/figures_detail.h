#pragma once
// Private helpers shared by the figures' source files.
#include "render/picture.h"
#include "render/vector_overlay.h"

#include <algorithm>
#include <cmath>

namespace figuresimpl {
inline int TruncI(double x) { return static_cast<int>(std::trunc(x)); }
inline int RoundI(double x) { return static_cast<int>(std::nearbyint(x)); }
inline double Sq(double x) { return x * x; }
// A metafile export without an open metafile canvas draws nothing.
inline bool MetafileBlocked(const TPicture& pic) { return pic.IsDrawingToMetafile && !pic.SceneMetCanvasOpen; }
} // namespace figuresimpl
