// ORCA outputs: job banners, coordinate gating, SCF and spectrum tables, NMR
// sections, the faults of bad numbers, and real outputs of ORCA 3 to 6.1.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "program_outputs_test_helpers.h"
#include "test_data.h"
#include "installed_molecule.h"
#include "molecule/current_molecule.h"
#include "readers/orca_reader.h"
#include "results/job_data.h"
#include "results/missing_structure.h"
#include "results/result_data.h"

namespace {

// A line with each text starting at its 1-based column.
std::string OrcaLine(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<size_t>(col - 1), ' ');
        s.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    return s;
}

// The lines as a finished run, its end line last.
std::unique_ptr<TResultData> ReadOrcaLines(const std::vector<std::string>& lines, TJobFileType kind = jftOrca) {
    TParserList l;
    for (const std::string& s : lines) l.Add(s);
    l.Add(std::string(29, ' ') + "****ORCA TERMINATED NORMALLY****");
    auto data = std::make_unique<TResultData>();
    data->AddFromList(l, kind, 0, l.Count() - 1);
    return data;
}

std::unique_ptr<TResultData> ReadOrcaFile(const std::string& path) {
    auto data = std::make_unique<TResultData>();
    data->ReadFromFile(path, WatchFileType(path));
    return data;
}

// Water in ORCA 5's coordinate layout (decimal point at column 11).
std::vector<std::string> OrcaWater() {
    return {"---------------------------------", "CARTESIAN COORDINATES (ANGSTROEM)",
            "---------------------------------", OrcaLine({{3, "O"}, {10, "0.000000"}, {22, "0.000000"}, {33, "0.117300"}}),
            OrcaLine({{3, "H"}, {10, "0.000000"}, {22, "0.757200"}, {32, "-0.469200"}}),
            OrcaLine({{3, "H"}, {10, "0.000000"}, {21, "-0.757200"}, {32, "-0.469200"}}), ""};
}

std::vector<std::string> JoinLines(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string FinalEnergy(const char* value) { return OrcaLine({{1, "FINAL SINGLE POINT ENERGY"}, {32, value}}); }

TEST(OrcaReaderTest, JobBannerSetsTheKind) {
    struct TCase {
        const char* banner;
        int col;
        tjobtype type;
        const char* name;
    } cases[] = {
        {"Single Point Calculation", 26, jtsingle, "Single point"},
        {"Energy+Gradient Calculation", 24, jtsingle, "Single point"},
        {"Geometry Optimization Run", 26, jtopt, "Optimization"},
        {"Multiple XYZ Scan Calculation", 25, jtopt, "Optimization"},
        {"Conical Intersection Optimization", 26, jtopt, "Conical intersection optimization"},
        {"Parameter Scan Calculation", 26, jtnonrelscan, "Non-relaxed scan"},
    };
    for (const TCase& c : cases) {
        const auto data = ReadOrcaLines(JoinLines({OrcaLine({{c.col, c.banner}})}, OrcaWater()));
        ASSERT_EQ(data->fjobscount, 1) << c.banner;
        const TJobData& j = *data->Job(0);
        EXPECT_EQ(j.ftype, c.type) << c.banner;
        // An optimisation or scan without cycles is not complete: its name carries the suffix.
        EXPECT_EQ(j.fname.rfind(c.name, 0), 0u) << c.banner << ": " << j.fname;
        ASSERT_EQ(j.fatoms.fcount, 3) << c.banner;
        EXPECT_EQ(j.fatoms[0], 8);
    }
    // One column off is no banner: nothing is read and the file says why.
    const auto none = ReadOrcaLines(JoinLines({OrcaLine({{27, "Single Point Calculation"}})}, OrcaWater()));
    EXPECT_FALSE(none->FLoadMessage.empty());
}

TEST(OrcaReaderTest, CoordinatesNeedTheirDecimalPointColumn) {
    const std::string banner = OrcaLine({{26, "Single Point Calculation"}});
    // Format 1 (point at column 11) and format 0 (column 10) both read.
    const auto f1 = ReadOrcaLines(JoinLines({banner}, OrcaWater()));
    ASSERT_TRUE(f1->Job(0)->fMainGeometry->existing);
    EXPECT_NEAR(f1->Job(0)->fMainGeometry->GetVect(1).y, 0.7572, 1e-12);
    std::vector<std::string> f0lines = JoinLines({banner}, OrcaWater());
    for (int i = 3; i <= 5; ++i) f0lines[static_cast<size_t>(i + 1)].erase(3, 1);
    const auto f0 = ReadOrcaLines(f0lines);
    ASSERT_TRUE(f0->Job(0)->fMainGeometry->existing);
    EXPECT_NEAR(f0->Job(0)->fMainGeometry->GetVect(2).y, -0.7572, 1e-12);
    // A dummy ("-") and a point charge ("Q") are element 0.
    std::vector<std::string> dummies = JoinLines({banner}, OrcaWater());
    dummies[5][2] = '-';
    dummies[6][2] = 'Q';
    const auto d = ReadOrcaLines(dummies);
    EXPECT_EQ(d->Job(0)->fatoms[1], 0);
    EXPECT_EQ(d->Job(0)->fatoms[2], 0);
}

TEST(OrcaReaderTest, ScfTableAndFinalEnergy) {
    const std::vector<std::string> lines = JoinLines(
        JoinLines({OrcaLine({{26, "Single Point Calculation"}})}, OrcaWater()),
        {"--------------", "SCF ITERATIONS", "--------------",
         OrcaLine({{1, "ITER       Energy         Delta-E        Max-DP      RMS-DP      [F,P]     Damp"}}),
         OrcaLine({{3, "0"}, {7, "-76.0000001234"}, {23, "0.000000000000"}, {40, "0.01"}}),
         OrcaLine({{3, "1"}, {7, "-76.0100001234"}, {22, "-0.010000000000"}, {40, "0.01"}}),
         OrcaLine({{16, "***Turning on DIIS***"}}),
         OrcaLine({{3, "2"}, {7, "-76.0200001234"}, {22, "-0.010000000000"}, {40, "0.01"}}), "",
         FinalEnergy("-76.020000123400")});
    const auto data = ReadOrcaLines(lines);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_EQ(g.FSCFCycles->CyclesCount(), 3);
    EXPECT_DOUBLE_EQ(g.FSCFCycles->Cycles[1].Energy.value_or(0), -76.0100001234);
    EXPECT_TRUE(g.FHasEnergy);
    EXPECT_DOUBLE_EQ(g.FEnergy, -76.0200001234);
}

std::vector<std::string> SpectrumTable(const char* header, int col, const std::vector<std::string>& rows) {
    std::vector<std::string> t{OrcaLine({{col, header}}), "", "  State   Energy    Wavelength  fosc  T2  TX  TY  TZ",
                               "-----------------------------"};
    t.insert(t.end(), rows.begin(), rows.end());
    t.push_back("");
    return t;
}

TEST(OrcaReaderTest, SpectraCrossCheckTheirWavelengths) {
    auto head = JoinLines({OrcaLine({{26, "Single Point Calculation"}})}, OrcaWater());
    const auto el = SpectrumTable("ABSORPTION SPECTRUM VIA TRANSITION ELECTRIC DIPOLE MOMENTS", 10,
                                  {"   1   50000.0    200.0   0.100  0.1  0.10000  0.20000  0.30000",
                                   "   2   40000.0    250.0   0.200  0.1  0.40000  0.50000  0.60000",
                                   "   3   30000.0    333.3   0.300  0.1  spin forbidden"});
    // The velocity table's second wavelength differs: its rest is skipped and the spectrum is marked.
    const auto vel = SpectrumTable("ABSORPTION SPECTRUM VIA TRANSITION VELOCITY DIPOLE MOMENTS", 10,
                                   {"   1   50000.0    200.0   0.110  0.1  0.10000  0.20000  0.30000",
                                    "   2   40000.0    251.0   0.210  0.1  0.40000  0.50000  0.60000",
                                    "   3   30000.0    333.3   0.310  0.1  0.70000  0.80000  0.90000"});
    const auto data = ReadOrcaLines(JoinLines(JoinLines(head, el), vel));
    const TJobData& j = *data->Job(0);
    const TSpectrumData& s = j.fMainGeometry->FSpectrum.Read();
    ASSERT_EQ(s.SpectrumsCount(), 2);
    EXPECT_EQ(s.FSpectrums[0].Name, "Abs. spectrum via trans. el. dip. mom.");
    EXPECT_FALSE(s.FSpectrums[0].ReadError);
    EXPECT_TRUE(s.FSpectrums[0].HasVects);
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[1].val, 0.2);
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[1].vect.z, 0.6);
    // A spin-forbidden row keeps its value and has no vector.
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[2].val, 0.3);
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[2].vect.x, 0);
    EXPECT_DOUBLE_EQ(s.Energies[0].nm, 200.0);
    EXPECT_NEAR(s.Energies[0].ev, 50000.0 / 219474.6111925611962 * 27.2114214632408, 1e-12);
    EXPECT_EQ(s.FSpectrums[1].Name, "Abs. spectrum via trans. vel. dip. mom. (can't read properly)");
    EXPECT_TRUE(s.FSpectrums[1].ReadError);
    EXPECT_DOUBLE_EQ(s.FSpectrums[1].Bands[0].val, 0.11);
    EXPECT_DOUBLE_EQ(s.FSpectrums[1].Bands[1].val, 0);
    EXPECT_TRUE(j.fCorrect);
}

std::vector<std::string> ShiftSection(const char* density, double c0) {
    char v[32];
    std::snprintf(v, sizeof v, "%.3f", c0);
    return {OrcaLine({{37, density}}), "", "CHEMICAL SHIFTS", "---------------", "", " Nucleus   0O :",
            OrcaLine({{2, "Total"}, {51, v}}), " Nucleus   2H :", OrcaLine({{2, "Total"}, {64, "31.500"}}),
            " Nucleus   7H :", OrcaLine({{2, "Total"}, {51, "99.000"}})};
}

TEST(OrcaReaderTest, TwoShiftSectionsGiveTwoNamedColumns) {
    const auto data = ReadOrcaLines(JoinLines(JoinLines(JoinLines({OrcaLine({{26, "Single Point Calculation"}})}, OrcaWater()),
                                          ShiftSection("EPRNMR WITH SCF DENSITY", 325.25)),
                                     ShiftSection("EPRNMR WITH SCF DENSITY", 320.5)));
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    std::vector<const TAtomPropRec*> shifts;
    for (int p = 0; p < g.PropsCount(); ++p)
        if (g.FProps[static_cast<size_t>(p)].isNMR) shifts.push_back(&g.FProps[static_cast<size_t>(p)]);
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_EQ(shifts[0]->name, "Chemical shifts (EPRNMR WITH SCF DENSITY)");
    EXPECT_DOUBLE_EQ(shifts[0]->values[0], 325.25);
    EXPECT_DOUBLE_EQ(shifts[1]->values[0], 320.5);
    // The second value column stands in when the first is not a number; an atom
    // outside the molecule (7) is skipped; an atom not listed keeps the no-value mark.
    EXPECT_DOUBLE_EQ(shifts[0]->values[2], 31.5);
    EXPECT_DOUBLE_EQ(shifts[0]->values[1], NoAtomPropValue);
}

// A job of two optimisation cycles; the second cycle's hyperfine coupling is not a number.
TEST(OrcaReaderTest, AStepWithABadStrictNumberIsDroppedAndTheJobGoesOn) {
    auto cycle = [](const char* energy, const char* coupling) {
        return JoinLines(JoinLines({OrcaLine({{27, "GEOMETRY OPTIMIZATION CYCLE"}})}, OrcaWater()),
                    {"ORBITAL ENERGIES", "", "  NO   OCC          E(Eh)            E(eV)",
                     OrcaLine({{4, "0"}, {8, "2.0000"}, {19, "-20.000000"}, {36, "-544.2"}}),
                     OrcaLine({{4, "1"}, {8, "0.0000"}, {20, "0.200000"}, {37, "5.44"}}), "",
                     "ELECTRIC AND MAGNETIC HYPERFINE STRUCTURE", " Nucleus   0O : A:ISTP=   17 I=  2.5",
                     OrcaLine({{70, "A(iso)="}, {77, coupling}}), FinalEnergy(energy)});
    };
    const auto data = ReadOrcaLines(JoinLines(JoinLines({OrcaLine({{26, "Geometry Optimization Run"}})}, cycle("-76.1", "12.5")),
                                     cycle("-76.2", "**********")));
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.GeometriesCount(), 1);
    EXPECT_DOUBLE_EQ(j.Step(0)->FEnergy, -76.1);
    EXPECT_FALSE(j.fCorrect);
    EXPECT_EQ(j.fname, "Optimization (can't read properly)");
    const TAtomPropRec* epr = nullptr;
    for (int p = 0; p < j.Step(0)->PropsCount(); ++p)
        if (j.Step(0)->FProps[static_cast<size_t>(p)].name == "EPR coupling constants")
            epr = &j.Step(0)->FProps[static_cast<size_t>(p)];
    ASSERT_NE(epr, nullptr);
    EXPECT_DOUBLE_EQ(epr->values[0], 12.5);
    EXPECT_DOUBLE_EQ(epr->values[1], NoAtomPropValue);
}

// A dynamics run: each structure printed is a step, with its energy where one follows.
TEST(OrcaReaderTest, DynamicsRunGivesItsTrajectory) {
    const std::string f = qvtest::FixtureFile("orca/water_md.out").string();
    ASSERT_EQ(WatchFileType(f), jftOrca);
    const auto data = ReadOrcaFile(f);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtBOMD);
    ASSERT_EQ(j.fatoms.fcount, 3);
    ASSERT_EQ(j.GeometriesCount(), 3);
    EXPECT_DOUBLE_EQ(j.Step(0)->FEnergy, -76.368245781234);
    EXPECT_DOUBLE_EQ(j.Step(1)->FEnergy, -76.368102114562);
    EXPECT_FALSE(j.Step(2)->FHasEnergy);  // the run stopped before its energy
    const TVect o = j.Step(1)->GetVect(0), h = j.Step(1)->GetVect(1);
    EXPECT_NEAR(std::sqrt((o.x - h.x) * (o.x - h.x) + (o.y - h.y) * (o.y - h.y) + (o.z - h.z) * (o.z - h.z)),
                0.96258006, 1e-7);
    ASSERT_EQ(j.fScanCount, 1);
    EXPECT_EQ(j.fScanBorders[0].name, "MD steps");
}

// An optimisation to a transition state followed by an IRC: the path is a job of its own,
// one point per row of its summary with its energy and the structure of the full
// trajectory file beside the output; without that file the points keep their energies.
TEST(OrcaReaderTest, IrcPathIsAScanOfItsOwn) {
    const std::filesystem::path fixture = qvtest::FixtureFile("orca/irc/hcn_irc.out");
    const std::filesystem::path alone = std::filesystem::temp_directory_path() / ("qv-orca-irc-alone-" + std::to_string(::getpid()));
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(fixture, alone / "hcn_irc.out", std::filesystem::copy_options::overwrite_existing);
    for (const bool beside : {true, false}) {
        const auto data = ReadOrcaFile((beside ? fixture : alone / "hcn_irc.out").string());
        ASSERT_EQ(data->fjobscount, 2) << beside;
        const TJobData& opt = *data->Job(0);
        EXPECT_EQ(opt.ftype, jtopt);
        EXPECT_DOUBLE_EQ(opt.fMainGeometry->FEnergy, -93.262301236);
        const TJobData& irc = *data->Job(1);
        EXPECT_EQ(irc.ftype, jtirc);
        EXPECT_TRUE(irc.fCorrect);
        ASSERT_EQ(irc.fatoms.fcount, 3);
        ASSERT_EQ(irc.GeometriesCount(), 5);
        ASSERT_EQ(irc.fScanCount, 5);
        ASSERT_EQ(irc.FScanParams.ParamsCount(), 1);
        const double e[5] = {-93.312001234, -93.285512345, -93.262301236, -93.281234567, -93.309876543};
        for (int k = 0; k < 5; ++k) {
            EXPECT_DOUBLE_EQ(irc.Step(k)->FEnergy, e[k]);
            EXPECT_DOUBLE_EQ(irc.fScanData[static_cast<size_t>(k)].Energy.value_or(0), e[k]);
            EXPECT_DOUBLE_EQ((*irc.fScanData[static_cast<size_t>(k)].paramsvalues)[0], k + 1);
            EXPECT_EQ(irc.Step(k)->fcount, beside ? 3 : 0);
        }
        EXPECT_NE(irc.Step(2)->Name.find("(TS)"), std::string::npos);
        if (beside) {
            // The TS of the file is the structure the optimisation ended at.
            EXPECT_NEAR(irc.Step(2)->GetVect(2).x, opt.fMainGeometry->GetVect(2).x, 1e-6);
            EXPECT_NEAR(irc.Step(2)->GetVect(2).y, opt.fMainGeometry->GetVect(2).y, 1e-6);
        } else {
            EXPECT_NE(irc.fdescription.GetText().find("hcn_irc_IRC_Full_trj.xyz"), std::string::npos);
        }
    }
    std::filesystem::remove_all(alone);
}

// Each point carries the max(|G|) and RMS(G) of its summary row. A point whose structure the
// trajectory file does not give holds none and says where it would be; showing it shows
// nothing, not the structure shown before (the transition state of the optimisation).
TEST(OrcaReaderTest, IrcPointsCarryTheirGradientsAndSayWhenTheyHoldNoStructure) {
    const std::filesystem::path fixture = qvtest::FixtureFile("orca/irc/hcn_irc.out");
    const std::filesystem::path trajectory = qvtest::FixtureFile("orca/irc/hcn_irc_IRC_Full_trj.xyz");
    const std::filesystem::path dir = qvtest::TempDir("orca-irc-points");
    const std::string named = "they are in hcn_irc_IRC_Full_trj.xyz";
    struct TCase {
        const char* what;
        std::string beside; // the trajectory file beside the output ("" for none)
        std::string note;   // the points' note ("" for points with their structures)
    } cases[] = {
        {"beside", "copy", ""},
        {"missing", "", std::string(NoStructureNote) + ": " + named + ", which was not found beside the output."},
        {"one frame", "3\n\nC 0 0 0\nN 1.16 0 0\nH 0.19 1.08 0\n",
         std::string(NoStructureNote) + ": " + named + ", which does not hold one structure per point."},
    };
    const double grads[5][2] = {{0.001123, 0.000389}, {0.019871, 0.007912}, {0.000081, 0.000030}, {0.020193, 0.008101},
                                {0.001201, 0.000401}};
    for (const TCase& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(fixture, dir / "hcn_irc.out");
        if (c.beside == "copy") std::filesystem::copy_file(trajectory, dir / "hcn_irc_IRC_Full_trj.xyz");
        else if (!c.beside.empty()) std::ofstream(dir / "hcn_irc_IRC_Full_trj.xyz") << c.beside;
        const auto data = ReadOrcaFile((dir / "hcn_irc.out").string());
        ASSERT_EQ(data->fjobscount, 2) << c.what;
        TJobData& irc = *data->Job(1);
        ASSERT_EQ(irc.GeometriesCount(), 5) << c.what;
        const bool none = !c.note.empty();
        for (int k = 0; k < 5; ++k) {
            const TStepGeometry& g = *irc.Step(k);
            EXPECT_TRUE(g.FHasMaxRMSGradient) << c.what << k;
            EXPECT_DOUBLE_EQ(g.FMaxGradient, grads[k][0]) << c.what << k;
            EXPECT_DOUBLE_EQ(g.FRMSGradient, grads[k][1]) << c.what << k;
            EXPECT_EQ(HoldsNoStructure(irc, g), none) << c.what << k;
            EXPECT_EQ(g.Description.GetText().find(NoStructureNote) != std::string::npos, none) << c.what << k;
            if (none) EXPECT_EQ(NoStructureText(g), c.note) << c.what << k;
        }
        double rms = 0;
        EXPECT_TRUE(irc.HasScanRMSForce(0, rms)) << c.what; // the scan graph's gradients
        EXPECT_DOUBLE_EQ(rms, grads[0][1]) << c.what;
        // The transition state shown, then the first point.
        InitCurrentMolecule();
        (void)data->Job(0)->ApplyMainGeometry(CurrentMolecule(), 0);
        ASSERT_EQ(CurrentMolecule().AtomsCount, 3) << c.what;
        (void)irc.ApplyGeometry(CurrentMolecule(), 0, 0);
        EXPECT_EQ(CurrentMolecule().AtomsCount, none ? 0 : 3) << c.what;
        if (!none) EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.y, irc.Step(0)->GetVect(2).y, 1e-12) << c.what;
    }
    std::filesystem::remove_all(dir);
}

// An output renamed after the run ("orca__cope.out") still names the trajectory file it wrote
// ("cope_IRC_Full_trj.xyz"): that file is looked for first and named where it is missing; a file
// named after the output itself is taken when the named one is not there.
TEST(OrcaReaderTest, IrcPointsNameTheTrajectoryFileTheOutputStates) {
    std::ifstream in(qvtest::FixtureFile("orca/irc/hcn_irc.out"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string stated = "hcn_irc_IRC_Full_trj.xyz";
    text.replace(text.find(stated), stated.size(), "cope_IRC_Full_trj.xyz");
    const std::filesystem::path trajectory = qvtest::FixtureFile("orca/irc/hcn_irc_IRC_Full_trj.xyz");
    const std::filesystem::path dir = qvtest::TempDir("orca-irc-stated");
    struct TCase {
        const char* beside; // the trajectory file put beside the output, or ""
        bool structures;
    } cases[] = {{"", false}, {"cope_IRC_Full_trj.xyz", true}, {"orca__cope_IRC_Full_trj.xyz", true}};
    for (const TCase& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "orca__cope.out") << text;
        if (*c.beside) std::filesystem::copy_file(trajectory, dir / c.beside);
        const auto data = ReadOrcaFile((dir / "orca__cope.out").string());
        ASSERT_EQ(data->fjobscount, 2) << c.beside;
        const TJobData& irc = *data->Job(1);
        ASSERT_EQ(irc.GeometriesCount(), 5) << c.beside;
        EXPECT_EQ(irc.Step(0)->fcount, c.structures ? 3 : 0) << c.beside;
        if (!c.structures)
            EXPECT_EQ(NoStructureText(*irc.Step(0)), std::string(NoStructureNote) +
                                                         ": they are in cope_IRC_Full_trj.xyz, which was not found "
                                                         "beside the output.");
    }
    std::filesystem::remove_all(dir);
}

// The module's banner box decides even where every step prints a gradient banner; the
// module named in the list of authors does not.
TEST(OrcaReaderTest, OnlyTheDynamicsBannerBoxMakesADynamicsRun) {
    const std::string box = "*   Ab Initio Molecular Dynamics    *";
    struct TCase {
        std::vector<std::string> head;
        tjobtype type;
        int steps;
    } cases[] = {
        {{OrcaLine({{24, box}}), OrcaLine({{24, "Energy+Gradient Calculation"}})}, jtBOMD, 2},
        {{OrcaLine({{3, "* ORCA MD *"}})}, jtBOMD, 2},
        {{OrcaLine({{4, "Martin Brehm           : Molecular dynamics"}}), OrcaLine({{24, "Energy+Gradient Calculation"}})},
         jtsingle, 0},
    };
    for (const TCase& c : cases) {
        auto lines = JoinLines(c.head, JoinLines(OrcaWater(), {FinalEnergy("-76.1")}));
        lines = JoinLines(lines, JoinLines(OrcaWater(), {FinalEnergy("-76.2")}));
        const auto data = ReadOrcaLines(lines);
        ASSERT_EQ(data->fjobscount, 1) << c.head[0];
        const TJobData& j = *data->Job(0);
        EXPECT_EQ(j.ftype, c.type) << c.head[0];
        ASSERT_EQ(j.GeometriesCount(), c.steps) << c.head[0];
        if (c.steps == 2) { EXPECT_DOUBLE_EQ(j.Step(1)->FEnergy, -76.2); }
    }
}

// ---- Real outputs

TEST(OrcaRealFilesTest, OptimisationHasCyclesAndTheConvergedStructure) {
    const std::string f = "orca/cclib__basicORCA5.0--dvb_gopt.out";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadOrcaFile(qvtest::TestDataFile(f).string());
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.GeometriesCount(), 3);
    EXPECT_DOUBLE_EQ(j.Step(2)->FEnergy, -382.055133003097);
    EXPECT_TRUE(j.Step(0)->FHasMaxRMSGradient);
    EXPECT_DOUBLE_EQ(j.Step(0)->FMaxGradient, 0.0007560371);
    EXPECT_TRUE(j.fMainGeometry->existing);
    EXPECT_DOUBLE_EQ(j.fMainGeometry->FEnergy, -382.055133372796);
    ASSERT_TRUE(j.FChargeMult);
    EXPECT_EQ(j.FChargeMult->Multiplicity, 1);
    EXPECT_TRUE(j.FOptParams);
    EXPECT_TRUE(j.fCorrect);
}

// ROCIS prints its bands, then spin-orbit corrected tables of other states (two state
// numbers before the energy): the bands are those of the first tables.
TEST(OrcaRealFilesTest, RocisSpectrumHasTheBandsOfItsTable) {
    const std::string f = "orca/cclib__basicORCA5.0--dvb_rocis.out";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadOrcaFile(qvtest::TestDataFile(f).string());
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    const TSpectrumData& sp = j.fMainGeometry->FSpectrum.Read();
    ASSERT_EQ(sp.BandsCount(), 4);
    ASSERT_EQ(sp.SpectrumsCount(), 2);
    for (int s = 0; s < sp.SpectrumsCount(); ++s) EXPECT_FALSE(sp.FSpectrums[s].ReadError) << s;
    EXPECT_DOUBLE_EQ(sp.Energies[0].cmm1, 2317164.2);
    EXPECT_DOUBLE_EQ(sp.Energies[3].nm, 4.1);
    EXPECT_DOUBLE_EQ(sp.FSpectrums[0].Bands[0].val, 0.030671364);
    EXPECT_DOUBLE_EQ(sp.FSpectrums[1].Bands[0].val, 0.019753718);
    EXPECT_TRUE(j.fCorrect);
}

TEST(OrcaRealFilesTest, FrequenciesWithIRAndRaman) {
    const std::string ir = "orca/cclib__basicORCA6.0--dvb_ir.out";
    const std::string raman = "orca/cclib__basicORCA6.0--dvb_raman.out";
    QV_REQUIRE_TESTDATA(ir);
    QV_REQUIRE_TESTDATA(raman);
    const auto d1 = ReadOrcaFile(qvtest::TestDataFile(ir).string());
    const TJobData& j = *d1->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.FrequenciesCount(), 60);
    EXPECT_DOUBLE_EQ(j.Mode(6)->Freq(), 43.87);
    EXPECT_EQ(j.Mode(6)->FSym, "2-Au");  // the labelled layout
    EXPECT_DOUBLE_EQ(j.Mode(6)->FIRInten.value(), 0.03);  // km/mol, the third number of the newer layout
    EXPECT_TRUE(j.FThermochemData.TotalG);
    const auto d2 = ReadOrcaFile(qvtest::TestDataFile(raman).string());
    const TJobData& r = *d2->Job(0);
    ASSERT_GT(r.FrequenciesCount(), 7);
    ASSERT_TRUE(r.Mode(7)->FRamAct);
    EXPECT_DOUBLE_EQ(*r.Mode(7)->FRamAct, 2.788888);
}

// The thermochemistry's G in both wordings: "Final Gibbs free enthalpy" (ORCA 2.6 to 4.1) and
// "Final Gibbs free energy", whose numbers stand in other columns.
TEST(OrcaRealFilesTest, GibbsEnergyInEitherWording) {
    struct TCase {
        const char* file;
        double g, zpe;
    };
    const TCase cases[] = {{"orca/avo1__koffein_orca.out", -679.77178639, 0.18276642},
                           {"orca/cclib__basicORCA6.0--dvb_ir.out", -381.91114546, 0.17701463}};
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const auto data = ReadOrcaFile(qvtest::TestDataFile(c.file).string());
        ASSERT_GE(data->fjobscount, 1) << c.file;
        const TThermochemRec& t = data->Job(data->fjobscount - 1)->FThermochemData;
        ASSERT_TRUE(t.TotalG) << c.file;
        EXPECT_DOUBLE_EQ(*t.TotalG, c.g) << c.file;
        ASSERT_TRUE(t.ZPE) << c.file;
        EXPECT_DOUBLE_EQ(*t.ZPE, c.zpe) << c.file;
    }
}

TEST(OrcaRealFilesTest, UnrestrictedSinglePointHasBothOrbitalTables) {
    const std::string f = "orca/cclib__dvb_sp_un.out";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadOrcaFile(qvtest::TestDataFile(f).string());
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_TRUE(g.FHasMOEnergies);
    EXPECT_EQ(g.FMOEnergies->AlphaMOsCount(), 60);
    EXPECT_EQ(g.FMOEnergies->BetaMOsCount(), 60);
    EXPECT_EQ(g.FMOEnergies->AlphaOccMOsCount, 35);
    EXPECT_EQ(g.FMOEnergies->SourceBetaOccMOsCount, 34);
    ASSERT_TRUE(g.forbitals && g.forbitals->OrbExisting());
    ASSERT_TRUE(data->Job(0)->FChargeMult);
    EXPECT_EQ(data->Job(0)->FChargeMult->Multiplicity, 2);
}

TEST(OrcaRealFilesTest, CouplingsOfOrca61) {
    const std::string f = "orca/cclib__basicORCA6.1--dvb_coupling_nmr.out";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadOrcaFile(qvtest::TestDataFile(f).string());
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_TRUE(g.FSpinSpinCoupConstants);
    ASSERT_EQ(g.FSpinSpinCoupConstants->size(), 190u);
    EXPECT_EQ((*g.FSpinSpinCoupConstants)[0].atom2, 1);
    EXPECT_DOUBLE_EQ((*g.FSpinSpinCoupConstants)[0].value, 9.485);
}

TEST(OrcaRealFilesTest, ParameterScanNamesItsSteps) {
    const std::string f = "orca/cclib__basicORCA6.0--dvb_scan_unrelaxed.out";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadOrcaFile(qvtest::TestDataFile(f).string());
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtnonrelscan);
    ASSERT_EQ(j.GeometriesCount(), 12);
    EXPECT_EQ(j.fScanCount, 12);
    EXPECT_TRUE(j.FOneStepPerScanPoint);
    EXPECT_EQ(j.Step(0)->Name.substr(0, 5), " 1: E");
}

} // namespace

namespace {

int StopAfter = 0;

TEST(OrcaReaderTest, StopPolledPerStepEndsTheReading) {
    const std::string f = "orca/avo1__koffein_orca.out";
    QV_REQUIRE_TESTDATA(f);
    TParserList l;
    l.LoadFromFile(qvtest::TestDataFile(f).string());
    StopAfter = 3;
    const TReadingStop stop([] { return --StopAfter < 0; });
    l.SetReadingStop(stop);
    TResultData data;
    data.Hooks.ReadingStop = stop;
    EXPECT_THROW(data.AddFromList(l, jftOrca, 0, l.Count() - 1), EReadingStopped);
    l.SetReadingStop({});
    // Without a Stop the same list reads whole.
    TResultData again;
    again.AddFromList(l, jftOrca, 0, l.Count() - 1);
    EXPECT_EQ(again.Job(0)->GeometriesCount(), 7);
}

} // namespace

namespace {

TEST(OrcaReaderTest, RelaxedScanPointsBecomeScanSections) {
    auto point = [](const char* value, const char* e1, const char* e2) {
        std::vector<std::string> p{OrcaLine({{26, "RELAXED SURFACE SCAN STEP   1"}}),
                                   OrcaLine({{10, "*"}, {14, std::string("Bond (  0,   1)  :   ") + value}}),
                                   OrcaLine({{20, "*****"}}), OrcaLine({{27, "GEOMETRY OPTIMIZATION CYCLE"}})};
        p = JoinLines(p, OrcaWater());
        p.push_back(FinalEnergy(e1));
        p.push_back(OrcaLine({{32, "THE OPTIMIZATION HAS CONVERGED"}}));
        p = JoinLines(p, OrcaWater());
        p.push_back(FinalEnergy(e2));
        return p;
    };
    const auto data = ReadOrcaLines(JoinLines(JoinLines(JoinLines({OrcaLine({{29, "Relaxed Surface Scan"}})}, OrcaWater()),
                                                        point("1.00000000", "-76.1", "-76.15")),
                                              point("1.10000000", "-76.2", "-76.25")));
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtscan);
    ASSERT_EQ(j.GeometriesCount(), 4);
    ASSERT_EQ(j.fScanCount, 2);
    EXPECT_EQ(j.fScanBorders[1].firstgeometry, 2);
    EXPECT_EQ(j.fScanBorders[1].lastgeometry, 3);
    EXPECT_EQ(j.fScanBorders[0].name, "Bond(0,1)=1.00000000");
    ASSERT_TRUE(j.fScanData[1].paramsvalues);
    EXPECT_DOUBLE_EQ(j.fScanData[1].paramsvalues->GetItem(0), 1.1);
    EXPECT_DOUBLE_EQ(j.fScanData[1].Energy.value_or(0), -76.25);
    ASSERT_EQ(j.FScanParams.ParamsCount(), 1);
    EXPECT_EQ(j.FScanParams.FParams[0].ParamName, "Bond ( 0, 1)");
}

// Every real output: the final structure has the energy of its job, from the line ORCA
// printed it on: FINAL SINGLE POINT ENERGY (with the correction of a ROCIS or TD-DFT root, as
// ORCA gives it); a scan's last point has its own.
TEST(OrcaRealFilesTest, EveryRealOutputTakesItsFinalEnergy) {
    QV_REQUIRE_TESTDATA("orca/iodata__water_orca.out");
    const char* const Final = "FINAL SINGLE POINT ENERGY";
    const struct {
        const char* file;
        const char* value;
        double energy;
    } cases[] = {
        {"orca/avo1__koffein_orca.out", "-679.916863753249", -679.916863753249},
        {"orca/cclib__basicORCA5.0--dvb_gopt.out", "-382.055133372796", -382.055133372796},
        {"orca/cclib__basicORCA5.0--dvb_rocis.out", "-379.736044285855", -379.736044285855},
        {"orca/cclib__basicORCA6.0--dvb_ir.out", "-382.055107107616", -382.055107107616},
        {"orca/cclib__basicORCA6.0--dvb_nmr.out", "-382.056221599749", -382.056221599749},
        {"orca/cclib__basicORCA6.0--dvb_raman.out", "-382.055108617935", -382.055108617935},
        {"orca/cclib__basicORCA6.0--dvb_scan_unrelaxed.out", "-378.123383430228", -378.123383430228},
        {"orca/cclib__basicORCA6.0--dvb_td.out", "-381.858419046289", -381.858419046289},
        {"orca/cclib__basicORCA6.1--dvb_coupling_nmr.out", "-382.055109258623", -382.055109258623},
        {"orca/cclib__dvb_sp_dft.out", "-382.055108392562", -382.055108392562},
        {"orca/cclib__dvb_sp_un.out", "-381.831981252254", -381.831981252254},
        {"orca/iodata__water_orca.out", "-76.347791524303", -76.347791524303},
    };
    for (const auto& c : cases) outtest::ExpectOneJobEndsOnEnergy(c.file, Final, c.value, c.energy, 1e-12);
}

} // namespace
