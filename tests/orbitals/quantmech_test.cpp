// AO conventions: normalisation factors, the spherical-to-Cartesian table,
// the program orders and the label parsers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "orbitals/ao_components.h"

namespace {

// The loop starts at n and stops above 1, so n = 5 gives 5 * 3 = 15, while 0 and -1 never enter it
// and give 1. CartOverlap relies on the -1 case, which comes up for each axis with power 0.
double DF(int n) {  // n!!, (-1)!! = 1
    double r = 1;
    for (int k = n; k > 1; k -= 2) r *= k;
    return r;
}

// Overlap of two normalised Cartesian components of one shell (same centre and exponent).
double CartOverlap(int type, int c1, int c2) {
    // The integral of x^n times a Gaussian is proportional to (n-1)!! for even n. With one shared
    // exponent the remaining factors cancel against the norms, so the overlap is a product of
    // double factorials, one per axis. XX with YY gives 1/sqrt(3) for x, the same for y and 1 for
    // z, so 1/3; XX with itself gives 3/sqrt(9) = 1.
    int p1[3], p2[3];
    GetOrbTypePowers({static_cast<TOrbitalTypeNum>(type), c1, false}, p1[0], p1[1], p1[2]);
    GetOrbTypePowers({static_cast<TOrbitalTypeNum>(type), c2, false}, p2[0], p2[1], p2[2]);
    double r = 1;
    for (int k = 0; k < 3; ++k) {
        // An odd total power on one axis makes the integrand antisymmetric there, so the whole
        // overlap vanishes. Example: XX with XY has 3 on x.
        if ((p1[k] + p2[k]) % 2) return 0;
        r *= DF(p1[k] + p2[k] - 1) / std::sqrt(DF(2 * p1[k] - 1) * DF(2 * p2[k] - 1));
    }
    return r;
}

// Overlap of the spherical components i and j of one shell, without a square root; i == j gives
// the squared norm. Row i of the table holds the weights of the normalised Cartesian components.
double SphericalNorm2(int type, int i, int j) {
    const auto& g = QuantMechTables().GaussInternalFuncsCoefs[type];
    double s = 0;
    // Cartesian components of one shell are not all orthogonal, so the full double sum is needed.
    // For D+2, with weights sqrt(3)/2 on XX and -sqrt(3)/2 on YY, the squares give 3/4 + 3/4 and
    // the cross terms -2 * 3/4 * 1/3, together 1.
    for (int a = 0; a < OrbDegs[0][type]; ++a)
        for (int b = 0; b < OrbDegs[0][type]; ++b) s += g[i][a] * g[j][b] * CartOverlap(type, a, b);
    return s;
}

// The expected values are (2/pi)^(3/4) and twice that, the norms of an s and a p Gaussian with
// exponent 1.
TEST(QuantMechTest, PrimitiveNormalisation) {
    EXPECT_NEAR(OrbitalNormCoef(0, 1.0), 0.71270547, 1e-8);
    EXPECT_NEAR(OrbitalNormCoef(1, 1.0), 1.42541094, 1e-8);
}

TEST(QuantMechTest, ComponentFactors) {
    // Each Cartesian value is sqrt((2l-1)!! / product of (2p-1)!! over the three powers). For XXY,
    // type 3 sub 3, that is sqrt(15 / 3) = sqrt(5); for XYZ, type 3 sub 9, it is sqrt(15).
    struct C {
        int type, sub;
        double v;
    } cases[] = {{2, 0, 1}, {2, 3, std::sqrt(3.0)}, {3, 0, 1}, {3, 3, std::sqrt(5.0)}, {3, 9, std::sqrt(15.0)},
                 {4, 3, std::sqrt(7.0)}, {4, 9, std::sqrt(35.0 / 3)}, {4, 12, std::sqrt(35.0)}, {5, 3, 3},
                 {5, 9, std::sqrt(21.0)}, {5, 15, std::sqrt(63.0)}, {5, 18, std::sqrt(105.0)}};
    for (const C& c : cases)
        EXPECT_NEAR(AdditionNormCoef({static_cast<TOrbitalTypeNum>(c.type), c.sub, false}), c.v, 1e-12)
            << OrbTypeName({static_cast<TOrbitalTypeNum>(c.type), c.sub, false});
    // With the spherical flag set the factor comes from another rule. Sub 3 and sub 8 of the h
    // shell are m = +2 and m = -4, and the comparison is exact because 20.5 and 17.75 have exact
    // binary forms.
    EXPECT_EQ(AdditionNormCoef({1, 2, true}), 1.0);
    EXPECT_EQ(AdditionNormCoef({5, 3, true}), 20.5);
    EXPECT_EQ(AdditionNormCoef({5, 8, true}), 17.75);
}

TEST(QuantMechTest, RescaledSphericalRows) {
    // Indices are shell type, spherical row and Cartesian column in internal order. The weights
    // apply to normalised components, so a textbook coefficient is divided by the component's own
    // factor: F 0 has -3/2 on XXZ, which becomes -1.5 / sqrt(5) = -0.67082039.
    const auto& g = QuantMechTables().GaussInternalFuncsCoefs;
    // D+2 and D-2.
    EXPECT_NEAR(g[2][3][0], std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(g[2][3][1], -std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(g[2][4][3], 1, 1e-12);
    // F 0 and F+1.
    EXPECT_NEAR(g[3][0][2], 1, 1e-12);
    EXPECT_NEAR(g[3][0][4], -0.67082039, 1e-8);
    EXPECT_NEAR(g[3][0][6], -0.67082039, 1e-8);
    EXPECT_NEAR(g[3][1][0], -std::sqrt(3.0 / 8), 1e-12);
    EXPECT_NEAR(g[3][1][5], -std::sqrt(3.0 / 40), 1e-12);
    EXPECT_NEAR(g[3][1][7], std::sqrt(6.0 / 5), 1e-12);
}

// Every spherical component has norm 1 and is orthogonal to the others,
// except the h components m = +-2 and +-4 whose prefactors are the decimal
// values 20.5 and 17.75.
TEST(QuantMechTest, SphericalComponentsAreOrthonormal) {
    for (int type = 2; type <= 5; ++type)
        for (int i = 0; i < OrbDegs[1][type]; ++i)
            for (int j = 0; j < OrbDegs[1][type]; ++j) {
                // A wrong prefactor scales a whole row, which changes its norm but cannot spoil
                // its orthogonality. Off-diagonal pairs are therefore held to 0 even for the h
                // rows with decimal prefactors.
                const double s = SphericalNorm2(type, i, j);
                if (i != j) {
                    EXPECT_NEAR(s, 0, 1e-12) << type << " " << i << " " << j;
                    continue;
                }
                // The sign is dropped because +m and -m share a prefactor.
                const int m = std::abs(TOrbitalType{static_cast<TOrbitalTypeNum>(type), i, true}.GetM());
                double want = 1;
                // The squared norm grows with the square of the prefactor, and 420 is the square
                // that would give exactly 1: 420.25 / 420 = 1.000595. Likewise 315.0625 / 315 =
                // 1.000198 for m = 4.
                if (type == 5 && m == 2) want = 20.5 * 20.5 / 420;
                if (type == 5 && m == 4) want = 17.75 * 17.75 / 315;
                EXPECT_NEAR(s, want, 1e-12) << OrbTypeName({static_cast<TOrbitalTypeNum>(type), i, true});
            }
    EXPECT_NEAR(SphericalNorm2(5, 3, 3), 1.000595, 1e-6);
    EXPECT_NEAR(SphericalNorm2(5, 7, 7), 1.000198, 1e-6);
}

TEST(QuantMechTest, MagneticNumbers) {
    // After 0, odd subnumbers s carry m = +(s+1)/2 and even ones m = -s/2, so 3 is +2 and 8 is -4.
    const int want[] = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
    for (int s = 0; s < 11; ++s) EXPECT_EQ((TOrbitalType{5, s, true}.GetM()), want[s]);
}

// The program orders are permutations that put each program's component
// where the internal order keeps a component of the same powers.
TEST(QuantMechTest, ProgramOrdersArePermutationsOfMatchingComponents) {
    struct T {
        int type;
        // Maps a position in the program's order to the internal index. XYY is at position 3 in
        // Gaussian's f shell and has internal index 5, so entry 3 must be 5.
        const int* table;
        const char* names[21];
    } tables[] = {
        {3, FOrbsGaussOrder, {"XXX", "YYY", "ZZZ", "XYY", "XXY", "XXZ", "XZZ", "YZZ", "YYZ", "XYZ"}},
        {3, FOrbsMoldenOrder, {"XXX", "YYY", "ZZZ", "XYY", "XXY", "XXZ", "XZZ", "YZZ", "YYZ", "XYZ"}},
        {4, GOrbsGaussOrder, {"ZZZZ", "YZZZ", "YYZZ", "YYYZ", "YYYY", "XZZZ", "XYZZ", "XYYZ", "XYYY", "XXZZ",
                              "XXYZ", "XXYY", "XXXZ", "XXXY", "XXXX"}},
        {5, HOrbsGaussOrder, {"ZZZZZ", "YZZZZ", "YYZZZ", "YYYZZ", "YYYYZ", "YYYYY", "XZZZZ", "XYZZZ", "XYYZZ",
                              "XYYYZ", "XYYYY", "XXZZZ", "XXYZZ", "XXYYZ", "XXYYY", "XXXZZ", "XXXYZ", "XXXYY",
                              "XXXXZ", "XXXXY", "XXXXX"}},
    };
    for (const T& t : tables) {
        const int n = OrbDegs[0][t.type];
        std::vector<int> seen(size_t(n), 0);
        for (int k = 0; k < n; ++k) {
            // The range checks are fatal because the value indexes seen on the next step.
            ASSERT_GE(t.table[k], 0);
            ASSERT_LT(t.table[k], n);
            ++seen[size_t(t.table[k])];
            int x, y, z;
            GetOrbTypePowers({static_cast<TOrbitalTypeNum>(t.type), t.table[k], false}, x, y, z);
            const std::string nm = t.names[k];
            // Counting letters compares powers only, so the spelling order within a name does not
            // matter.
            EXPECT_EQ(x, std::count(nm.begin(), nm.end(), 'X')) << nm;
            EXPECT_EQ(y, std::count(nm.begin(), nm.end(), 'Y')) << nm;
            EXPECT_EQ(z, std::count(nm.begin(), nm.end(), 'Z')) << nm;
        }
        // One hit per internal index shows that no component is dropped or used twice.
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int c) { return c == 1; }));
    }
}

TEST(QuantMechTest, NamesOfComponents) {
    EXPECT_EQ(OrbTypeName({3, 5, false}), "Fyyx");
    EXPECT_EQ(OrbTypeName({4, 8, true}), "G-4");
    EXPECT_EQ(OrbTypeName({0, 0, false}), "S");
    EXPECT_EQ(OrbTypeName({1, 1, false}), "Py");
    EXPECT_EQ(OrbTypeName({2, 0, true}), "D 0");
    const auto& g = QuantMechTables().GaussOrbCoordNames[0][3];
    // Names listed by internal index. Index 5 is XYY here but Fyyx in OrbTypeName, so the two
    // spellings must not be compared as text.
    const char* byinternal[10] = {"XXX", "YYY", "ZZZ", "XXY", "XXZ", "XYY", "YYZ", "XZZ", "YZZ", "XYZ"};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(g.names[size_t(k)], byinternal[k]);
}

struct TLabelCase {
    const char* label;
    int type, sub;
    bool internal;
};

TEST(QuantMechTest, LabelParsers) {
    // An unknown label such as Q falls back to type 0, sub 0 with the flag clear, the same result
    // as a real S.
    const TLabelCase gauss[] = {{"XYY", 3, 5, false}, {"D+2", 2, 3, true}, {"XX", 2, 0, false}, {"S", 0, 0, false},
                                {"PZ", 1, 2, false},  {"ZZZZ", 4, 2, false}, {"H-5", 5, 10, true}, {"Q", 0, 0, false}};
    for (const TLabelCase& c : gauss) {
        const TOrbitalType t = GaussOrbType(c.label);
        EXPECT_EQ(t.typenum, c.type) << c.label;
        EXPECT_EQ(t.subnum, c.sub) << c.label;
        EXPECT_EQ(t.Internal, c.internal) << c.label;
    }
    // Letters may come in another order than in the internal names: YYX gives sub 5, the component
    // XYY.
    const TLabelCase gamess[] = {{"S", 0, 0, false}, {"X", 1, 0, false}, {"YZ", 2, 5, false}, {"YYX", 3, 5, false},
                                 {"ZZXY", 4, 14, false}, {"YYZZX", 5, 20, false}, {"Q", 0, 0, false}};
    for (const TLabelCase& c : gamess) {
        const TOrbitalType t = GamessOrbType(c.label);
        EXPECT_EQ(t.typenum, c.type) << c.label;
        EXPECT_EQ(t.subnum, c.sub) << c.label;
        EXPECT_FALSE(t.Internal) << c.label;
    }
    // The leading number is skipped, however many digits it has. Labels without a known shell
    // letter give type 0, sub 0 with the flag set, which tells them apart from a real s, where it
    // is clear.
    const TLabelCase orca[] = {{"12dx2y2", 2, 3, true}, {"2px", 1, 0, false}, {"1pz", 1, 2, false},
                               {"3q", 0, 0, true},      {"4f-3", 3, 6, true}, {"5g+4", 4, 7, true},
                               {"1s", 0, 0, false},     {"12", 0, 0, true}};
    for (const TLabelCase& c : orca) {
        const TOrbitalType t = OrcaOrbType(c.label);
        EXPECT_EQ(t.typenum, c.type) << c.label;
        EXPECT_EQ(t.subnum, c.sub) << c.label;
        EXPECT_EQ(t.Internal, c.internal) << c.label;
    }
}

TEST(QuantMechTest, PowersOfOnePoint) {
    TFullCoordsArr c{};
    TNeedCoordsArr need{};
    const double x = 1.5, y = -0.5, z = 2;
    for (int k = 0; k <= 5; ++k) {
        // The pure powers of each axis, including power 0 = 1, are the input from which the mixed
        // products are built, so they must be filled before the two calls.
        c[k][0][0] = std::pow(x, k);
        c[0][k][0] = std::pow(y, k);
        c[0][0][k] = std::pow(z, k);
    }
    // Flags the mixed products wanted, which are the ones checked below. For this point they are
    // -1.125, -1.5 and 2.
    need[2][1][0] = need[1][1][1] = need[0][2][3] = true;
    CalculateCoordsArrXY(c, need, 5);
    CalculateCoordsArrZ(c, need, 5);
    EXPECT_DOUBLE_EQ(c[2][1][0], x * x * y);
    EXPECT_DOUBLE_EQ(c[1][1][1], x * y * z);
    EXPECT_DOUBLE_EQ(c[0][2][3], y * y * z * z * z);
    EXPECT_DOUBLE_EQ(GetOrbitalSumxyz({3, 9, false}, x, y, z), x * y * z);  // XYZ
    EXPECT_DOUBLE_EQ(GetOrbitalSumxyz({0, 0, false}, x, y, z), 1);
}

} // namespace
