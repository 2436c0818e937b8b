// One damaged number in a structure or crystal file marks the job, names the line and
// leaves the rest of the file read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "struct_files_test_helpers.h"
#include "test_data.h"

namespace {

using structtest::ReadLines;

const std::vector<std::string> WaterV2000 = {
    "water", "  hand", "",
    "  3  2  0  0  0  0  0  0  0  0999 V2000",
    "    0.0000    0.0000    0.1173 O   0  0  0  0  0  0  0  0  0  0  0  0",
    "    0.0000    0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0",
    "    0.0000   -0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0",
    "  1  2  1  0  0  0  0",
    "  1  3  1  0  0  0  0",
    "M  END"};

std::vector<std::string> WaterSdf() {
    std::vector<std::string> l = WaterV2000;
    l.push_back("$$$$");
    return l;
}

const std::vector<std::string> WaterV3000 = {
    "water", "  hand", "", "  0  0  0     0  0            999 V3000",
    "M  V30 BEGIN CTAB",
    "M  V30 COUNTS 3 2 0 0 0",
    "M  V30 BEGIN ATOM",
    "M  V30 1 O 0.0000 0.0000 0.1173 0",
    "M  V30 2 H 0.0000 0.7572 -0.4692 0",
    "M  V30 3 H 0.0000 -0.7572 -0.4692 0",
    "M  V30 END ATOM",
    "M  V30 BEGIN BOND",
    "M  V30 1 1 1 2",
    "M  V30 2 1 1 3",
    "M  V30 END BOND",
    "M  V30 END CTAB",
    "M  END"};

const std::vector<std::string> WaterMol2 = {
    "@<TRIPOS>MOLECULE", "water", " 3 2 0 0 0", "SMALL", "NO_CHARGES", "",
    "@<TRIPOS>ATOM",
    "      1 O1          0.0000    0.0000    0.1173 O.3     1  HOH1       -0.8340",
    "      2 H1          0.0000    0.7572   -0.4692 H       1  HOH1        0.4170",
    "      3 H2          0.0000   -0.7572   -0.4692 H       1  HOH1        0.4170",
    "@<TRIPOS>BOND",
    "     1     1     2    1",
    "     2     1     3    1"};

const std::vector<std::string> WaterPdb = {
    "HETATM    1  O   HOH A   1       0.000   0.000   0.117  1.00  0.00           O",
    "HETATM    2  H1  HOH A   1       0.000   0.757  -0.469  1.00  0.00           H",
    "HETATM    3  H2  HOH A   1       0.000  -0.757  -0.469  1.00  0.00           H",
    "END"};

const std::vector<std::string> SaltCif = {
    "data_NaCl",
    "_cell_length_a 5.640",
    "_cell_length_b 5.640",
    "_cell_length_c 5.640",
    "_cell_angle_alpha 90",
    "_cell_angle_beta 90",
    "_cell_angle_gamma 90",
    "loop_",
    "_atom_site_label",
    "_atom_site_type_symbol",
    "_atom_site_fract_x",
    "_atom_site_fract_y",
    "_atom_site_fract_z",
    "Na1 Na 0.0000 0.0000 0.0000",
    "Cl1 Cl 0.5000 0.5000 0.5000",
    "Na2 Na 0.5000 0.5000 0.0000",
    ""};

const std::vector<std::string> SaltShelx = {
    "TITL salt",
    "CELL 0.71073 5.640 5.640 5.640 90.000 90.000 90.000",
    "LATT -1",
    "SFAC Na Cl",
    "FVAR 1.00000",
    "NA1   1    0.000000    0.000000    0.000000    11.00000    0.01000",
    "CL1   2    0.500000    0.500000    0.500000    11.00000    0.01000",
    "NA2   1    0.500000    0.500000    0.000000    11.00000    0.01000",
    "HKLF 4",
    "END"};

const std::vector<std::string> SaltPoscar = {
    "salt",
    "1.0",
    "5.640 0.000 0.000",
    "0.000 5.640 0.000",
    "0.000 0.000 5.640",
    "Na Cl",
    "2 1",
    "Direct",
    "0.000 0.000 0.000",
    "0.500 0.500 0.000",
    "0.500 0.500 0.500"};

const std::vector<std::string> WaterTinker = {
    "     3  water",
    "     1  O      0.000000    0.000000    0.117300     1     2     3",
    "     2  H      0.000000    0.757200   -0.469200     2     1",
    "     3  H      0.000000   -0.757200   -0.469200     2     1"};

const std::vector<std::string> WaterXyz = {"3", "water", "O 0.0000 0.0000 0.1173", "H 0.0000 0.7572 -0.4692",
                                           "H 0.0000 -0.7572 -0.4692"};

const std::vector<std::string> WaterGro = {
    "water",
    "    3",
    "    1SOL     OW    1   0.000   0.000   0.012",
    "    1SOL    HW1    2   0.000   0.076  -0.047",
    "    1SOL    HW2    3   0.000  -0.076  -0.047",
    "   1.86206   1.86206   1.86206"};

const std::vector<std::string> WaterMsi = {
    "# MSI CERIUS2 DataModel File Version 4 0",
    "(1 Model",
    "  (2 Atom",
    "  (A C ACL \"8 O\")",
    "  (A D XYZ (0.0 0.0 0.1173))",
    "  )",
    "  (3 Atom",
    "  (A C ACL \"1 H\")",
    "  (A D XYZ (0.0 0.7572 -0.4692))",
    "  )",
    "  (4 Atom",
    "  (A C ACL \"1 H\")",
    "  (A D XYZ (0.0 -0.7572 -0.4692))",
    "  )",
    "  (5 Bond",
    "  (A O Atom1 2)",
    "  (A O Atom2 3)",
    "  )",
    "  (6 Bond",
    "  (A O Atom1 2)",
    "  (A O Atom2 4)",
    "  )",
    ")"};

const std::vector<std::string> WaterHin = {
    "forcefield mm+",
    "mol 1 \"water\"",
    "atom 1 - O OW - 0 0.0 0.0 0.1173 2 2 s 3 s",
    "atom 2 - H HW - 0 0.0 0.7572 -0.4692 1 1 s",
    "atom 3 - H HW - 0 0.0 -0.7572 -0.4692 1 1 s",
    "endmol 1"};

// Lattice vectors, one identity operation, the atom count and the atoms.
const std::vector<std::string> SaltCrystalCell = {
    "   3   1   1",
    "  5.640 0.000 0.000",
    "  0.000 5.640 0.000",
    "  0.000 0.000 5.640",
    "   1",
    "  1.0 0.0 0.0",
    "  0.0 1.0 0.0",
    "  0.0 0.0 1.0",
    "  0.0 0.0 0.0",
    "   3",
    "  11 0.000 0.000 0.000",
    "  17 2.820 2.820 2.820",
    "  11 2.820 2.820 0.000"};

const std::vector<std::string> WaterInput = {
    "%chk=water", "# hf/3-21g", "", "water", "", "0 1",
    "O 0.0000 0.0000 0.1173",
    "H 0.0000 0.7572 -0.4692",
    "H 0.0000 -0.7572 -0.4692",
    ""};

const std::vector<std::string> SaltInput = {
    "# hf/3-21g", "", "salt", "", "0 1",
    "Na 0.0 0.0 0.0",
    "Cl 2.82 2.82 2.82",
    "TV 5.64 0.0 0.0",
    "TV 0.0 5.64 0.0",
    "TV 0.0 0.0 5.64",
    ""};

const std::vector<std::string> WaterDataGroup = {
    " $contrl scftyp=rhf $end",
    " $data",
    "water",
    "C1",
    "O 8.0 0.0000 0.0000 0.1173",
    "H 1.0 0.0000 0.7572 -0.4692",
    "H 1.0 0.0000 -0.7572 -0.4692",
    " $end"};

struct TDamageCase {
    const char* name;
    TJobFileType kind;
    std::vector<std::string> lines;
    int line;          // 0-based line of the damage
    const char* from;  // its text replaced ...
    const char* to;    // ... by this
    int atoms;         // atoms expected after the damage (0: no structure can be placed)
};

std::vector<TDamageCase> DamageCases() {
    return {
        {"V2000 atom", jftMDL, WaterV2000, 5, "0.7572", "0x7572", 2},
        {"V2000 bond", jftMDL, WaterV2000, 8, "  3  1", "  x  1", 3},
        {"V3000 atom", jftMDL3000, WaterV3000, 8, "0.7572", "0x7572", 2},
        {"V3000 bond", jftMDL3000, WaterV3000, 13, "1 3", "1 x", 3},
        {"SDF atom", jftSDF, WaterSdf(), 4, "0.1173", "0x1173", 2},
        {"SDF bond", jftSDF, WaterSdf(), 7, "  1  2", "  1  x", 3},
        {"mol2 atom", jftMDLMol2, WaterMol2, 8, "0.7572", "0x7572", 2},
        {"mol2 bond", jftMDLMol2, WaterMol2, 12, "     3", "     x", 3},
        {"PDB atom", jftPDB, WaterPdb, 1, "0.757", "0x757", 2},
        {"CIF atom", jftCIF, SaltCif, 14, "0.5000 0.5000 0.5000", "0.5000 0.5000 0.5x00", 2},
        {"CIF cell", jftCIF, SaltCif, 2, "5.640", "5.6x0", 0},
        {"SHELX atom", jftShellxOut, SaltShelx, 6, "0.500000    11", "0.5x0000    11", 2},
        {"SHELX cell", jftShellxOut, SaltShelx, 1, "90.000 90.000 90.000", "90.000 9x.000 90.000", 0},
        {"POSCAR atom", jftVaspCar, SaltPoscar, 9, "0.500 0.500", "0.500 0x500", 2},
        {"POSCAR cell", jftVaspCar, SaltPoscar, 3, "5.640", "5.6x0", 0},
        {"XYZ atom", jftxyz, WaterXyz, 3, "0.7572", "0.7x72", 2},
        {"Tinker atom", jftTinker, WaterTinker, 2, "0.757200", "0.75x200", 2},
        {"Tinker bond", jftTinker, WaterTinker, 3, "     1", "     x", 3},
        // An atom of a .gro file stays, its position marked: trajectories count on its atoms.
        {"gro atom", jftGromacsgro, WaterGro, 3, "0.076", "0x076", 3},
        {"gro box", jftGromacsgro, WaterGro, 5, "1.86206", "1.8x206", 3},
        {"MSI atom", jftmsi, WaterMsi, 8, "0.7572", "0x7572", 2},
        {"MSI bond", jftmsi, WaterMsi, 20, "4)", "x)", 3},
        {"HIN atom", jfthin, WaterHin, 3, "0.7572", "0x7572", 2},
        {"crystal cell atom", jftCrystalCell, SaltCrystalCell, 11, "2.820 2.820 2.820", "2.820 2.8x0 2.820", 2},
        {"crystal cell vectors", jftCrystalCell, SaltCrystalCell, 2, "5.640", "5.6x0", 0},
        {"input atom", jftStandInp, WaterInput, 7, "0.7572", "0x7572", 2},
        {"input first atom", jftStandInp, WaterInput, 6, "0.1173", "0.11x3", 2},
        {"input cell", jftStandInp, SaltInput, 8, "5.64", "5.6x", 2},
        {"$data atom", jftStandInp, WaterDataGroup, 5, "0.7572", "0x7572", 2},
    };
}

std::vector<std::string> Damaged(const TDamageCase& c) {
    std::vector<std::string> lines = c.lines;
    std::string& s = lines[static_cast<size_t>(c.line)];
    const size_t at = s.find(c.from);
    if (at == std::string::npos) ADD_FAILURE() << c.name << ": \"" << c.from << "\" is not on line " << c.line;
    else s.replace(at, std::string(c.from).size(), c.to);
    return lines;
}

int AtomsOfAllJobs(const TResultData& d) {
    int n = 0;
    for (int i = 0; i < d.fjobscount; ++i) n += d.Job(i)->fatoms.fcount;
    return n;
}

TEST(DamagedLines, OneBadNumberMarksTheJobAndTheRestIsRead) {
    for (const TDamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        // The intact text reads whole and says nothing.
        const auto intact = ReadLines(c.lines, c.kind);
        ASSERT_GE(intact->fjobscount, 1);
        const int all = AtomsOfAllJobs(*intact);
        EXPECT_GT(all, c.atoms == 0 ? 0 : c.atoms - 1);
        EXPECT_EQ(intact->FLoadMessage, "");
        EXPECT_EQ(intact->Job(0)->fname.find("(can't read properly)"), std::string::npos);

        const auto d = ReadLines(Damaged(c), c.kind);
        const std::string line = "Line " + std::to_string(c.line + 1) + " ";
        EXPECT_NE(d->FLoadMessage.find(line), std::string::npos) << d->FLoadMessage;
        EXPECT_EQ(AtomsOfAllJobs(*d), c.atoms);
        if (c.atoms == 0) continue;
        ASSERT_EQ(d->fjobscount, intact->fjobscount);
        EXPECT_NE(d->Job(0)->fname.find("(can't read properly)"), std::string::npos) << d->Job(0)->fname;
        EXPECT_FALSE(d->Job(0)->fCorrect);
    }
}

TEST(DamagedLines, BondsAfterASkippedAtomKeepTheirAtoms) {
    // The second atom is passed over: the bond 1-3 of the file joins the molecule's atoms 1 and 2.
    TDamageCase c{"V2000 atom", jftMDL, WaterV2000, 5, "0.7572", "0x7572", 2};
    const auto d = ReadLines(Damaged(c), c.kind);
    ASSERT_EQ(d->fjobscount, 1);
    const TStepGeometry& g = *d->Job(0)->fMainGeometry;
    ASSERT_EQ(g.BondsCount(), 1);
    EXPECT_EQ(std::min(g.FBonds[0].atom1, g.FBonds[0].atom2), 0);
    EXPECT_EQ(std::max(g.FBonds[0].atom1, g.FBonds[0].atom2), 1);
    EXPECT_NEAR(g[1].y, -0.7572, 1e-9);
}

TEST(DamagedLines, AMoleculeFileWhoseOnlyAtomIsDamagedSaysWhichLine) {
    const struct {
        TJobFileType kind;
        std::vector<std::string> lines;
        const char* line;
    } cases[] = {
        {jftxyz, {"1", "argon", "Ar 0.0 0.x 0.0"}, "Line 3 "},
        {jftmsi, {"(1 Model", "  (2 Atom", "  (A C ACL \"18 Ar\")", "  (A D XYZ (0.0 0.x 0.0))", "  )", ")"}, "Line 4 "},
        {jfthin, {"mol 1", "atom 1 - Ar Ar - 0 0.0 0.x 0.0 0", "endmol 1"}, "Line 2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto d = ReadLines(c.lines, c.kind);
        EXPECT_EQ(AtomsOfAllJobs(*d), 0);
        EXPECT_EQ(d->FLoadMessage.rfind(c.line, 0), 0u) << d->FLoadMessage;
    }
}

// Real files with the damage users met: the first "." of an atom line becomes "x"; the rest
// of each file is read.
struct TRealDamage {
    const char* file;
    const char* marker;  // the atom lines follow the first line holding it (loop headers passed)
    int atom;            // 1-based atom line after it
};

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string s; std::getline(f, s);) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        lines.push_back(s);
    }
    return lines;
}

int AtomLine(const std::vector<std::string>& lines, const std::string& marker, int atom) {
    int l = 0;
    while (l < static_cast<int>(lines.size()) && lines[static_cast<size_t>(l)].find(marker) == std::string::npos) ++l;
    if (marker == "ATOM  ") --l; // PDB: atom lines are counted from the first
    ++l;
    while (l < static_cast<int>(lines.size()) && lines[static_cast<size_t>(l)].rfind("_", 0) == 0) ++l;
    int seen = 0;
    for (; l < static_cast<int>(lines.size()); ++l) {
        const std::string& s = lines[static_cast<size_t>(l)];
        if (marker == "ATOM  " && s.rfind("ATOM  ", 0) != 0 && s.rfind("HETATM", 0) != 0) continue;
        if (++seen == atom) return l;
    }
    return -1;
}

TEST(DamagedLines, RealFilesKeepTheirOtherAtoms) {
    QV_REQUIRE_TESTDATA("sdf");
    const TRealDamage cases[] = {
        {"sdf/chemfiles__aspirin.sdf", "V2000", 1},
        {"mdl-mol/obabel__alanine.mol", "V2000", 3},
        {"cif/aiidacry17__pyrite.cif", "_atom_site_fract_z", 1},
        {"mol2/chemfiles__imatinib.mol2", "@<TRIPOS>ATOM", 5},
        {"pdb/chemfiles__4hhb.pdb", "ATOM  ", 100},
    };
    for (const TRealDamage& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = qvtest::TestDataFile(c.file).string();
        std::vector<std::string> lines = FileLines(path);
        const TJobFileType kind = WatchFileType(path);
        const auto intact = ReadLines(lines, kind);
        ASSERT_EQ(intact->fjobscount, 1);
        const int l = AtomLine(lines, c.marker, c.atom);
        ASSERT_GE(l, 0);
        std::string& s = lines[static_cast<size_t>(l)];
        s[s.find('.', kind == jftPDB ? 30 : 0)] = 'x';
        const auto d = ReadLines(lines, kind);
        ASSERT_EQ(d->fjobscount, 1) << d->FLoadMessage;
        // A crystal loses the site and its images.
        if (kind == jftCIF) {
            EXPECT_LT(AtomsOfAllJobs(*d), AtomsOfAllJobs(*intact));
        } else {
            EXPECT_EQ(AtomsOfAllJobs(*d), AtomsOfAllJobs(*intact) - 1);
        }
        EXPECT_GT(AtomsOfAllJobs(*d), 0);
        EXPECT_NE(d->FLoadMessage.find("Line " + std::to_string(l + 1) + " "), std::string::npos) << d->FLoadMessage;
        EXPECT_NE(d->Job(0)->fname.find("(can't read properly)"), std::string::npos) << d->Job(0)->fname;
        if (kind == jftPDB) {
            EXPECT_GT(d->Job(0)->fMainGeometry->BondsCount(), 4000);
        }
    }
}

TEST(DamagedLines, ADamagedRecordOfAMol2FileStaysAndIsMarked) {
    QV_REQUIRE_TESTDATA("mol2");
    const std::string path = qvtest::TestDataFile("mol2/chemfiles__Molecules.mol2").string();
    std::vector<std::string> lines = FileLines(path);
    const auto intact = ReadLines(lines, jftMDLMol2);
    // The first atom line of the third record.
    int records = 0, l = -1;
    for (size_t i = 0; i < lines.size() && l < 0; ++i) {
        if (lines[i].rfind("@<TRIPOS>ATOM", 0) == 0 && ++records == 3) l = static_cast<int>(i) + 1;
    }
    ASSERT_GT(l, 0);
    std::string& s = lines[static_cast<size_t>(l)];
    s[s.find('.')] = 'x';
    const auto d = ReadLines(lines, jftMDLMol2);
    ASSERT_EQ(d->fjobscount, intact->fjobscount);
    EXPECT_EQ(AtomsOfAllJobs(*d), AtomsOfAllJobs(*intact) - 1);
    EXPECT_NE(d->Job(2)->fname.find("(can't read properly)"), std::string::npos) << d->Job(2)->fname;
    EXPECT_EQ(d->Job(1)->fname.find("(can't read properly)"), std::string::npos);
    EXPECT_NE(d->FLoadMessage.find("Line " + std::to_string(l + 1) + " "), std::string::npos) << d->FLoadMessage;
}

} // namespace
