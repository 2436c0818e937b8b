// PSI4 outputs: atoms, SCF and coupled-cluster energies, dipoles, optimisation
// steps, finite-difference frequencies and real outputs of PSI4 1.1 to 1.7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/psi4_reader.h"

namespace {

using outtest::Join;
using outtest::L;

std::vector<std::string> Water(const char* unit = "Angstrom") {
    return {L({{5, std::string("Geometry (in ") + unit + "), charge = 0, multiplicity = 1:"}}), "",
            L({{8, "Center              X                  Y                   Z               Mass"}}),
            L({{5, "------------   -----------------  -----------------  -----------------  -----------------"}}),
            L({{12, "O"}, {23, "0.000000000000"}, {42, "0.000000000000"}, {60, "-0.068516219320"}}),
            L({{12, "H"}, {23, "0.000000000000"}, {41, "-0.790689573744"}, {61, "0.543701060715"}}),
            L({{12, "H"}, {23, "1.000000000000"}, {42, "0.790689573744"}, {61, "0.543701060715"}}), ""};
}

TEST(Psi4ReaderTest, CoupledClusterIterationsBecomeTotalEnergies) {
    const auto data = outtest::ReadLines(
        Join(Water(), {L({{3, "Iter             Energy              RMS        T1Diag      D1Diag    New D1Diag"}}),
                       L({{3, "----     ---------------------    ---------   ----------  ----------  ----------"}}),
                       L({{6, "0"}, {15, "-0.200000000000000"}}), L({{6, "1"}, {15, "-0.210000000000000"}}), "",
                       L({{2, "SCF energy       (wfn)     ="}, {33, "-76.000000000000000"}}),
                       L({{2, "CCSD correlation energy"}, {41, "-0.210000000000000"}}),
                       L({{2, "Total CCSD energy"}, {33, "-76.210000000000000"}}), L({{7, "* CCSD total energy"}})}),
        jftPSI);
    ASSERT_EQ(data->fjobscount, 1);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_TRUE(g.FHasEnergy);
    EXPECT_NEAR(g.FEnergy, -76.21, 1e-12);
    ASSERT_EQ(g.FSCFCycles->CyclesCount, 2);
    EXPECT_NEAR(g.FSCFCycles->Cycles[0].Energy.value_or(0), -76.2, 1e-12);
    EXPECT_NEAR(g.FSCFCycles->Cycles[1].Energy.value_or(0), -76.21, 1e-12);
}

TEST(Psi4ReaderTest, BohrTablesAreConverted) {
    // Newer versions print some tables in bohr and say so in the title.
    for (const char* unit : {"Angstrom", "Bohr"}) {
        const auto data = outtest::ReadLines(Water(unit), jftPSI);
        const double k = std::string(unit) == "Bohr" ? 0.529177249 : 1.0;
        EXPECT_NEAR(data->Job(0)->fMainGeometry->GetVect(2).x, k, 1e-12) << unit;
    }
}

TEST(Psi4ReaderTest, RealFiniteDifferenceFrequenciesAndIrc) {
    QV_REQUIRE_TESTDATA("psi4/psi4__tests--fd-freq-energy--output.ref");
    const auto fd = outtest::ReadTestData("psi4/psi4__tests--fd-freq-energy--output.ref");
    const TJobData& f = *fd->Job(0);
    EXPECT_EQ(f.ftype, jtfreq);
    // The structure of the job, not a displaced one (they follow "Loading displacement 2 of").
    EXPECT_NEAR(f.fMainGeometry->GetVect(0).z, -0.071155726193, 1e-12);
    ASSERT_EQ(f.FFrequenciesCount, 3);
    EXPECT_NEAR(f.Mode(0)->Freq(), 2169.97, 1e-9);
    EXPECT_NEAR(f.Mode(0)->GetVect(0).z, 0.066, 1e-9);

    QV_REQUIRE_TESTDATA("psi4/psi4__tests--opt-irc-1--output.ref");
    const auto irc = outtest::ReadTestData("psi4/psi4__tests--opt-irc-1--output.ref");
    const TJobData& i = *irc->Job(0);
    EXPECT_EQ(i.ftype, jtoptfreq);
    EXPECT_GT(i.fGeometriesCount, 10);
    EXPECT_TRUE(i.Step(0)->HasGrad());
    // "651.43i" is an imaginary mode.
    ASSERT_GT(i.FFrequenciesCount, 0);
    EXPECT_NEAR(i.Mode(0)->Freq(), -651.43, 1e-9);
}

// Each frequency calculation of one output (all modes, the A1 ones, the B2 one, all by a
// 5-point formula) is its own job with its own modes.
TEST(Psi4ReaderTest, RealFrequencyCalculationsAreJobsOfTheirOwn) {
    QV_REQUIRE_TESTDATA("psi4/psi4__tests--fd-freq-gradient--output.ref");
    const auto data = outtest::ReadTestData("psi4/psi4__tests--fd-freq-gradient--output.ref");
    ASSERT_EQ(data->fjobscount, 4);
    const std::vector<std::vector<double>> freqs = {
        {2170.02, 4140.01, 4391.10}, {2170.02, 4140.01}, {4391.10}, {2170.05, 4140.00, 4391.07}};
    for (int k = 0; k < 4; ++k) {
        const TJobData& j = *data->Job(k);
        EXPECT_EQ(j.ftype, jtfreq) << k;
        EXPECT_EQ(j.fatoms.fcount, 3) << k;
        ASSERT_EQ(j.FFrequenciesCount, static_cast<int>(freqs[k].size())) << k;
        for (int m = 0; m < j.FFrequenciesCount; ++m) EXPECT_NEAR(j.Mode(m)->Freq(), freqs[k][m], 1e-9) << k;
    }
}

// The optimiser ends with the energy of the final structure and prints that structure;
// the last step is the structure it was handed last, with no SCF after it.
TEST(Psi4ReaderTest, ConvergedOptimisationEndsWithItsFinalGeometry) {
    const std::string banner = "\t\t\t OPTKING 2.0: for geometry optimizations ";
    // The optimiser's "Geometry and Gradient" rows (bohr): the structure, then its gradient.
    auto row = [](const char* y, const char* z) { return L({{2, "O"}, {15, "0.0000000000"}, {34, y}, {53, z}}); };
    const std::vector<std::string> handed = {
        L({{2, "---Fragment 1 Geometry and Gradient---"}}), row("0.0000000000", "-0.1300000000"),
        row("1.4000000000", "0.9800000000"),          row("1.4100000000", "0.9800000000"),
        row("0.0000000000", "-0.0020000000"),         row("0.0020000000", "0.0010000000"),
        row("0.0020000000", "0.0010000000"),          ""};
    const std::vector<std::string> end = {"  **** Optimization is complete! (in 2 steps) ****",
                                          "\tFinal energy is   -76.0212345678",
                                          "",
                                          "    Final optimized geometry and variables:",
                                          "    Molecular point group: c2v",
                                          "",
                                          "    Geometry (in Angstrom), charge = 0, multiplicity = 1:",
                                          "",
                                          "    O            0.000000000000     0.000000000000    -0.071174077800",
                                          "    H            0.000000000000    -0.758045147800     0.564792132100",
                                          "    H            0.000000000000     0.758045147800     0.564792132100",
                                          ""};
    const std::vector<std::string> lines =
        Join(Join(Join(Water(), {L({{3, "@RHF Final Energy:   -76.0100000000"}}), banner}),
                  Join(Water(), {L({{3, "@RHF Final Energy:   -76.0200000000"}}), banner})),
             Join(handed, end));
    const auto data = outtest::ReadLines(lines, jftPSI);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.fGeometriesCount, 2);
    EXPECT_NEAR(j.Step(0)->FEnergy, -76.02, 1e-12);
    ASSERT_TRUE(j.Step(1)->FHasEnergy);
    EXPECT_NEAR(j.Step(1)->FEnergy, -76.0212345678, 1e-12);
    const TStepGeometry& m = *j.fMainGeometry;
    ASSERT_TRUE(m.existing);
    ASSERT_TRUE(m.FHasEnergy);
    EXPECT_NEAR(m.FEnergy, -76.0212345678, 1e-12);
    EXPECT_NEAR(m.GetVect(0).z, -0.0711740778, 1e-12);
    EXPECT_NEAR(m.GetVect(2).y, 0.7580451478, 1e-12);

    // A real converged run without the optimiser's energy line: the last step's energy.
    QV_REQUIRE_TESTDATA("psi4/cclib__basicPsi4-1.7--dvb_gopt_rks.out");
    const auto dvb = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--dvb_gopt_rks.out");
    const TStepGeometry& d = *dvb->Job(0)->fMainGeometry;
    ASSERT_TRUE(d.existing);
    EXPECT_NEAR(d.GetVect(0).x, -1.417244680172, 1e-12);
    EXPECT_NEAR(d.FEnergy, -382.30824881959580, 1e-10);
}

TEST(Psi4ReaderTest, FragmentsSeparatedByDashesAreAllRead) {
    std::vector<std::string> t = Water();
    t.insert(t.begin() + 5, L({{5, "------------   -----------------  -----------------  -----------------  -----------------"}}));
    const auto data = outtest::ReadLines(t, jftPSI);
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms[2], 1);
    EXPECT_FALSE(j.FSignificantReadError);
    ASSERT_EQ(j.fMainGeometry->fcount, 3);
    EXPECT_NEAR(j.fMainGeometry->GetVect(2).x, 1.0, 1e-12);
}

TEST(Psi4ReaderTest, ScfIterationsOfEveryMethodNameAndTheFinalEnergy) {
    // "@RHF iter" puts "iter" at column 9, "@DF-RKS iter" at 12; the guess lines "iter SAD:"
    // and "iter   0:" are no iterations.
    const auto data = outtest::ReadLines(
        Join(Water(), {L({{4, "@DF-RKS iter SAD:"}, {22, "-75.00000000000000"}}),
                       L({{4, "@DF-RKS iter   0:"}, {22, "-75.50000000000000"}}),
                       L({{4, "@DF-RKS iter   1:"}, {22, "-76.00000000000000"}}), L({{4, "@RHF iter   2:"}, {20, "-76.10000000000000"}}),
                       L({{4, "@ROHF iter   3:"}, {21, "-76.20000000000000"}}), "",
                       L({{3, "@RHF Final Energy:"}, {22, "-76.20000000000001"}})}),
        jftPSI);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_EQ(g.FSCFCycles->CyclesCount, 3);
    EXPECT_NEAR(g.FSCFCycles->Cycles[1].Energy.value_or(0), -76.1, 1e-12);
    ASSERT_TRUE(g.FHasEnergy);
    EXPECT_NEAR(g.FEnergy, -76.20000000000001, 1e-14);
}

TEST(Psi4ReaderTest, DipoleLayoutsOfLaterVersions) {
    const double k = 2.5417464519;
    struct Case {
        std::vector<std::string> lines;
        TVect dipole;
    };
    const Case cases[] = {
        {{L({{3, "Dipole Moment: [D]"}}),
          L({{6, "X:     0.1000      Y:     0.2000      Z:    -2.0790     Total:     2.0910"}})},
         {0.1, 0.2, -2.079}},
        {{L({{2, "Multipole Moments:"}}), "",
          L({{2, "------------------------------------------------------------------------------------"}}),
          L({{6, "Multipole            Electronic (a.u.)      Nuclear  (a.u.)        Total (a.u.)"}}),
          L({{2, "------------------------------------------------------------------------------------"}}), "",
          L({{2, "L = 1.  Multiply by 2.5417464519 to convert [e a0] to [Debye]"}}),
          L({{2, "Dipole X            :"}, {33, "0.0000000"}, {54, "0.0000000"}, {75, "0.1000000"}}),
          L({{2, "Dipole Y            :"}, {33, "0.0000000"}, {54, "0.0000000"}, {74, "-0.2000000"}}),
          L({{2, "Dipole Z            :"}, {33, "1.0000000"}, {54, "0.0000000"}, {75, "1.0000000"}})},
         {0.1 * k, -0.2 * k, k}},
    };
    for (const Case& c : cases) {
        const auto data = outtest::ReadLines(Join(Water(), c.lines), jftPSI);
        const TStepGeometry& g = *data->Job(0)->fMainGeometry;
        ASSERT_TRUE(g.FHasDipole) << c.lines[0];
        EXPECT_NEAR(g.FDipole.x, c.dipole.x, 1e-12) << c.lines[0];
        EXPECT_NEAR(g.FDipole.y, c.dipole.y, 1e-12) << c.lines[0];
        EXPECT_NEAR(g.FDipole.z, c.dipole.z, 1e-12) << c.lines[0];
    }
}

TEST(Psi4ReaderTest, VibrationTableOfLaterVersions) {
    const auto data = outtest::ReadLines(
        Join(Water(), {L({{3, "==> Harmonic Vibrational Analysis <=="}}), "",
                       L({{3, "Vibration"}, {33, "7"}, {53, "8"}}),
                       L({{3, "Freq [cm^-1]"}, {29, "651.4299i"}, {48, "3727.9955"}}),
                       L({{3, "Irrep"}, {33, "A1"}, {53, "B2"}}),
                       L({{3, "IR activ [km/mol]"}, {31, "12.5000"}, {51, "0.0544"}}),
                       L({{3, "----------------------------------------------------------------------------------"}}),
                       L({{7, "1   O"}, {24, "-0.00 -0.00 -0.07    0.00 -0.00  0.05"}}),
                       L({{7, "2   H"}, {24, " 0.00  0.43  0.56    0.00  0.58 -0.40"}}),
                       L({{7, "3   H"}, {24, " 0.00 -0.43  0.56    0.00 -0.58 -0.40"}}), ""}),
        jftPSI);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.FFrequenciesCount, 2);
    EXPECT_NEAR(j.Mode(0)->Freq(), -651.4299, 1e-9);
    EXPECT_NEAR(j.Mode(1)->Freq(), 3727.9955, 1e-9);
    EXPECT_TRUE(j.Mode(1)->FIRInten.has_value());
    EXPECT_NEAR(j.Mode(1)->FIRInten.value(), 0.0544, 1e-12);
    EXPECT_NEAR(j.Mode(0)->GetVect(1).y, 0.43, 1e-12);
    EXPECT_NEAR(j.Mode(1)->GetVect(2).z, -0.40, 1e-12);
}

TEST(Psi4ReaderTest, RealOutputsOfLaterVersions) {
    QV_REQUIRE_TESTDATA("psi4/cclib__basicPsi4-1.7--dvb_sp_rks.out");
    const auto sp = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--dvb_sp_rks.out");
    const TStepGeometry& s = *sp->Job(0)->fMainGeometry;
    EXPECT_NEAR(s.FEnergy, -382.31091156274687, 1e-10);
    EXPECT_EQ(s.FSCFCycles->CyclesCount, 8);
    EXPECT_TRUE(s.FHasDipole);

    // PSI4 1.7's optimiser banner stands further right.
    const auto opt = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--dvb_gopt_rks.out");
    const TJobData& o = *opt->Job(0);
    EXPECT_EQ(o.ftype, jtopt);
    EXPECT_NEAR(o.fStartGeometry->FEnergy, -382.30822439326533, 1e-10);
    ASSERT_EQ(o.fGeometriesCount, 2);
    EXPECT_NEAR(o.Step(0)->FEnergy, -382.30824776651332, 1e-10);
    EXPECT_NEAR(o.Step(1)->FEnergy, -382.30824881959580, 1e-10);

    // Frequencies by finite differences, every computation with its own banner:
    // the job's structure and energy are those of the first computation.
    const auto ir = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--dvb_ir_rhf.out");
    const TJobData& f = *ir->Job(0);
    EXPECT_EQ(f.ftype, jtfreq);
    EXPECT_NEAR(f.fMainGeometry->FEnergy, -379.77011152016200, 1e-10);
    ASSERT_EQ(f.FFrequenciesCount, 54);
    EXPECT_NEAR(f.Mode(0)->Freq(), 137.2531, 1e-9);
    EXPECT_NEAR(f.Mode(0)->FIRInten.value(), 0.0544, 1e-12);

    QV_REQUIRE_TESTDATA("generated/psi4/water_b3lyp_optfreq/water_optfreq.out");
    const auto wf = outtest::ReadTestData("generated/psi4/water_b3lyp_optfreq/water_optfreq.out");
    const TJobData& w = *wf->Job(0);
    EXPECT_EQ(w.ftype, jtoptfreq);
    ASSERT_EQ(w.fGeometriesCount, 3);
    EXPECT_NEAR(w.Step(2)->FEnergy, -76.40895382290482, 1e-10);
    ASSERT_EQ(w.FFrequenciesCount, 3);
    EXPECT_NEAR(w.Mode(2)->Freq(), 3849.7953, 1e-9);
    EXPECT_NEAR(w.Mode(2)->GetVect(2).z, 0.44, 1e-12);
    EXPECT_NEAR(w.Step(2)->FDipole.z, -2.096, 1e-12);
}

} // namespace
