/*
 * Computes angles in degrees and distances from dot and cross products; both plane angles build on
 * DirectionsAngleDeg, and vectors shorter than 1e-12 are answered early to avoid dividing by zero.
 */
#include "explorer/trajectory_measures.h"

#include <algorithm>
#include <cmath>

double DirectionsAngleDeg(const TVect& a, const TVect& b) {
    const double la = std::sqrt(ScalMult(a, a)), lb = std::sqrt(ScalMult(b, b));
    if (la < 1e-12 || lb < 1e-12) return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double c = std::clamp(ScalMult(a, b) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / M_PI;
}

double PlanesAngleDeg(const TVect& normal1, const TVect& normal2) {
    const double a = DirectionsAngleDeg(normal1, normal2);
    // Flipping a normal leaves its plane unchanged, so 120 becomes 60.
    return a > 90 ? 180 - a : a;
}

double PlaneVectorAngleDeg(const TVect& normal, const TVect& dir) {
    return std::fabs(90 - DirectionsAngleDeg(dir, normal));
}

double PointPlaneDistance(const TVect& p, const TVect& planepoint, const TVect& normal) {
    const double ln = std::sqrt(ScalMult(normal, normal));
    if (ln < 1e-12) return 0;
    return std::fabs(ScalMult(SubstrVects(p, planepoint), normal)) / ln;
}

double PointLineDistance(const TVect& p, const TVect& start, const TVect& dir) {
    const double ld = std::sqrt(ScalMult(dir, dir));
    // Without a direction the line shrinks to its start point.
    if (ld < 1e-12) return CoordsDist(p, start);
    const TVect c = VectMult(SubstrVects(p, start), dir);
    return std::sqrt(ScalMult(c, c)) / ld;
}
