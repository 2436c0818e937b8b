/*
 * Builds, once, the tables that tie each shell component to its powers of x, y and z, to the
 * labels of several programs and to the spherical-to-Cartesian matrix, then answers lookups from
 * them. The powers are filled first, because the raw matrix finds its columns by them; a second
 * step then rescales that matrix in place. QuantMechTables runs both steps on first use, and the
 * label parsers, OrbTypeName, AdditionNormCoef and GetOrbTypePowers read the finished result. The
 * remaining functions work out x^a y^b z^c products and the norm of an axis primitive.
 */
#include "orbitals/ao_components.h"

#include <cmath>
#include <cstddef>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"

namespace quantmech {

// Component names of the internal Cartesian order, D to H.
const char* const CartNamesD[6] = {"XX", "YY", "ZZ", "XY", "XZ", "YZ"};
// The position of a name is the internal subnum, so a change of order here must be matched in
// FOrbsGaussOrder and its G and H counterparts, which hold these positions as numbers.
const char* const CartNamesF[10] = {"XXX", "YYY", "ZZZ", "XXY", "XXZ", "YYX", "YYZ", "ZZX", "ZZY", "XYZ"};
const char* const CartNamesG[15] = {"XXXX", "YYYY", "ZZZZ", "XXXY", "XXXZ", "YYYX", "YYYZ", "ZZZX",
                                    "ZZZY", "XXYY", "XXZZ", "YYZZ", "XXYZ", "YYXZ", "ZZXY"};
const char* const CartNamesH[21] = {"XXXXX", "YYYYY", "ZZZZZ", "XXXXY", "XXXXZ", "YYYYX", "YYYYZ",
                                    "ZZZZX", "ZZZZY", "XXXYY", "XXXZZ", "YYYXX", "YYYZZ", "ZZZXX",
                                    "ZZZYY", "XXXYZ", "YYYXZ", "ZZZXY", "XXYYZ", "XXZZY", "YYZZX"};
// Types 0 and 1 are null because loops over this array start at D; the S and P entries are written
// out by hand in PrepareOrbCoordsNames.
const char* const* const CartNames[6] = {nullptr, nullptr, CartNamesD, CartNamesF, CartNamesG, CartNamesH};

// Gaussian's names of its f, g and h components in its own order.
const char* const GaussNamesF[10] = {"XXX", "YYY", "ZZZ", "XYY", "XXY", "XXZ", "XZZ", "YZZ", "YYZ", "XYZ"};
const char* const GaussNamesG[15] = {"ZZZZ", "YZZZ", "YYZZ", "YYYZ", "YYYY", "XZZZ", "XYZZ", "XYYZ",
                                     "XYYY", "XXZZ", "XXYZ", "XXYY", "XXXZ", "XXXY", "XXXX"};
const char* const GaussNamesH[21] = {"ZZZZZ", "YZZZZ", "YYZZZ", "YYYZZ", "YYYYZ", "YYYYY", "XZZZZ",
                                     "XYZZZ", "XYYZZ", "XYYYZ", "XYYYY", "XXZZZ", "XXYZZ", "XXYYZ",
                                     "XXYYY", "XXXZZ", "XXXYZ", "XXXYY", "XXXXZ", "XXXXY", "XXXXX"};

// Rows follow the spherical order 0, +1, -1, and so on, except P, which stays x, y, z. Short rows
// are padded with null pointers, so only the first OrbDegs[1][type] entries may be turned into
// strings.
const char* const OrcaNames[6][MaxSphDeg] = {
    {"s"},
    {"px", "py", "pz"},
    {"dz2", "dxz", "dyz", "dx2y2", "dxy"},
    {"f0", "f+1", "f-1", "f+2", "f-2", "f+3", "f-3"},
    {"g0", "g+1", "g-1", "g+2", "g-2", "g+3", "g-3", "g+4", "g-4"},
    {"h0", "h+1", "h-1", "h+2", "h-2", "h+3", "h-3", "h+4", "h-4", "h+5", "h-5"}};

// The real solid harmonics without their prefactor: monomials and coefficients.
struct TMonomial {
    // Belongs to the bare monomial; the prefactor and the Cartesian norm are applied later, in
    // RecountGaussInternalFuncsCoefs.
    double coef;
    const char* powers;  // "xyy" is the internal component YYX
};
struct TSolidHarmonic {
    int type;
    // Spherical subnum, so 3 stands for m = +2 and 4 for m = -2.
    int subnum;
    std::vector<TMonomial> terms;
};

// Every row solves Laplace's equation, which gives a quick check after an edit: for {2, 0} the
// second derivatives add up to 2 * (-0.5 - 0.5 + 1) = 0. A row's overall scale is tied to
// SphericalPrefactor, so the two must change together.
const std::vector<TSolidHarmonic>& SolidHarmonics() {
    static const std::vector<TSolidHarmonic> h = {
        {2, 0, {{-0.5, "xx"}, {-0.5, "yy"}, {1, "zz"}}},
        {2, 1, {{1, "xz"}}},
        {2, 2, {{1, "yz"}}},
        {2, 3, {{1, "xx"}, {-1, "yy"}}},
        {2, 4, {{1, "xy"}}},
        {3, 0, {{1, "zzz"}, {-1.5, "xxz"}, {-1.5, "yyz"}}},
        {3, 1, {{-1, "xxx"}, {-1, "xyy"}, {4, "xzz"}}},
        {3, 2, {{-1, "yyy"}, {-1, "xxy"}, {4, "yzz"}}},
        {3, 3, {{1, "xxz"}, {-1, "yyz"}}},
        {3, 4, {{1, "xyz"}}},
        {3, 5, {{1, "xxx"}, {-3, "xyy"}}},
        {3, 6, {{-1, "yyy"}, {3, "xxy"}}},
        {4, 0, {{0.375, "xxxx"}, {0.375, "yyyy"}, {1, "zzzz"}, {0.75, "xxyy"}, {-3, "xxzz"}, {-3, "yyzz"}}},
        {4, 1, {{-0.75, "xxxz"}, {-0.75, "xyyz"}, {1, "xzzz"}}},
        {4, 2, {{-0.75, "yyyz"}, {-0.75, "xxyz"}, {1, "yzzz"}}},
        {4, 3, {{-0.25, "xxxx"}, {0.25, "yyyy"}, {1.5, "xxzz"}, {-1.5, "yyzz"}}},
        {4, 4, {{-0.5, "xxxy"}, {-0.5, "xyyy"}, {3, "xyzz"}}},
        {4, 5, {{1, "xxxz"}, {-3, "xyyz"}}},
        {4, 6, {{-1, "yyyz"}, {3, "xxyz"}}},
        {4, 7, {{0.25, "xxxx"}, {0.25, "yyyy"}, {-1.5, "xxyy"}}},
        {4, 8, {{1, "xxxy"}, {-1, "xyyy"}}},
        {5, 0, {{1, "zzzzz"}, {1.875, "xxxxz"}, {1.875, "yyyyz"}, {-5, "xxzzz"}, {-5, "yyzzz"}, {3.75, "xxyyz"}}},
        {5, 1, {{0.125, "xxxxx"}, {0.125, "xyyyy"}, {1, "xzzzz"}, {0.25, "xxxyy"}, {-1.5, "xxxzz"}, {-1.5, "xyyzz"}}},
        {5, 2, {{0.125, "yyyyy"}, {0.125, "xxxxy"}, {1, "yzzzz"}, {0.25, "xxyyy"}, {-1.5, "yyyzz"}, {-1.5, "xxyzz"}}},
        {5, 3, {{-0.125, "xxxxz"}, {0.125, "yyyyz"}, {0.25, "xxzzz"}, {-0.25, "yyzzz"}}},
        {5, 4, {{-0.25, "xxxyz"}, {-0.25, "xyyyz"}, {0.5, "xyzzz"}}},
        {5, 5, {{-0.125, "xxxxx"}, {0.375, "xyyyy"}, {0.25, "xxxyy"}, {1, "xxxzz"}, {-3, "xyyzz"}}},
        {5, 6, {{0.125, "yyyyy"}, {-0.375, "xxxxy"}, {-0.25, "xxyyy"}, {-1, "yyyzz"}, {3, "xxyzz"}}},
        {5, 7, {{0.125, "xxxxz"}, {0.125, "yyyyz"}, {-0.75, "xxyyz"}}},
        {5, 8, {{0.5, "xxxyz"}, {-0.5, "xyyyz"}}},
        {5, 9, {{0.125, "xxxxx"}, {0.625, "xyyyy"}, {-1.25, "xxxyy"}}},
        {5, 10, {{0.125, "yyyyy"}, {0.625, "xxxxy"}, {-1.25, "xxyyy"}}},
    };
    return h;
}

// Only the number of each letter matters, not its place or case: "xyy" and "YYX" both give 1, 2,
// 0. Other characters are skipped.
void CountPowers(std::string_view name, int& x, int& y, int& z) {
    x = y = z = 0;
    for (char c : name) {
        const char u = c >= 'a' ? static_cast<char>(c - 32) : c;
        if (u == 'X') ++x;
        else if (u == 'Y') ++y;
        else if (u == 'Z') ++z;
    }
}

// The Cartesian subnum of a type with these powers (-1 when none).
int CartSubnumByPowers(const TQuantMechTables& t, int type, int x, int y, int z) {
    // Needs the powers of this type to be in the table already. Powers 1, 2, 0 of type 3 give
    // subnum 5, the component YYX.
    for (int c = 0; c < OrbDegs[0][type]; ++c)
        if (t.orbpowersgamess[type][c][0] == x && t.orbpowersgamess[type][c][1] == y &&
            t.orbpowersgamess[type][c][2] == z)
            return c;
    return -1;
}

int DoubleFactorial(int n) {  // n!! for odd n, (-1)!! = 1
    int r = 1;
    // For n = 5 the product is 5 * 3 = 15. With n = 1 or -1 the loop does not run and 1 is left,
    // which is what a zero power needs.
    for (int k = n; k > 1; k -= 2) r *= k;
    return r;
}

// Scales the matching row of SolidHarmonics. The sign of m counts only for |m| = 2 in D and F:
// there the table gives both partners unit coefficients, so xx - yy takes half the factor of xy.
// From G on the rows carry such ratios themselves, for example 0.25 for m = +4 against 1 for m =
// -4.
double SphericalPrefactor(int type, int m) {
    const int am = m < 0 ? -m : m;
    switch (type) {
    case 2:
        if (am == 0) return 1;
        if (am == 1) return csqrt3;
        return m > 0 ? csqrt3 / 2 : csqrt3;
    case 3:
        if (am == 0) return 1;
        if (am == 1) return csqrt3d8;
        if (am == 2) return m > 0 ? csqrt15 / 2 : csqrt15;
        return csqrt5d8;
    case 4:
        if (am == 0) return 1;
        if (am == 1) return csqrt10;
        if (am == 2) return csqrt5;
        if (am == 3) return csqrt5_7d8;
        return csqrt5_7d4;
    case 5:
        if (am == 0) return 1;
        if (am == 1) return csqrt15;
        if (am == 2) return 20.5;
        if (am == 3) return csqrt17a5;
        if (am == 4) return 17.75;
        return csqrt31a5;
    default:
        return 1;
    }
}

// AdditionNormCoef with the powers taken from tables still being built.
double AdditionNormCoefIn(const TQuantMechTables& q, const TOrbitalType& t) {
    // S and P components are their own axis primitives, so they need no extra factor. Types out of
    // range also end here, before they can index a table.
    if (t.typenum <= 1 || t.typenum > MaxOrbType) return 1;
    if (t.Internal) return SphericalPrefactor(t.typenum, t.GetM());
    if (t.subnum < 0 || t.subnum >= OrbDegs[0][t.typenum]) return 1;
    const int* p = q.orbpowersgamess[t.typenum][t.subnum];
    // The formula is sqrt((2l-1)!! / ((2a-1)!! (2b-1)!! (2c-1)!!)). XX gives sqrt(3 / 3) = 1, XY
    // gives sqrt(3 / 1) and XXY gives sqrt(15 / 3) = sqrt(5).
    return std::sqrt(static_cast<double>(DoubleFactorial(2 * t.typenum - 1)) /
                     (DoubleFactorial(2 * p[0] - 1) * DoubleFactorial(2 * p[1] - 1) * DoubleFactorial(2 * p[2] - 1)));
}

// The order is fixed: the second step multiplies what the first one wrote. The member initialisers
// zero the tables, and the first step relies on this, as it writes only nonzero powers and
// coefficients.
TQuantMechTables* BuildTables() {
    auto* t = new TQuantMechTables;
    PrepareOrbCoordsNames(*t);
    RecountGaussInternalFuncsCoefs(*t);
    return t;
}

} // namespace quantmech

int TOrbitalType::GetM() const {
    if (subnum == 0) return 0;
    // Odd subnums are the positive m: 3 gives (3 + 1) / 2 = 2, while 4 gives -(4 / 2) = -2.
    return subnum % 2 == 1 ? (subnum + 1) / 2 : -(subnum / 2);
}

const TQuantMechTables& QuantMechTables() {
    // The language runs this initialiser once even when threads race for it. The tables are never
    // deleted, so they can still be read while other static objects are destroyed.
    static const TQuantMechTables* t = quantmech::BuildTables();
    return *t;
}

void PrepareOrbCoordsNames(TQuantMechTables& t) {
    using namespace quantmech;
    // Powers of the internal Cartesian order.
    t.orbpowersgamess[1][0][0] = 1;
    t.orbpowersgamess[1][1][1] = 1;
    t.orbpowersgamess[1][2][2] = 1;
    for (int type = 2; type <= MaxOrbType; ++type)
        for (int c = 0; c < OrbDegs[0][type]; ++c)
            CountPowers(CartNames[type][c], t.orbpowersgamess[type][c][0], t.orbpowersgamess[type][c][1],
                        t.orbpowersgamess[type][c][2]);
    // GAMESS labels.
    t.GamessOrbCoordNames[0] = {1, 0, {""}};
    // P labels are one character long, D two, F three and so on; GamessOrbType uses this length to
    // pick the type.
    t.GamessOrbCoordNames[1] = {3, 1, {"X", "Y", "Z"}};
    for (int type = 2; type <= MaxOrbType; ++type) {
        TOrbCoordNames& n = t.GamessOrbCoordNames[type];
        n.count = OrbDegs[0][type];
        n.charscount = type;
        n.names.assign(CartNames[type], CartNames[type] + n.count);
    }
    // Gaussian labels: Cartesian in the internal order, placed through the program orders.
    t.GaussOrbCoordNames[0][0] = {1, 1, {"S"}};
    t.GaussOrbCoordNames[0][1] = {3, 2, {"PX", "PY", "PZ"}};
    t.GaussOrbCoordNames[0][2] = {6, 2, {"XX", "YY", "ZZ", "XY", "XZ", "YZ"}};
    const char* const* gaussorder[6] = {nullptr, nullptr, nullptr, GaussNamesF, GaussNamesG, GaussNamesH};
    const int* ordertables[6] = {nullptr, nullptr, nullptr, FOrbsGaussOrder, GOrbsGaussOrder, HOrbsGaussOrder};
    for (int type = 3; type <= MaxOrbType; ++type) {
        TOrbCoordNames& n = t.GaussOrbCoordNames[0][type];
        n.count = OrbDegs[0][type];
        n.charscount = type;
        n.names.assign(static_cast<size_t>(n.count), std::string());
        // gaussorder[type][k] is the k-th label in Gaussian's order and ordertables gives its
        // internal place: for F, k = 3 is "XYY" and goes to slot 5, where the internal name is
        // YYX.
        for (int k = 0; k < n.count; ++k) n.names[static_cast<size_t>(ordertables[type][k])] = gaussorder[type][k];
    }
    // Spherical: S and P as the Cartesian ones, then "D 0", "D+1" ...
    t.GaussOrbCoordNames[1][0] = t.GaussOrbCoordNames[0][0];
    t.GaussOrbCoordNames[1][1] = t.GaussOrbCoordNames[0][1];
    for (int type = 2; type <= MaxOrbType; ++type) {
        TOrbCoordNames& n = t.GaussOrbCoordNames[1][type];
        n.count = OrbDegs[1][type];
        n.charscount = 3;
        n.names.clear();
        // These labels have three characters like the Cartesian F ones, but begin with a shell
        // letter instead of X, Y or Z, so the two sets cannot be confused.
        for (int k = 0; k < n.count; ++k) n.names.push_back(std::string(1, OrbNames[type]) + GaussInternalOrbNums[k]);
    }
    // ORCA labels.
    for (int type = 0; type <= MaxOrbType; ++type) {
        TOrbCoordNames& n = t.OrcaOrbCoordNames[type];
        n.count = OrbDegs[1][type];
        n.names.assign(OrcaNames[type], OrcaNames[type] + n.count);
        n.charscount = 0;
        // ORCA labels differ in length within a type ("dxz", "dx2y2"), hence the search for the
        // longest one.
        for (const std::string& s : n.names)
            if (static_cast<int>(s.size()) > n.charscount) n.charscount = static_cast<int>(s.size());
    }
    // The unscaled solid harmonics.
    for (const TSolidHarmonic& h : SolidHarmonics())
        for (const TMonomial& m : h.terms) {
            int x, y, z;
            CountPowers(m.powers, x, y, z);
            // Works only after the power table above is complete; a monomial without a match is
            // dropped.
            const int c = CartSubnumByPowers(t, h.type, x, y, z);
            if (c >= 0) t.GaussInternalFuncsCoefs[h.type][h.subnum][c] = m.coef;
        }
}

// Turns coefficients between bare monomials into coefficients between normalised components. For F
// 0 the XXZ entry is -1.5 * 1 / sqrt(5), about -0.671. It multiplies in place, so a second call on
// the same tables would scale them twice.
void RecountGaussInternalFuncsCoefs(TQuantMechTables& t) {
    for (int type = 2; type <= MaxOrbType; ++type)
        for (int i = 0; i < OrbDegs[1][type]; ++i) {
            // The norm is taken from t and not through QuantMechTables, whose static initialiser
            // is still running at this point and must not be entered again.
            const double sph = quantmech::AdditionNormCoefIn(t, {static_cast<TOrbitalTypeNum>(type), i, true});
            for (int c = 0; c < OrbDegs[0][type]; ++c)
                t.GaussInternalFuncsCoefs[type][i][c] *=
                    sph / quantmech::AdditionNormCoefIn(t, {static_cast<TOrbitalTypeNum>(type), c, false});
        }
}

// The value is sqrt(alpha^(l+1.5) * 2^(2l+1.5) / ((2l-1)!! * pi^1.5)); l = 0 and alpha = 1 give
// about 0.713. An l outside 0..5 gives 0, and a negative alpha gives NaN.
double OrbitalNormCoef(int l, double alpha) {
    constexpr double pi15 = 5.568327996831707;
    if (l < 0 || l > MaxOrbType) return 0;
    return std::sqrt(std::pow(alpha, l + 1.5) * std::pow(2.0, 2 * l + 1.5) / (factr[l] * pi15));
}

double AdditionNormCoef(const TOrbitalType& t) { return quantmech::AdditionNormCoefIn(QuantMechTables(), t); }

// The Internal flag is not looked at: subnum is taken as a Cartesian one, so the powers mean
// nothing for a spherical component. Arguments out of range leave all three at 0.
void GetOrbTypePowers(const TOrbitalType& t, int& x, int& y, int& z) {
    x = y = z = 0;
    if (t.typenum < 0 || t.typenum > MaxOrbType || t.subnum < 0 || t.subnum >= OrbDegs[0][t.typenum]) return;
    const int* p = QuantMechTables().orbpowersgamess[t.typenum][t.subnum];
    x = p[0];
    y = p[1];
    z = p[2];
}

double GetOrbitalSum(const TOrbitalType& t, const TFullCoordsArr& c) {
    // S returns before c is read, so its entries need not be filled for S shells.
    if (t.typenum == 0) return 1;
    int x, y, z;
    GetOrbTypePowers(t, x, y, z);
    return c[x][y][z];
}

double GetOrbitalSumxyz(const TOrbitalType& t, double x, double y, double z) {
    TFullCoordsArr c;
    double px = 1;
    // Each running power starts at 1 and is multiplied after its round, so c[2][1][0] receives x *
    // x * y.
    for (int a = 0; a <= MaxOrbType; ++a, px *= x) {
        double py = 1;
        for (int b = 0; b <= MaxOrbType; ++b, py *= y) {
            double pz = 1;
            for (int d = 0; d <= MaxOrbType; ++d, pz *= z) c[a][b][d] = px * py * pz;
        }
    }
    return GetOrbitalSum(t, c);
}

// Fills the mixed x^a y^b products from the axis entries c[a][0][0] and c[0][b][0], which the
// caller must have set. With maxdeg 2 only xy is formed. Entries not marked in need keep their old
// contents.
void CalculateCoordsArrXY(TFullCoordsArr& c, const TNeedCoordsArr& need, int maxdeg) {
    // The arrays end at power 5, so a larger degree would index past them.
    if (maxdeg > MaxOrbType) maxdeg = MaxOrbType;
    for (int a = 1; a < maxdeg; ++a)
        for (int b = 1; a + b <= maxdeg; ++b)
            if (need[a][b][0]) c[a][b][0] = c[a][0][0] * c[0][b][0];
}

// Multiplies three axis entries and does not use the products of CalculateCoordsArrXY. When a or b
// is 0 it reads c[0][0][0] or a power built on it, so that entry must be 1.
void CalculateCoordsArrZ(TFullCoordsArr& c, const TNeedCoordsArr& need, int maxdeg) {
    if (maxdeg > MaxOrbType) maxdeg = MaxOrbType;
    for (int d = 1; d < maxdeg; ++d)
        for (int a = 0; a + d <= maxdeg; ++a)
            for (int b = 0; a + b + d <= maxdeg; ++b)
                if (a + b >= 1 && need[a][b][d]) c[a][b][d] = c[a][0][0] * c[0][b][0] * c[0][0][d];
}

std::string OrbTypeName(const TOrbitalType& t) {
    if (t.typenum < 0 || t.typenum > MaxOrbType) return "?";
    std::string s(1, OrbNames[t.typenum]);
    if (t.Internal) {
        // The test guards the suffix table only; it does not check that the subnum exists in this
        // shell type.
        if (t.subnum >= 0 && t.subnum < MaxSphDeg) s += GaussInternalOrbNums[t.subnum];
        return s;
    }
    const TOrbCoordNames& n = QuantMechTables().GamessOrbCoordNames[t.typenum];
    if (t.subnum >= 0 && t.subnum < n.count)
        for (char c : n.names[static_cast<size_t>(t.subnum)]) s += LowerAsciiChar(c);
    return s;
}

TOrbitalType GamessOrbType(std::string_view name) {
    TOrbitalType r;
    // "S" is as long as the P labels and is not among them, so it is settled before the search by
    // length.
    if (name == "S") return r;
    const TQuantMechTables& q = QuantMechTables();
    for (int type = 0; type <= MaxOrbType; ++type) {
        const TOrbCoordNames& n = q.GamessOrbCoordNames[type];
        if (n.charscount != static_cast<int>(name.size())) continue;
        for (int k = 0; k < n.count; ++k)
            if (n.names[static_cast<size_t>(k)] == name) return {static_cast<TOrbitalTypeNum>(type), k, false};
    }
    return r;
}

// The Cartesian set of a type is tried before the spherical one. S and P have the same labels in
// both, so they come back with Internal false, while "D+1" gives type 2, subnum 1, Internal true.
TOrbitalType GaussOrbType(std::string_view name) {
    TOrbitalType r;
    if (name == "S") return r;
    const TQuantMechTables& q = QuantMechTables();
    for (int type = 0; type <= MaxOrbType; ++type)
        for (int sph = 0; sph <= 1; ++sph) {
            const TOrbCoordNames& n = q.GaussOrbCoordNames[sph][type];
            if (n.charscount != static_cast<int>(name.size())) continue;
            for (int k = 0; k < n.count; ++k)
                if (n.names[static_cast<size_t>(k)] == name) return {static_cast<TOrbitalTypeNum>(type), k, sph == 1};
        }
    return r;
}

// Drops the leading shell number and compares whole labels: "3dx2y2" becomes "dx2y2" and gives
// type 2, subnum 3. A label made only of digits is kept as it is and matches nothing.
TOrbitalType OrcaOrbType(std::string_view label) {
    size_t p = 0;
    while (p < label.size() && IsDigitChar(label[p])) ++p;
    if (p < label.size()) label.remove_prefix(p);
    const TQuantMechTables& q = QuantMechTables();
    for (int type = 0; type <= MaxOrbType; ++type) {
        const TOrbCoordNames& n = q.OrcaOrbCoordNames[type];
        for (int k = 0; k < n.count; ++k)
            if (n.names[static_cast<size_t>(k)] == label) return {static_cast<TOrbitalTypeNum>(type), k, type >= 2};
    }
    // A known "1s" comes back with Internal false, so the flag on type 0 tells an unknown label
    // from a real S.
    return {0, 0, true};
}
