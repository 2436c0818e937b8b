// Hessians: the xtb and checkpoint readers, symmetric read-out, mass weighting
// and the isotope choice.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "test_data.h"
#include "foundation/matrices.h"
#include "molecule/isotopes.h"
#include "results/hessian.h"

namespace {

TIntArray Atoms(std::initializer_list<int> elements) {
    TIntArray a;
    for (int e : elements) a.Add(e);
    return a;
}

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path p = qvtest::TempDir("hessian") / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

// "$hessian" then n*n numbers, five to a line.
std::string XtbText(int values, const std::string& marker = "$hessian") {
    std::string s = marker + "\n";
    for (int i = 0; i < values; ++i) s += "  " + std::to_string(i) + ".5" + ((i % 5 == 4) ? "\n" : "");
    return s + "\n";
}

} // namespace

TEST(Hessian, XtbFileRules) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"exact count", XtbText(36), true},
        {"marker with blanks and capitals", XtbText(36, "  $HESSIAN \t"), true},
        {"one value too many", XtbText(37), false},
        {"one value too few (truncated file)", XtbText(35), false},
        {"integers are no values", XtbText(36) + " 7 8 9\n", true},
        {"other marker", XtbText(36, "$hess"), false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        THessian h;
        h.CreateByData(Atoms({1, 1}));
        EXPECT_EQ(h.LoadFromxtbHessFile(WriteFile("h", c.text)), c.ok) << c.what;
        if (c.ok) {
            // Row by row: element (1, 2) is value number 6 + 2.
            EXPECT_DOUBLE_EQ(h.Value(1, 2), 8.5) << c.what;
            EXPECT_DOUBLE_EQ(h.Value(5, 5), 35.5) << c.what;
        } else {
            EXPECT_EQ(h.Value(0, 0), 0.0) << c.what << ": a refused file leaves the matrix alone";
        }
    }
    THessian h;
    h.CreateByData(Atoms({1}));
    EXPECT_FALSE(h.LoadFromxtbHessFile((qvtest::TempDir("hessian") / "missing").string()));
}

TEST(Hessian, SymmetricReadOutAndMassWeighting) {
    EnsureIsotopesDataLoaded();
    THessian h;
    h.CreateByData(Atoms({1, 8}));
    h.Value(0, 4) = 0.2;
    h.Value(4, 0) = 0.4;
    h.Value(5, 5) = 0.6;
    EXPECT_DOUBLE_EQ(h.GetMatrixVal(0, 4), 0.3);
    EXPECT_DOUBLE_EQ(h.GetMatrixVal(4, 0), 0.3);
    const double mh = IsotopesData[1].MainIsotopeMass();
    const double mo = IsotopesData[8].MainIsotopeMass();
    const double amu = 1.66053906892e-27 / 9.1093837139e-31;
    EXPECT_NEAR(h.GetMatrixVal(0, 4, true), 0.3 / (std::sqrt(mh * mo) * amu), 1e-18);
    const std::unique_ptr<TSqMatrix> m = h.GetSqMat(true);
    ASSERT_EQ(m->Size(), 6);
    EXPECT_NEAR(m->Elem(5, 5), 0.6 / (mo * amu), 1e-18);
    EXPECT_NEAR(m->Elem(4, 0), m->Elem(0, 4), 1e-20);

    THessian copy;
    copy.Assign(h);
    EXPECT_EQ(copy.FCoordsCount, 6);
    EXPECT_DOUBLE_EQ(copy.GetMatrixVal(0, 4), 0.3);
}

TEST(Hessian, IsotopeModes) {
    EnsureIsotopesDataLoaded();
    const TIsotopeData& hyd = IsotopesData[1];
    const int deut = hyd.FindIsotopeIndByIntMass(2);
    TAtomsIsotopesData d(Atoms({1, 8, 1}));
    // Mode 0 starts from the most abundant isotopes.
    EXPECT_EQ(d.FChosenIsotopesArr.Count(), 106);
    EXPECT_DOUBLE_EQ(d.GetFinAtMass(0), hyd.MainIsotopeMass());
    // -1 gives the averaged mass to every atom of the element.
    d.FChosenIsotopesArr[1] = -1;
    EXPECT_DOUBLE_EQ(d.GetFinAtMass(0), hyd.AverMass());
    EXPECT_DOUBLE_EQ(d.GetFinAtMass(2), hyd.AverMass());
    EXPECT_DOUBLE_EQ(d.GetFinMassOfAtomType(1), hyd.AverMass());
    EXPECT_EQ(TAtomsIsotopesData::MassWithIsotopeText(1, -1, 1.5), "m=1.5 (all isotopes)");
    EXPECT_EQ(TAtomsIsotopesData::MassWithIsotopeText(1, deut, 2.5), "m=2.5(isotope 2H)");

    // Mode 1: two hydrogens may differ.
    d.SetAtomMassesBaseType(ambAtomsIsotopes);
    EXPECT_EQ(d.FChosenIsotopesArr.Count(), 3);
    d.FChosenIsotopesArr[2] = deut;
    const std::vector<double> masses = d.GetFinMassesOfAtomsAsArray();
    EXPECT_DOUBLE_EQ(masses[0], hyd.MainIsotopeMass());
    EXPECT_DOUBLE_EQ(masses[2], 2.014101778);
    EXPECT_EQ(d.GetFinMassOfAtomType(1), 0.0);

    // Mode 2 with explicit masses, then back to mode 0: main isotopes again.
    d.SetAtomMassesBaseType(ambExplicVals);
    for (int i = 0; i < 3; ++i) d.FExplicMasses[i] = 10.0 + i;
    EXPECT_DOUBLE_EQ(d.GetFinAtMass(1), 11.0);
    d.SetAtomMassesBaseType(ambTypeIsotopes);
    EXPECT_DOUBLE_EQ(d.GetFinAtMass(2), hyd.MainIsotopeMass());
    EXPECT_DOUBLE_EQ(d.GetFinAtMass(1), IsotopesData[8].MainIsotopeMass());

    TAtomsIsotopesData copy;
    copy.Assign(d);
    EXPECT_DOUBLE_EQ(copy.GetFinAtMass(2), hyd.MainIsotopeMass());
}

TEST(Hessian, XtbFilesOfRealRuns) {
    THessian own;
    own.CreateByData(Atoms({8, 1, 1}));
    ASSERT_TRUE(own.LoadFromxtbHessFile(qvtest::FixtureFile("xtb/water_hessian").string()));
    EXPECT_GT(own.GetMatrixVal(1, 1), 0.5);

    QV_REQUIRE_TESTDATA("generated/xtb/ethanol_ohess/hessian");
    THessian ethanol;
    ethanol.CreateByData(Atoms({6, 6, 8, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(ethanol.LoadFromxtbHessFile(qvtest::TestDataFile("generated/xtb/ethanol_ohess/hessian").string()));
    THessian wrongsize;
    wrongsize.CreateByData(Atoms({8, 1, 1}));
    EXPECT_FALSE(wrongsize.LoadFromxtbHessFile(qvtest::TestDataFile("generated/xtb/ethanol_ohess/hessian").string()));
}
