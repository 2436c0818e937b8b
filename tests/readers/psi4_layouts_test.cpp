// PSI4 layouts that no real file of the test data shows, built from the lines the program
// prints: each calculation of a script is a job with the highest total it completed for
// the whole system at its structure.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/psi4_reader.h"
#include "source_lines.h"

namespace psi4layouts {

using outtest::Join;
using outtest::L;

struct TRow {
    std::string symbol;
    double x, y, z;
};

// A structure block as the SCF prints it: the point group and the table (Å).
std::vector<std::string> Geometry(const std::vector<TRow>& rows, const std::string& group = "c2v") {
    std::vector<std::string> t = {
        "  ==> Geometry <==", "", "    Molecular point group: " + group, "",
        "    Geometry (in Angstrom), charge = 0, multiplicity = 1:", "",
        L({{8, "Center              X                  Y                   Z               Mass"}}),
        L({{5, "------------   -----------------  -----------------  -----------------  -----------------"}})};
    for (const TRow& r : rows) {
        char numbers[80];
        std::snprintf(numbers, sizeof numbers, "%26.12f%19.12f%19.12f", r.x, r.y, r.z);
        t.push_back(std::string(10 - r.symbol.size(), ' ') + r.symbol + numbers);
    }
    t.push_back("");
    return t;
}

std::vector<TRow> WaterRows(double oy = 0, double oz = -0.068516219320) {
    return {{"O", 0, oy, oz}, {"H", 0, -0.790689573744, 0.543701060715}, {"H", 0, 0.790689573744, 0.543701060715}};
}

// A module's run: its structure, the SCF's final energy and what the module prints after it.
std::vector<std::string> ModuleRun(const std::vector<TRow>& rows, const std::string& scf, const std::vector<std::string>& after,
                             const std::string& group = "c2v") {
    return Join(Join(Join({"*** tstart() called on host", ""}, Geometry(rows, group)),
                     {"  @RHF Final Energy:   " + scf, "", "*** tstop() called on host", ""}),
                after);
}

// cc12: the ground-state CCSD total, then a CCEOM header that repeats the reference and
// the tests' verdicts.
std::vector<std::string> EomAfterCcsd() {
    return ModuleRun(WaterRows(), "-76.02170973316881",
               {"*** tstart() called on host", "", "\t\t\t*        CCENERGY        *", "",
                "\tNuclear Rep. energy (wfn)     =    9.780670106434430",
                "\tSCF energy          (wfn)     =  -76.021709733168805",
                "\tReference energy    (file100) =  -76.021709733168848", "",
                "  Iter             Energy              RMS        T1Diag      D1Diag    New D1Diag    D2Diag",
                "  ----     ---------------------    ---------   ----------  ----------  ----------   --------",
                "     0        -0.200137196642056    0.000e+00    0.000000    0.000000    0.000000    0.104241",
                "     1        -0.209423812394265    7.837e-08    0.004555    0.009694    0.009694    0.116095", "",
                "\tSCF energy       (wfn)                =  -76.021709733168805",
                "\tReference energy (file100)            =  -76.021709733168848", "",
                "\tMP2 correlation energy                =   -0.200137196642058",
                "      * MP2 total energy                      =  -76.221846929810908", "",
                "\tCCSD correlation energy               =   -0.209423812394265",
                "      * CCSD total energy                 =  -76.231133544533122", "", "",
                "*** tstop() called on host", "", "*** tstart() called on host", "",
                "\t*  CCEOM: An Equation of Motion Coupled Cluster Program  *", "",
                "\tNuclear Rep. energy (wfn)     =    9.780670106434430",
                "\tSCF energy          (wfn)     =  -76.021709733168805",
                "\tReference energy    (file100) =  -76.021709733168848",
                "\tCCSD energy         (file100) =   -0.209423812394265", "",
                "EOM State 1     11.334    91417.7   0.4165298109   -75.814603734629", "",
                "*** tstop() called on host",
                "\tSCF energy........................................................PASSED",
                "\tCCSD energy.......................................................PASSED"});
}

// fnocc5: energy('scf') and then energy('ccsd(t)', ref_wfn=wfn), which prints no structure.
std::vector<std::string> FnoccFromReferenceWavefunction() {
    return Join(Join({"Scratch directory: /tmp/", ""}, ModuleRun(WaterRows(), "-76.03568944839289", {})),
                {"Scratch directory: /tmp/", "  Constructing Basis Sets for FNOCC...", "",
                 "*** tstart() called on host", "", "        *                       DF-CCSD                       *", "",
                 "      * MP2 total energy:                   -76.258836942107", "",
                 "      * CCSD total energy:                  -76.266510276896", "",
                 "*** tstop() called on host", "", "*** tstart() called on host", "",
                 "        *                      CCSD(T)                        *", "",
                 "        (T) energy                            -0.005356646097", "",
                 "        CCSD(T) correlation energy            -0.236177474601",
                 "      * CCSD(T) total energy                 -76.271866922993", "", "",
                 "*** tstop() called on host",
                 "    DF-CCSD(T) correlation energy.....................................PASSED"});
}

// ci-multi: energy('cisd') (fnocc), energy('cisdt') (DETCI, two roots) and energy('mp4')
// (DETCI's perturbation series), each with its SCF.
std::vector<std::string> DetciAndMpn() {
    const std::vector<TRow> bh = {{"B", 0, 0, -0.103154808532}, {"H", 0, 0, 1.126845191468}};
    const std::string scf = "-25.12532286332371";
    return Join(Join(ModuleRun(bh, scf, {"      * MP2 total energy:                   -25.190000000000",
                                   "      * CISD total energy:                  -25.211660971898", ""}),
                     ModuleRun(bh, scf, {"    Total CI energy =     -25.213412108571887", "",
                                   "    CISDT Root 0 energy =   -25.213412108571887",
                                   "    CISDT Root 1 energy =   -24.913412108571887", ""})),
                ModuleRun(bh, scf, {"    Total MP energy =  -25.210992185954296", ""}));
}

// dlpnocc-3: the driver of n-body calculations of later versions computes every system at
// every stage of cbs(), then prints the cbs() tables of the ghosted monomers and the dimer.
std::vector<std::string> CounterpoiseCbs() {
    struct TSystem {
        std::vector<TRow> rows;
        std::string scf[2], total[2], cbs;
    };
    const TSystem systems[] = {
        {{{"Gh(AR)", 0, 0, 0}, {"AR", 0, 0, 3.75}}, {"-526.81315892", "-526.81678652"},
         {"-527.04351531", "-527.07336453"}, "-527.09249922"},
        {{{"AR", 0, 0, 0}, {"Gh(AR)", 0, 0, 3.75}}, {"-526.81315893", "-526.81678653"},
         {"-527.04351532", "-527.07336454"}, "-527.09249921"},
        {{{"AR", 0, 0, 0}, {"AR", 0, 0, 3.75}}, {"-1053.62587924", "-1053.63312816"},
         {"-1054.08697798", "-1054.14687169"}, "-1054.18528793"},
    };
    const char* bases[] = {"cc-pvtz", "cc-pvqz"};
    std::vector<std::string> t = {"Scratch directory: /tmp/", "",
                                  "  //>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>//",
                                  "  //   ManyBody Setup: N-Body Levels 2 //",
                                  "  //<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<//", "",
                                  "        Number of 1-body computations:      2 (nocp: 0, cp: 2, vmfc_compute: 0)",
                                  "        Number of 2-body computations:      1 (nocp: 0, cp: 1, vmfc_compute: 0)", "",
                                  "  //          CBS Computations         //", ""};
    for (const TSystem& s : systems)
        for (int b = 0; b < 2; ++b)
            t = Join(t, Join({"          Psi4: An Open-Source Ab Initio Electronic Structure Package", "",
                              "Scratch directory: /tmp/"},
                             ModuleRun(s.rows, s.scf[b] + "000000",
                                 {"*** tstart() called on host", "",
                                  "  @Total DLPNO-CCSD(T) Energy: " + s.total[b] + "0000", "",
                                  "*** tstop() called on host", ""},
                                 "c1")));
    for (const TSystem& s : systems) {
        t = Join(t, {"  //            CBS Results            //", "", "   ==> Components <==", ""});
        for (int b = 0; b < 2; ++b)
            t = Join(t, {std::string("                              hf / ") + bases[b] + "                     *     " +
                             s.scf[b] + "   HF TOTAL ENERGY",
                         std::string("                   dlpno-ccsd(t) / ") + bases[b] + "                     *     " +
                             s.total[b] + "   CCSD(T) TOTAL ENERGY"});
        t = Join(t, {"", "   ==> CBS <==", "",
                     "      total                  CBS                                     " + s.cbs + "   ", ""});
    }
    return Join(t, {"  //          ManyBody Results         //", "",
                    "   ==> N-Body: Counterpoise Corrected (CP) energies <==", "",
                    "     FULL/RTN   2        N/A                  -0.000289713322       -0.181797854514", ""});
}

// One n-body call that a loop of the script repeats, asking nocp first: each calculation's
// total is that of the NoCP table, printed after the CP one.
std::vector<std::string> NBodyCallsOfALoop() {
    const std::string rule(74, '-');
    std::vector<std::string> t = {"  ==> Input File <==", "", rule, "for d in [3.0, 3.5]:",
                                  "    energy('mp2', molecule=dimer(d), bsse_type=['nocp', 'cp'])", rule, ""};
    const double z[] = {3.0, 3.5};
    const char* cp[] = {"-257.400100000000", "-257.400200000000"};
    const char* nocp[] = {"-257.410100000000", "-257.410200000000"};
    for (int k = 0; k < 2; ++k)
        t = Join(Join(Join(t, {"Scratch directory: /tmp/", "", "  // ManyBody Setup: N-Body Levels [1, 2]//", ""}),
                      ModuleRun({{"NE", 0, 0, 0}, {"NE", 0, 0, z[k]}}, "-256.97740000000000", {}, "d2h")),
                 {"  //          ManyBody Results         //", "",
                  "   ==> N-Body: Counterpoise Corrected (CP) energies <==", "",
                  std::string("  FULL/RTN   2      ") + cp[k] + "       -0.000289713322       -0.181797854514", "",
                  "   ==> N-Body: Non-Counterpoise Corrected (NoCP) energies <==", "",
                  std::string("  FULL/RTN   2      ") + nocp[k] + "       -0.000389713322       -0.244549174257", ""});
    return t;
}

// fd-freq-gradient-large, irrep=4: frequencies from the displacements of one irrep, which
// go to one side only; these versions count the reference among the displacements and load it last.
std::vector<std::string> DisplacementsOfOneIrrep() {
    std::vector<std::string> t = {
        "hessian() will perform frequency computation by finite difference of analytic gradients.", "",
        "\tGenerating geometries for use with 3-point formula.", "\tNumber of irreps is 4.",
        "\tNumber of geometries (including reference) is 3.", "\tNumber of displacements per irrep:",
        "\t  Irrep 1: 0", "\t  Irrep 2: 0", "\t  Irrep 3: 0", "\t  Irrep 4: 2", ""};
    const double oy[] = {0.002, 0.006, 0};
    const char* scf[] = {"-74.96589000000000", "-74.96580000000000", "-74.96590119230017"};
    for (int k = 0; k < 3; ++k)
        t = Join(t, Join({"  //    Loading displacement " + std::to_string(k + 1) + " of 3    //",
                          "gradient() will perform analytic gradient computation.", ""},
                         ModuleRun(WaterRows(oy[k]), scf[k], {}, k < 2 ? "cs" : "c2v")));
    return Join(t, {"  3 gradients passed in, including the reference geometry.", ""});
}

// detci: energy('detci') and then energy('detci', ref_wfn=this_wfn) in a version that prints no
// line as a call of the driver begins: the second call shows only the module's banner.
std::vector<std::string> DetciOnItsOwnWavefunction() {
    return ModuleRun({{"NE", 0, 0, 0}}, "-128.48877555431230",
                     {"                            (a 'D E T C I' module)", "",
                      "    DETCI Root 0 energy =  -128.831056567523177", "",
                      "                            (a 'D E T C I' module)", "",
                      "    DETCI Root 0 energy =  -128.839883275235934", ""},
                     "d2h");
}

// dcft: the UHF reference, then the module's energies with its total last.
std::vector<std::string> DcftAfterUhf(const std::vector<std::string>& energies) {
    return Join(Join(Join({"*** tstart() called on host", ""}, Geometry(WaterRows())),
                     {"  @UHF Final Energy:   -74.9481477370303", "", "*** tstop() called on host", "",
                      "*** tstart() called on host", ""}),
                Join(energies, {"", "*** tstop() called on host"}));
}

// Later versions name the method ODC-12, earlier ones DCFT.
std::vector<std::string> OdcEnergies() {
    return {"\t*   ODC-12 SCF Energy                                 =     -74.852619007460646",
            "\t*   ODC-12 Lambda Energy                              =      -0.160609611103084",
            "\t*   ODC-12 Total Energy                               =     -75.013228618563730"};
}
std::vector<std::string> DcftEnergies() {
    return {"\t*DCFT SCF Energy                                 =     -74.852619007460646",
            "\t*DCFT Lambda Energy                              =      -0.160609611103084",
            "\t*DCFT Total Energy                               =     -75.013228618563730"};
}

struct TJobExpect {
    double energy;
    std::string line;  // the line holding the total, shown in the description
    int atoms;
    double oy = 0;     // y of the first atom: which structure stands for the job
};

struct TLayoutCase {
    const char* layout;
    std::vector<std::string> lines;
    std::vector<TJobExpect> jobs;
};

TEST(Psi4LayoutsTest, EveryCalculationIsAJobWithItsHighestTotal) {
    const TLayoutCase cases[] = {
        // A module header that repeats the reference after the result is no level.
        {"cc12", EomAfterCcsd(), {{-76.231133544533122, "* CCSD total energy                 =  -76.231133544533122", 3}}},
        // The call from the wave function of the one before is a job at that structure.
        {"fnocc5", FnoccFromReferenceWavefunction(),
         {{-76.03568944839289, "@RHF Final Energy:   -76.03568944839289", 3},
          {-76.271866922993, "* CCSD(T) total energy                 -76.271866922993", 3}}},
        {"ci-multi", DetciAndMpn(),
         {{-25.211660971898, "* CISD total energy:                  -25.211660971898", 2},
          {-25.213412108571887, "CISDT Root 0 energy =   -25.213412108571887", 2},
          {-25.210992185954296, "Total MP energy =  -25.210992185954296", 2}}},
        {"detci", DetciOnItsOwnWavefunction(),
         {{-128.831056567523177, "DETCI Root 0 energy =  -128.831056567523177", 1},
          {-128.839883275235934, "DETCI Root 0 energy =  -128.839883275235934", 1}}},
        // The whole system's cbs() total, not a ghosted monomer's.
        {"dlpnocc-3", CounterpoiseCbs(),
         {{-1054.18528793, "total                  CBS                                     -1054.18528793", 2}}},
        // The DCFT total, not the UHF reference's.
        {"dcft", DcftAfterUhf(OdcEnergies()),
         {{-75.013228618563730, "*   ODC-12 Total Energy                               =     -75.013228618563730", 3}}},
        {"dcft, earlier versions", DcftAfterUhf(DcftEnergies()),
         {{-75.013228618563730, "*DCFT Total Energy                               =     -75.013228618563730", 3}}},
        // The treatment the script asks first, also where one call gives several calculations.
        {"n-body calls of a loop", NBodyCallsOfALoop(),
         {{-257.4101, "FULL/RTN   2      -257.410100000000", 2}, {-257.4102, "FULL/RTN   2      -257.410200000000", 2}}},
        // The reference, loaded last, and not the displaced structure nearest to the others.
        {"fd-freq-gradient-large", DisplacementsOfOneIrrep(),
         {{-74.96590119230017, "@RHF Final Energy:   -74.96590119230017", 3, 0.0}}},
    };
    for (const TLayoutCase& c : cases) {
        const auto data = outtest::ReadLines(c.lines, jftPSI);
        ASSERT_EQ(data->fjobscount, static_cast<int>(c.jobs.size())) << c.layout;
        for (size_t k = 0; k < c.jobs.size(); ++k) {
            const std::string what = std::string(c.layout) + " job " + std::to_string(k + 1);
            const TJobExpect& e = c.jobs[k];
            const TJobData& job = *data->Job(static_cast<int>(k));
            EXPECT_TRUE(job.fCorrect) << what;
            ASSERT_EQ(job.fatoms.fcount, e.atoms) << what;
            for (int a = 0; a < job.fatoms.fcount; ++a) EXPECT_GT(job.fatoms[a], 0) << what << " atom " << a + 1;
            const TStepGeometry& g = *job.GetMainGeometry();
            ASSERT_TRUE(g.FHasEnergy) << what;
            EXPECT_NEAR(g.FEnergy, e.energy, 1e-10) << what;
            EXPECT_TRUE(qvtest::DescriptionHolds(g, e.line)) << what << ": " << e.line;
            EXPECT_NEAR(g.GetVect(0).y, e.oy, 1e-12) << what;
        }
    }
    // The ref_wfn call works on the structure of the call before it.
    const auto fnocc = outtest::ReadLines(FnoccFromReferenceWavefunction(), jftPSI);
    EXPECT_NEAR(fnocc->Job(1)->GetMainGeometry()->GetVect(2).y, 0.790689573744, 1e-12);
}

// cbs() at one structure: its two stages and its table, which lists the first stage's energy.
std::vector<std::string> CbsAt(double oz, const std::string& dz, const std::string& tz, const std::string& total) {
    return Join(Join(Join({"  //     CBS Setup: scf/cc-pv[dt]z     //", ""}, ModuleRun(WaterRows(0, oz), dz, {})),
                     ModuleRun(WaterRows(0, oz), tz, {})),
                {"  //    CBS Results: scf/cc-pv[dt]z    //", "", "   ==> Components <==", "",
                 "        scf / cc-pvdz        *      " + dz.substr(0, 12) + "   SCF TOTAL ENERGY", "", "   ==> CBS <==", "",
                 "      total                  CBS                                       " + total + "   ", ""});
}

// optimize() on cbs(): each step's energy is the step's total CBS, not a stage's, and the
// optimisation starts from the structure of its first step. With dertype=0 each gradient is
// taken by finite differences of cbs() energies: these versions count the reference among the
// displacements and compute it last.
TEST(Psi4LayoutsTest, OptimisationStepsOfCbsTakeTheirTotals) {
    const std::string banner = "\t\t\t OPTKING 2.0: for geometry optimizations ";
    const double oz[] = {-0.068516219320, -0.071174077800};
    const char* dz[] = {"-76.02663273509000", "-76.02677205333877"};
    const char* tz[] = {"-76.05722556345000", "-76.05736391287000"};
    const char* total[] = {"-76.06610812", "-76.06624350"};
    const double totals[] = {-76.06610812, -76.06624350};
    std::vector<std::string> analytic, findif;
    for (int step = 0; step < 2; ++step) {
        analytic = Join(Join(analytic, CbsAt(oz[step], dz[step], tz[step], total[step])), {banner});
        findif = Join(findif, {"gradient() will perform gradient computation by finite difference of analytic energies.",
                               "", "\tNumber of geometries (including reference) is 3.", ""});
        // The displaced structures with a stage's energies lower than the step's own.
        const double shift[] = {0.01, -0.01, 0};
        const char* dzd[] = {"-76.22857105568560", "-76.22857105568561", dz[step]};
        const char* tzd[] = {"-76.25857105568560", "-76.25857105568561", tz[step]};
        const char* totald[] = {"-76.26857106", "-76.26857107", total[step]};
        for (int k = 0; k < 3; ++k)
            findif = Join(Join(findif, {"  //    Loading displacement " + std::to_string(k + 1) + " of 3    //"}),
                          CbsAt(oz[step] + shift[k], dzd[k], tzd[k], totald[k]));
        findif.push_back(banner);
    }
    for (const auto& [layout, lines] : {std::pair{"analytic", analytic}, std::pair{"findif", findif}}) {
        const auto data = outtest::ReadLines(lines, jftPSI);
        ASSERT_EQ(data->fjobscount, 1) << layout;
        const TJobData& j = *data->Job(0);
        EXPECT_EQ(j.ftype, jtopt) << layout;
        ASSERT_EQ(j.GeometriesCount(), 2) << layout;
        for (int step = -1; step < 2; ++step) {
            const std::string what = std::string(layout) + " step " + std::to_string(step);
            const TStepGeometry& g = step < 0 ? *j.fStartGeometry : *j.Step(step);
            const int s = std::max(step, 0);
            ASSERT_TRUE(g.FHasEnergy) << what;
            EXPECT_NEAR(g.FEnergy, totals[s], 1e-12) << what;
            EXPECT_TRUE(qvtest::DescriptionHolds(g, std::string("CBS                                       ") + total[s]))
                << what;
            EXPECT_NEAR(g.GetVect(0).z, oz[s], 1e-12) << what;
        }
    }
}

} // namespace psi4layouts
