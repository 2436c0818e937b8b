#include "readers/molecule_text.h"

#include "test_data.h"
#include <gtest/gtest.h>
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "readers/plain_molecule_files.h"
#include "results/parser_list.h"
#include "installed_molecule.h"

#include <sstream>

namespace {

std::vector<std::string> L(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream s(text);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
}

TEST(MolText, AtomsAndABondsSection) {
    TMolTextArrays r;
    ASSERT_TRUE(stringstomolarray(L("C 0 0 0\nO 0 0 1.2\nBonds\n1 2 D\n"), false, true, true, r));
    EXPECT_EQ(r.atoms, (std::vector<int>{6, 8}));
    ASSERT_TRUE(r.hasbonds);
    EXPECT_EQ(r.bonds1, (std::vector<int>{0}));
    EXPECT_EQ(r.bonds2, (std::vector<int>{1}));
    EXPECT_EQ(r.bondtypes, (std::vector<int>{2}));
    ASSERT_TRUE(stringstomolarray(L("C 0 0 0\nO 0 0 1.2\nBonds\n1 2\n1 2 dd\n"), false, true, true, r));
    EXPECT_EQ(r.bondtypes, (std::vector<int>{0, 0}));
}

TEST(MolText, XyzHeaderCaptionsCommasAndFortranExponents) {
    TMolTextArrays r;
    ASSERT_TRUE(stringstomolarray(L("2\ntitle line\nH 0,5 0 1.0D-01  \"first atom\"\nH 0 0 0\n"), false, true, true, r));
    ASSERT_EQ(r.atoms.size(), 2u);
    EXPECT_DOUBLE_EQ(r.coords[0].x, 0.5);
    EXPECT_DOUBLE_EQ(r.coords[0].z, 0.1);
    ASSERT_TRUE(r.hascaptions);
    EXPECT_EQ(r.captions[0], "first atom");
    EXPECT_EQ(r.captions[1], "");
    // A lone trailing quote leaves the line as it is, which then fails.
    ASSERT_TRUE(stringstomolarray(L("H 0 0 0\nH 0 0 1\"\nH 0 0 2\n"), false, true, true, r));
    EXPECT_EQ(r.atoms.size(), 1u);
}

TEST(MolText, LineFailingAfterAtomsEndsTheBlock) {
    TMolTextArrays r;
    ASSERT_TRUE(stringstomolarray(L("C 0 0 0\nthis is junk\nO 0 0 1\nBonds\n1 2 D\n"), false, true, true, r));
    EXPECT_EQ(r.atoms.size(), 1u);
    EXPECT_FALSE(r.hasbonds);
}

TEST(MolText, CoordSectionsVecBlocksAndChargeLabels) {
    TMolTextArrays r;
    ASSERT_TRUE(stringstomolarray(L("$coord\n0 0 0 h\n0 0 1.4 h\n$end\n"), true, false, false, r));
    EXPECT_EQ(r.atoms, (std::vector<int>{1, 1}));
    EXPECT_NEAR(r.coords[1].z, 1.4 * BohrToAngs, 1e-12);
    ASSERT_TRUE(stringstomolarray(L("$VEC\n 1 1 1.0 2.0 3.0\n$END\nN 0 0 0\n"), false, false, false, r));
    EXPECT_EQ(r.atoms, (std::vector<int>{7}));
    // Labels followed by nuclear charges: the charges name the elements when every label reads as 0.
    ASSERT_TRUE(stringstomolarray(L("OW 0 0 0\nHW1 0 0 1\n"), false, false, false, r));
    EXPECT_EQ(r.atoms, (std::vector<int>{8, 1}));
}

TEST(MolText, WritersOfTheCurrentMolecule) {
    InitCurrentMolecule();
    TMolecule& mol = CurrentMolecule();
    const TMoleculeFileRead read = XyzTextMolecule(L("C 0 0 0\nO 0 0 1.2\nBonds\n1 2 D\n"));
    ASSERT_EQ(read.mol.AtomsCount(), 2);
    MoleculeFileReadToMolecule(mol, read);
    EXPECT_EQ(mol.BondsCount, 1);
    std::vector<std::string> lines;
    moleculetostrings(mol, lines, false, false, true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Bonds");
    EXPECT_EQ(lines[3], "    1     2    D");
    SimpleMoleculeToStrings(mol, lines, false, false, true);
    EXPECT_EQ(lines[3], " 1      2  D");
    auto dir = qvtest::TempDir("moltext_save");
    std::string f = (dir / "m.xyz").string();
    ASSERT_TRUE(Savemoleculetofile(mol, f, false, true, false, false));
    EXPECT_FALSE(Savemoleculetofile(mol, (dir / "no" / "dir" / "m.xyz").string(), false, true, false, false));
    // Equal within the tolerance: nothing replaced.
    std::vector<int> a;
    std::vector<TVect> c;
    MoleculeToArray(mol, a, c);
    c[1].z += 1e-7;
    EXPECT_FALSE(ArrayToMolecule(mol, a, c, 6e-7));
    EXPECT_EQ(mol.BondsCount, 1);
    c[1].z += 0.01;
    EXPECT_TRUE(ArrayToMolecule(mol, a, c, 6e-7));
    EXPECT_EQ(mol.BondsCount, 0);
}

TEST(MolText, UnreadableTextGivesNoAtoms) {
    EXPECT_EQ(XyzTextMolecule(L("nothing here\n")).mol.AtomsCount(), 0);
    TMolTextArrays r;
    EXPECT_FALSE(stringstomolarray(L("just words"), false, true, true, r));
    EXPECT_EQ(MolTextArraysToMolData(r, true, false).AtomsCount(), 0);
}

} // namespace

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Elements and positions of a text, as the molecule-text reader reads it.
TMolTextArrays ReadText(const std::string& text) {
    TMolTextArrays r;
    stringstomolarray(L(text), false, true, true, r);
    return r;
}

} // namespace

TEST(MolText, ElementFieldIsNeverARealNumber) {
    struct Case {
        const char* text;
        std::vector<int> atoms;
        double firstx;
    };
    const Case cases[] = {
        // Element then x, y, z.
        {"O 0.1 0.2 0.3\nH 1.1 0.2 0.3\n", {8, 1}, 0.1},
        // Numbered lines: the element is the fourth word from the end.
        {"1 C 0.5 0 0\n2 C -0.5 0 0\n", {6, 6}, 0.5},
        // Element, x, y, z and more columns (extended XYZ): a real number is not an element.
        {"O 2.338 4.553 11.584 24.10 31.34\nC 3.249 16.97 12.54 21.40 19.91\n", {8, 6}, 2.338},
        // An atomic number may stand for the element.
        {"8 0.0 0.0 0.1\n1 0.0 0.7 -0.5\n", {8, 1}, 0.0},
        // GAMESS $DATA lines give the nuclear charge as a real number.
        {" $DATA\ntitle\nC1\nOXYGEN 8.0 0.0 0.0 0.1\nHYDROGEN 1.0 0.0 0.7 -0.5\n $END\n", {8, 1}, 0.0},
        // A line that fits neither form is not an atom line.
        {"1.5 2.5 3.5 4.5 5.5\nO 0 0 0\n", {8}, 0.0},
    };
    for (const Case& c : cases) {
        const TMolTextArrays r = ReadText(c.text);
        EXPECT_EQ(r.atoms, c.atoms) << c.text;
        if (!r.coords.empty()) { EXPECT_DOUBLE_EQ(r.coords[0].x, c.firstx) << c.text; }
    }
}

// The caption of an XMOL file is text, also when it reads like an atom line (the title of a
// molfile written as a frame's caption); a file without caption keeps all its atoms.
TEST(MolText, XmolCaptionIsNoAtom) {
    const std::string atoms = "N 1.0 1.0 0.0\nC 1.0 2.0 0.0\n";
    for (const auto& [text, count] : {std::pair{"2\n  Ketcher 02131813502D 1   1.00000     0.00000     0\n" + atoms, 2},
                                      std::pair{"3\n" + atoms + "H 0 2 0\n", 3}}) {
        SCOPED_TRACE(text);
        TParserList list;
        for (const std::string& l : L(text)) list.Add(l);
        const TMoleculeFileRead read = ReadXyzMolecule(list, 0, list.Count() - 1);
        ASSERT_EQ(read.mol.AtomsCount(), count);
        EXPECT_EQ(read.mol.Atom(0).AtomType, 7);
    }
}

TEST(MolText, ExtendedXyzReadsAsOpenBabelReadsIt) {
    QV_REQUIRE_TESTDATA("xyz/chemfiles__xyz--extended.xyz");
    const std::string file = qvtest::TestDataFile("xyz/chemfiles__xyz--extended.xyz").string();
    std::ifstream f(file);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    const TMolTextArrays r = ReadText(text);
    ASSERT_EQ(r.atoms.size(), 192u);
    for (int a : r.atoms) EXPECT_TRUE(a == 1 || a == 6 || a == 7 || a == 8) << a;
    // The same elements and positions as Open Babel's XYZ reader (Debian package openbabel) in
    // the first structure of the file.
    QV_REQUIRE_PROGRAM(std::filesystem::exists("/usr/bin/obabel"), "obabel (Debian package openbabel)");
    std::FILE* p = ::popen(("/usr/bin/obabel -ixyz '" + file + "' -oxyz -l 1 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
    const std::vector<std::string> lines = L(out);
    ASSERT_EQ(lines.size(), 2 + r.atoms.size());
    for (size_t i = 0; i < r.atoms.size(); ++i) {
        std::istringstream s(lines[i + 2]);
        std::string symbol;
        double x, y, z;
        s >> symbol >> x >> y >> z;
        EXPECT_EQ(AtomTypeName(r.atoms[i]), symbol) << "atom " << i + 1;
        EXPECT_NEAR(r.coords[i].x, x, 1e-5);
        EXPECT_NEAR(r.coords[i].y, y, 1e-5);
        EXPECT_NEAR(r.coords[i].z, z, 1e-5);
    }
}
