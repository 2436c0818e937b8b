// Files known by what they hold, and files that hold no atoms saying why.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "struct_files_test_helpers.h"
#include "test_data.h"
#include "results/file_kind.h"

namespace fs = std::filesystem;

namespace {

using structtest::ReadLines;
using structtest::ReadPath;

double Distance(const TStepGeometry& g, int a, int b) {
    const TVect& p = g[a];
    const TVect& q = g[b];
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

std::string Copy(const std::string& from, const std::string& name) {
    static const fs::path dir = qvtest::TempDir("contentkinds");
    const fs::path to = dir / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
}

std::string Write(const std::string& name, const std::string& text) {
    static const fs::path dir = qvtest::TempDir("contentkinds_written");
    const fs::path to = dir / name;
    std::ofstream(to, std::ios::binary) << text;
    return to.string();
}

// A pw.x output named like an input reads as the output it is: positions in alat units
// become angstrom once, not taken as angstrom.
TEST(ContentKinds, PwscfOutputNamedAsInputReadsAsOutput) {
    QV_REQUIRE_TESTDATA("quantum-espresso");
    const std::string out = qvtest::TestDataFile("quantum-espresso/qe__pw_relax--relax.out").string();
    const auto asout = ReadPath(out);
    const auto asin = ReadPath(Copy(out, "benchmark.out.SVN.inp=relax2.in"));
    ASSERT_EQ(asin->fType, jftQuantumEspresso);
    ASSERT_EQ(asin->fjobscount, asout->fjobscount);
    const TStepGeometry& a = *asout->Job(0)->GetMainGeometry();
    const TStepGeometry& b = *asin->Job(0)->GetMainGeometry();
    ASSERT_EQ(a.fcount, b.fcount);
    for (int i = 1; i < a.fcount; ++i) EXPECT_NEAR(Distance(a, 0, i), Distance(b, 0, i), 1e-9);
}

TEST(ContentKinds, TurbomoleCoordUnderAnyNameIsInBohr) {
    QV_REQUIRE_TESTDATA("turbomole");
    const auto d = ReadPath(Copy(qvtest::TestDataFile("turbomole/dvb_gopt/coord").string(), "dvb.tm"));
    ASSERT_EQ(d->fjobscount, 1) << d->FLoadMessage;
    ASSERT_EQ(d->Job(0)->fatoms.fcount, 20);
    // The first two ring carbons of divinylbenzene, 1.4 angstrom apart (2.64 bohr).
    EXPECT_NEAR(Distance(*d->Job(0)->fMainGeometry, 0, 1), 1.40, 0.03);
}

// A periodic-box line after the count line, and force-field atom names.
TEST(ContentKinds, TinkerBoxLineAndForceFieldNames) {
    const std::string text = "     4  methanol in a box\n"
                             "   18.643   18.643   18.643   90.000   90.000   90.000\n"
                             "     1  CT    0.000000    0.000000    0.000000     1     2     3\n"
                             "     2  OH    1.410000    0.000000    0.000000     2     1     4\n"
                             "     3  HC   -0.360000    1.020000    0.000000     3     1\n"
                             "     4  HO    1.730000    0.900000    0.000000     4     2\n";
    const auto d = ReadPath(Write("methanol.xyz", text));
    ASSERT_EQ(d->fType, jftTinker);
    ASSERT_EQ(d->fjobscount, 1) << d->FLoadMessage;
    const TJobData& job = *d->Job(0);
    ASSERT_EQ(job.fatoms.fcount, 4);
    EXPECT_EQ(job.fatoms[0], 6);
    EXPECT_EQ(job.fatoms[1], 8);
    EXPECT_EQ(job.fatoms[2], 1);
    EXPECT_EQ(job.fatoms[3], 1); // "HO" is hydrogen on oxygen, not holmium
    EXPECT_EQ(job.fMainGeometry->BondsCount(), 3);
    EXPECT_EQ(job.fname.find("18.643"), std::string::npos) << job.fname;
    EXPECT_NE(job.fname.find("methanol"), std::string::npos) << job.fname;
}

std::string WaterModels(int models) {
    std::string text;
    char buf[100];
    for (int m = 0; m < models; ++m) {
        std::snprintf(buf, sizeof buf, "MODEL     %4d\n", m + 1);
        text += buf;
        const double shift = 0.01 * m;
        const char* names[3] = {" O  ", " H1 ", " H2 "};
        const double pos[3][3] = {{0, 0, 0.117}, {0, 0.757, -0.469}, {0, -0.757, -0.469}};
        for (int a = 0; a < 3; ++a) {
            std::snprintf(buf, sizeof buf, "HETATM%5d %s HOH A   1    %8.3f%8.3f%8.3f  1.00  0.00           %c\n", a + 1,
                          names[a], pos[a][0] + shift, pos[a][1], pos[a][2], names[a][1]);
            text += buf;
        }
        text += "ENDMDL\n";
    }
    return text + "END\n";
}

// Each model is a step; the first is the job's own structure.
TEST(ContentKinds, PdbModelsAreSteps) {
    const auto d = ReadPath(Write("models.pdb", WaterModels(100)));
    ASSERT_EQ(d->fjobscount, 1) << d->FLoadMessage;
    const TJobData& job = *d->Job(0);
    EXPECT_EQ(job.fatoms.fcount, 3);
    ASSERT_EQ(job.GeometriesCount(), 100);
    EXPECT_NEAR((*job.Step(99))[0].x, 0.99, 1e-9);
    EXPECT_NEAR((*job.fMainGeometry)[0].x, 0.0, 1e-9);
    EXPECT_EQ(job.fMainGeometry->BondsCount(), 2);
    EXPECT_EQ(job.fname.find("(can't read properly)"), std::string::npos) << job.fname;
    // Frames cut by END lines alone are models too.
    std::string ends = WaterModels(3);
    for (size_t p; (p = ends.find("ENDMDL\n")) != std::string::npos;) ends.replace(p, 7, "END\n");
    for (size_t p; (p = ends.find("MODEL ")) != std::string::npos;) ends.erase(p, ends.find('\n', p) - p + 1);
    const auto e = ReadPath(Write("ends.pdb", ends));
    ASSERT_EQ(e->fjobscount, 1);
    EXPECT_EQ(e->Job(0)->fatoms.fcount, 3);
    EXPECT_EQ(e->Job(0)->GeometriesCount(), 3);
    // One model stays one structure; a model of other atoms is a structure of its own.
    const auto one = ReadPath(Write("one.pdb", WaterModels(1)));
    EXPECT_EQ(one->Job(0)->GeometriesCount(), 0);
    std::string other = WaterModels(2);
    other.erase(other.rfind("HETATM"), other.find('\n', other.rfind("HETATM")) - other.rfind("HETATM") + 1);
    const auto two = ReadPath(Write("other.pdb", other));
    ASSERT_EQ(two->fjobscount, 2);
    EXPECT_EQ(two->Job(0)->fatoms.fcount, 3);
    EXPECT_EQ(two->Job(1)->fatoms.fcount, 2);
    EXPECT_EQ(two->Job(0)->GeometriesCount(), 0);
}

// Inputs that give no atoms say why; integer coordinates are coordinates.
TEST(ContentKinds, InputsWithoutAtomsSayWhy) {
    struct TCase {
        const char* name;
        std::vector<std::string> lines;
        int atoms;
        const char* message;
    };
    const TCase cases[] = {
        {"geom=check", {"%chk=a.chk", "#p b3lyp/6-31g(d) opt geom=check guess=read", "", "title", "", "0 1", ""}, 0,
         "The input takes its geometry from the checkpoint file (geom=check); no coordinates are in this file."},
        {"Z-matrix", {"#n hf/sto-3g sp", "", "water", "", "0 1", "O1", "H2  1  r2", "H3  1  r3  2  a3", "",
                      "r2=0.9732", "r3=0.9641", "a3=105.9", ""},
         0, "The Z-matrix of this input is not read."},
        {"ORCA internal", {"! HF", "* int 0 1", "O 0 0 0 0.0 0.0 0.0", "H 1 0 0 0.96 0.0 0.0", "*"}, 0,
         "The Z-matrix of this input is not read."},
        {"NWChem integers", {"geometry units angstrom", "  O 0 0 0", "  H 0 1.430 -1.107", "  H 0 -1.430 -1.107", "end"},
         3, ""},
        {"ORCA integers", {"! HF def2-SVP", "* xyz 0 1", "Be 0 0 0", "*"}, 1, ""},
        {"no atoms", {"&inputpp", "  prefix = 'h2o'", "/"}, 0, "This input holds no atom coordinates."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = ReadLines(c.lines, jftStandInp);
        ASSERT_GE(d->fjobscount, 1);
        EXPECT_EQ(d->Job(0)->fatoms.fcount, c.atoms);
        EXPECT_EQ(d->FLoadMessage, c.message);
    }
}

TEST(ContentKinds, MmcifSaysItIsNotRead) {
    const auto d = ReadLines({"data_1ABC", "loop_", "_atom_site.group_PDB", "_atom_site.id", "_atom_site.type_symbol",
                              "_atom_site.Cartn_x", "_atom_site.Cartn_y", "_atom_site.Cartn_z",
                              "ATOM 1 N 11.104 6.134 -6.504", "ATOM 2 C 11.639 6.071 -5.147", "#"},
                             jftCIF);
    EXPECT_EQ(d->FLoadMessage, "mmCIF coordinates are not read; convert to PDB.");
}

} // namespace
