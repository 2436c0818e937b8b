#include "readers/mfj_file.h"

#include "foundation/simple_helpers.h"

#include <gtest/gtest.h>

namespace {

TMFJStructure Water(double shift, bool withcharges) {
    TMFJStructure s;
    s.atoms = {8, 1, 1};
    s.coords = {TVect{0, 0, shift}, TVect{0.7591, 0, 0.5877}, TVect{-0.7591, 0, 0.5877}};
    if (withcharges) s.charges = {-0.8, 0.4, 0.45};
    return s;
}

TEST(MFJ, WrittenHeaderColumnsAndReadBack) {
    auto lines = MFJLines({Water(0, true), Water(0.1, true)}, true);
    ASSERT_EQ(lines.size(), 6u + 2 * 4);
    EXPECT_EQ(lines[0], "H2O");
    EXPECT_EQ(lines[1], "2");
    EXPECT_EQ(lines[2], "3");
    EXPECT_EQ(lines[3], "ang");
    EXPECT_EQ(lines[4], "calc");
    EXPECT_EQ(lines[5], "0.0500");
    const std::string& a = lines[6];
    EXPECT_EQ(a[7], '.');  // x point at column 8
    EXPECT_EQ(a[20], '.'); // y at 21
    EXPECT_EQ(a[33], '.'); // z at 34
    EXPECT_EQ(a.substr(51, 2), "16"); // mass ends at column 53
    EXPECT_EQ(lines[7].substr(50, 3), "  1");
    EXPECT_EQ(lines[9], "3");
    auto back = ReadMFJStructures(lines);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].atoms, (std::vector<int>{8, 1, 1}));
    EXPECT_NEAR(back[1].coords[0].z, 0.1, 1e-7);
    ASSERT_EQ(back[1].charges.size(), 3u);
    EXPECT_NEAR(back[1].charges[2], 0.45, 1e-9);
    EXPECT_EQ(back[0].name, "Structure 1 (charge 0.05)");
}

TEST(MFJ, NoPropertyDifferentAtomsAndBohrFiles) {
    auto lines = MFJLines({Water(0, false)}, true); // a property asked but missing: written without
    EXPECT_EQ(lines[4], "none");
    EXPECT_EQ(lines[5], "1.0000");
    auto back = ReadMFJStructures(lines);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "H2O (charge 1)");
    EXPECT_TRUE(back[0].charges.empty());
    TMFJStructure other = Water(0, false);
    other.atoms.push_back(1);
    other.coords.push_back(TVect{});
    EXPECT_THROW(MFJLines({Water(0, false), other}, false), EQuorvantaError);
    auto bohr = lines;
    bohr[3] = " bohr";
    EXPECT_NEAR(ReadMFJStructures(bohr)[0].coords[1].x, 0.7591 * 0.529177249, 1e-7);
    bohr[3] = "  ANG ";
    EXPECT_NEAR(ReadMFJStructures(bohr)[0].coords[1].x, 0.7591, 1e-7);
    // A file cut inside a block keeps nothing of that block.
    auto cut = lines;
    cut.resize(7);
    EXPECT_TRUE(ReadMFJStructures(cut).empty());
}

TEST(MFJ, ChargesWithLowerCaseExponentsAreRead) {
    const std::vector<std::string> lines = {"H2O", "1", "3", "ang", "calc", "5.0e-02",
                                            "  0.0000 0.0000 0.0000 16 -8.0e-01",
                                            "  0.7591 0.0000 0.5877  1  4.0E-01",
                                            "  -0.7591 0.0000 0.5877  1 4.5d-01"};
    auto back = ReadMFJStructures(lines);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "H2O (charge 0.05)");
    ASSERT_EQ(back[0].charges.size(), 3u);
    EXPECT_DOUBLE_EQ(back[0].charges[0], -0.8);
    EXPECT_DOUBLE_EQ(back[0].charges[1], 0.4);
    EXPECT_DOUBLE_EQ(back[0].charges[2], 0.45);
}

TEST(MFJ, ElementsThatMassesDoNotTellComeBack) {
    // Tc, Pm, Po and Db have no natural mass; Ar and Ca, Co and Ni round to one mass.
    TMFJStructure s;
    s.atoms = {43, 61, 84, 105, 18, 20, 27, 28};
    for (size_t i = 0; i < s.atoms.size(); ++i) s.coords.push_back(TVect{double(i), 0.5, -0.25});
    for (bool props : {false, true}) {
        s.charges = props ? std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, -2.8} : std::vector<double>{};
        const auto lines = MFJLines({s}, props);
        EXPECT_EQ(lines[6].substr(51, 2), "98");        // no mass 0 for Tc
        EXPECT_EQ(lines[9].substr(50, 3), "268");
        auto back = ReadMFJStructures(lines);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].atoms, s.atoms);
        ASSERT_EQ(back[0].charges.size(), props ? s.atoms.size() : 0u);
        if (props) { EXPECT_DOUBLE_EQ(back[0].charges[7], -2.8); }
    }
    // Files of older builds carry only the mass: the element is the one of the mass.
    const std::vector<std::string> old = {"CaO", "1", "2", "ang", "calc", "0.0000",
                                          "   0.0000000    0.0000000    0.0000000                40   1.00000",
                                          "   1.8000000    0.0000000    0.0000000                16  -1.00000"};
    auto back = ReadMFJStructures(old);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].atoms, (std::vector<int>{18, 8}));
    EXPECT_EQ(back[0].charges, (std::vector<double>{1.0, -1.0}));
    // A dummy atom is written with mass 0 and no symbol: it comes back a dummy, not the first
    // element without a natural mass (Tc).
    TMFJStructure dummy;
    dummy.atoms = {0, 6};
    dummy.coords = {TVect{0, 0, 0}, TVect{1.2, 0, 0}};
    const auto withdummy = ReadMFJStructures(MFJLines({dummy}, false));
    ASSERT_EQ(withdummy.size(), 1u);
    EXPECT_EQ(withdummy[0].atoms, dummy.atoms);
}

// A coordinate with more than seven characters before its point follows the field before it
// after a blank, where the fixed columns would overwrite it; ordinary ones keep their columns.
TEST(MFJ, WideCoordinatesStayApartAndReadBack) {
    TMFJStructure s;
    s.atoms = {1, 1};
    s.coords = {TVect{0, 0, 0}, TVect{-999999.5, 12345678.25, -0.5}};
    const auto lines = MFJLines({s}, false);
    ASSERT_EQ(lines.size(), 6u + 3);
    EXPECT_EQ(lines[6].substr(0, 41), "      0.0000000    0.0000000    0.0000000");
    EXPECT_EQ(lines[7].substr(0, 32), "-999999.5000000 12345678.2500000");
    const auto back = ReadMFJStructures(lines);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].coords.size(), 2u);
    EXPECT_DOUBLE_EQ(back[0].coords[1].x, -999999.5);
    EXPECT_DOUBLE_EQ(back[0].coords[1].y, 12345678.25);
    EXPECT_DOUBLE_EQ(back[0].coords[1].z, -0.5);
    EXPECT_EQ(back[0].atoms, (std::vector<int>{1, 1}));
}

} // namespace
