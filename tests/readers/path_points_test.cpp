// Paths of the real outputs whose every point is one structure with its energy: an
// NWChem string and minimum energy path, a GAMESS surface map, a Gaussian rigid scan and
// the images of a NEB path file. Each point is a step and a scan section of its own, with
// its parameter value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/neb_crd_reader.h"

namespace pathpointstest {

std::vector<std::string> FileLines(const std::string& relative) {
    std::ifstream in(qvtest::TestDataFile(relative), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string s; std::getline(in, s);) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        lines.push_back(s);
    }
    return lines;
}

double ParamValue(const TJobData& job, int point) {
    const TDoubleArray& v = *job.fScanData[static_cast<size_t>(point)].paramsvalues;
    return v.fcount > 0 ? v[0] : NAN;
}

// One atom of one point as the file prints it (angstrom).
struct TAtomAt {
    int point;
    int atom;
    double x, y, z;
};

struct TPathCase {
    const char* file;
    int job;
    tjobtype type;
    const char* name;
    const char* param;
    int points;
    double firstenergy, lastenergy;
    double firstvalue, lastvalue;
    const char* energytext;  // the text of the line each point's energy comes from
    std::vector<TAtomAt> atoms;
};

void ExpectPath(const TJobData& j, const TPathCase& c) {
    EXPECT_EQ(j.ftype, c.type);
    EXPECT_EQ(j.fname, c.name);
    EXPECT_TRUE(j.fCorrect);
    ASSERT_EQ(j.GeometriesCount(), c.points);
    ASSERT_EQ(j.fScanCount, c.points);
    EXPECT_TRUE(j.FOneStepPerScanPoint);
    ASSERT_GE(j.FScanParams.ParamsCount(), 1);
    EXPECT_EQ(j.FScanParams.FParams[0].ParamName, c.param);
    for (int k = 0; k < c.points; ++k) {
        SCOPED_TRACE(k);
        const TScanSectionRec& sec = j.fScanBorders[static_cast<size_t>(k)];
        EXPECT_EQ(sec.firstgeometry, k);
        EXPECT_EQ(sec.lastgeometry, k);
        const TStepGeometry& g = *j.Step(k);
        ASSERT_TRUE(g.FHasEnergy);
        EXPECT_EQ(j.fScanData[static_cast<size_t>(k)].Energy, g.FEnergy);
        EXPECT_EQ(g.fcount, j.fatoms.fcount);
        EXPECT_TRUE(qvtest::DescriptionHolds(g, c.energytext));
    }
    EXPECT_DOUBLE_EQ(j.Step(0)->FEnergy, c.firstenergy);
    EXPECT_DOUBLE_EQ(j.Step(c.points - 1)->FEnergy, c.lastenergy);
    EXPECT_NEAR(ParamValue(j, 0), c.firstvalue, 1e-6);
    EXPECT_NEAR(ParamValue(j, c.points - 1), c.lastvalue, 1e-6);
    for (const TAtomAt& a : c.atoms) {
        SCOPED_TRACE("point " + std::to_string(a.point) + " atom " + std::to_string(a.atom));
        const TVect v = j.Step(a.point)->GetVect(a.atom);
        EXPECT_NEAR(v.x, a.x, 1e-6);
        EXPECT_NEAR(v.y, a.y, 1e-6);
        EXPECT_NEAR(v.z, a.z, 1e-6);
    }
}

TEST(PathPointsRealFilesTest, EveryPointIsAStepWithItsStructureAndEnergy) {
    const TPathCase cases[] = {
        // The 24 beads of the converged string ("@zts Bead number"), from the reactant.
        {"nwchem/nwchem__h2co_zts_par.out", 0, jtirc, "String method", "bead", 24, -113.866331219572,
         -113.783516085452, 1, 24, "Potential Energy =",
         {{2, 0, 0.0, 1.00689009, -0.92795315}, {23, 3, 0.0, 0.12080776, 0.49849550}}},
        // The second task: 11 points of a backward path from the transition structure; each
        // point's structure is the one its constrained optimisation ended with.
        {"nwchem/nwchem__mep-test.out", 1, jtirc, "IRC", "react. coord", 11, -92.555555727224, -92.627296100325,
         -0.14267, -2.90081, "Total DFT energy",
         {{0, 0, -0.60651535, -0.07989792, 0.0}, {10, 2, -0.83602713, 1.14685968, 0.0}}},
        // RUNTYP=SURFACE without optimisations: 10 points along COORD 1.
        {"gamess/mda__surf2wat.gms", 0, jtnonrelscan, "Non-relaxed scan", "COORD 1", 10, -23.8764007937,
         -23.8790180122, 0.0, 0.9, "HAS ENERGY VALUE", {{1, 3, 1.54748, -0.05351, 0.01592}}},
        // 13 points of a dihedral from -180 to 180 degrees, stored in radians.
        {"gaussian/cclib__dvb_scan_unrelaxed.log", 0, jtnonrelscan, "Non-relaxed scan", "V1", 13, -382.294279146,
         -382.294279146, -M_PI, 3.141593, "SCF Done", {{0, 0, 1.205666, 0.676891, 0.0}}},
    };
    for (const TPathCase& c : cases) {
        SCOPED_TRACE(c.file);
        QV_REQUIRE_TESTDATA(c.file);
        const auto data = outtest::ReadTestData(c.file);
        ASSERT_GT(data->fjobscount, c.job);
        ExpectPath(*data->Job(c.job), c);
        outtest::ExpectQvdRoundTrip(*data, "path-points");
    }
}

// The string and the path keep their beginnings: the string its settings and the line
// that says it converged, the path its transition structure with its energy.
TEST(PathPointsRealFilesTest, PathsKeepTheirStartAndSettings) {
    const std::string zts = "nwchem/nwchem__h2co_zts_par.out", mep = "nwchem/nwchem__mep-test.out";
    QV_REQUIRE_TESTDATA(zts);
    QV_REQUIRE_TESTDATA(mep);
    {
        const auto data = outtest::ReadTestData(zts);
        const TJobData& j = *data->Job(0);
        const TStepGeometry& top = *j.Step(13);
        EXPECT_NE(top.Name.find("(max)"), std::string::npos) << top.Name;
        EXPECT_NEAR(top.FEnergy, -113.700332350756, 1e-12);
        bool converged = false, beads = false;
        for (int k = 0; k < j.fdescription.Count(); ++k) {
            converged |= j.fdescription.LineView(k) == "@zts The string calculation converged";
            beads |= j.fdescription.LineView(k) == "@zts Number of replicas   =        24";
        }
        EXPECT_TRUE(converged);
        EXPECT_TRUE(beads);
    }
    {
        const auto data = outtest::ReadTestData(mep);
        const TJobData& j = *data->Job(1);
        ASSERT_TRUE(j.fStartGeometry->existing);
        EXPECT_DOUBLE_EQ(j.fStartGeometry->FEnergy, -92.553385151853);
        // "    H        3 -4.4267957D-01  1.9673613D+00 ..." of its "Atom information" (bohr).
        EXPECT_NEAR(j.fStartGeometry->GetVect(2).y, 1.9673613 * 0.5291772488820865, 1e-6);
        // The path's rows are the points' own lines.
        const std::string path = qvtest::TestDataFile(mep).string();
        EXPECT_TRUE(qvtest::HasSourceLine(*j.Step(10), qvtest::LastLineHolding(path, "&   10     -92.62729610")));
        EXPECT_TRUE(qvtest::DescriptionHolds(*j.Step(3), "&    3     -92.57138510"));
    }
}

double Distance(const TStepGeometry& g, int i, int m) {
    const TVect p = g.GetVect(i), q = g.GetVect(m);
    return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z);
}

// A string that stopped before its end gives each bead as its last calculation left it:
// the same beads, energies and (printed in bohr) structures as the string's end gives.
TEST(PathPointsRealFilesTest, StringWithoutItsEndTakesEachBeadsLastCalculation) {
    const std::string f = "nwchem/nwchem__h2co_zts_par.out";
    QV_REQUIRE_TESTDATA(f);
    const auto whole = outtest::ReadTestData(f);
    std::vector<std::string> lines = FileLines(f);
    const auto end = std::find(lines.begin(), lines.end(), "@zts The string calculation converged");
    ASSERT_NE(end, lines.end());
    lines.erase(end, lines.end());
    const auto cut = outtest::ReadLines(lines, jftNWChem);
    ASSERT_EQ(cut->fjobscount, 1);
    const TJobData& a = *whole->Job(0);
    const TJobData& b = *cut->Job(0);
    EXPECT_EQ(b.ftype, jtirc);
    ASSERT_EQ(b.GeometriesCount(), 24);
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(b.Step(k)->FEnergy, a.Step(k)->FEnergy, 1e-9);
        EXPECT_NEAR(ParamValue(b, k), k + 1, 1e-12);
        EXPECT_TRUE(qvtest::DescriptionHolds(*b.Step(k), "string: finished bead"));
        // The end prints the beads turned onto each other: their shapes agree. The frozen
        // last bead is printed there a little apart from where it was calculated.
        if (k == 23) continue;
        for (int i = 0; i < 4; ++i)
            for (int m = i + 1; m < 4; ++m)
                EXPECT_NEAR(Distance(*b.Step(k), i, m), Distance(*a.Step(k), i, m), 2e-5) << i << "-" << m;
    }
}

// A forward path has positive path lengths (the real path, told it went forward).
TEST(PathPointsRealFilesTest, ForwardPathLengthsArePositive) {
    const std::string f = "nwchem/nwchem__mep-test.out";
    QV_REQUIRE_TESTDATA(f);
    std::vector<std::string> lines = FileLines(f);
    const auto banner = std::find(lines.begin(), lines.end(), "          Backward IRC optimization");
    ASSERT_NE(banner, lines.end());
    *banner = "          Forward IRC optimization";
    const auto data = outtest::ReadLines(lines, jftNWChem);
    ASSERT_EQ(data->fjobscount, 2);
    const TJobData& j = *data->Job(1);
    ASSERT_EQ(j.fScanCount, 11);
    EXPECT_NEAR(ParamValue(j, 0), 0.14267, 1e-9);
    EXPECT_NEAR(ParamValue(j, 10), 2.90081, 1e-9);
    EXPECT_EQ(j.fScanBorders[10].name, "react. coord=2.901");
}

// The images of a NEB path file (bohr) are its points; the energies of the run's output,
// added later, are the points' energies too.
TEST(PathPointsRealFilesTest, NebImagesAreAPath) {
    const std::string f = "qe-neb-crd/qe__Al001+H_bc3.crd";
    QV_REQUIRE_TESTDATA(f);
    const auto data = outtest::ReadTestData(f);
    ASSERT_EQ(data->fjobscount, 1);
    TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtirc);
    EXPECT_EQ(j.fname, "NEB CRD file");
    ASSERT_EQ(j.GeometriesCount(), 5);
    ASSERT_EQ(j.fScanCount, 5);
    EXPECT_TRUE(j.FOneStepPerScanPoint);
    EXPECT_EQ(j.FScanParams.FParams[0].ParamName, "image");
    EXPECT_NEAR(ParamValue(j, 4), 5, 1e-12);
    // "    H      2.7054430076      2.7054430076      1.4294003706" of the third image.
    EXPECT_NEAR(j.Step(2)->GetVect(4).z, 1.4294003706 * 0.529177249, 1e-9);
    std::vector<std::string> out = {"     image        energy (eV)        error (eV/A)        frozen", ""};
    for (int k = 1; k <= 5; ++k)
        out.push_back("         " + std::to_string(k) + "        -27.2114214632            0.1            F");
    AddDataFromNEBOutList(j, structtest::Lines(out));
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(j.fScanData[static_cast<size_t>(k)].Energy.value_or(0), -1.0, 1e-9) << k;
    outtest::ExpectQvdRoundTrip(*data, "path-points-neb");
}

} // namespace pathpointstest
