// Readers of the molecule data never crash on damaged input: they read it or raise the program's error.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "mol_test_helpers.h"
#include "foundation/simple_helpers.h"
#include "molecule/builtin_data.h"
#include "molecule/isotopes.h"

TEST(Robustness, DamagedBondTableFiles) {
    TPossibleBondsDataList t;
    std::string err;
    ASSERT_TRUE(ReadBondsSourceText(BuiltinBondsSourceText(), t, err)) << err;
    const std::string good = t.WriteToBytes();
    std::mt19937 gen(816);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = good;
        // Each round starts again from the good bytes and overwrites one to eight of them. Every
        // third round also cuts the data to a random shorter length, possibly zero.
        int flips = 1 + int(gen() % 8);
        for (int k = 0; k < flips; ++k) bytes[gen() % bytes.size()] = char(gen());
        if (round % 3 == 0) bytes.resize(gen() % bytes.size());
        TPossibleBondsDataList r;
        try {
            r.ReadFromBytes(bytes);
            r.Finish();
        } catch (const EQuorvantaError&) {
        }
    }
}

TEST(Robustness, DamagedTextInput) {
    std::mt19937 gen(816);
    // The characters are those of numbers, element symbols and the word bonds, so that some lines
    // come close to valid input and get past the first checks.
    const std::string alphabet = "0123456789.,-+eEdD CHONXBondsbonds\t*[]_/";
    // The isotope reader works on this global table, so it is saved here and put back after the
    // rounds.
    TAllIsotopesData saved = IsotopesData;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> lines;
        int n = int(gen() % 8);
        for (int l = 0; l < n; ++l) {
            std::string s;
            int len = int(gen() % 40);
            for (int c = 0; c < len; ++c) s += alphabet[gen() % alphabet.size()];
            lines.push_back(s);
        }
        TMolData m;
        try {
            m.ReadFromStrings(lines, true, true);
            for (int i = 0; i < m.FBondsCount; ++i) {
                // Bonds that survive reading must point into the atom list, since later code uses
                // these numbers as indexes.
                ASSERT_GE(m.FBonds[i].atom1, 0);
                ASSERT_LT(m.FBonds[i].atom2, m.FAtomsCount);
            }
        } catch (const EQuorvantaError&) {
        }
        try {
            ReadNistIsotopesDataFromLines(lines);
        } catch (const EQuorvantaError&) {
        }
        TBruttoArrayBig b;
        std::string msg;
        // A round may have no lines, and then lines[0] would not exist.
        TryGetBruttoArrayFromString(lines.empty() ? "" : lines[0], round % 2 == 0, b, msg);
    }
    IsotopesData = saved;
}

// Bond perception on absurd coordinates (a damaged file): no bonds to the far atoms, no fault.
TEST(Robustness, BondsOfAtomsAtAbsurdCoordinates) {
    moltest::UseShippedBondTable();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The difference of 1e308 and -1e308 overflows to infinity, and comparisons with NaN are
    // false, so a test for too great a distance can let NaN through. In the first three cases only
    // atoms 0 and 1, 0.74 apart, may be bonded; the two-atom cases show only that the call
    // returns.
    const std::vector<std::vector<TVect>> cases = {
        {{0, 0, 0}, {0.74, 0, 0}, {1e308, 0, 0}, {-1e308, 0, 0}},
        {{0, 0, 0}, {0.74, 0, 0}, {inf, 0, 0}},
        {{0, 0, 0}, {0.74, 0, 0}, {nan, 0, 0}},
        {{nan, nan, nan}, {nan, nan, nan}},
        {{0.78, nan, 0}, {-1e308, 0, 0}},
    };
    for (const auto& atoms : cases) {
        TMolData m;
        for (const TVect& p : atoms) m.AddAtom(1, p);
        m.CountBonds(false, false, false, {});
        for (int i = 0; i < m.FBondsCount; ++i) {
            EXPECT_LT(m.FBonds[i].atom1, 2);
            EXPECT_LT(m.FBonds[i].atom2, 2);
        }
    }
}
