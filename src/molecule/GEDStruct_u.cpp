/*
 * Turns a Z-matrix into Cartesian positions and groups the distances between its lines into terms.
 * AssignZmat has to run first, since it sizes the arrays that the other methods index by line.
 * RecountZmatCoords then rebuilds the positions from the parameter values, using two helpers that
 * place one point from three references and throw when the geometry is undefined.
 * CountTermsByCoords reads whatever positions are current, so after a parameter change it belongs
 * behind a successful recount.
 */
#include "molecule/GEDStruct_u.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/simplefuncs.h"

void TGEDStruct::AssignZmat(const TZmat& zmat) {
    FItemsCount = zmat.FItemsCount;
    // Only the counted part is copied, so the source arrays may be longer than their counts but
    // not shorter.
    fItems.assign(zmat.fItems.begin(), zmat.fItems.begin() + FItemsCount);
    FParamsCount = zmat.FParamsCount;
    fParams.assign(zmat.fParams.begin(), zmat.fParams.begin() + FParamsCount);
    // The copied value is replaced by the one GetParamValue reports, and the recount uses the
    // latter.
    for (int m = 0; m < FParamsCount; ++m) fParams[m].Value = zmat.GetParamValue(m);
    TMolData mol = zmat.GetMolecule();
    fAtomTypes.assign(FItemsCount, 0);
    fCoords.assign(FItemsCount, TVect{});
    for (int i = 0; i < FItemsCount; ++i) {
        int a = fItems[i].AtomNum;
        // A line without a valid atom number keeps element 0 and the origin. CountTermsByCoords
        // leaves such lines out, but other lines may still refer to them.
        if (a >= 0 && a < mol.FAtomsCount) {
            fAtomTypes[i] = mol.FAtoms[a].AtomType;
            fCoords[i] = mol.FAtoms[a].Pos;
        }
    }
    // Old terms hold line numbers of the previous matrix and would point at the wrong lines.
    FTerms.clear();
    FTermsCount = 0;
}

namespace gedstruct_detail {

// The point at distance r from a, at angle theta (a-new vs a-b) and with the dihedral
// phi new-a-b-c.
TVect PlaceByDihedral(const TVect& a, const TVect& b, const TVect& c, double r, double theta, double phi) {
    // Builds a local axis system at a: bc points from b to a, n is normal to the plane of a, b, c,
    // and m lies in that plane on the side of c. A dihedral of 0 therefore puts the new point on
    // the same side as c.
    TVect bc = NormalizedVect(SubstrVects(a, b));
    TVect n = VectMult(SubstrVects(b, c), bc);
    // With a, b and c on one line there is no plane to measure the dihedral from.
    if (n.VectRad() < 1e-12) throw EQuorvantaError("Collinear reference atoms");
    n = NormalizedVect(n);
    TVect m = VectMult(n, bc);
    // The minus sign comes from bc pointing away from b: an angle of 180 degrees gives dx = r,
    // straight on beyond a, while 90 degrees with phi = 0 gives dx = 0 and dy = r.
    double dx = -r * std::cos(theta), dy = r * std::sin(theta) * std::cos(phi), dz = r * std::sin(theta) * std::sin(phi);
    return SumVects(a, SumVects(SumVects(MultVect(bc, dx), MultVect(m, dy)), MultVect(n, dz)));
}

// The point at distance r from a with angles theta1 to b and theta2 to c (both at a); side
// chooses the half-space of the normal of a, b, c.
TVect PlaceByTwoAngles(const TVect& a, const TVect& b, const TVect& c, double r, double theta1, double theta2,
                       bool side) {
    TVect e1 = NormalizedVect(SubstrVects(b, a));
    TVect e2 = NormalizedVect(SubstrVects(c, a));
    double g = ScalMult(e1, e2);
    // This is the squared sine of the angle b-a-c; it divides the solution below and vanishes when
    // the references are collinear.
    double det = 1 - g * g;
    if (det < 1e-12) throw EQuorvantaError("Collinear reference atoms");
    double c1 = std::cos(theta1), c2 = std::cos(theta2);
    // Solves for the in-plane part whose projections on e1 and e2 are the two cosines. For
    // perpendicular references and two angles of 60 degrees, g = 0 and al = be = 0.5.
    double al = (c1 - g * c2) / det, be = (c2 - g * c1) / det;
    TVect inplane = SumVects(MultVect(e1, al), MultVect(e2, be));
    // What is left of the unit length goes along the normal: 0.5 in the example above, so ga is
    // about 0.707. Two angles of 30 degrees would leave 1 - 1.5 = -0.5, which no direction can
    // satisfy. Tiny negative values are rounding and count as zero.
    double rest = 1 - inplane.VectRad2();
    if (rest < -1e-9) throw EQuorvantaError("Angles that close no position");
    double ga = std::sqrt(std::max(rest, 0.0));
    TVect n = NormalizedVect(VectMult(e1, e2));
    TVect u = SumVects(inplane, MultVect(n, side ? -ga : ga));
    return SumVects(a, MultVect(u, r));
}

} // namespace gedstruct_detail

// Positions are overwritten in place, line by line. After a false result the lines before the
// failing one may already be new while later ones are still old.
bool TGEDStruct::RecountZmatCoords() {
    using namespace gedstruct_detail;
    try {
        auto val = [this](int line, int j) {
            int m = fItems[line].ParamNums[j];
            if (m < 0 || m >= FParamsCount) throw EQuorvantaError("Missing parameter");
            return fParams[m];
        };
        auto ref = [this](int line, int j) {
            int l = fItems[line].Atoms[j];
            // A reference must be an earlier line, because later ones have not been placed in this
            // pass.
            if (l < 0 || l >= line) throw EQuorvantaError("Missing reference line");
            return fCoords[l];
        };
        for (int i = 0; i < FItemsCount; ++i) {
            const TZmatItem& it = fItems[i];
            if (it.ParamsCartesian) {
                fCoords[i] = TVect{val(i, 0).Value, val(i, 1).Value, val(i, 2).Value};
                continue;
            }
            if (i == 0) {
                // The first internal line goes to the origin and the second along z from it, which
                // fixes the free position and rotation of the structure.
                fCoords[0] = TVect{};
            } else if (i == 1) {
                fCoords[1] = SumVects(ref(1, 0), TVect{0, 0, val(1, 0).Value});
            } else {
                TZmatParam p0 = val(i, 0), p1 = val(i, 1);
                if (p0.code != pcrange || p1.code != pcangle) throw EQuorvantaError("Unsupported line");
                TVect a = ref(i, 0), b = ref(i, 1);
                if (i == 2) {
                    // A fixed helper direction with a dihedral of 90 degrees keeps line 2 in one plane.
                    TVect helper = SumVects(b, TVect{0, 1, 0});
                    // If the direction from b to a runs along y, a helper along y would be
                    // collinear with it, so x is used instead.
                    if (VectMult(SubstrVects(a, b), TVect{0, 1, 0}).VectRad() < 1e-12) helper = SumVects(b, TVect{1, 0, 0});
                    fCoords[2] = PlaceByDihedral(a, b, helper, p0.Value, p1.Value, std::numbers::pi / 2);
                    continue;
                }
                TZmatParam p2 = val(i, 2);
                TVect c = ref(i, 2);
                if (p2.code == pcangle2) {
                    double phi = it.lastCode ? -p2.Value : p2.Value;
                    fCoords[i] = PlaceByDihedral(a, b, c, p0.Value, p1.Value, phi);
                    // Keep the sign convention of measured dihedrals.
                    double meas = CoordsAngle2(fCoords[i], a, b, c);
                    // At 0 and 180 degrees the two signs describe the same point, so the
                    // comparison is skipped there.
                    if (std::fabs(std::sin(phi)) > 1e-9 && (meas > 0) != (phi > 0))
                        fCoords[i] = PlaceByDihedral(a, b, c, p0.Value, p1.Value, -phi);
                } else if (p2.code == pcangle) {
                    fCoords[i] = PlaceByTwoAngles(a, b, c, p0.Value, p1.Value, p2.Value, it.lastCode);
                } else {
                    throw EQuorvantaError("Unsupported line");
                }
            }
            // The collinearity limits compare false for NaN, so a bad parameter value can get as
            // far as here.
            if (!std::isfinite(fCoords[i].x) || !std::isfinite(fCoords[i].y) || !std::isfinite(fCoords[i].z))
                throw EQuorvantaError("Bad position");
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Each pair joins the first term with the same two elements whose running mean is closer than
// mindiff. The mean moves as pairs join: with 0.01, distances 1.000 and 1.008 give 1.004, and
// 1.013 then still fits. The grouping can therefore depend on the line order.
void TGEDStruct::CountTermsByCoords(double mindiff) {
    FTerms.clear();
    // Runs parallel to FTerms and keeps the plain sums from which the means are formed.
    std::vector<double> sums;
    for (int i = 0; i < FItemsCount; ++i)
        for (int j = i + 1; j < FItemsCount; ++j) {
            int ai = fAtomTypes[i], aj = fAtomTypes[j];
            if (ai == 0 || aj == 0) continue;
            double d = CoordsDist(fCoords[i], fCoords[j]);
            int found = -1;
            for (int t = 0; t < int(FTerms.size()); ++t) {
                const TGEDTerm& tm = FTerms[t];
                bool samepair = (tm.at1 == ai && tm.at2 == aj) || (tm.at1 == aj && tm.at2 == ai);
                if (samepair && std::fabs(tm.value - d) < mindiff) {
                    found = t;
                    break;
                }
            }
            if (found >= 0) {
                TGEDTerm& tm = FTerms[found];
                sums[found] += d;
                ++tm.mult;
                tm.value = sums[found] / tm.mult;
            } else {
                TGEDTerm tm;
                // The lines stored are those of the pair that opened the term; pairs joining later
                // change only the mean and the multiplicity.
                tm.line1 = ai >= aj ? i : j;
                tm.line2 = ai >= aj ? j : i;
                tm.at1 = fAtomTypes[tm.line1];
                tm.at2 = fAtomTypes[tm.line2];
                tm.value = d;
                tm.mult = 1;
                FTerms.push_back(tm);
                sums.push_back(d);
            }
        }
    FTermsCount = int(FTerms.size());
}

std::string GetTermName(int at1, int at2, bool fixedsize) {
    int hi = std::max(at1, at2), lo = std::min(at1, at2);
    std::string s = AtomTypeName(hi) + AtomTypeName(lo);
    // Two one-letter symbols get two blanks; names of four or more characters are left as they
    // are.
    if (fixedsize && s.size() < 4) s.resize(4, ' ');
    return s;
}
