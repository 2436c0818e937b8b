/*
 * Finds which stretches of a screen row lie within bands cut from a sphere by planes. Circles are
 * added with centre, normal and radius; ComputeKoeffics turns and projects them into ellipses,
 * PrepareLine reduces one row to zones of x in tmparr, and WatchPoint tests an x against those.
 * The calls must come in that order: a circle added later has no coefficients yet, and WatchPoint
 * answers for the row prepared last.
 */
#include "render/ring_bands.h"

#include <algorithm>
#include <cmath>

// Never cuts off counted ellipses, and keeps both vectors equally long so that an index valid in
// one is valid in the other.
void TCutEllipsesArray::SetCapacity(int n) {
    fellipses.resize(std::max(n, fcount));
    fcounted.resize(fellipses.size());
}

void TCutEllipsesArray::SetCount(int n) {
    if (n > GetCapacity()) SetCapacity(n);
    fcount = n;
}

void TCutEllipsesArray::Grow() { SetCapacity(GetCapacity() < 100 ? 100 : GetCapacity() * 2); }

void TCutEllipsesArray::Clear() {
    fellipses.clear();
    fcounted.clear();
    fcount = 0;
    tmparr.num = 0;
}

void TCutEllipsesArray::AddEllipse(const TVect& pos, const TVect& norm, double r) {
    if (fcount >= GetCapacity()) Grow();
    fellipses[fcount++] = TEllipse{pos, norm, r};
}

void TCutEllipsesArray::AddStandartEllipse(const TVect& pos) {
    // The plane through pos, square to it, cuts the unit sphere in this circle: at distance 0.04,
    // r2 is 0.9984 and the radius about 0.9992.
    const double r2 = 1 - pos.VectRad2();
    AddEllipse(pos, NormalizedVect(pos), r2 > 0 ? std::sqrt(r2) : 0);
}

void TCutEllipsesArray::ComputeKoeffics(const TRotMatrix& R) {
    for (int i = 0; i < fcount; ++i) {
        const TEllipse& e = fellipses[i];
        const TVect p = RotateVect(e.pos, R);
        TVect n = RotateVect(e.norm, R);
        // A circle seen edge-on would have a zero half-axis and could make w divide by zero, so it
        // is tilted slightly.
        if (std::fabs(n.z) < 1e-10) {
            n.z = n.z < 0 ? -1e-10 : 1e-10;
            n = NormalizedVect(n);
        }
        // Seen face-on, the normal has no direction on screen and l would be zero.
        if (std::fabs(n.x) < 1e-10 && std::fabs(n.y) < 1e-10) n = NormalizedVect({0.00001, 0.00001, -1});
        const double rx = e.r, ry = e.r * std::fabs(n.z);
        const double l = std::sqrt(n.x * n.x + n.y * n.y);
        const double s = -n.x / l, c = n.y / l;
        TCountedEllipse& k = fcounted[i];
        const double w = 1 / (c * c * ry * ry + s * s * rx * rx);
        // On the row dy above the centre, the ellipse's chord has its middle at x0 + k1 * dy and a
        // squared half-length of k2 + k3 * dy * dy.
        k.k1 = (rx * rx - ry * ry) * c * s * w;
        k.k2 = rx * rx * ry * ry * w;
        k.k3 = -w * k.k2;
        k.x0 = p.x;
        k.y0 = p.y;
        // The ends of the long axis swap with the sign of n.z, so that PrepareLine's side test
        // keeps the arc whose z is below the centre's.
        if (n.z <= 0) {
            k.x1 = k.x0 + c * rx;
            k.y1 = k.y0 + s * rx;
            k.x2 = k.x0 - c * rx;
            k.y2 = k.y0 - s * rx;
        } else {
            k.x1 = k.x0 - c * rx;
            k.y1 = k.y0 - s * rx;
            k.x2 = k.x0 + c * rx;
            k.y2 = k.y0 + s * rx;
        }
        k.cutmiddle = n.z > 0;
        k.filledup = n.y < 0;
    }
}

void TCutEllipsesArray::PrepareLine(double y) {
    struct Edge {
        double x;
        bool starts;
    };
    Edge edges[64];
    int ne = 0;
    // An ellipse adds at most two edges, so stopping at 62 keeps within the array.
    for (int i = 0; i < fcount && ne < 62; ++i) {
        const TCountedEllipse& k = fcounted[i];
        const double dy = y - k.y0;
        const double xc = k.x0 + k.k1 * dy;
        const double q = k.k2 + k.k3 * dy * dy;
        bool added = false;
        if (q >= 0) {
            const double hw = std::sqrt(q);
            const double xl = xc - hw, xr = xc + hw;
            if ((xl - k.x1) * (k.y2 - k.y1) < (y - k.y1) * (k.x2 - k.x1)) {
                edges[ne++] = {xl, k.cutmiddle};
                added = true;
            }
            if ((xr - k.x1) * (k.y2 - k.y1) < (y - k.y1) * (k.x2 - k.x1)) {
                edges[ne++] = {xr, !k.cutmiddle};
                added = true;
            }
        }
        // The row misses the kept arc on the side outside the band: an end at -1e50 gives a zone
        // that holds no x.
        if (!added && (dy > 0) != k.filledup) {
            edges[ne++] = {-1e50, false};
            break;
        }
    }
    // Selection sort keeps equal edges in their order.
    for (int i = 0; i < ne; ++i) {
        int m = i;
        for (int j = i + 1; j < ne; ++j)
            if (edges[j].x < edges[m].x) m = j;
        if (m != i) {
            const Edge t = edges[m];
            for (int j = m; j > i; --j) edges[j] = edges[j - 1];
            edges[i] = t;
        }
    }
    tmparr.num = 0;
    double begin = -1e50;
    // Far left counts as inside. Starts at -0.5 and -0.3 followed by ends at 0.2 and 0.6 give the
    // one zone -0.3..0.2, the part common to both.
    bool prev = true;
    for (int i = 0; i < ne; ++i) {
        if (edges[i].starts) {
            begin = edges[i].x;
        } else if ((prev || i == 0) && tmparr.num < 201) {
            tmparr.zones[tmparr.num][0] = begin;
            tmparr.zones[tmparr.num][1] = edges[i].x;
            ++tmparr.num;
        }
        prev = edges[i].starts;
    }
    if (prev && tmparr.num < 201) {
        tmparr.zones[tmparr.num][0] = begin;
        tmparr.zones[tmparr.num][1] = 1e50;
        ++tmparr.num;
    }
}

bool TCutEllipsesArray::WatchPoint(double x) const {
    // Without ellipses PrepareLine makes the whole row one zone, yet no band exists.
    if (fcount == 0) return false;
    for (int i = 0; i < tmparr.num; ++i)
        if (tmparr.zones[i][0] < x && x < tmparr.zones[i][1]) return true;
    return false;
}

void SetStandartEllipses(TCutEllipsesArray& EllArr1, TCutEllipsesArray& EllArr2, TCutEllipsesArray& EllArr3) {
    EllArr1.Clear();
    EllArr2.Clear();
    EllArr3.Clear();
    EllArr1.AddStandartEllipse({0.04, 0, 0});
    EllArr1.AddStandartEllipse({-0.04, 0, 0});
    EllArr2.AddStandartEllipse({0, 0.04, 0});
    EllArr2.AddStandartEllipse({0, -0.04, 0});
    EllArr3.AddStandartEllipse({0, 0, 0.04});
    EllArr3.AddStandartEllipse({0, 0, -0.04});
    const TRotMatrix smallrotation = RotateMatrixByx(RotateMatrixByy(BlankMatrix(), 0.3), -0.5);
    EllArr1.ComputeKoeffics(smallrotation);
    EllArr2.ComputeKoeffics(smallrotation);
    EllArr3.Clear();
}
