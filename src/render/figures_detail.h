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
// Rows lo..hi around the y range begy..lasty, widened by margin pixels;
// false for a range that is not a number.
inline bool RowsAround(double begy, double lasty, double margin, int& lo, int& hi) {
    if (!(begy <= lasty)) return false;
    lo = static_cast<int>(std::floor(std::clamp(begy - margin, -1e9, 1e9)));
    hi = static_cast<int>(std::ceil(std::clamp(lasty + margin, -1e9, 1e9)));
    return true;
}
// A metafile export without an open metafile canvas draws nothing.
inline bool MetafileBlocked(const TPicture& pic) { return pic.IsDrawingToMetafile && !pic.SceneMetCanvasOpen; }
} // namespace figuresimpl
