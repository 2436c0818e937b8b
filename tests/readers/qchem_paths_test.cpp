// Q-Chem paths: the reaction path of an rpath run (both directions from the transition
// structure, the corrector's trial structures left out) and the nodes of a freezing
// string, each point a step with its structure and energy; and the .qvd of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/qchem_reader.h"
#include "source_lines.h"

namespace qchempathtest {

using outtest::FixtureLines;
using outtest::Join;
using qvtest::DescriptionHolds;
using qvtest::HasSourceLine;

double ParamValue(const TJobData& job, int section) {
    return (*job.fScanData[static_cast<size_t>(section)].paramsvalues)[0];
}

// The fixture's structures are numbered in the order they are printed: atom 2 lies at
// z = 1.15 + number / 1000. Each direction's points are found by a bisector search
// after a steepest-descent and a corrector trial; the file prints the transition
// structure again at the start of the second direction and at its end.
TEST(QChemPathTest, ReactionPathRunsThroughTheTransitionStructure) {
    const auto data = outtest::ReadPath(qvtest::FixtureFile("qchem/rpath.out").string());
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtirc);
    EXPECT_EQ(j.fname, "IRC");
    ASSERT_EQ(j.fatoms.fcount, 3);
    // The second direction's three points from its end, the transition structure, the first direction's two.
    struct TPoint {
        int structure;
        double coord;
        double energy;  // the point's SCF total, with more digits than the path prints
        int pathline;   // its "Step k" line, 1-based
    } points[] = {{16, -0.4498, -92.8200067890, 537}, {13, -0.2999, -92.8150056789, 446},
                  {10, -0.1500, -92.8050045678, 355}, {0, 0.0, -92.8000012345, 48},
                  {3, 0.1500, -92.8100023456, 140},   {6, 0.3000, -92.8300034567, 231}};
    ASSERT_EQ(j.GeometriesCount(), 6);
    ASSERT_EQ(j.fScanCount, 6);
    EXPECT_TRUE(j.FOneStepPerScanPoint);
    EXPECT_EQ(j.FScanParams.FParams[0].ParamName, "react. coord");
    for (int k = 0; k < 6; ++k) {
        const TPoint& p = points[k];
        const TStepGeometry& g = *j.Step(k);
        SCOPED_TRACE(k);
        EXPECT_NEAR(g.GetVect(1).z, 1.15 + p.structure / 1000.0, 1e-9);
        ASSERT_TRUE(g.FHasEnergy);
        EXPECT_NEAR(g.FEnergy, p.energy, 1e-10);
        EXPECT_NEAR(ParamValue(j, k), p.coord, 1e-9);
        EXPECT_NEAR(j.fScanData[static_cast<size_t>(k)].Energy.value_or(0), p.energy, 1e-10);
        EXPECT_TRUE(HasSourceLine(g, p.pathline - 1));
        EXPECT_TRUE(DescriptionHolds(g, "S_tot="));
        EXPECT_EQ(g.FSCFCycles->CyclesCount(), 2);
    }
    EXPECT_NE(j.Step(3)->Name.find("(TS)"), std::string::npos) << j.Step(3)->Name;
    EXPECT_EQ(j.Step(2)->Name.find("(TS)"), std::string::npos);
    // Each direction's end.
    ASSERT_EQ(j.fdescription.Count(), 2);
    EXPECT_EQ(j.fdescription.LineView(1), "  IRC -- convergence criterion reached.");
    outtest::ExpectQvdRoundTrip(*data, "qchem-paths");
}

// A run of a multi-job file reads its path as a file of its own does, after the first run's
// complex and its two fragment runs.
TEST(QChemPathTest, PathOfALaterRunOfTheFile) {
    const auto data =
        outtest::ReadLines(Join(FixtureLines("qchem/fragments-ccsd_t.out"), FixtureLines("qchem/rpath.out")), jftQChem);
    ASSERT_EQ(data->fjobscount, 4);
    EXPECT_EQ(data->Job(0)->ftype, jtsingle);
    const TJobData& j = *data->Job(3);
    EXPECT_EQ(j.ftype, jtirc);
    ASSERT_EQ(j.GeometriesCount(), 6);
    EXPECT_NEAR(j.Step(5)->FEnergy, -92.8300034567, 1e-10);
}

// Five nodes of ammonia's inversion; the third is the highest. The run goes on to refine
// that node into a transition structure, a calculation of its own, after four SCFs at
// displaced structures of the node that build its approximate Hessian: they are no steps.
TEST(QChemPathTest, FreezingStringNodesAreAPath) {
    const std::vector<std::string> lines = FixtureLines("qchem/fsm.out");
    const double z[5] = {0.34, 0.29, 0.02, -0.29, -0.34};
    struct TCase {
        const char* what;
        std::vector<std::string> lines;
        bool structures;
        double energies[5];
    } cases[] = {
        // The printed string gives the nodes' structures and energies with six digits.
        {"with the printed string", lines, true, {-56.183800, -56.183950, -56.173910, -56.183940, -56.183810}},
        // Without it the nodes are the energies of "Energies of the nodes on the string:".
        {"without the printed string", {}, false, {-56.1838, -56.1840, -56.1739, -56.1839, -56.1838}},
    };
    // The string's block: its title between dashes, then its images up to the closing dashes.
    std::vector<std::string>& bare = cases[1].lines;
    bare = lines;
    const auto title = std::find(bare.begin(), bare.end(), "   STRING");
    ASSERT_NE(title, bare.end());
    const auto close = std::find_if(title + 2, bare.end(), [](const std::string& s) { return s.starts_with("----"); });
    bare.erase(title - 1, close + 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = outtest::ReadLines(c.lines, jftQChem);
        ASSERT_EQ(data->fjobscount, 2);
        const TJobData& j = *data->Job(0);
        EXPECT_EQ(j.ftype, jtirc);
        EXPECT_EQ(j.fname, "Freezing string");
        ASSERT_EQ(j.fatoms.fcount, 4);
        ASSERT_EQ(j.GeometriesCount(), 5);
        ASSERT_EQ(j.fScanCount, 5);
        EXPECT_EQ(j.FScanParams.FParams[0].ParamName, "node");
        for (int k = 0; k < 5; ++k) {
            const TStepGeometry& g = *j.Step(k);
            ASSERT_TRUE(g.FHasEnergy);
            EXPECT_NEAR(g.FEnergy, c.energies[k], 1e-9) << k;
            EXPECT_NEAR(ParamValue(j, k), k + 1, 1e-12);
            EXPECT_TRUE(DescriptionHolds(g, "E" + std::to_string(k + 1) + ": ")) << k;
            if (c.structures) EXPECT_NEAR(g.GetVect(0).z, z[k], 1e-8) << k;
            else EXPECT_EQ(g.fcount, 0) << k;
        }
        EXPECT_NE(j.Step(2)->Name.find("(max)"), std::string::npos) << j.Step(2)->Name;
        // The refinement starts from its own structure and reads as an optimisation: its first
        // cycle and the structure after it.
        const TJobData& r = *data->Job(1);
        EXPECT_EQ(r.ftype, jtopt);
        ASSERT_EQ(r.GeometriesCount(), 2);
        EXPECT_NEAR(r.Step(0)->GetVect(0).z, z[2] + 0.004, 1e-9);
        EXPECT_NEAR(r.Step(0)->FEnergy, -56.173920060, 1e-9);
        EXPECT_NEAR(r.Step(1)->GetVect(0).z, z[2] + 0.005, 1e-9);
        outtest::ExpectQvdRoundTrip(*data, "qchem-paths");
    }
}

} // namespace qchempathtest
