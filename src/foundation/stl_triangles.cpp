/*
 * Builds triangle surfaces and writes them as STL text. Triangles gather in FItems, each with
 * three corners and a normal worked out from their order when it is added. Spheres come either
 * from an icosahedron split again and again or from a grid of parallels and meridians, and both
 * end in AddTriangle. WriteToFile puts out the stored normals as they are, without working them
 * out again.
 */
#include "foundation/stl_triangles.h"

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"

#include <cmath>
#include <charconv>
#include <numbers>

// The normal is the product of the two edges leaving pos1, so exchanging two corners turns it
// round.
void TStlSurface::AddTriangle(const TVect& pos1, const TVect& pos2, const TVect& pos3) {
    const TVect n = NormalizedVect(VectMult(SubstrVects(pos2, pos1), SubstrVects(pos3, pos1)));
    FItems.push_back({pos1, pos2, pos3, n});
}

// norm only chooses the side: the stored normal is still the computed one. If it points against
// norm, the triangle is added again with the first two corners exchanged; a product of exactly 0
// keeps the given order.
void TStlSurface::AddTriangleWithNorm(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& norm) {
    AddTriangle(pos1, pos2, pos3);
    if (ScalMult(FItems.back().norm, norm) < 0) {
        FItems.pop_back();
        AddTriangle(pos2, pos1, pos3);
    }
}

void TStlSurface::AddStlSurface(const TStlSurface& other) { FItems.insert(FItems.end(), other.FItems.begin(), other.FItems.end()); }

// Normals stay as they are, since a positive factor does not turn a triangle.
void TStlSurface::MultAllVects(double k) {
    for (auto& t : FItems) {
        t.pos1 = MultVect(t.pos1, k);
        t.pos2 = MultVect(t.pos2, k);
        t.pos3 = MultVect(t.pos3, k);
    }
}

void TStlSurface::AddIcosahedron(const TVect& c, double rad) {
    const double phi = (std::sqrt(5.0) + 1) * 0.5;
    // d is about 0.576 rad and e about 0.932 rad, which puts the corners about 1.095 rad from c;
    // PlaceAllPointsOnSphere brings them to rad when the surface is smoothed.
    const double d = (phi * phi + 1) * rad / (2 * std::numbers::pi), e = phi * d;
    auto P = [&](double x, double y, double z) { return SumVects(c, {x, y, z}); };
    const TVect faces[20][3] = {
        {P(d, e, 0), P(0, d, e), P(e, 0, d)},     {P(0, d, e), P(d, e, 0), P(-d, e, 0)},   {P(-e, 0, d), P(0, d, e), P(-d, e, 0)},
        {P(0, d, e), P(-e, 0, d), P(0, -d, e)},   {P(e, 0, d), P(0, d, e), P(0, -d, e)},   {P(e, 0, -d), P(d, e, 0), P(e, 0, d)},
        {P(d, e, 0), P(0, d, -e), P(-d, e, 0)},   {P(-e, 0, -d), P(-e, 0, d), P(-d, e, 0)}, {P(-e, 0, d), P(-d, -e, 0), P(0, -d, e)},
        {P(d, -e, 0), P(e, 0, d), P(0, -d, e)},   {P(d, e, 0), P(e, 0, -d), P(0, d, -e)},  {P(0, d, -e), P(-e, 0, -d), P(-d, e, 0)},
        {P(-e, 0, d), P(-e, 0, -d), P(-d, -e, 0)}, {P(-d, -e, 0), P(d, -e, 0), P(0, -d, e)}, {P(e, 0, d), P(d, -e, 0), P(e, 0, -d)},
        {P(e, 0, -d), P(0, -d, -e), P(0, d, -e)}, {P(-e, 0, -d), P(0, d, -e), P(0, -d, -e)}, {P(-e, 0, -d), P(0, -d, -e), P(-d, -e, 0)},
        {P(d, -e, 0), P(-d, -e, 0), P(0, -d, -e)}, {P(d, -e, 0), P(0, -d, -e), P(e, 0, -d)}};
    for (const auto& f : faces) AddTriangle(f[0], f[1], f[2]);
}

void TStlSurface::PlaceAllPointsOnSphere(const TVect& c, double rad) {
    auto place = [&](TVect& v) {
        const TVect d = SubstrVects(v, c);
        const double l = d.VectRad();
        // A point at the centre has no direction to move along and stays, which also avoids
        // dividing by zero.
        if (l > 1e-12) v = SumVects(c, MultVect(d, rad / l));
    };
    for (auto& t : FItems) {
        place(t.pos1);
        place(t.pos2);
        place(t.pos3);
    }
}

// Splits each triangle into four at the middles of its sides. The corners go onto the sphere
// first, so the middles are taken between points on it; the middles lie inside the sphere and are
// moved out by the second call.
void TStlSurface::SmoothenCurIcosahedron(const TVect& c, double rad) {
    PlaceAllPointsOnSphere(c, rad);
    TStlSurface n;
    n.FItems.reserve(FItems.size() * 4);
    for (const auto& t : FItems) {
        const TVect m12 = MidOfVects(t.pos1, t.pos2), m23 = MidOfVects(t.pos2, t.pos3), m13 = MidOfVects(t.pos1, t.pos3);
        // All four keep the turning sense of the parent, so their normals stay on its side.
        n.AddTriangle(t.pos1, m12, m13);
        n.AddTriangle(t.pos2, m23, m12);
        n.AddTriangle(t.pos3, m13, m23);
        n.AddTriangle(m12, m23, m13);
    }
    n.PlaceAllPointsOnSphere(c, rad);
    FItems = std::move(n.FItems);
}

// Works in a temporary surface, because smoothing moves and splits every triangle it finds and
// would spoil those already in this one.
void TStlSurface::AddSphereBySmoothingIcosahedr(const TVect& c, double rad, double trianglizeangs) {
    TStlSurface tmp;
    tmp.AddIcosahedron(c, rad);
    // The size of a triangle halves with each pass, hence the base 2 logarithm. With rad 2.4 and
    // trianglizeangs 0.1 the ratio is 8 and n is 3, so the loop makes four passes and 20 triangles
    // become 5120.
    const double n = std::nearbyint(std::log(rad / Safe(trianglizeangs) / 3) / std::log(2.0));
    // A radius of 0 gives minus infinity and a negative ratio gives NaN; both fail this test. The
    // limit of 12 passes matters because each one multiplies the count by four.
    if (n >= 0)
        for (int i = 0; i <= static_cast<int>(n) && i < 12; ++i) tmp.SmoothenCurIcosahedron(c, rad);
    AddStlSurface(tmp);
}

void TStlSurface::AddSphereByParMerid(const TVect& c, double rad, int ycount) {
    if (ycount < 2) return;
    auto P = [&](double th, double ph) {
        return SumVects(c, {rad * std::sin(th) * std::cos(ph), rad * std::sin(th) * std::sin(ph), rad * std::cos(th)});
    };
    // ycount counts the parallels with both poles, so there are ycount - 1 bands of 2 * ycount
    // cells, two triangles each: ycount 3 gives 24. A ycount of 1 would divide by zero here.
    const double dth = std::numbers::pi / (ycount - 1), dph = 2 * std::numbers::pi / (2 * ycount);
    for (int i = 0; i < ycount - 1; ++i)
        for (int j = 0; j < 2 * ycount; ++j) {
            const double t1 = i * dth, t2 = (i + 1) * dth, p1 = j * dph, p2 = (j + 1) * dph;
            AddTriangle(P(t1, p1), P(t2, p1), P(t1, p2));
            AddTriangle(P(t1, p2), P(t2, p1), P(t2, p2));
        }
}

bool TStlSurface::WriteToFile(const std::string& filename, const std::function<bool(double)>& progress) const {
    // A stopped write keeps the old file.
    return SafeSaveFile(filename, [&](std::ostream& out) {
        // Locale-independent "%.9f".
        auto num = [&](double v) {
            // Room for a sign, 53 digits, the point and nine decimals.
            char b[64];
            const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 9);
            out.write(b, r.ptr - b);
        };
        auto vec = [&](const char* head, const TVect& v) {
            out << head;
            num(v.x);
            out << ' ';
            num(v.y);
            out << ' ';
            num(v.z);
            out << "\r\n";
        };
        out << "solid\r\n";
        const int count = FCount();
        for (int k = 0; k < count; ++k) {
            const auto& t = FItems[k];
            vec("facet normal ", t.norm);
            out << "outer loop\r\n";
            vec("vertex ", t.pos1);
            vec("vertex ", t.pos2);
            vec("vertex ", t.pos3);
            out << "endloop\r\nendfacet\r\n";
            // Asked at triangles 0, 100, 200 and so on, so the fraction starts at 0 and never
            // reaches 1. The exception leaves the writer at once, before the closing line is
            // written.
            if (progress && k % 100 == 0 && progress(static_cast<double>(k) / count)) throw ESaveStopped{};
        }
        out << "endsolid\r\n";
    });
}
