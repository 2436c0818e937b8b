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
    double h = (std::cos(alpha) - std::cos(beta) * std::cos(gamma)) / Safe(std::sin(gamma) * std::sin(beta));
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
    const double v = std::fabs(ScalMult(a, VectMult(b, c)));
    return std::isfinite(v) ? v : 0.0;
}

bool DenserThanSolids(size_t atoms, const TCrystABCParams& cell) {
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
