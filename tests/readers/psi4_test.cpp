// PSI4 outputs: every calculation of an output its own job, atoms, SCF, correlated and
// composite energies, dipoles, optimisation steps, finite-difference frequencies and real
// outputs of PSI4 1.1 to 1.11.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/psi4_reader.h"
#include "source_lines.h"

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
    ASSERT_EQ(g.FSCFCycles->CyclesCount(), 2);
    EXPECT_NEAR(g.FSCFCycles->Cycles[0].Energy.value_or(0), -76.2, 1e-12);
    EXPECT_NEAR(g.FSCFCycles->Cycles[1].Energy.value_or(0), -76.21, 1e-12);

    // A CCSD(T) run: its total is the (T) one, the CCSD iterations become totals with the
    // SCF energy (not with the (T) total).
    QV_REQUIRE_TESTDATA("psi4/cclib__basicPsi4-1.7--water_ccsd(t).out");
    const auto real = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--water_ccsd(t).out");
    const TStepGeometry& r = *real->Job(0)->fMainGeometry;
    EXPECT_NEAR(r.FEnergy, -75.017834880709472, 1e-12);
    ASSERT_EQ(r.FSCFCycles->CyclesCount(), 17);
    EXPECT_NEAR(r.FSCFCycles->Cycles[7].Energy.value_or(0), -74.96432876674535 - 0.038049938400397, 1e-12);
    EXPECT_NEAR(r.FSCFCycles->Cycles[16].Energy.value_or(0), -74.96432876674535 - 0.053429410911122, 1e-12);
}

// The local correlation methods print their iterations as "@LMP2 iter 1:" with correlation
// energies: they are no SCF cycles.
TEST(Psi4ReaderTest, LocalCorrelationIterationsAreNoScfCycles) {
    for (const auto& [file, cycles] : {std::pair{"psi4/psi4__tests--dlpnocc-1--output.ref", 9},
                                       std::pair{"psi4/psi4__tests--dlpnomp2-1--output.ref", 10}}) {
        SCOPED_TRACE(file);
        QV_REQUIRE_TESTDATA(file);
        const auto data = outtest::ReadTestData(file);
        const TStepGeometry& g = *data->Job(data->fjobscount - 1)->fMainGeometry;
        ASSERT_EQ(g.FSCFCycles->CyclesCount(), cycles);
        for (const auto& c : g.FSCFCycles->Cycles) EXPECT_LT(c.Energy.value_or(0), -70.0);
    }
}

TEST(Psi4ReaderTest, BohrTablesAreConverted) {
    // Newer versions print some tables in bohr and say so in the title.
    for (const char* unit : {"Angstrom", "Bohr"}) {
        const auto data = outtest::ReadLines(Water(unit), jftPSI);
        const double k = std::string(unit) == "Bohr" ? 0.529177249 : 1.0;
        EXPECT_NEAR(data->Job(0)->fMainGeometry->GetVect(2).x, k, 1e-12) << unit;
    }
}

// frequencies() and then optimize() (an IRC) are two jobs; each structure the optimiser
// computed is a step with its own energy and the gradient it printed for it.
TEST(Psi4ReaderTest, RealIrcAfterFrequencies) {
    QV_REQUIRE_TESTDATA("psi4/psi4__tests--opt-irc-1--output.ref");
    const auto irc = outtest::ReadTestData("psi4/psi4__tests--opt-irc-1--output.ref");
    ASSERT_EQ(irc->fjobscount, 2);
    const TJobData& f = *irc->Job(0);
    EXPECT_EQ(f.ftype, jtfreq);
    // "651.43i" is an imaginary mode.
    ASSERT_EQ(f.FrequenciesCount(), 6);
    EXPECT_NEAR(f.Mode(0)->Freq(), -651.43, 1e-9);
    const TJobData& i = *irc->Job(1);
    EXPECT_EQ(i.ftype, jtopt);
    ASSERT_EQ(i.GeometriesCount(), 43);
    EXPECT_NEAR(i.Step(0)->FEnergy, -150.80654620973291, 1e-10);
    EXPECT_NEAR(i.Step(1)->FEnergy, -150.80685978503186, 1e-10);
    for (int k = 0; k < 2; ++k) {
        // The optimiser's rows after the step's own table: its structure (in bohr) and gradient.
        const TStepGeometry& g = *i.Step(k);
        ASSERT_TRUE(g.HasGrad()) << k;
        EXPECT_EQ(g.FGradients.Grads[0].fcount, 4) << k;
    }
    EXPECT_NEAR(i.Step(0)->GetVect(0).y, 0.980353033500, 1e-9);
    EXPECT_NEAR(i.Step(1)->GetVect(0).x, 0.026729009, 1e-9);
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
        ASSERT_EQ(j.FrequenciesCount(), static_cast<int>(freqs[k].size())) << k;
        for (int m = 0; m < j.FrequenciesCount(); ++m) EXPECT_NEAR(j.Mode(m)->Freq(), freqs[k][m], 1e-9) << k;
    }
}

// The optimiser ends with the energy of the final structure and prints that structure.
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
    // One step for each structure the optimiser took a step from, with that structure's
    // energy; the optimiser's own rows give the gradient of the structure before them.
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_NEAR(j.Step(0)->FEnergy, -76.01, 1e-12);
    EXPECT_NEAR(j.Step(1)->FEnergy, -76.02, 1e-12);
    EXPECT_NEAR(j.Step(1)->GetVect(0).z, -0.068516219320, 1e-12);
    EXPECT_FALSE(j.Step(0)->HasGrad());
    ASSERT_TRUE(j.Step(1)->HasGrad());
    EXPECT_NEAR(j.Step(1)->FGradients.Grads[0].GetVect(0).z, 0.002 * 0.529177249, 1e-12);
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
    ASSERT_EQ(g.FSCFCycles->CyclesCount(), 3);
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
    ASSERT_EQ(j.FrequenciesCount(), 2);
    EXPECT_NEAR(j.Mode(0)->Freq(), -651.4299, 1e-9);
    EXPECT_NEAR(j.Mode(1)->Freq(), 3727.9955, 1e-9);
    EXPECT_TRUE(j.Mode(1)->FIRInten.has_value());
    EXPECT_NEAR(j.Mode(1)->FIRInten.value(), 0.0544, 1e-12);
    EXPECT_NEAR(j.Mode(0)->GetVect(1).y, 0.43, 1e-12);
    EXPECT_NEAR(j.Mode(1)->GetVect(2).z, -0.40, 1e-12);
    EXPECT_EQ(j.Mode(0)->FSym, "A1");
    EXPECT_EQ(j.Mode(1)->FSym, "B2");
}

TEST(Psi4ReaderTest, RealOutputsOfLaterVersions) {
    QV_REQUIRE_TESTDATA("psi4/cclib__basicPsi4-1.7--dvb_sp_rks.out");
    const auto sp = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--dvb_sp_rks.out");
    const TStepGeometry& s = *sp->Job(0)->fMainGeometry;
    EXPECT_NEAR(s.FEnergy, -382.31091156274687, 1e-10);
    EXPECT_EQ(s.FSCFCycles->CyclesCount(), 8);
    EXPECT_TRUE(s.FHasDipole);

    // PSI4 1.7's optimiser banner stands further right.
    const auto opt = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--dvb_gopt_rks.out");
    const TJobData& o = *opt->Job(0);
    EXPECT_EQ(o.ftype, jtopt);
    EXPECT_NEAR(o.fStartGeometry->FEnergy, -382.30822439326533, 1e-10);
    ASSERT_EQ(o.GeometriesCount(), 3);
    EXPECT_NEAR(o.Step(0)->FEnergy, -382.30822439326533, 1e-10);
    EXPECT_NEAR(o.Step(1)->FEnergy, -382.30824776651332, 1e-10);
    EXPECT_NEAR(o.Step(2)->FEnergy, -382.30824881959580, 1e-10);

    // Frequencies by finite differences, every computation with its own banner:
    // the job's structure and energy are those of the first computation.
    const auto ir = outtest::ReadTestData("psi4/cclib__basicPsi4-1.7--dvb_ir_rhf.out");
    const TJobData& f = *ir->Job(0);
    EXPECT_EQ(f.ftype, jtfreq);
    EXPECT_NEAR(f.fMainGeometry->FEnergy, -379.77011152016200, 1e-10);
    ASSERT_EQ(f.FrequenciesCount(), 54);
    EXPECT_NEAR(f.Mode(0)->Freq(), 137.2531, 1e-9);
    EXPECT_NEAR(f.Mode(0)->FIRInten.value(), 0.0544, 1e-12);

    // optimize() and then frequency(): two jobs, the frequencies at the optimised structure.
    QV_REQUIRE_TESTDATA("generated/psi4/water_b3lyp_optfreq/water_optfreq.out");
    const auto wf = outtest::ReadTestData("generated/psi4/water_b3lyp_optfreq/water_optfreq.out");
    ASSERT_EQ(wf->fjobscount, 2);
    const TJobData& w = *wf->Job(0);
    EXPECT_EQ(w.ftype, jtopt);
    ASSERT_EQ(w.GeometriesCount(), 3);
    EXPECT_NEAR(w.Step(2)->FEnergy, -76.40895382290476, 1e-10);
    EXPECT_NEAR(w.Step(2)->FDipole.z, -2.096, 1e-12);
    const TJobData& wfreq = *wf->Job(1);
    EXPECT_EQ(wfreq.ftype, jtfreq);
    ASSERT_EQ(wfreq.FrequenciesCount(), 3);
    EXPECT_NEAR(wfreq.Mode(2)->Freq(), 3849.7953, 1e-9);
    EXPECT_NEAR(wfreq.Mode(2)->GetVect(2).z, 0.44, 1e-12);
    EXPECT_NEAR(wfreq.fMainGeometry->GetVect(1).y, 0.761309114745, 1e-12);
}

// Spin-component-scaled totals printed after the method's own are no level of their own.
TEST(Psi4ReaderTest, SpinScaledTotalsAreNoLevelOfTheirOwn) {
    const auto data = outtest::ReadLines(
        Join(Water(), {L({{3, "@RHF Final Energy:"}, {22, "-76.00000000000000"}}), "",
                       L({{7, "* MP2 total energy                      =  -76.200000000000000"}}),
                       L({{7, "* SCS-MP2 total energy                  =  -76.190000000000000"}}),
                       L({{2, "SOS-MP2 Total Energy (a.u.)        :   -76.18000000000000"}}),
                       L({{2, "@Total SCS-DLPNO-MP2 Energy: -76.170000000000"}})}),
        jftPSI);
    EXPECT_NEAR(data->Job(0)->fMainGeometry->FEnergy, -76.2, 1e-12);
}

// An optimisation whose gradients come from finite differences of energies: each step is the
// structure without displacement of its series (these versions compute it last), with its energy.
TEST(Psi4ReaderTest, OptimisationByFiniteDifferencesStepsFromTheUndisplacedStructures) {
    auto point = [](int k, const char* z, const char* e) {
        std::vector<std::string> t = Water();
        t[4] = L({{12, "O"}, {23, "0.000000000000"}, {42, "0.000000000000"}, {60, z}});
        return Join(Join({L({{3, "//    Loading displacement " + std::to_string(k) + " of 3    //"}})}, t),
                    {L({{3, "@RHF Final Energy:"}, {22, e}}), ""});
    };
    const std::string banner = "\t\t\t OPTKING 2.0: for geometry optimizations ";
    std::vector<std::string> lines;
    for (int step = 0; step < 2; ++step) {
        const char* z[][3] = {{"-0.058000000000", "-0.078000000000", "-0.068000000000"},
                              {"-0.061000000000", "-0.081000000000", "-0.071000000000"}};
        const char* e[][3] = {{"-76.0101", "-76.0102", "-76.0100"}, {"-76.0201", "-76.0202", "-76.0200"}};
        for (int k = 0; k < 3; ++k) lines = Join(lines, point(k + 1, z[step][k], e[step][k]));
        lines.push_back(banner);
    }
    const auto data = outtest::ReadLines(lines, jftPSI);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_NEAR(j.Step(0)->GetVect(0).z, -0.068, 1e-12);
    EXPECT_NEAR(j.Step(0)->FEnergy, -76.01, 1e-12);
    EXPECT_NEAR(j.Step(1)->GetVect(0).z, -0.071, 1e-12);
    EXPECT_NEAR(j.Step(1)->FEnergy, -76.02, 1e-12);
}

// Every calculation of a real output is a job of its own, in file order. Its structure is
// the one the calculation stands for (of finite differences the structure without
// displacement, of an n-body calculation the whole complex, of an optimisation its final
// one) and its energy the highest level it completed there, as the program printed its
// total: the line that prints it is in the structure's description and source references.
// The job has the charge and multiplicity of its molecule block.
// The 0-based line n of a file.
std::string FileLine(const std::string& path, int n) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    for (int k = 0; k <= n && std::getline(f, line); ++k) {}
    return line;
}

struct TCalculationCase {
    const char* file;
    int jobs;         // jobs of the file
    int job;          // 1-based
    bool laststep;    // the job's last step is checked, else its structure
    double energy;
    int energyline;   // 1-based
    int rowline;      // 1-based line of the structure's first atom
    int modes;
    const char* name = nullptr;  // nullptr: the name of the job's kind
    int atoms = 0;               // 0: not checked
    int scfline = 0;             // 1-based line of the SCF total a printed correlation energy adds to
    int multiplicity = 1;        // of the molecule block (every job here is neutral)
    const char* sym = nullptr;   // the first mode's irrep; nullptr: not checked
};

TEST(Psi4ReaderTest, EveryCalculationIsAJobWithItsStructureAndItsHighestTotal) {
    const std::string iso = "psi4/psi4__tests--freq-isotope2--output.ref";
    const TCalculationCase cases[] = {
        // Correlated totals: CCSD(T), OMP2 (not its SCS/SOS variants), DLPNO-CCSD(T).
        {"psi4/cclib__basicPsi4-1.7--water_ccsd(t).out", 1, 1, false, -75.017834880709472, 482, 90, 0},
        {"psi4/psi4__tests--omp2-1--output.ref", 1, 1, false, -76.23167597922692, 491, 89, 0},
        {"psi4/psi4__tests--dlpnocc-1--output.ref", 1, 1, false, -76.241120282554, 832, 138, 0},
        // ccenergy/cctriples: the CCSD(T) total after the lines marked (file100), not the
        // reference; the tests' verdicts after it ("SCF energy....PASSED") are no energy.
        {"psi4/psi4__tests--cc8a--output.ref", 1, 1, false, -92.490873565316235, 636, 97, 0, nullptr, 0, 0, 2},
        // fnocc: "* CCSD total energy:" with a colon.
        {"psi4/psi4__tests--fnocc7--output.ref", 1, 1, false, -76.344661646980, 404, 97, 0},
        // DF-MP2, then two DLPNO-MP2 runs that print the SCF total and the correlation energy only.
        {"psi4/psi4__tests--dlpnomp2-1--output.ref", 3, 1, false, -76.2283664020993399, 356, 138, 0},
        {"psi4/psi4__tests--dlpnomp2-1--output.ref", 3, 2, false, -76.0267872755937049 - 0.201577801983, 712, 417, 0,
         nullptr, 3, 553},
        {"psi4/psi4__tests--dlpnomp2-1--output.ref", 3, 3, false, -76.0267872755956517 - 0.201579126405, 1060, 765, 0,
         nullptr, 3, 901},
        // The SAD guess's one-atom tables (sad_print 2) are not the structure.
        {"psi4/psi4__tests--sad1--output.ref", 2, 1, false, -76.01678947133695, 362, 122, 0, nullptr, 3},
        {"psi4/psi4__tests--sad1--output.ref", 2, 2, false, -76.01678947133695, 675, 435, 0, nullptr, 3},
        // Counterpoise MP2: the complex with every atom real and its unscaled DF-MP2 total.
        {"psi4/psi4__tests--mp2-def2--output.ref", 1, 1, false, -398.2078403562492213, 1228, 894, 0},
        // Four n-body calls on a helium tetramer: the total of the treatment each asks first
        // (of bsse_type=["nocp", "cp", "vmfc"] nocp, whose table comes second), three of them
        // with max_nbody=3, which never compute the tetramer itself.
        {"psi4/psi4__tests--nbody-he-4b--output.ref", 4, 1, false, -11.522948420000, 22865, 22589, 0, nullptr, 4},
        {"psi4/psi4__tests--nbody-he-4b--output.ref", 4, 2, false, -11.523005411447, 27799, 23065, 0, nullptr, 4},
        {"psi4/psi4__tests--nbody-he-4b--output.ref", 4, 3, false, -11.522640167467, 37630, 27936, 0, nullptr, 4},
        {"psi4/psi4__tests--nbody-he-4b--output.ref", 4, 4, false, -11.522627256726, 55013, 37767, 0, nullptr, 4},
        // Seven energy() calls, four of them cbs(): SCF, the total CBS of each, DF-MP2.
        {"psi4/psi4__tests--cbs-xtpl-energy--output.ref", 7, 1, false, -76.02139746463145, 263, 134, 0},
        {"psi4/psi4__tests--cbs-xtpl-energy--output.ref", 7, 3, false, -76.05912472, 991, 557, 0},
        {"psi4/psi4__tests--cbs-xtpl-energy--output.ref", 7, 5, false, -76.2612167023710015, 1746, 1521, 0},
        {"psi4/psi4__tests--cbs-xtpl-energy--output.ref", 7, 7, false, -76.36677786, 2726, 2120, 0},
        // The twelve points of a scan, each with its own structure.
        {"psi4/psi4__tests--scf4--output.ref", 12, 1, false, -76.02132544789563, 256, 134, 0},
        {"psi4/psi4__tests--scf4--output.ref", 12, 12, false, -75.98979578551820, 2441, 2318, 0},
        {"psi4/psi4__tests--scf1--output.ref", 2, 2, false, -25.10354689697802, 420, 301, 0},
        // Two optimisations; the second gives up after two steps.
        {"psi4/psi4__tests--opt1--output.ref", 2, 1, false, -74.9659011686752, 1452, 1455, 0},
        {"psi4/psi4__tests--opt1--output.ref", 2, 2, true, -76.02701292145494, 2023, 1877, 0},
        {"psi4/psi4__tests--opt2--output.ref", 2, 1, false, -115.8302823572751, 1694, 1715, 0},
        {"psi4/psi4__tests--opt2--output.ref", 2, 2, false, -115.8302821713515, 4915, 4936, 0},
        {"psi4/cclib__basicPsi4-1.7--dvb_gopt_rks.out", 1, 1, true, -382.30824881959580, 1816, 1592, 0},
        // An analytic gradient, then gradients by finite differences of energies (3 and 5
        // points): the undisplaced structure and its energy, for RHF, ROHF and UHF.
        {"psi4/psi4__tests--scf6--output.ref", 9, 1, false, -76.02139746388085, 277, 147, 0},
        {"psi4/psi4__tests--scf6--output.ref", 9, 2, false, -76.0213974639, 1431, 1255, 0},
        // Six gradient() calls on cbs(): analytic ones with the total CBS, those by finite
        // differences of cbs() energies at the reference structure (the last displacement).
        {"psi4/psi4__tests--cbs-xtpl-gradient--output.ref", 6, 2, false, -5.7168802721, 953, 785, 0},
        {"psi4/psi4__tests--cbs-xtpl-gradient--output.ref", 6, 3, false, -5.7197306209, 2352, 1946, 0, nullptr, 2},
        {"psi4/psi4__tests--cbs-xtpl-gradient--output.ref", 6, 4, false, -5.71973062, 2937, 2422, 0},
        {"psi4/psi4__tests--cbs-xtpl-gradient--output.ref", 6, 6, false, -5.7898461552, 7077, 6250, 0, nullptr, 2},
        // Frequencies by finite differences: the structure without displacement, the last
        // one of these versions, the first one of later ones.
        {"psi4/psi4__tests--fd-freq-energy--output.ref", 1, 1, false, -74.9659011923, 2651, 2491, 3},
        {"psi4/psi4__tests--fd-freq-gradient--output.ref", 4, 1, false, -74.96590119230017, 1544, 1429, 3},
        {"psi4/psi4__tests--fd-freq-gradient--output.ref", 4, 3, false, -74.96590119230018, 3557, 3442, 1},
        {"psi4/psi4__tests--opt-irc-1--output.ref", 2, 1, false, -150.80654620960209, 2873, 2736, 6},
        {"psi4/psi4__tests--opt-irc-1--output.ref", 2, 2, false, -150.8199861867830, 19675, 19772, 0},
        // The irreps of the modes, where the molecule has symmetry.
        {"psi4/cclib__basicPsi4-1.7--dvb_ir_rhf.out", 1, 1, false, -379.77011152016200, 401, 237, 54, nullptr, 0, 0, 1, "Au"},
        {"generated/psi4/water_b3lyp_optfreq/water_optfreq.out", 2, 2, false, -76.40895382290481, 1962, 1794, 3,
         nullptr, 0, 0, 1, "A1"},
        // An optimisation, frequencies and five analyses of the same Hessian with other masses.
        {iso.c_str(), 7, 1, false, -74.9659011923000, 2764, 2767, 0},
        {iso.c_str(), 7, 2, false, -74.96590119230009, 2936, 2822, 3, "Frequencies (mol. weight 18.0106 u)", 0, 0, 1, "A1"},
        {iso.c_str(), 7, 3, false, -74.96590119230009, 2936, 2822, 3, "Frequencies (mol. weight 18.0106 u)"},
        {iso.c_str(), 7, 4, false, -74.96590119230009, 2936, 2822, 3, "Frequencies (mol. weight 20.0231 u)", 0, 0, 1, ""},
        {iso.c_str(), 7, 7, false, -74.96590119230009, 2936, 2822, 3, "Frequencies (mol. weight 21.0251 u)"},
        // An SCF and fifteen FCI calls on its wave function, in a version that prints no line as
        // a call begins: each call a job at the SCF's structure with its own CI energy.
        {"psi4/psi4__tests--fci-coverage--output.ref", 16, 1, false, -5.71032085230958, 216, 122, 0},
        {"psi4/psi4__tests--fci-coverage--output.ref", 16, 2, false, -5.740324277770311, 339, 122, 0},
        {"psi4/psi4__tests--fci-coverage--output.ref", 16, 3, false, -5.740324276447760, 460, 122, 0},
        {"psi4/psi4__tests--fci-coverage--output.ref", 16, 16, false, -5.740324276477399, 1995, 122, 0},
        // A CASSCF after a CISD or an SCF: the last method's energy; excited states keep the SCF.
        {"psi4/psi4__tests--casscf-sp--output.ref", 1, 1, false, -76.073864997231439, 553, 92, 0},
        {"psi4/psi4__tests--molden1--output.ref", 1, 1, false, -76.032009923053323, 440, 140, 0},
        {"psi4/psi4__tests--tdscf-1--output.ref", 1, 1, false, -38.91737871350432, 257, 112, 0, nullptr, 0, 0, 3},
        {"psi4/cclib__basicPsi4-1.7--dvb_sp_rks.out", 1, 1, false, -382.31091156274687, 471, 110, 0},
        {"generated/psi4/water_scf_cubes/water_scf.out", 1, 1, false, -76.02677205333877, 212, 89, 0},
    };
    for (const TCalculationCase& c : cases) {
        const std::string what = std::string(c.file) + " job " + std::to_string(c.job);
        QV_REQUIRE_TESTDATA(c.file);
        const auto data = outtest::ReadTestData(c.file);
        ASSERT_EQ(data->fjobscount, c.jobs) << what;
        const TJobData& job = *data->Job(c.job - 1);
        EXPECT_TRUE(job.fCorrect) << what;
        const TStepGeometry* g = c.laststep ? job.Step(job.GeometriesCount() - 1) : job.GetMainGeometry();
        ASSERT_NE(g, nullptr) << what;
        ASSERT_TRUE(g->FHasEnergy) << what;
        EXPECT_NEAR(g->FEnergy, c.energy, 1e-10) << what;
        EXPECT_TRUE(qvtest::HasSourceLine(*g, c.energyline - 1)) << what;
        const std::string line = FileLine(qvtest::TestDataFile(c.file).string(), c.energyline - 1);
        EXPECT_TRUE(qvtest::DescriptionHolds(*g, line)) << what << ": " << line;
        EXPECT_TRUE(qvtest::HasSourceLine(*g, c.rowline - 1)) << what;
        EXPECT_EQ(job.FrequenciesCount(), c.modes) << what;
        EXPECT_EQ(job.fname, c.name ? c.name : JobTypeNames[job.ftype]) << what;
        ASSERT_GT(job.fatoms.fcount, 0) << what;
        if (c.atoms > 0) EXPECT_EQ(job.fatoms.fcount, c.atoms) << what;
        // Charge and multiplicity as the molecule block prints them.
        ASSERT_TRUE(job.FChargeMult.has_value()) << what;
        EXPECT_EQ(job.FChargeMult->Charge, 0) << what;
        EXPECT_EQ(job.FChargeMult->Multiplicity, c.multiplicity) << what;
        if (c.sym) EXPECT_EQ(job.Mode(0)->FSym, c.sym) << what;
        for (int a = 0; a < job.fatoms.fcount; ++a) EXPECT_GT(job.fatoms[a], 0) << what << " atom " << a + 1;
        if (c.scfline > 0) {
            // The sum of the SCF total and the correlation energy, both lines shown.
            EXPECT_TRUE(qvtest::HasSourceLine(*g, c.scfline - 1)) << what;
            const std::string scf = FileLine(qvtest::TestDataFile(c.file).string(), c.scfline - 1);
            EXPECT_TRUE(qvtest::DescriptionHolds(*g, scf)) << what << ": " << scf;
            EXPECT_TRUE(qvtest::DescriptionHolds(*g, "Total energy (the sum of the two lines above)")) << what;
        }
    }
}

// An n-body calculation that never computes the whole system (max_nbody=3 on a tetramer)
// stands for it all the same: its atoms gathered from the subsystems, in the molecule's order,
// as the calculation that computes it prints them.
TEST(Psi4ReaderTest, NBodyCalculationsBelowTheWholeSystemStandForIt) {
    QV_REQUIRE_TESTDATA("psi4/psi4__tests--nbody-he-4b--output.ref");
    const auto data = outtest::ReadTestData("psi4/psi4__tests--nbody-he-4b--output.ref");
    ASSERT_EQ(data->fjobscount, 4);
    const TStepGeometry& whole = *data->Job(0)->fMainGeometry;
    ASSERT_EQ(whole.fcount, 4);
    for (int k = 1; k < 4; ++k) {
        const TStepGeometry& g = *data->Job(k)->fMainGeometry;
        ASSERT_EQ(g.fcount, 4) << k;
        for (int a = 0; a < 4; ++a) {
            EXPECT_NEAR(g.GetVect(a).y, whole.GetVect(a).y, 1e-9) << k << " atom " << a + 1;
            EXPECT_NEAR(g.GetVect(a).z, whole.GetVect(a).z, 1e-9) << k << " atom " << a + 1;
        }
        EXPECT_FALSE(data->Job(k)->FSignificantReadError) << k;
    }
}

// Two counterpoise calculations in a row (as a scan over distances gives): each is a job
// whose structure is its complex, every atom real, with the complex's total. The monomers
// are computed in the basis of the complex, the other monomer's atoms marked as ghosts.
TEST(Psi4ReaderTest, CounterpoiseCalculationsInARowAreJobsOfTheirComplexes) {
    auto table = [](const char* first, const char* second, const char* z) {
        return std::vector<std::string>{
            L({{5, "Geometry (in Angstrom), charge = 0, multiplicity = 1:"}}), "",
            L({{8, "Center              X                  Y                   Z               Mass"}}),
            L({{5, "------------   -----------------  -----------------  -----------------  -----------------"}}),
            L({{12, first}, {23, "0.000000000000"}, {42, "0.000000000000"}, {60, "0.000000000000"}}),
            L({{12, second}, {23, "0.000000000000"}, {42, "0.000000000000"}, {60, z}}), ""};
    };
    auto run = [&](const char* first, const char* second, const char* z, const char* scf, const char* mp2) {
        return Join(Join({"*** tstart() called on host"}, table(first, second, z)),
                    {L({{3, "@DF-RHF Final Energy:"}, {25, scf}}), "",
                     std::string("\t Total Energy              =    ") + mp2 + " [Eh]",
                     std::string("\t SCS Total Energy          =    ") + mp2 + "9 [Eh]", ""});
    };
    auto nbody = [&](const char* z, const char* dimer) {
        return Join(Join(Join({L({{4, "===> N-Body Interaction Abacus <==="}})},
                              run("Gh(Ne)", "Ne", z, "-128.4887", "-128.7000000000000000")),
                         run("Ne", "Gh(Ne)", z, "-128.4887", "-128.7000000000000000")),
                    Join(run("Ne", "Ne", z, "-256.9774", dimer),
                         {L({{4, "==> N-Body: Counterpoise Corrected (CP)  energies <=="}}), ""}));
    };
    const auto data =
        outtest::ReadLines(Join(nbody("3.000000000000", "-257.4001000000000000"), nbody("3.500000000000", "-257.4002000000000000")), jftPSI);
    ASSERT_EQ(data->fjobscount, 2);
    const double totals[] = {-257.4001, -257.4002};
    const double z[] = {3.0, 3.5};
    for (int k = 0; k < 2; ++k) {
        const TJobData& j = *data->Job(k);
        ASSERT_EQ(j.fatoms.fcount, 2) << k;
        EXPECT_EQ(j.fatoms[0], 10) << k;
        EXPECT_EQ(j.fatoms[1], 10) << k;
        EXPECT_FALSE(j.FSignificantReadError) << k;
        const TStepGeometry& g = *j.fMainGeometry;
        EXPECT_NEAR(g.GetVect(1).z, z[k], 1e-12) << k;
        EXPECT_NEAR(g.FEnergy, totals[k], 1e-12) << k;
    }
}

} // namespace
