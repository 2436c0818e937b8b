#include <gtest/gtest.h>

#include "test_data.h"
#include "foundation/line_list.h"
#include "molecule/bond_table_source.h"
#include "molecule/builtin_data.h"
#include "molecule/mol_data.h"
#include "platform/paths.h"
#include "tools/residues.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A molecule from "symbol x y z" lines, bonds perceived with the shipped table.
TMolData MolFromLines(const std::vector<std::string>& lines) {
    std::string err;
    ReadBondsSourceText(BuiltinBondsSourceText(), PossibleBondsData, err);
    FinishPossibleBondsData();
    TMolData m;
    m.ReadFromStrings(lines, false, false);
    m.CountBonds(false, true, false);
    return m;
}

TMolData MolFromText(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream s(text);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    return MolFromLines(lines);
}

const char* const kTwoWatersAndMethanol = "O 0 0 0\nH 0.7591 0 0.5877\nH -0.7591 0 0.5877\n"
                                          "C 10 0 0\nO 11.43 0 0\nH 9.64 1.03 0\nH 9.64 -0.51 0.89\nH 9.64 -0.51 -0.89\n"
                                          "H 11.75 0.9 0\n"
                                          "O 0 0 20\nH 0.7591 0 20.5877\nH -0.7591 0 20.5877\n";

std::vector<std::string> Names(const std::vector<TResidData>& r) {
    std::vector<std::string> n;
    for (const auto& x : r) n.push_back(x.Name);
    return n;
}

TEST(Residues, ModesOfTwoWatersAndAMethanol) {
    const TMolData mol = MolFromText(kTwoWatersAndMethanol);
    const std::string meth = MolFromText("C 10 0 0\nO 11.43 0 0\nH 9.64 1.03 0\nH 9.64 -0.51 0.89\nH 9.64 -0.51 -0.89\n"
                                         "H 11.75 0.9 0\n").GetBruttoName();
    const std::string water = MolFromText("O 0 0 0\nH 0.7591 0 0.5877\nH -0.7591 0 0.5877\n").GetBruttoName();
    auto r0 = BuildResidues(mol, rstUniqueTogether, false);
    EXPECT_EQ(Names(r0), std::vector<std::string>({meth + " (1)", water + " (2)"}));
    EXPECT_EQ(CheckedResiduesAtoms(r0, {false, true}), std::vector<int>({0, 1, 2, 9, 10, 11}));
    auto r1 = BuildResidues(mol, rstUniqueAlone, false);
    EXPECT_EQ(Names(r1), std::vector<std::string>({meth + " (1)", water + " (2)"}));
    EXPECT_EQ(CheckedResiduesAtoms(r1, {false, true}), std::vector<int>({0, 1, 2}));
    auto r2 = BuildResidues(mol, rstAll, false);
    EXPECT_EQ(Names(r2), std::vector<std::string>({meth + " 1", water + " 1", water + " 2"}));
    EXPECT_EQ(r2[2].atoms, std::vector<int>({9, 10, 11}));
    EXPECT_TRUE(BuildResidues(TMolData(), 0, false).empty());
}

TEST(Residues, HydrogenBondsJoinMolecules) {
    // Two waters 2.9 A apart, one H pointing at the other O.
    const TMolData mol = MolFromText("O 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\nO 2.9 0 0\nH 3.2 0.9 0\nH 3.2 -0.9 0\n");
    EXPECT_EQ(BuildResidues(mol, rstAll, false).size(), 2u);
    EXPECT_EQ(BuildResidues(mol, rstAll, true).size(), 1u);
}

TEST(Residues, CountsCompareAsNumbers) {
    // A residue of 100,000 atoms sorts before one of six: counts compare as numbers, not as
    // five-digit padded texts.
    TResidData big, small, small2;
    big.SortCount = 100000;
    big.Formula = "C100000";
    big.CreationNum = 2;
    small.SortCount = 6;
    small.Formula = "CH4O";
    small.CreationNum = 1;
    small2 = small;
    small2.CreationNum = 3;
    EXPECT_TRUE(ResidueSortsBefore(big, small));
    EXPECT_FALSE(ResidueSortsBefore(small, big));
    EXPECT_TRUE(ResidueSortsBefore(small, small2)) << "one formula: in the order found";
    TResidData water = small;
    water.SortCount = 6;
    water.Formula = "h2o";
    EXPECT_TRUE(ResidueSortsBefore(water, small)) << "formula text descending, ignoring case";
}

TEST(Residues, IntervalCheckAndSavedFrames) {
    std::vector<bool> c{false, true, false, false, true, false};
    CheckInterval(c);
    EXPECT_EQ(c, std::vector<bool>({false, true, true, true, true, false}));
    std::vector<bool> none(3, false);
    CheckInterval(none);
    EXPECT_EQ(none, std::vector<bool>(3, false));

    const auto dir = qvtest::TempDir("residues");
    qv::Paths::SetCacheDir(dir);
    const TMolData mol = MolFromText(kTwoWatersAndMethanol);
    const auto r = BuildResidues(mol, rstAll, false);
    EXPECT_EQ(SaveCheckedResidues(mol, r, {false, false, false}, true), "");
    const std::string f1 = SaveCheckedResidues(mol, r, {false, true, true}, true);
    const std::string f2 = SaveCheckedResidues(mol, r, {false, true, true}, true);
    EXPECT_NE(f1, f2) << "each call writes a file of its own";
    TEAnsiStringList list;
    list.LoadFromFile(f1);
    ASSERT_EQ(list.Count(), 10);
    EXPECT_EQ(list.Get(0).find_first_not_of(' '), list.Get(0).find('3'));
    EXPECT_NE(list.Get(5).find('3'), std::string::npos);
    // Centred: the second water's oxygen no longer at z = 20.
    EXPECT_EQ(list.Get(7).find("20."), std::string::npos);
    qv::Paths::SetCacheDir({});
}

TEST(Residues, WaterBoxGivesSixtyOneWaters) {
    TEAnsiStringList list;
    list.LoadFromFile(qvtest::FixtureFile("waterbox61.xyz").string());
    std::vector<std::string> lines;
    for (int i = 2; i < list.Count(); ++i) lines.push_back(list.Get(i));
    const TMolData mol = MolFromLines(lines);
    const auto r0 = BuildResidues(mol, rstUniqueTogether, false);
    ASSERT_EQ(r0.size(), 1u);
    EXPECT_GE(r0[0].Name.size(), 5u);
    EXPECT_EQ(r0[0].Name.substr(r0[0].Name.size() - 5), " (61)");
    const auto r2 = BuildResidues(mol, rstAll, false);
    ASSERT_EQ(r2.size(), 61u);
    EXPECT_EQ(r2[60].Name.substr(r2[60].Name.size() - 3), " 61");
}

} // namespace
