// One MO set: the GAMESS and Gaussian table parsers, AO types from labels,
// linking to shells, spherical-to-Cartesian conversion, AO orders, names,
// occupations and the text analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "orbitals_test_helpers.h"

namespace {

using orbtest::GaussTable;
using orbtest::ListOf;

TEST(MatrixGamessTest, AsterisksAndAtomNumbersBeyond99) {
    TParserList list = ListOf({
        "                      1          2",
        "                  -10.0162    -9.5000",
        "                     BU         AG  ",
        "    1  C 98  S    0.699297 **********",
        "    2  C 99  S    0.031568   0.031360",
        "    3  C  0  X   -0.000908  -0.000632",
        "    4  C  1  Y    0.000020  -0.000032",
        "    5  C  1 XX    0.500000   0.250000",
        "    6  C  1XXXX   0.125000   0.750000",
        "",
    });
    TOrbitalsMatrix m;
    m.ReadGamess(list, 3, 2, 6);
    ASSERT_TRUE(m.MatExisting);
    EXPECT_EQ(m.AO(0).atomnum, 97);
    EXPECT_EQ(m.AO(1).atomnum, 98);
    EXPECT_EQ(m.AO(2).atomnum, 99);
    EXPECT_EQ(m.AO(3).atomnum, 100);
    EXPECT_EQ(m.AO(5).atomnum, 100);  // no atom number: the previous AO's atom
    EXPECT_EQ(m.AO(0).atomname, " C ");
    EXPECT_EQ(m.Coef(0, 1), 0);
    EXPECT_DOUBLE_EQ(m.Coef(1, 1), 0.031360);
    EXPECT_EQ(m.AO(2).orbtype.typenum, 1);
    EXPECT_EQ(m.AO(4).orbtype.typenum, 2);
    EXPECT_EQ(m.AO(5).orbtype.typenum, 4);
    EXPECT_EQ(m.AO(5).orbname, "XXXX");
    EXPECT_EQ(m.MO(1).orbnum, 1);
    EXPECT_EQ(m.MO(1).sym, "AG");
    EXPECT_DOUBLE_EQ(m.MO(1).Energy, -9.5);
    EXPECT_EQ(m.FSourceBeg, 0);
    EXPECT_EQ(m.FSourceLast, 8);
}

TEST(MatrixGamessTest, UnreadableCoefficientLosesThisSetOnly) {
    TParserList list = ListOf({"                      1", "                  -10.0162", "                     BU  ",
                               "    1  C  1  S    0.69x297", ""});
    TStepGeometry step(nullptr);
    TJobData job(nullptr);
    step.FParentJob = &job;
    TOrbitalsMatrix m;
    m.FParentGeometry = &step;
    m.ReadGamess(list, 3, 1, 1);
    EXPECT_FALSE(m.MatExisting);
    EXPECT_TRUE(job.FSignificantReadError);
}

TEST(MatrixGaussTest, TwelveMOsInThreeBlocks) {
    TParserList list = GaussTable(2, 12);
    TOrbitalsMatrix m;
    m.ReadGauss(list, 4, -1, 12, 2, 0);
    ASSERT_TRUE(m.MatExisting);
    EXPECT_DOUBLE_EQ(m.Coef(1, 11), 11.02);
    EXPECT_DOUBLE_EQ(m.Coef(0, 5), 5.01);
    EXPECT_EQ(m.MO(11).orbnum, 11);
    EXPECT_TRUE(m.MO(2).occupied);
    EXPECT_FALSE(m.MO(3).occupied);
    EXPECT_EQ(m.MO(0).sym, "A1");
    EXPECT_EQ(m.MO(7).sym, "B2");
    EXPECT_DOUBLE_EQ(m.MO(10).Energy, 0.0);
    EXPECT_EQ(m.FSourceBeg, 1);
    EXPECT_EQ(m.FSourceLast, list.Count() - 1);  // the last AO row of the third block
    EXPECT_EQ(m.AO(1).atomnum, 0);
    EXPECT_EQ(m.AO(1).orbtype.typenum, 1);
}

TEST(MatrixGaussTest, UnreadableCoefficientEndsQuietly) {
    TParserList list = GaussTable(2, 3);
    std::string row(list.LineView(5));
    row.replace(22, 5, "xx.xx");
    list.SetString(5, row);
    TOrbitalsMatrix m;
    m.ReadGauss(list, 4, -1, 3, 2, 0);
    EXPECT_FALSE(m.MatExisting);
}

TEST(MatrixLabelsTest, GaussianLabelsSplitIntoShellNumbersAndTypes) {
    TOrbitalsMatrix m;
    m.SetCount(1, 6);
    const char* labels[] = {"1S", "2PX", "3D 0", "10XXX", "1S", "2S"};
    const int atoms[] = {0, 0, 0, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        m.AO(i).orbname = labels[i];
        m.AO(i).atomnum = atoms[i];
    }
    m.FOutputType = ootGauss;
    m.DetermineOrbitalTypesByNames();
    const int shells[] = {0, 1, 2, 9, 10, 11};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.AO(i).shellnum, shells[i]) << labels[i];
    EXPECT_EQ(m.AO(2).orbtype.typenum, 2);
    EXPECT_TRUE(m.AO(2).orbtype.Internal);
    EXPECT_EQ(m.AO(3).orbtype.typenum, 3);
    EXPECT_FALSE(m.AO(3).orbtype.Internal);
    EXPECT_TRUE(m.FOrbTypesSet);
}

TBasisShell& Shell(TBasisData& b, int type, bool sph = false, int atom = 0) {
    TBasisShell& s = b.AddFunc(1);
    s.PrimType = type;
    s.SetInternal(sph);
    s.AtomNum = atom;
    s.prims[0] = {1.0, OrbitalNormCoef(type, 1.0), 1.0};
    return s;
}

TEST(MatrixLinkTest, GaussianLogWithPureDTurnsItsShellsSpherical) {
    TBasisData b(nullptr);
    Shell(b, 0);
    Shell(b, 2);
    b.FOutputType = ootGauss;
    TOrbitalsMatrix m;
    m.SetCount(1, 6);
    const char* labels[] = {"1S", "2D 0", "2D+1", "2D-1", "2D+2", "2D-2"};
    for (int i = 0; i < 6; ++i) m.AO(i).orbname = labels[i];
    m.FOutputType = ootGauss;
    m.DetermineOrbitalTypesByNames();
    m.MatExisting = true;
    m.FBasisData = &b;
    m.AssignBasisData();
    EXPECT_TRUE(b.Func(1).finternal);
    EXPECT_TRUE(m.MatExisting);
    EXPECT_EQ(m.AO(5).basisfunc, 1);
    EXPECT_EQ(b.GetAOsCount(), 6);
}

TEST(MatrixLinkTest, CountMismatchesClearTheSet) {
    TBasisData b(nullptr);
    Shell(b, 1);
    TOrbitalsMatrix few, many;
    few.SetCount(1, 2);
    many.SetCount(1, 4);
    for (TOrbitalsMatrix* m : {&few, &many}) {
        m->MatExisting = true;
        m->FBasisData = &b;
        m->AssignBasisData();
        EXPECT_FALSE(m->MatExisting);
    }
    EXPECT_EQ(many.AO(2).orbtype.subnum, 2);  // linked up to the shells' end
}

TEST(MatrixConvertTest, SphericalDBecomesCartesian) {
    TBasisData b(nullptr);
    Shell(b, 2, true);
    TOrbitalsMatrix m;
    m.SetCount(2, 5);
    m.FBasisData = &b;
    m.MatExisting = true;
    m.AssignBasisData();
    const double c[5] = {0.3, 0.5, -0.7, 0.11, 0.13};  // D 0, D+1, D-1, D+2, D-2
    for (int i = 0; i < 5; ++i) m.Coef(i, 0) = c[i];
    ASSERT_TRUE(m.HasInternalFuncs());
    const auto cart = m.DublicateWithoutInternalFuncs(0);
    ASSERT_EQ(cart->FYCount, 6);
    const double r3 = std::sqrt(3.0) / 2;
    EXPECT_NEAR(cart->Coef(0, 0), -0.5 * c[0] + r3 * c[3], 1e-12);  // XX
    EXPECT_NEAR(cart->Coef(1, 0), -0.5 * c[0] - r3 * c[3], 1e-12);  // YY
    EXPECT_NEAR(cart->Coef(2, 0), c[0], 1e-12);                     // ZZ
    EXPECT_NEAR(cart->Coef(3, 0), c[4], 1e-12);                     // XY
    EXPECT_NEAR(cart->Coef(4, 0), c[1], 1e-12);                     // XZ
    EXPECT_NEAR(cart->Coef(5, 0), c[2], 1e-12);                     // YZ
    EXPECT_FALSE(cart->AO(3).orbtype.Internal);
    EXPECT_EQ(cart->AO(3).orbtype.subnum, 3);
    bool d = false, f = true, g = true, h = true;
    EXPECT_TRUE(m.HasInternalFuncs(d, f, g, h));
    EXPECT_TRUE(d);
    EXPECT_FALSE(f);
}

TEST(MatrixOrderTest, GaussianOrderOfAnHShellIsAPermutation) {
    TBasisData b(nullptr);
    Shell(b, 5);
    TOrbitalsMatrix m;
    m.SetCount(1, 21);
    m.FBasisData = &b;
    m.MatExisting = true;
    m.AssignBasisData();
    for (int i = 0; i < 21; ++i) m.Coef(i, 0) = i;
    m.ArrangeAOsInGaussOrder();
    for (int p = 0; p < 21; ++p) {
        EXPECT_EQ(m.AO(p).orbtype.subnum, HOrbsGaussOrder[p]);
        EXPECT_EQ(m.Coef(p, 0), HOrbsGaussOrder[p]);  // coefficients moved with their AOs
    }
    EXPECT_EQ(OrbTypeName(m.AO(0).orbtype), "Hzzzzz");
    EXPECT_EQ(OrbTypeName(m.AO(20).orbtype), "Hxxxxx");
    m.ArrangeAOsInGAMESSOrder();
    for (int p = 0; p < 21; ++p) EXPECT_EQ(m.AO(p).orbtype.subnum, p);
    EXPECT_THROW(m.ArrangeAOsInSpecifiedOrder(std::vector<int>(21, 0)), EQuorvantaError);
    EXPECT_EQ(m.AO(0).orbtype.subnum, 0);  // unchanged after the refusal
}

TEST(MatrixOccupationTest, OccupiedCountsAndRestrictedOpenShell) {
    TOrbitalsMatrix m;
    auto occ = [&](std::initializer_list<double> v) {
        m.SetCount(int(v.size()), 1);
        int k = 0;
        for (double x : v) {
            m.MO(k).OccupiedVal = x;
            m.MO(k++).HasOccupiedVal = true;
        }
    };
    occ({2, 2, 1, 1, 0});
    EXPECT_EQ(m.GetOccupiedCount(), 4);
    EXPECT_EQ(m.GetBetaOccupiedCountForROHF(), 2);
    occ({2, 2, 2, 1, 0});
    EXPECT_EQ(m.GetBetaOccupiedCountForROHF(), 3);
    occ({2, 2, 0});
    EXPECT_EQ(m.GetBetaOccupiedCountForROHF(), 2);
    m.SetOccupied(1);
    EXPECT_EQ(m.GetOccupiedCount(), 1);
}

TEST(MatrixNamesTest, FinalizedNamesAndAnalysis) {
    TJobData job(nullptr);
    TStepGeometry step(&job);
    TOrbitalsMatrix m;
    m.FParentGeometry = &step;
    m.SetCount(2, 4);
    m.MO(0).name = "1";
    m.MO(0).HasEnergy = true;
    m.MO(0).Energy = -0.12345;
    m.MO(1).name = "2";
    m.FinalizeNames();
    EXPECT_EQ(m.MO(0).name, "1 (E=-0.12345)");
    EXPECT_EQ(m.MO(1).name, "2");
    job.FHasOccupiedData = true;
    m.MO(0).name = "5";
    m.MO(0).occupied = true;
    m.MO(0).sym = "A1";
    m.MO(0).Energy = -0.51234;
    m.FinalizeNames();
    EXPECT_EQ(m.MO(0).name, "5 (Occ., A1, E=-0.51234)");
    EXPECT_EQ(m.MO(1).name, "2 (Unocc.)");

    m.FSecName = "EIGENVECTORS";
    m.SetStandBriefNames();
    const double c[4] = {0.8, -0.5, 0.3, 0.0001};
    for (int i = 0; i < 4; ++i) {
        m.Coef(i, 0) = c[i];
        m.AO(i).orbtype = {1, i % 3, false};
        m.AO(i).atomnum = i < 2 ? 0 : 1;
    }
    TIntArray elements;
    elements.Add(8);
    elements.Add(1);
    std::vector<std::string> lines;
    m.Analyze({0}, lines, elements);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Analysis of data from \"EIGENVECTORS\" section:");
    EXPECT_EQ(lines[2],
              "In 5 (occ., a1, e=-0.51234) (occupied, A1, E=-0.512340) main atomic orbitals are: "
              "N1 (Px on atom O1) [0.800], N2 (Py on atom O1) [-0.500]");
}

} // namespace
