// ADF TAPE41/TAPE21 dumps, GAMESS grid listings and NBO plot files, from
// fixtures written after the layouts the readers take.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "orbitals/nbo_plot_files.h"
#include "orbitals/volume_grid.h"
#include "orbitals/adf_tape41.h"

namespace {

// Builds a dump: variables with a count line and their elements.
struct TDump {
    std::vector<std::string> lines;
    void Reals(const std::string& name, const std::vector<double>& v) {
        lines.push_back(name);
        Count(int(v.size()));
        std::string l;
        for (size_t i = 0; i < v.size(); ++i) {
            char b[64];
            std::snprintf(b, sizeof b, "%26.18E", v[i]);
            l += b;
            if (i % 3 == 2 || i + 1 == v.size()) {
                lines.push_back(l);
                l.clear();
            }
        }
    }
    void Ints(const std::string& name, const std::vector<int>& v) {
        lines.push_back(name);
        Count(int(v.size()));
        std::string l;
        for (size_t i = 0; i < v.size(); ++i) {
            char b[32];
            std::snprintf(b, sizeof b, "%10d", v[i]);
            l += b;
            if (i % 8 == 7 || i + 1 == v.size()) {
                lines.push_back(l);
                l.clear();
            }
        }
    }
    void Texts(const std::string& name, const std::vector<std::string>& v) {
        lines.push_back(name);
        Count(int(v.size()) * 160);
        for (const auto& s : v) {
            lines.push_back(s);
            lines.push_back("");
        }
    }
    void Count(int n) {
        char b[32];
        std::snprintf(b, sizeof b, "%10d", n);
        lines.push_back(b);
    }
    TParserList List() const {
        TParserList l;
        for (const auto& s : lines) l.Add(s);
        return l;
    }
};

// Two orbitals of 2 x 2 x 3 points on water: value (i, j, k) = orbital * (i + 10 j + 100 k).
TDump Tape41(bool skewed = false) {
    TDump d;
    d.Reals("Start_point", {-1, -2, -3});
    d.Ints("nr of points x", {2});
    d.Ints("nr of points y", {2});
    d.Ints("nr of points z", {3});
    d.Reals("x-vector", {0.5, 0, skewed ? 0.1 : 0});
    d.Reals("y-vector", {0, 0.5, 0});
    d.Reals("z-vector", {0, 0, 0.25});
    d.Ints("nr of orbitals", {2});
    d.Reals("xyznuc", {0, 0, 0, 0, 1.43, 1.1, 0, -1.43, 1.1});
    d.lines.push_back("qtch");
    d.Count(3);
    d.lines.push_back("  8.0  1.0  1.0");
    d.Reals("Occupations", {2, 2});
    for (int orb = 1; orb <= 2; ++orb) {
        std::vector<double> v;
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) v.push_back(orb * (i + 10 * j + 100 * k));
        d.lines.push_back("SCF_A");
        d.Reals(std::to_string(orb), v);
    }
    d.Reals("Density", std::vector<double>(12, 0.5));
    return d;
}

std::string GamessGridLine(double x, double y, double z, double v) {
    char b[128];
    std::snprintf(b, sizeof b, "%8d%10.5f%10.5f%10.5f%15.6E", 1, x, y, z, v);
    return b;
}

} // namespace

TEST(Tape41, GridsOfOrbitalsAndDensities) {
    TParserList l = Tape41().List();
    TResultData d;
    AddTape41CubesFromList(d, l, 0, l.Count() - 1);
    ASSERT_EQ(d.fjobscount, 3) << d.FLoadMessage;
    EXPECT_EQ(d.Job(0)->fname, "SCF_A 1 (occ.=2)");
    EXPECT_EQ(d.Job(1)->fname, "SCF_A 2 (occ.=2)");
    EXPECT_EQ(d.Job(2)->fname, "Density");
    for (int j = 0; j < 3; ++j) {
        const TJobData& job = *d.Job(j);
        EXPECT_EQ(job.ftype, jtcube);
        ASSERT_EQ(job.fatoms.fcount, 3);
        EXPECT_EQ(job.fatoms[0], 8);
        EXPECT_EQ(job.fatoms[2], 1);
        EXPECT_EQ(job.fMainGeometry->Name, job.fname);
    }
    const auto& g = static_cast<const TSurfGeometry&>(*d.Job(1)->fMainGeometry);
    EXPECT_EQ(g.fcountx, 2);
    EXPECT_EQ(g.fcountz, 3);
    EXPECT_NEAR(g.fxbeg, -1 * 0.529177249, 1e-12);
    EXPECT_NEAR(g.fzstep, 0.25 * 0.529177249, 1e-12);
    EXPECT_EQ(g.V(1, 1, 2), 2 * (1 + 10 + 200));
    EXPECT_EQ(g.V(1, 0, 1), 2 * 101);
    EXPECT_EQ(g.Tag, 1);
    EXPECT_EQ(g.FAtomsPointers.fcount, 3);
    EXPECT_NEAR(g[1].y, 1.43 * 0.529177249, 1e-12);
    // A skewed grid is read with its diagonal and marked.
    TParserList s = Tape41(true).List();
    TResultData ds;
    AddTape41CubesFromList(ds, s, 0, s.Count() - 1);
    ASSERT_EQ(ds.fjobscount, 3);
    EXPECT_EQ(ds.Job(2)->fname, "Density (can't read properly)");
}

TEST(Tape41, OrbitalNamesTape21AndErrors) {
    // "k=" names: the digits after the last "." give the number; without "." it is 0.
    TDump d = Tape41();
    for (auto& line : d.lines)
        if (line == "1") line = "k=  1  A1.12";
        else if (line == "2") line = "k=  2  A1";
    TParserList l = d.List();
    TResultData r;
    AddTape41CubesFromList(r, l, 0, l.Count() - 1);
    ASSERT_EQ(r.fjobscount, 3);
    EXPECT_EQ(r.Job(0)->fname, "SCF_A 12");  // no occupation read for orbital 12
    EXPECT_EQ(r.Job(1)->fname, "SCF_A 1 (occ.=2)");
    // A TAPE21 dump: atoms from the atom types, one single-point job.
    TDump t;
    t.Reals("xyz  ", {0, 0, 0, 0, 1.43, 1.1, 0, -1.43, 1.1});
    t.Texts("atomtype", {"O", "H"});
    t.Ints("fragment and atomtype index", {1, 2, 3, 1, 2, 2});
    t.Ints("nr of orbitals", {4});
    TParserList tl = t.List();
    TResultData t21;
    AddTape41CubesFromList(t21, tl, 0, tl.Count() - 1);
    ASSERT_EQ(t21.fjobscount, 1);
    EXPECT_EQ(t21.Job(0)->fname, "Single point (T21)");
    EXPECT_EQ(t21.Job(0)->fatoms.fcount, 3);
    EXPECT_EQ(t21.Job(0)->fatoms[0], 8);
    EXPECT_EQ(t21.Job(0)->fatoms[1], 1);
    // Nothing else to drop: no job.
    TDump n;
    n.Reals("xyz  ", {0, 0, 0});
    n.Ints("fragment and atomtype index", {1, 1});
    TParserList nl = n.List();
    TResultData none;
    AddTape41CubesFromList(none, nl, 0, nl.Count() - 1);
    EXPECT_EQ(none.fjobscount, 0);
    // A number that does not convert stops the reading: the grids begun are removed.
    TDump bad = Tape41();
    bad.lines[bad.lines.size() - 2] = "  not a number";
    TParserList bl = bad.List();
    TResultData b;
    b.NewJob()->fname = "kept";
    b.AddFromList(bl, jftt41cube, 0, bl.Count() - 1);
    ASSERT_EQ(b.fjobscount, 1);
    EXPECT_EQ(b.Job(0)->fname, "kept");
    EXPECT_NE(b.FLoadMessage.find("not a valid floating point value"), std::string::npos) << b.FLoadMessage;
    // A grid too large for the memory is refused the same way.
    TDump big = Tape41();
    for (size_t i = 0; i + 2 < big.lines.size(); ++i)
        if (big.lines[i].rfind("nr of points", 0) == 0) big.lines[i + 2] = "     99999";
    TParserList gl = big.List();
    TResultData g;
    g.AddFromList(gl, jftt41cube, 0, gl.Count() - 1);
    EXPECT_EQ(g.fjobscount, 0);
    EXPECT_NE(g.FLoadMessage.find("more than the memory available"), std::string::npos) << g.FLoadMessage;
    // A grid that fits in memory but not in the lines of the file is refused before it is made.
    TDump beyond = Tape41();
    for (size_t i = 0; i + 2 < beyond.lines.size(); ++i)
        if (beyond.lines[i].rfind("nr of points", 0) == 0) beyond.lines[i + 2] = "       400";
    TParserList bel = beyond.List();
    TResultData be;
    be.AddFromList(bel, jftt41cube, 0, bel.Count() - 1);
    EXPECT_EQ(be.fjobscount, 0);
    EXPECT_NE(be.FLoadMessage.find("holds more values than the lines after it"), std::string::npos) << be.FLoadMessage;
}

TEST(GamessGrid, RegularGridsAndRefusedOnes) {
    TJobData job(nullptr);
    job.fatoms.Add(8);
    job.fMainGeometry->Add({0, 0, 0});
    TParserList l;
    l.Add(" ELECTROSTATIC POTENTIAL");
    l.Add(" TOTAL NUMBER OF GRID POINTS =    8");
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) l.Add(GamessGridLine(0.5 * i, -1 + j, 2 + 0.25 * k, 100 * i + 10 * j + k));
    l.Add(" END OF GRID");
    ReadGamessGridIntoJob(job, l, 1, 0);
    ASSERT_EQ(job.GeometriesCount(), 1);
    const auto& g = static_cast<const TSurfGeometry&>(*job.Step(0));
    EXPECT_EQ(g.Name, " ELECTROSTATIC POTENTIAL");
    EXPECT_EQ(g.fcountx, 2);
    EXPECT_EQ(g.fcountz, 2);
    EXPECT_NEAR(g.fxstep, 0.2645886245, 1e-10);
    EXPECT_NEAR(g.fybeg, -0.529177249, 1e-12);
    EXPECT_EQ(g.V(1, 1, 1), 111);
    EXPECT_EQ(g.V(0, 1, 0), 10);
    EXPECT_TRUE(g.FJobGrid);
    EXPECT_EQ(g.fcount, 1);
    // One plane of points (one z value): nothing is added.
    TParserList plane;
    plane.Add(" TOTAL NUMBER OF GRID POINTS =    4");
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) plane.Add(GamessGridLine(i, j, 0, 1));
    ReadGamessGridIntoJob(job, plane, 0, 0);
    EXPECT_EQ(job.GeometriesCount(), 1);
    // Fitting points are no regular grid: a count beyond the memory is refused and the job marked.
    TParserList fit;
    fit.Add(" NUMBER OF POINTS SELECTED FOR FITTING =   3");
    for (double c : {0.0, 0.00002, 9.0}) {
        std::string s = GamessGridLine(c, c, c, 0);
        char b[128];
        std::snprintf(b, sizeof b, "%7d %10.5f %10.5f %10.5f", 1, c, c, c);
        std::string line = b;
        line.resize(76, ' ');
        line += "  0.1234567";
        fit.Add(line);
    }
    ReadGamessGridIntoJob(job, fit, 0, 1);
    EXPECT_EQ(job.GeometriesCount(), 1);
    EXPECT_TRUE(job.FNonSignificantReadError);
    // Three rows spanning 101 x 101 x 101 points fit in memory but list far fewer: refused too.
    TParserList sparse;
    sparse.Add(" NUMBER OF POINTS SELECTED FOR FITTING =   3");
    for (double c : {0.0, 0.01, 1.0}) {
        char b[128];
        std::snprintf(b, sizeof b, "%7d %10.5f %10.5f %10.5f", 1, c, c, c);
        std::string line = b;
        line.resize(76, ' ');
        line += "  0.1234567";
        sparse.Add(line);
    }
    job.FNonSignificantReadError = false;
    ReadGamessGridIntoJob(job, sparse, 0, 1);
    EXPECT_EQ(job.GeometriesCount(), 1);
    EXPECT_TRUE(job.FNonSignificantReadError);
}

TEST(NboPlotFiles, OrbitalSetInTheBasisOfTheFile31Job) {
    TResultData d;
    d.ReadFromFile(qvtest::FixtureFile("nbo/water-sto3g.31").string(), jftNBO31);
    ASSERT_EQ(d.fjobscount, 1) << d.FLoadMessage;
    int kind = 0;
    ASSERT_TRUE(AddNBOCubeFromFile(d, qvtest::FixtureFile("nbo/water-sto3g.37").string(), 0, kind));
    EXPECT_EQ(kind, 6);
    ASSERT_EQ(d.fjobscount, 2);
    const TJobData& job = *d.Job(1);
    EXPECT_EQ(job.FRole, TJobRole::Addition);
    EXPECT_EQ(job.fMainGeometry->Name, "FILE37 (NBOs)");
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*job.fMainGeometry);
    ASSERT_TRUE(l && l->FOrbExisting);
    EXPECT_EQ(l->FName, "NBOs");
    ASSERT_EQ(l->FCount, 1);
    const TOrbitalsMatrix& m = *l->GetMatrix(0);
    EXPECT_EQ(m.FXCount, 7);
    EXPECT_EQ(m.FYCount, 7);
    EXPECT_EQ(m.MO(0).name, "NBO 1 (occ.=1.99999)");
    EXPECT_EQ(m.MO(6).name, "NBO 7 (occ.=0.00567)");
    EXPECT_EQ(m.Coef(0, 0), 1.0);
    EXPECT_NEAR(m.Coef(1, 0), 0.483573979, 1e-12);
    EXPECT_NEAR(m.Coef(6, 1), -0.506854335, 1e-12);
    // The NBOs can be drawn.
    TSurfGeometry g(nullptr);
    g.SetAtoms(job.fatoms, *job.fMainGeometry);
    g.SetCubeForAtoms(1, 0.5);
    EXPECT_TRUE(m.GetCube(0, g, {}));
    double mx = 0;
    for (double v : g.fValues) mx = std::max(mx, std::fabs(v));
    EXPECT_GT(mx, 0.1);
    // A table cut short gives fewer orbitals; a short file nothing.
    TParserList cut = orbtest::LoadList(qvtest::FixtureFile("nbo/water-sto3g.37").string());
    while (cut.Count() > 9) cut.Delete(cut.Count() - 1);
    ASSERT_TRUE(AddNBOCubeFromList(d, cut, 0, 6));
    EXPECT_EQ(orbtest::Orbitals(*d.Job(2)->fMainGeometry)->GetMatrix(0)->FXCount, 3);
    EXPECT_FALSE(AddNBOCubeFromList(d, orbtest::ListOf({"a", "b", "c", "d"}), 0, 6));
    EXPECT_EQ(NBOFileKind("x.44"), 13);
    EXPECT_EQ(NBOFileKind("x.NBO"), -1);
    EXPECT_EQ(NBOFileKind("x.31"), 0);
}
