/*
 * Converts cell lengths and angles to lattice vectors and matrices and back, and moves positions
 * into a periodic cell. ComputeFracToCartMatrix carries the geometry: the lattice vectors, the
 * volume and the density test all come from its columns. ComputeABCFromLatticeVectors goes the
 * other way and expects vectors in the standard orientation. WrapIntoCell works from lattice
 * vectors directly, finding whole-cell shifts through fractional coordinates.
 */
#include "molecule/cell_parameters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/simple_helpers.h"

namespace chemdata_cell_detail {
constexpr double kDeg = 180 / std::numbers::pi;
} // namespace chemdata_cell_detail

double TCrystABCParams::AlphaInDegrees() const { return alpha * chemdata_cell_detail::kDeg; }
double TCrystABCParams::BetaInDegrees() const { return beta * chemdata_cell_detail::kDeg; }
double TCrystABCParams::GammaInDegrees() const { return gamma * chemdata_cell_detail::kDeg; }

bool TCrystABCParams::IsZero() const {
    return Equal(a, 0.0) && Equal(b, 0.0) && Equal(c, 0.0) && Equal(alpha, 0.0) && Equal(beta, 0.0) &&
           Equal(gamma, 0.0);
}

TRotMatrix TCrystABCParams::ComputeFracToCartMatrix() const {
    // h is the cosine of the angle between the a-b and a-c planes; it follows from requiring b and
    // c to enclose alpha.
    double h = (std::cos(alpha) - std::cos(beta) * std::cos(gamma)) / Safe(std::sin(gamma) * std::sin(beta));
    // Angles that close no cell push h past 1 in size: 150, 60 and 60 degrees give about -1.49.
    // Clamping keeps the root below real and makes cz 0, so Volume comes out as 0.
    h = std::clamp(h, -1.0, 1.0);
    TRotMatrix m;
    m.ax = a;
    m.ay = 0;
    m.az = 0;
    m.bx = b * std::cos(gamma);
    m.by = b * std::sin(gamma);
    m.bz = 0;
    m.cx = c * std::cos(beta);
    m.cy = c * std::sin(beta) * h;
    m.cz = c * std::sin(beta) * std::sqrt(1 - h * h);
    return m;
}

TRotMatrix TCrystABCParams::ComputeCartToFracMatrix() const {
    double sg = std::sin(gamma), sb = std::sin(beta);
    // h is not clamped here, so angles that close no cell make H2 negative and are caught by the
    // test below. That test negates a chain of conditions, so a NaN raises too.
    double h = (std::cos(alpha) - std::cos(beta) * std::cos(gamma)) / (sg * sb);
    double H2 = 1 - h * h;
    double tg = std::tan(gamma), tb = std::tan(beta);
    // A cell without volume has no inverse: say so instead of returning infinities.
    if (!(std::fabs(a) > 1e-10 && std::fabs(b) > 1e-10 && std::fabs(c) > 1e-10 && std::fabs(sg) > 1e-10 &&
          std::fabs(sb) > 1e-10 && H2 > 1e-20 && std::isfinite(h)))
        throw EQuorvantaError("Degenerate cell parameters");
    double H = std::sqrt(H2);
    TRotMatrix m;
    m.ax = 1 / a;
    m.bx = -1 / (a * tg);
    m.cx = h / (H * a * tg) - 1 / (H * a * tb);
    m.ay = 0;
    m.by = 1 / (b * sg);
    m.cy = -h / (H * b * sg);
    m.az = 0;
    m.bz = 0;
    m.cz = 1 / (H * c * sb);
    return m;
}

double TCrystABCParams::Volume() const {
    TVect a, b, c;
    ComputeLatticeVectors(a, b, c);
    // A NaN or infinite product is reported as 0, like a flat cell.
    const double v = std::fabs(ScalMult(a, VectMult(b, c)));
    return std::isfinite(v) ? v : 0.0;
}

bool DenserThanSolids(size_t atoms, const TCrystABCParams& cell) {
    // 100 cubic angstrom allow 30 atoms, so 31 give true; with volume 0 a single atom is enough.
    return static_cast<double>(atoms) > MaxAtomsPerCubicAngstrom * cell.Volume();
}

void TCrystABCParams::ComputeLatticeVectors(TVect& vect1, TVect& vect2, TVect& vect3) const {
    TRotMatrix m = ComputeFracToCartMatrix();
    vect1 = TVect{m.ax, m.ay, m.az};
    vect2 = TVect{m.bx, m.by, m.bz};
    vect3 = TVect{m.cx, m.cy, m.cz};
}

bool ComputeABCFromLatticeVectors(const TVect& vect1, const TVect& vect2, const TVect& vect3, TCrystABCParams& cellabc) {
    cellabc.a = vect1.x;
    cellabc.b = std::sqrt(vect2.x * vect2.x + vect2.y * vect2.y);
    cellabc.c = vect3.VectRad();
    // atan2 stays accurate near 0 and 180 degrees, where acos of a cosine loses digits.
    cellabc.gamma = std::atan2(vect2.y, vect2.x);
    cellabc.beta = std::atan2(std::sqrt(vect3.y * vect3.y + vect3.z * vect3.z), vect3.x);
    TVect b{vect2.x, vect2.y, 0};
    cellabc.alpha = std::atan2(VectMult(b, vect3).VectRad(), ScalMult(b, vect3));
    return Equal(vect1.y, 0.0) && Equal(vect1.z, 0.0) && Equal(vect2.z, 0.0);
}

void ComputeNewABCVectorsInTermsOfOld(const TVect& olda, const TVect& oldb, const TVect& oldc,
                                      const TRotMatrixInt& rotmat, TVect& newa, TVect& newb, TVect& newc) {
    TCrystABCParams p;
    ComputeABCFromLatticeVectors(olda, oldb, oldc, p);
    TRotMatrix f = p.ComputeFracToCartMatrix();
    TRotMatrix m = MultMatrixes(rotmat.GetAsRotMat(), f);
    newa = TVect{m.ax, m.ay, m.az};
    newb = TVect{m.bx, m.by, m.bz};
    newc = TVect{m.cx, m.cy, m.cz};
}

double WrapFractional(double x) {
    // For -1e-16 the subtraction rounds to 1, which is outside the cell, so values this near 1
    // become 0; -0.25 gives 0.75.
    const double r = x - std::floor(x);
    return r > 1 - 1e-8 ? 0.0 : r;
}

namespace chemdata_cell_detail {
// The lattice vectors, a direction that is not periodic and has no vector filled in by a unit
// vector at right angles to the ones before it.
TLatticeVects PeriodicBasis(const TLatticeVects& latvects, int periodic) {
    TLatticeVects b = latvects;
    auto missing = [&](int k) { return k >= periodic && b.vects[static_cast<size_t>(k)].VectRad2() < 1e-12; };
    if (missing(1)) {
        const TVect a = b.vects[0];
        // Takes the x or y axis along which a is shorter, so a nonzero a is not parallel to it and
        // the product does not vanish.
        const TVect axis = std::fabs(a.x) <= std::fabs(a.y) ? TVect{1, 0, 0} : TVect{0, 1, 0};
        b.vects[1] = NormalizedVect(VectMult(a, axis));
    }
    if (missing(2)) b.vects[2] = NormalizedVect(VectMult(b.vects[0], b.vects[1]));
    return b;
}
} // namespace chemdata_cell_detail

bool WrapIntoCell(std::vector<TVect>& positions, const TLatticeVects& latvects, int periodic, const TVect& origin) {
    if (periodic < 1 || periodic > 3) return false;
    const TLatticeVects basis = chemdata_cell_detail::PeriodicBasis(latvects, periodic);
    const TRotMatrix tofrac = GetCartToFracRotMatrixFromLatVects(basis);
    bool moved = false;
    for (TVect& p : positions) {
        const TVect f = RotateVect(SubstrVects(p, origin), tofrac);
        const double fk[3] = {f.x, f.y, f.z};
        TVect shift{0, 0, 0};
        for (int k = 0; k < periodic; ++k) {
            // Rounding leaves whole cells: 1.3 wraps to 0.3 and gives -1. For -1e-16 the
            // difference rounds to 0, so the position keeps its exact coordinates.
            const double cells = std::round(WrapFractional(fk[k]) - fk[k]);
            if (cells != 0) shift = SumVects(shift, MultVect(latvects.vects[static_cast<size_t>(k)], cells));
        }
        if (shift.x == 0 && shift.y == 0 && shift.z == 0) continue;
        p = SumVects(p, shift);
        moved = true;
    }
    return moved;
}
