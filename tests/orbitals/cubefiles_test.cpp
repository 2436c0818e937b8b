// Gaussian cube files: real files read, written and read back equal; the
// layout's edge cases; files that must be refused.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "grid_test_helpers.h"
#include "orbitals_test_helpers.h"
#include "orbitals/cube_files.h"
#include "orbitals/volume_grid.h"

namespace {

using gridtest::GridOf;

// Turns cube text into jobs and grids and back again, and checks that nothing but the printed
// precision is lost on the way. Text comes from real files or from a small hand-written cube whose
// lines the tests replace by index; each grid that is read becomes the main geometry of its own
// job. Writing goes two ways, one grid with its own header or all grids interleaved in one orbital
// file, and most results are read back for comparison. Input that must be refused is added to a
// result that already has a job, which has to stay as it was.
std::unique_ptr<TResultData> FromLines(const std::vector<std::string>& lines) {
    TParserList l;
    for (const auto& s : lines) l.Add(s);
    auto d = std::make_unique<TResultData>();
    AddCubesFromList(*d, l);
    return d;
}

void ExpectSameGrid(const TSurfGeometry& a, const TSurfGeometry& b, const std::string& what) {
    EXPECT_EQ(a.fcountx, b.fcountx) << what;
    EXPECT_EQ(a.fcounty, b.fcounty) << what;
    EXPECT_EQ(a.fcountz, b.fcountz) << what;
    EXPECT_NEAR(a.fxbeg, b.fxbeg, 1e-6) << what;
    EXPECT_NEAR(a.fzstep, b.fzstep, 1e-6) << what;
    // Stops here if the sizes differ, because the loop below indexes both lists together.
    ASSERT_EQ(a.fValues.size(), b.fValues.size()) << what;
    // Cube files keep six significant digits.
    size_t differ = 0;
    // Rounding to six significant digits moves a value by at most 5e-6 of itself. Values below
    // 1e-99 are passed over, since the writer stores them as 0.
    for (size_t i = 0; i < a.fValues.size(); ++i)
        if (std::fabs(a.fValues[i] - b.fValues[i]) > 5.0001e-6 * std::fabs(a.fValues[i]) &&
            std::fabs(a.fValues[i]) >= 1e-99)
            ++differ;
    // Counting first gives a single failure per grid instead of one for each point.
    EXPECT_EQ(differ, 0u) << what;
}

// A small single-grid cube: 2 atoms, 2 x 2 x nz points, values from `values`.
std::vector<std::string> SmallCube(int nz, const std::vector<std::string>& valuelines, const std::string& name = "Name") {
    // Callers replace lines by index: 2 holds the atom count and the origin, 3 to 5 the axes, 6
    // and 7 the atoms. With two points along x and y, a complete file has 4 * nz values.
    std::vector<std::string> l = {" Title", name,
                                  "    2    0.000000    0.000000    0.000000",
                                  "    2    0.500000    0.000000    0.000000",
                                  "    2    0.000000    0.500000    0.000000",
                                  "    " + std::to_string(nz) + "    0.000000    0.000000    0.500000",
                                  "    8    8.000000    0.000000    0.000000    0.000000",
                                  "    1    1.000000    0.000000    0.000000    1.800000"};
    l.insert(l.end(), valuelines.begin(), valuelines.end());
    return l;
}

} // namespace

TEST(CubeFiles, RealFilesReadWriteAndReadBackEqual) {
    // The skewed flag marks the file that is read in spite of a problem: its job must exist and
    // carry FSignificantReadError.
    struct TCase {
        const char* file;
        int jobs;
        int nx, ny, nz;
        const char* name;
        bool skewed;
    } cases[] = {
        {"cube/avo1__benzene-homo.cube", 1, 55, 55, 40, "Alpha MO coefficients (21)", false},
        {"cube/iodata__cubegen_h2o_5points.cube", 1, 5, 5, 5, "Electron density from Tota..", false},
        {"cube/nwchem__dens.cube", 1, 11, 11, 11, "Total Density", false},
        {"cube/iodata__aelta.cube", 1, 12, 12, 12, "Completely meaningless line (can't read properly)", true},
        {"generated/nwchem/water_dft_cubes/water_homo.cube", 1, 31, 31, 31, "HOMO", false},
        {"generated/nwchem/water_dft_cubes/water_density.cube", 1, 31, 31, 31, "DENSITY", false},
        {"generated/cp2k/water_geo_opt/water_geo-ELECTRON_DENSITY-1_5.cube", 1, 27, 27, 27, "ELECTRON DENSITY", false},
        {"generated/quantum-espresso/h2o_relax/h2o_density.cube", 1, 45, 45, 45, "Contains the selected quan..", false},
    };
    const auto dir = qvtest::TempDir("cube_roundtrip");
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        auto d = orbtest::ReadFile(c.file);
        ASSERT_EQ(d->fjobscount, c.jobs) << c.file << ": " << d->FLoadMessage;
        const TJobData& job = *d->Job(0);
        EXPECT_EQ(job.ftype, jtcube);
        EXPECT_EQ(job.fname, c.name) << c.file;
        EXPECT_EQ(job.FSignificantReadError, c.skewed) << c.file;
        const TSurfGeometry& g = GridOf(*d, 0);
        EXPECT_EQ(g.fcountx, c.nx) << c.file;
        EXPECT_EQ(g.fcounty, c.ny) << c.file;
        EXPECT_EQ(g.fcountz, c.nz) << c.file;
        EXPECT_EQ(g.fcount, job.fatoms.fcount);
        // The view of the job looks at the grid's centre as read.
        ASSERT_TRUE(g.FGridCentre) << c.file;
        EXPECT_NEAR(CoordsDist(*g.FGridCentre, g.CubeCenter()), 0, 1e-12) << c.file;
        // The last value of the file is the last grid value.
        TParserList raw = orbtest::LoadList(qvtest::TestDataFile(c.file).string());
        // The expected value is taken from the raw text, independent of the cube reader. A blank
        // last line is stepped over, so that the search meets a line with numbers.
        std::string lastline(raw.LineView(raw.Count() - 1));
        if (CuttenString(lastline).empty()) lastline = std::string(raw.LineView(raw.Count() - 2));
        double last = 0;
        ASSERT_TRUE(cubetext::ParseCubeNumber(SeekStrings(lastline).back(), last));
        EXPECT_EQ(g.fValues.back(), last) << c.file;
        // Written and read back: the same grid; written again: the same bytes.
        const std::string out = (dir / "one.cube").string();
        // The first save may round, so the values are compared with a tolerance. The rounded
        // values must then print as the same text, which shows that further saves change nothing.
        g.SaveCubeToFile(out);
        TResultData back;
        AddCubesFromFile(back, out);
        ASSERT_EQ(back.fjobscount, 1) << c.file;
        ExpectSameGrid(g, GridOf(back, 0), c.file);
        EXPECT_EQ(GridOf(back, 0).CubeText(), g.CubeText()) << c.file;
        // All grids as one multi-orbital file, read back.
        const std::string all = (dir / "all.cube").string();
        // The returned list names the grids that were left out; with a single layout it has to be
        // empty.
        EXPECT_TRUE(SaveAllCubesToFile(*d, all).empty());
        TResultData multi;
        AddCubesFromFile(multi, all);
        ASSERT_EQ(multi.fjobscount, 1) << c.file;
        ExpectSameGrid(g, GridOf(multi, 0), std::string(c.file) + " (multi-orbital)");
    }
}

TEST(CubeFiles, OrbitalListGivesOneJobPerOrbital) {
    // Two orbitals, 5 and 6, with 3 z points: value pairs orbital-fastest, six per line.
    std::vector<std::string> l = {" Title", " Two orbitals",
                                  "   -1    0.000000    0.000000    0.000000",
                                  "    1    0.500000    0.000000    0.000000",
                                  "    2    0.000000    0.500000    0.000000",
                                  "    3    0.000000    0.000000    0.500000",
                                  "    1    1.000000    0.000000    0.000000    0.000000",
                                  "    2    5    6",
                                  "  1.00000E-01 -1.10000E+00  2.00000E-01 -2.20000E+00  3.00000E-01 -3.30000E+00",
                                  "  4.00000E-01 -4.40000E+00  5.00000E-01 -5.50000E+00  6.00000E-01 -6.60000E+00"};
    // The negative atom count announces the line "2 5 6", which holds the number of orbitals and
    // then their numbers. Six points times two orbitals give the 12 values.
    auto d = FromLines(l);
    ASSERT_EQ(d->fjobscount, 2);
    EXPECT_EQ(d->Job(0)->fname, "Two orbitals (5)");
    EXPECT_EQ(d->Job(1)->fname, "Two orbitals (6)");
    const TSurfGeometry& a = GridOf(*d, 0);
    const TSurfGeometry& b = GridOf(*d, 1);
    // The first orbital takes the 1st, 3rd, 5th and later odd values of the stream and the second
    // takes those between, across the line break.
    EXPECT_EQ(a.fValues, (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
    EXPECT_EQ(b.fValues, (std::vector<double>{-1.1, -2.2, -3.3, -4.4, -5.5, -6.6}));
    // Tag is the position in the file from 0, not the orbital number 5 or 6. The writer prints Tag
    // + 1, which is why the saved file lists the orbitals 1 and 2.
    EXPECT_EQ(a.Tag, 0);
    EXPECT_EQ(b.Tag, 1);
    // Written as all grids and read back: the orbital line and the values.
    const auto path = (qvtest::TempDir("cube_multi") / "m.cube").string();
    // The name of the result becomes the title line of the saved file.
    d->fName = "mol";
    ASSERT_TRUE(SaveAllCubesToFile(*d, path).empty());
    TParserList back = orbtest::LoadList(path);
    EXPECT_EQ(back.LineView(0), " mol");
    EXPECT_EQ(back.LineView(1), " SCF molecular orbitals");
    EXPECT_EQ(back.LineView(2).substr(0, 5), "   -1");
    EXPECT_EQ(back.LineView(7), "    2    1    2");
    EXPECT_EQ(back.LineView(8), "  1.00000E-01 -1.10000E+00  2.00000E-01 -2.20000E+00  3.00000E-01 -3.30000E+00");
    TResultData again;
    AddCubesFromFile(again, path);
    ASSERT_EQ(again.fjobscount, 2);
    EXPECT_EQ(GridOf(again, 1).fValues, b.fValues);
}

TEST(CubeFiles, HeaderEdgeCases) {
    // A fifth field "1" ending in column 46 is dropped; another fifth number is not a count line.
    std::vector<std::string> one = SmallCube(1, {"  1.0E-01  2.0E-01  3.0E-01  4.0E-01"});
    one[2] = "    2    0.000000    0.000000    0.000000    1";
    // Guards the test's own input: 5 + 3 * 12 + 5 = 46 columns. An edit that moved the last field
    // would test something else.
    ASSERT_EQ(one[2].size(), 46u);
    auto d = FromLines(one);
    ASSERT_EQ(d->fjobscount, 1);
    EXPECT_EQ(d->Job(0)->fname, "Name");
    EXPECT_EQ(GridOf(*d, 0).fValues, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    // A 30-character name is cut to 26 and "..".
    auto named = FromLines(SmallCube(1, {"  1.0E-01  2.0E-01  3.0E-01  4.0E-01"}, "123456789012345678901234567890"));
    ASSERT_EQ(named->fjobscount, 1);
    // The result is 28 characters long, as the two dots come on top of the 26 that are kept.
    EXPECT_EQ(named->Job(0)->fname, "12345678901234567890123456..");
    // A single grid of four z points (fewer than five values per line) is no orbital list.
    auto four = FromLines(SmallCube(4, {"  1.0E-01  2.0E-01  3.0E-01  4.0E-01", "  5.0E-01  6.0E-01  7.0E-01  8.0E-01",
                                        "  9.0E-01  1.0E+00  1.1E+00  1.2E+00", "  1.3E+00  1.4E+00  1.5E+00  1.6E+00"}));
    ASSERT_EQ(four->fjobscount, 1);
    // z runs fastest, then y, then x. With four z points V(0, 1, 0) is the fifth value, 0.5, and
    // V(1, 1, 3) the sixteenth, 1.6.
    EXPECT_EQ(GridOf(*four, 0).V(1, 1, 3), 1.6);
    EXPECT_EQ(GridOf(*four, 0).V(0, 1, 0), 0.5);
    // Negative neighbours written by the single-grid writer touch; they read apart.
    auto touching = FromLines(SmallCube(2, {"  1.234567E-02-1.234567E-02", " -2.000000E-01-3.000000E+00",
                                            "  1.000000-120 -1.000000E-01", "  0.000000000 -4.000000E-01"}));
    ASSERT_EQ(touching->fjobscount, 1);
    EXPECT_EQ(GridOf(*touching, 0).fValues,
              (std::vector<double>{0.01234567, -0.01234567, -0.2, -3.0, 1e-120, -0.1, 0.0, -0.4}));
}

TEST(CubeFiles, ValuesAreThirteenWideSixToALineWithABlankBeforeEachSign) {
    // The field has room for a two-digit exponent. Smaller values become 0, larger ones are held
    // at 9.99994E+99 with their sign, and NaN becomes 0, so that the columns stay in place.
    const struct {
        double v;
        const char* text;
    } forms[] = {{0, "  0.00000E+00"},           {0.01234567, "  1.23457E-02"}, {-12345.678, " -1.23457E+04"},
                 {-1.039254e-14, " -1.03925E-14"}, {1e-120, "  0.00000E+00"},  {-2.5e105, " -9.99994E+99"},
                 {std::nan(""), "  0.00000E+00"}};
    for (const auto& f : forms) EXPECT_EQ(cubetext::CubeValueField(f.v), f.text) << f.v;
    // The single-grid writer: six values to a line, negatives apart from their neighbours.
    TSurfGeometry g(nullptr);
    // Seven points along z make one full line of six values and a second line with the rest.
    g.SetCubeCoords(0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 7);
    g.fValues = {-1.039254e-14, -3.248383e-15, -0.5, 1e-120, 0, 1, 2};
    const std::string text = g.CubeText();
    TParserList l;
    l.SetText(text);
    EXPECT_EQ(l.LineView(0), "Cube file generated by Quorvanta program");
    EXPECT_EQ(l.LineView(1), "Orbital");
    EXPECT_EQ(l.LineView(2), "    0    0.000000    0.000000    0.000000");
    // The step of 0.5 is written in Bohr: 0.5 * 1.88972599 = 0.944863.
    EXPECT_EQ(l.LineView(5), "    7    0.000000    0.000000    0.944863");
    // Without atoms the header ends after the three axis lines, so the values start at index 6.
    EXPECT_EQ(l.LineView(6), " -1.03925E-14 -3.24838E-15 -5.00000E-01  0.00000E+00  0.00000E+00  1.00000E+00");
    EXPECT_EQ(l.LineView(7), "  2.00000E+00");
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    // Three grids: the orbital line holds the count and Tag + 1 of each.
    TResultData d;
    for (int t = 0; t < 3; ++t) {
        TJobData& job = *d.NewJob();
        job.ftype = jtcube;
        auto s = std::make_unique<TSurfGeometry>(&job);
        s->SetCubeCoords(0, 0, 0, 1, 1, 1, 1, 1, 2);
        // The tags 0, 2 and 4 leave gaps, so the expected 1, 3, 5 can come only from the tags and
        // not from a running count.
        s->Tag = t * 2;
        job.fMainGeometry = std::move(s);
    }
    std::vector<std::string> left;
    TParserList all;
    all.SetText(AllCubesText(d, left));
    EXPECT_EQ(all.LineView(6), "    3    1    3    5");
    // Three grids of two points give six values, here still zero because none were set, and they
    // fill exactly one line.
    EXPECT_EQ(all.LineView(7), "  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00");
}

TEST(CubeFiles, LayoutsOtherThanTheFirstAreLeftOut) {
    TResultData d;
    // The middle grid has three points along x and the others two. Interleaved values need one
    // common layout, and the first grid sets it.
    const int counts[3] = {2, 3, 2};
    for (int t = 0; t < 3; ++t) {
        TJobData& job = *d.NewJob();
        job.ftype = jtcube;
        job.fname = "grid " + std::to_string(t);
        auto s = std::make_unique<TSurfGeometry>(&job);
        s->SetCubeCoords(0, 0, 0, 1, 1, 1, counts[t], 2, 2);
        job.fMainGeometry = std::move(s);
    }
    const auto path = (qvtest::TempDir("cube_layouts") / "all.cube").string();
    // The returned names let the caller tell the user which grids are not in the file.
    EXPECT_EQ(SaveAllCubesToFile(d, path), std::vector<std::string>{"grid 1"});
    TResultData back;
    AddCubesFromFile(back, path);
    // Grids without atoms: the atom count "-0" still announces the orbital list.
    EXPECT_EQ(orbtest::LoadList(path).LineView(2).substr(0, 5), "   -0");
    EXPECT_EQ(back.fjobscount, 2);
    // No grid: an empty file.
    TResultData none;
    SaveAllCubesToFile(none, path);
    // The path still holds the file saved above, so a size of 0 shows that it was replaced and not
    // left alone.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(CubeFiles, BadFilesAddNoJobAndNameTheLine) {
    struct TCase {
        std::vector<std::string> lines;
        const char* message;
    };
    auto negative = SmallCube(2, {"  1.0E-01  2.0E-01"});
    negative[4] = "   -2    0.000000    0.500000    0.000000";
    auto badatom = SmallCube(2, {"  1.0E-01  2.0E-01"});
    badatom[7] = "    1    1.000000    0.000000    0.0x0000    1.800000";
    auto shortatom = SmallCube(2, {"  1.0E-01  2.0E-01"});
    shortatom[6] = "    8    8.000000    0.000000    0.000000";
    auto huge = SmallCube(2, {"  1.0E-01  2.0E-01"});
    // 99999 points along each axis make about 1e15 values, or 8e15 bytes. This has to be refused
    // from the header, before any memory is requested.
    huge[3] = "99999    0.500000    0.000000    0.000000";
    huge[4] = "99999    0.000000    0.500000    0.000000";
    huge[5] = "99999    0.000000    0.000000    0.500000";
    // 400 x 400 x 400 points fit in memory but not in the few characters after the header.
    auto beyond = huge;
    // Replaces exactly the five columns of the count, so the other fields keep their places. The
    // grid has 64 million values, 512 MB as doubles.
    for (int a = 3; a <= 5; ++a) beyond[size_t(a)].replace(0, 5, "  400");
    const TCase cases[] = {
        {negative, "negative number of points (line 5)"},
        {badatom, "'0.0x0000' is not a valid floating point value (line 8)"},
        {shortatom, "fewer than five fields (line 7)"},
        {huge, "more than the memory available"},
        {beyond, "points holds more values than the"},
    };
    for (const TCase& c : cases) {
        TParserList l;
        for (const auto& s : c.lines) l.Add(s);
        TResultData d;
        // A job is there beforehand, so the checks below can show that a refused file neither adds
        // a job nor disturbs an existing one.
        d.NewJob()->fname = "kept";
        d.AddFromList(l, jftCube, 0, l.Count() - 1);
        ASSERT_EQ(d.fjobscount, 1) << c.message;
        EXPECT_EQ(d.Job(0)->fname, "kept");
        // Looks for a part of the message only, as the text may hold more, such as sizes that
        // depend on the machine.
        EXPECT_NE(d.FLoadMessage.find(c.message), std::string::npos) << d.FLoadMessage;
    }
    // A file that ends early leaves the missing values 0.
    auto early = FromLines(SmallCube(3, {"  1.0E-01  2.0E-01  3.0E-01", "  4.0E-01"}));
    // The header asks for 2 * 2 * 3 = 12 values and the text has 4. The fourth lands on V(0, 1,
    // 0), and the last point, V(1, 1, 2), stays 0.
    ASSERT_EQ(early->fjobscount, 1);
    EXPECT_EQ(GridOf(*early, 0).V(0, 1, 0), 0.4);
    EXPECT_EQ(GridOf(*early, 0).V(1, 1, 2), 0.0);
}
