// Shaping operations on a position array: lines, planes, polygons, scaling and exact symmetry
// about an inversion centre, a mirror plane or an n-fold axis.
#include <algorithm>
#include <cmath>

#include "foundation/positions.h"
#include "foundation/simple_helpers.h"
#include "molecule/geometric_parameters.h"

namespace varishape_detail {

// Adds v, or subtracts it when it points against sum. Normals and mid lines have an arbitrary
// sign, so opposite ones would otherwise cancel. With a zero sum v is added as it is, and so the
// first vector decides the sign.
void AddAligned(TVect& sum, const TVect& v) { sum = ScalMult(sum, v) < 0 ? SubstrVects(sum, v) : SumVects(sum, v); }

// A frame that moves centre to the origin and turns axis onto z.
TPosition FrameOf(const TVect& centre, const TVect& axis) {
    TPosition p;
    p.pos = centre;
    p.rotmatrix = UnderMatrixToVect(axis);
    return p;
}

} // namespace varishape_detail

// Projects each element onto the line through the centre. Centre and direction are taken before
// the loop, so that all elements go to the same line although they are changed one by one. Two
// elements already form a line.
void TVariVectsArray::SetElementsToLine(const std::vector<int>& elements) {
    if (elements.size() < 3) return;
    const TVect c = ElementsCenter(elements);
    const TVect l = MidLine(elements);
    for (int e : elements) {
        const TVect d = SubstrVects(fitems[e], c);
        ChangeVect(e, SumVects(c, MultVect(l, ScalMult(d, l))));
    }
}

void TVariVectsArray::SetElementsToMidPlane(const std::vector<int>& elements) {
    // Three points always lie in one plane, so there is nothing to flatten below four.
    if (elements.size() < 4) return;
    SetElementsToPlane(elements, ElementsCenter(elements), MidNormal(elements));
}

// Makes a regular polygon whose corners follow the order of the list: element i goes to the angle
// i * 360 / n, so four elements get 0, 90, 180 and 270 degrees.
void TVariVectsArray::SetElementsRound(const std::vector<int>& elements) {
    if (elements.size() < 3) {
        STBeep();
        return;
    }
    // The radius is the mean distance from the centre before flattening, because projecting onto
    // the plane can shorten the distances.
    const TVect c0 = ElementsCenter(elements);
    double r = 0;
    for (int e : elements) r += CoordsRange(fitems[e], c0);
    r /= double(elements.size());
    SetElementsToMidPlane(elements);
    if (elements.size() == 3) SetElementsToPlane(elements, c0, MidNormal(elements));
    const TVect c = ElementsCenter(elements);
    // Both directions are copied before the loop, which overwrites the two elements they come
    // from.
    const TVect f = SubstrVects(fitems[elements[0]], c), g = SubstrVects(fitems[elements[1]], c);
    const int n = int(elements.size());
    for (int i = 0; i < n; ++i) ChangeVect(elements[i], SumVects(c, MultVect(GetAngleVect(f, g, i * 2 * M_PI / n), r)));
}

void TVariVectsArray::MultElements(const std::vector<int>& elements, double kmult) {
    if (elements.empty()) {
        STBeep();
        return;
    }
    if (elements.size() == 1) return;
    const TVect c = ElementsCenter(elements);
    for (int e : elements) ChangeVect(e, SumVects(c, MultVect(SubstrVects(fitems[e], c), kmult)));
}

void TVariVectsArray::CenterElements(const std::vector<int>& elements, const std::vector<int>& centerelements) {
    if (elements.empty()) return;
    // Without centerelements the group's centre goes to the origin. The shift is the same for all
    // elements, so their shape is kept.
    const TVect target = centerelements.empty() ? TVect{} : ElementsCenter(centerelements);
    MoveElements(elements, SubstrVects(target, ElementsCenter(elements)));
}

// Elements are partners in list order: 0 with 1, 2 with 3. Half the difference of their offsets
// from the centre becomes the new offset, with opposite signs: offsets of 1.2 and -1.0 along x
// give 1.1 and -1.1. An odd last element has no partner and goes to the centre itself.
void TVariVectsArray::SetElementsToCi(const std::vector<int>& elements) {
    if (elements.empty()) return;
    const TVect c = ElementsCenter(elements);
    const int n = int(elements.size());
    for (int q = 0; q + 1 < n; q += 2) {
        const TVect m = MultVect(SubstrVects(SubstrVects(fitems[elements[q]], c), SubstrVects(fitems[elements[q + 1]], c)), 0.5);
        ChangeVect(elements[q], SumVects(c, m));
        ChangeVect(elements[q + 1], SubstrVects(c, m));
    }
    if (n % 2 == 1) ChangeVect(elements[n - 1], c);
}

// Pairs the elements as SetElementsToCi does, but keeps only the part of the offset along the mid
// line, so the result is both linear and symmetric about the centre.
void TVariVectsArray::SetElementsToC8h(const std::vector<int>& elements) {
    if (elements.size() < 3) return;
    const TVect c = ElementsCenter(elements);
    const TVect l = MidLine(elements);
    const int n = int(elements.size());
    for (int q = 0; q + 1 < n; q += 2) {
        const TVect half =
            MultVect(SubstrVects(SubstrVects(fitems[elements[q]], c), SubstrVects(fitems[elements[q + 1]], c)), 0.5);
        const TVect m = MultVect(l, ScalMult(half, l));
        ChangeVect(elements[q], SumVects(c, m));
        ChangeVect(elements[q + 1], SubstrVects(c, m));
    }
    if (n % 2 == 1) ChangeVect(elements[n - 1], c);
}

void TVariVectsArray::SetElementsSymToMidEdge(const std::vector<int>& branch1, const std::vector<int>& midbranch,
                                              const std::vector<int>& branch2) {
    if (branch1.empty() || branch2.empty() || branch1.size() != branch2.size()) return;
    // The first elements of the two branches define the mirror plane: it passes through their
    // midpoint, perpendicular to the line between them. They must therefore be distinct, and
    // elements at equal positions in the branches must be partners.
    const TVect o = MidOfVects(fitems[branch1[0]], fitems[branch2[0]]);
    const TVect n = NormalizedVect(SubstrVects(fitems[branch2[0]], o));
    SetElementsToPlane(midbranch, o, n);
    SetBranchesEqualToEdge(branch1, branch2, o, n);
}

void TVariVectsArray::SetBranchesEqualToEdge(const std::vector<int>& branch1, const std::vector<int>& branch2,
                                             const TVect& pos, const TVect& norm) {
    if (branch1.size() != branch2.size()) return;
    for (std::size_t i = 0; i < branch1.size(); ++i) {
        const TVect a = MultVect(norm, ScalMult(SubstrVects(fitems[branch1[i]], pos), norm));
        const TVect b = MultVect(norm, ScalMult(SubstrVects(fitems[branch2[i]], pos), norm));
        const TVect q = SubstrVects(fitems[branch1[i]], a);
        // Heights over the plane are averaged with opposite signs: -1.0 and 1.2 give h = -1.1, so
        // the partners end at -1.1 and 1.1. This needs a norm of unit length.
        const TVect h = MultVect(SubstrVects(a, b), 0.5);
        ChangeVect(branch1[i], SumVects(q, h));
        ChangeVect(branch2[i], SubstrVects(q, h));
    }
}

// The list holds mirror partners side by side, followed by numoflast elements that belong in the
// plane.
void TVariVectsArray::SetElementsToCs(const std::vector<int>& elements, int numoflast) {
    using namespace varishape_detail;
    const int n = int(elements.size());
    numoflast = std::clamp(numoflast, 0, n);
    const int paired = n - numoflast;
    const TVect c = ElementsCenter(elements);
    TVect s;
    // The line between two partners estimates the plane's normal, and longer ones weigh more.
    // AddAligned makes the order within a pair irrelevant.
    for (int q = 0; q + 1 < paired; q += 2) AddAligned(s, SubstrVects(fitems[elements[q]], fitems[elements[q + 1]]));
    // Only three or more elements define a plane of their own; its normal weighs 1 for three
    // elements, 2 for four.
    if (numoflast > 2) {
        const std::vector<int> inplane(elements.end() - numoflast, elements.end());
        AddAligned(s, MultVect(MidNormal(inplane), numoflast - 2));
    }
    const TPosition frame = FrameOf(c, NormalizedVect(s));
    // From here to UnderMoveRotateElements the mirror plane is z = 0, so the symmetry is set by
    // averaging x and y and opposing z: heights 1.3 and -1.1 become 1.2 and -1.2. Both calls need
    // the same frame.
    MoveRotateElements(elements, frame);
    for (int q = 0; q + 1 < paired; q += 2) {
        const TVect p1 = fitems[elements[q]], p2 = fitems[elements[q + 1]];
        const double hz = (p1.z - p2.z) / 2;
        const double mx = (p1.x + p2.x) / 2, my = (p1.y + p2.y) / 2;
        ChangeVect(elements[q], TVect{mx, my, hz});
        ChangeVect(elements[q + 1], TVect{mx, my, -hz});
    }
    for (int k = paired; k < n; ++k) {
        TVect p = fitems[elements[k]];
        p.z = 0;
        ChangeVect(elements[k], p);
    }
    UnderMoveRotateElements(elements, frame);
}

// The list holds n copies of g elements each, in the same order within every copy, then numoflast
// elements on the axis. With n = 3, seven elements and numoflast 1, g is 2: element 1 of copy 2 is
// at index 5, and index 6 is on the axis.
void TVariVectsArray::SetElementsToCn(const std::vector<int>& elements, int n, int numoflast, bool bh, bool bv,
                                      bool srot, int numoflastgroups) {
    using namespace varishape_detail;
    const int count = int(elements.size());
    if (n < 1 || count == 0) return;
    numoflast = std::clamp(numoflast, 0, count);
    const int g = (count - numoflast) / n;
    auto copyof = [&](int r, int k) { return elements[k * g + r]; };
    std::vector<int> axisatoms(elements.end() - numoflast, elements.end());

    // Axis estimate.
    const TVect c = ElementsCenter(elements);
    TVect a;
    // Three or more equivalent elements span a plane perpendicular to the axis; two do not, so for
    // n = 2 the axis comes from the centres below.
    if (n > 2)
        for (int r = 0; r < g; ++r) {
            std::vector<int> grp;
            for (int k = 0; k < n; ++k) grp.push_back(copyof(r, k));
            AddAligned(a, MidNormal(grp));
        }
    // The centre of each set of equivalent elements lies on the axis, as the axis atoms do, so the
    // line through these points is another estimate. It needs at least two points.
    if (g + numoflast > 1) {
        TVariVectsArray centres;
        std::vector<int> idx;
        for (int r = 0; r < g; ++r) {
            std::vector<int> grp;
            for (int k = 0; k < n; ++k) grp.push_back(copyof(r, k));
            centres.fitems.push_back(ElementsCenter(grp));
            idx.push_back(int(centres.fitems.size()) - 1);
        }
        for (int e : axisatoms) {
            centres.fitems.push_back(fitems[e]);
            idx.push_back(int(centres.fitems.size()) - 1);
        }
        AddAligned(a, centres.MidLine(idx));
    }
    a = NormalizedVect(a);
    const TPosition frame = FrameOf(c, a);

    // Cylindrical coordinates of every element in the axis frame.
    std::vector<double> Z(count), R(count), A(count);
    // Z, R and A are indexed by place in the list, not by atom number.
    for (int i = 0; i < count; ++i) {
        const TVect p = MoveRotateVect(fitems[elements[i]], frame);
        Z[i] = p.z;
        RecountToPolar(p.x, p.y, R[i], A[i]);
    }
    auto at = [&](int r, int k) { return k * g + r; };

    double sum = 0;
    if (srot) {
        if (count >= 2) sum = AngleDiff(A[0], A[1]);
    } else if (n > 1) {
        for (int r = 0; r < g; ++r) sum += AngleDiff(A[at(r, 0)], A[at(r, 1)]);
    }
    // The step takes its sign from the turn between the first copies, so a list running the other
    // way round keeps its sense: turns of about -118 degrees with n = 3 give -120.
    const double step = (sum < 0 ? -1.0 : 1.0) * 2 * M_PI / n;

    if (bh) {
        // Sets 2p and 2p + 1 are partners across the plane, and the last numoflastgroups sets lie
        // in it: g = 5 with one such set gives two pairs, and set 4 gets height 0.
        const int P = std::max(0, (g - numoflastgroups) / 2);
        for (int p = 0; p < P; ++p) {
            for (int k = 0; k < n; ++k) {
                const int i1 = at(2 * p, k), i2 = at(2 * p + 1, k);
                // The partner is turned back by half a step to make the angles comparable, and
                // forward again after averaging. With a step of 120, angles 0 and 62 are averaged
                // as 0 and 2, and end as 1 and 61.
                if (srot) A[i2] -= step / 2;
                const double hz = (Z[i1] - Z[i2]) / 2, mr = (R[i1] + R[i2]) / 2, ma = MidAngle(A[i1], A[i2]);
                Z[i1] = hz;
                Z[i2] = -hz;
                R[i1] = R[i2] = mr;
                A[i1] = ma;
                A[i2] = ma + (srot ? step / 2 : 0);
            }
        }
        for (int r = 2 * P; r < g; ++r)
            for (int k = 0; k < n; ++k) Z[at(r, k)] = 0;
        const int base = count - numoflast;
        for (int q = 0; q + 1 < numoflast; q += 2) {
            const double hz = (Z[base + q] - Z[base + q + 1]) / 2;
            Z[base + q] = hz;
            Z[base + q + 1] = -hz;
        }
        if (numoflast % 2 == 1) Z[count - 1] = 0;
    }
    if (bv && g > 0) {
        double o = 0;
        int m = 0;
        for (int r = 0; r < g; ++r)
            for (int k = 0; k < n; ++k) {
                const double v = A[at(r, k)] - k * step;
                // A running mean of angle differences copes with the wrap at a full turn: 359 and
                // 3 degrees give 1, where a plain mean would give 181.
                o = m == 0 ? StandardAngle(v) : o + AngleDiff(o, v) / (m + 1);
                ++m;
            }
        const int P = std::max(0, (g - numoflastgroups) / 2);
        for (int p = 0; p < P; ++p)
            for (int k = 0; k < n; ++k) {
                const int i1 = at(2 * p, k), i2 = at(2 * p + 1, k);
                const double base = k * step + o;
                // Partners get opposite angles about the mirror direction: 20 and -16 degrees from
                // base become 18 and -18.
                const double d = (AngleDiff(base, A[i1]) - AngleDiff(base, A[i2])) / 2;
                const double mz = (Z[i1] + Z[i2]) / 2, mr = (R[i1] + R[i2]) / 2;
                Z[i1] = Z[i2] = mz;
                R[i1] = R[i2] = mr;
                A[i1] = base + d;
                A[i2] = base - d;
            }
        // Sets without a partner lie on the mirror planes themselves, so their angle is fixed
        // completely.
        for (int r = 2 * P; r < g; ++r)
            for (int k = 0; k < n; ++k) A[at(r, k)] = k * step + o;
    }
    // Averaging over the n copies makes the rotation exact. It can follow the pairing above
    // because both partners are averaged over the same copies.
    for (int r = 0; r < g; ++r) {
        double mz = 0, mr = 0, off = 0;
        for (int k = 0; k < n; ++k) {
            mz += Z[at(r, k)];
            mr += R[at(r, k)];
            const double v = A[at(r, k)] - k * step;
            off = k == 0 ? StandardAngle(v) : off + AngleDiff(off, v) / (k + 1);
        }
        mz /= n;
        mr /= n;
        for (int k = 0; k < n; ++k) {
            Z[at(r, k)] = mz;
            R[at(r, k)] = mr;
            A[at(r, k)] = StandardAngle(k * step + off);
        }
    }
    // Radius 0 puts these elements on the axis whatever their angle; their height is kept.
    for (int i = count - numoflast; i < count; ++i) R[i] = 0;
    for (int i = 0; i < count; ++i)
        ChangeVect(elements[i], UnderMoveRotateVect(TVect{R[i] * std::cos(A[i]), R[i] * std::sin(A[i]), Z[i]}, frame));
}
