/*
 * Finds the box, along the three axes, that holds a set of spheres after a rotation. The main loop
 * takes the spheres in blocks of four, each place of a block keeping its own extents; a tail loop
 * takes the remainder, and the four partial results are then folded into lo and hi. Nothing is
 * kept between calls.
 */
#include "foundation/sphere_extents.h"

#include <algorithm>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize")
#endif

void RotatedSphereExtents(const TSpheresSoA& s, const TRotMatrix& m, double lo[3], double hi[3]) {
    // Four running extents per axis let the loop run in vector lanes; min and max are exact,
    // so the order does not change the result.
    constexpr int L = 4;
    // The extents start inside out, so the first sphere replaces both; this holds only for extents
    // within 1e10 of the origin.
    double l0[L], l1[L], l2[L], h0[L], h1[L], h2[L];
    for (int k = 0; k < L; ++k) {
        l0[k] = l1[k] = l2[k] = 1e10;
        h0[k] = h1[k] = h2[k] = -1e10;
    }
    const int n = s.Count();
    // Count() is the length of x alone, so y, z and r must be as long.
    const double *X = s.x.data(), *Y = s.y.data(), *Z = s.z.data(), *R = s.r.data();
    int i = 0;
    for (; i + L <= n; i += L)
        for (int k = 0; k < L; ++k) {
            const double x = X[i + k], y = Y[i + k], z = Z[i + k], r = R[i + k];
            const double px = m.ax * x + m.bx * y + m.cx * z;
            const double py = m.ay * x + m.by * y + m.cy * z;
            const double pz = m.az * x + m.bz * y + m.cz * z;
            l0[k] = std::min(l0[k], px - r);
            h0[k] = std::max(h0[k], px + r);
            l1[k] = std::min(l1[k], py - r);
            h1[k] = std::max(h1[k], py + r);
            l2[k] = std::min(l2[k], pz - r);
            h2[k] = std::max(h2[k], pz + r);
        }
    // With n = 10 the blocks cover 0 to 7 and this loop takes 8 and 9 into place 0.
    for (; i < n; ++i) {
        const double x = X[i], y = Y[i], z = Z[i], r = R[i];
        const double px = m.ax * x + m.bx * y + m.cx * z;
        const double py = m.ay * x + m.by * y + m.cy * z;
        const double pz = m.az * x + m.bz * y + m.cz * z;
        l0[0] = std::min(l0[0], px - r);
        h0[0] = std::max(h0[0], px + r);
        l1[0] = std::min(l1[0], py - r);
        h1[0] = std::max(h1[0], py + r);
        l2[0] = std::min(l2[0], pz - r);
        h2[0] = std::max(h2[0], pz + r);
    }
    // Places that got no sphere still hold 1e10 or -1e10 and cannot win here.
    lo[0] = *std::min_element(l0, l0 + L);
    lo[1] = *std::min_element(l1, l1 + L);
    lo[2] = *std::min_element(l2, l2 + L);
    hi[0] = *std::max_element(h0, h0 + L);
    hi[1] = *std::max_element(h1, h1 + L);
    hi[2] = *std::max_element(h2, h2 + L);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif
