// Orbitals as input text: the GAMESS $VEC group and the Gaussian guess cards
// read back by a small parser to the written digits, the comment and route
// lines, number forms, the counts, and the refusals.
#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "orbitals/orbital_input_text.h"

namespace orbtexttest {

const char* const Water = "generated/psi4/water_b3lyp_optfreq/water_optfreq.fchk";

// The MO coefficients of a $VEC group (mo, row, 5 per row of 15 characters from column 6).
std::vector<std::vector<double>> ParseVec(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> mos;
    bool in = false;
    int last = -1;
    for (const auto& l : lines) {
        if (l == " $VEC") {
            in = true;
            continue;
        }
        if (!in) continue;
        if (l == " $END") break;
        const int mo = std::stoi(l.substr(0, 2)), row = std::stoi(l.substr(2, 3));
        if (row == 1 && mo != last) mos.emplace_back();
        last = mo;
        for (size_t c = 5; c + 15 <= l.size(); c += 15) mos.back().push_back(std::stod(l.substr(c, 15)));
    }
    return mos;
}

// The guess cards after "(4E20.8)": a number line, then rows of 4 fields of 20.
std::vector<std::vector<double>> ParseCards(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> mos;
    bool in = false;
    for (const auto& l : lines) {
        if (l == "(4E20.8)") {
            in = true;
            continue;
        }
        if (!in || l.empty()) continue;
        if (l.size() < 20) {
            mos.emplace_back();
            continue;
        }
        for (size_t c = 0; c + 20 <= l.size(); c += 20) mos.back().push_back(std::stod(l.substr(c, 20)));
    }
    return mos;
}

} // namespace orbtexttest

using namespace orbtexttest;

TEST(OrbitalText, NumberForms) {
    EXPECT_EQ(orbitaltext::SciCoef(0.0001234, 8), "1.23400000E-04");
    EXPECT_EQ(orbitaltext::SciCoef(0.0001234, 10), "1.2340000000E-04");
    EXPECT_EQ(orbitaltext::SciCoef(-1.5e-120, 8), "-1.50000000-120");
    std::string l = "ab";
    orbitaltext::PutAtColumn(l, "-12.5", 8);
    EXPECT_EQ(l, "ab  -12.5");  // the point at column 8
}

TEST(OrbitalText, WaterInBothFormatsReadsBack) {
    QV_REQUIRE_TESTDATA(Water);
    auto d = orbtest::ReadFile(Water);
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l && l->OrbExisting());
    EXPECT_EQ(OrbitalTextRefusal(l), "");
    EXPECT_EQ(OrbitalTextRefusal(nullptr), "No orbitals found.");
    const int occ = l->GetMatrix(0)->GetOccupiedCount(), aos = l->GetMatrix(0)->FYCount;
    ASSERT_EQ(occ, 5);
    for (ttextmoformat f : {tmGAMESS, tmGauss}) {
        TOrbitalTextOptions o = DefaultOrbitalTextOptions(*l, f);
        EXPECT_EQ(o.alphacount, "5");
        EXPECT_EQ(o.betacount, "0");
        const std::vector<std::string> text = GetMosText(*l, f, o);
        TOrbitalsMatrixList copy(nullptr);
        copy.Assign(*l, false);
        if (f == tmGAMESS) copy.ArrangeAOsInGAMESSOrder();
        else copy.ArrangeAOsInGaussOrder();
        const auto mos = f == tmGAMESS ? ParseVec(text) : ParseCards(text);
        ASSERT_EQ(int(mos.size()), occ) << f;
        for (int m = 0; m < occ; ++m) {
            ASSERT_EQ(int(mos[size_t(m)].size()), aos);
            for (int a = 0; a < aos; ++a) {
                const double want = copy.GetMatrix(0)->Coef(a, m);
                ASSERT_NEAR(mos[size_t(m)][size_t(a)], want, std::fabs(want) * (f == tmGAMESS ? 1e-8 : 1e-10) + 1e-300) << f << " " << m << " " << a;
            }
        }
        if (f == tmGAMESS) {
            EXPECT_EQ(text[0], " $GUESS GUESS=MOREAD $END");
            EXPECT_EQ(text[1], " $DATA");
            EXPECT_EQ(text[3], "C1");
            const std::string comment = "---  5 occupied orbitals are printed (" + std::to_string(aos) + " AO coefficients in each orbital)  ---";
            EXPECT_NE(std::find(text.begin(), text.end(), comment), text.end());
            // The oxygen line: the name field, the atomic number's point at 17 and the coordinates' at 25, 39, 53.
            const std::string& o1 = text[4];
            EXPECT_EQ(o1.substr(0, 11), "OXYGEN     ");
            EXPECT_EQ(o1[11 + 16], '.');
            EXPECT_EQ(o1[11 + 24], '.');
            EXPECT_EQ(o1[11 + 38], '.');
            EXPECT_EQ(o1[11 + 52], '.');
        } else {
            EXPECT_EQ(text[0], " #P ?/GEN GUESS=(CARDS) 6d");
            EXPECT_EQ(text[4], "0,1?");
            EXPECT_NE(std::find(text.begin(), text.end(), " ****"), text.end());
        }
    }
}

TEST(OrbitalText, CountsAndOptions) {
    QV_REQUIRE_TESTDATA(Water);
    auto d = orbtest::ReadFile(Water);
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l);
    const int mos = l->GetMatrix(0)->FXCount;
    TOrbitalTextOptions o = DefaultOrbitalTextOptions(*l, tmGAMESS);
    o.alphacount = "6";
    auto text = GetMosText(*l, tmGAMESS, o);
    const auto comment = std::find_if(text.begin(), text.end(), [](const std::string& s) { return s.rfind("---", 0) == 0; });
    ASSERT_NE(comment, text.end());
    EXPECT_EQ(comment->find("occupied"), std::string::npos);
    // A count past the set writes the whole set and no more; no integer writes none.
    o.alphacount = "100000";
    EXPECT_EQ(int(ParseVec(GetMosText(*l, tmGAMESS, o)).size()), mos);
    o.alphacount = "five";
    EXPECT_TRUE(ParseVec(GetMosText(*l, tmGAMESS, o)).empty());
    // Without atoms there is no $DATA group and no basis.
    o.alphacount = "5";
    o.printcoords = false;
    text = GetMosText(*l, tmGAMESS, o);
    EXPECT_EQ(std::find(text.begin(), text.end(), " $DATA"), text.end());
    text = GetMosText(*l, tmGauss, o);
    EXPECT_EQ(text[0], " #P GUESS=(CARDS) 6d");
    EXPECT_EQ(std::find(text.begin(), text.end(), " ****"), text.end());
}

TEST(OrbitalText, SpShellsAndSphericalFunctions) {
    const char* dvb = "gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk";
    const char* big = "gaussian-fchk/cclib__basicGaussian09--C_bigbasis.fchk";
    QV_REQUIRE_TESTDATA(dvb);
    QV_REQUIRE_TESTDATA(big);
    {
        auto d = orbtest::ReadFile(dvb);
        const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
        ASSERT_TRUE(l);
        bool sp = false;
        for (int s = 0; s < l->FBasisData->FuncsCount(); ++s) sp = sp || l->FBasisData->Func(s).IsSpBeg;
        ASSERT_TRUE(sp);  // 3-21G
        {
            const auto g = GetMosText(*l, tmGAMESS, DefaultOrbitalTextOptions(*l, tmGAMESS));
            const auto c = GetMosText(*l, tmGauss, DefaultOrbitalTextOptions(*l, tmGauss));
            const auto lshell = std::find_if(g.begin(), g.end(), [](const std::string& s) { return s.rfind(" L   ", 0) == 0; });
            ASSERT_NE(lshell, g.end());
            // An L primitive carries both coefficients, the P one with its point at column 54.
            EXPECT_EQ((lshell + 1)->size(), 66u);
            EXPECT_EQ((*(lshell + 1))[53], '.');
            const auto spshell = std::find_if(c.begin(), c.end(), [](const std::string& s) { return s.rfind(" SP  ", 0) == 0; });
            ASSERT_NE(spshell, c.end());
            EXPECT_EQ(spshell->substr(spshell->size() - 4), " 1.0");
            EXPECT_EQ((*(spshell + 1))[48], '.');
        }
    }
    auto d = orbtest::ReadFile(big);
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l);
    bool spherical = false;
    const std::string caption = SphericalFunctionsCaption(*l, spherical);
    ASSERT_TRUE(spherical) << caption;
    EXPECT_EQ(caption.rfind("The MOs contain spherical functions (5d", 0), 0u);
    TOrbitalTextOptions o = DefaultOrbitalTextOptions(*l, tmGauss);
    EXPECT_FALSE(o.converttocart);
    const auto kept = GetMosText(*l, tmGauss, o);
    EXPECT_NE(kept[0].find(" 5d"), std::string::npos) << kept[0];
    o.converttocart = true;
    const auto cart = GetMosText(*l, tmGauss, o);
    EXPECT_NE(cart[0].find(" 6d"), std::string::npos) << cart[0];
    // Cartesian functions are more: the cards of one MO take more rows.
    EXPECT_GT(ParseCards(cart)[0].size(), ParseCards(kept)[0].size());
    // GAMESS always converts.
    EXPECT_TRUE(DefaultOrbitalTextOptions(*l, tmGAMESS).converttocart);
}
