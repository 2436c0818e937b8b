// Gaussian readers: small excerpts for single behaviours, real outputs for
// whole jobs (checked against the output text and an independent reading).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestData.h"
#include "results/gaussreader_u.h"
#include "results/resultdata_u.h"

namespace {

TParserList Lines(std::initializer_list<std::string> lines) {
    TParserList l;
    for (const auto& s : lines) l.Add(s);
    return l;
}

struct TStepFixture {
    TResultData data;
    TJobData* job = data.NewJob();
    TStepGeometry* step = job->AddStep();
};

TResultData& ReadGauss(TResultData& data, const std::string& rel) {
    RegisterGaussianReaders();
    const std::string path = qvtest::TestDataFile(rel).string();
    data.ReadFromFile(path, WatchFileType(path));
    return data;
}

} // namespace

TEST(GaussEnergyTest, PriorityOfEnergyLines) {
    struct Case {
        std::initializer_list<std::string> lines;
        double energy;
    };
    const Case cases[] = {
        {{" SCF Done:  E(RB3LYP) =  -155.0341     A.U. after   10 cycles"}, -155.0341},
        {{" SCF Done:  E(RHF) =  -155.0000     A.U. after   10 cycles",
          " E2 =    -0.1234D+00 EUMP2 =    -0.1551234D+03"},
         -155.1234},
        {{" SCF Done:  E(RHF) =  -155.0000     A.U. after   10 cycles", " E2 =    -0.1234D+00 EUMP2 =    -0.1551234D+03",
          " E3=       -0.1D-01        EUMP3=      -0.1552D+03"},
         -155.2},
    };
    for (const Case& c : cases) {
        TStepFixture f;
        TParserList l = Lines(c.lines);
        FindReadEnergyFromGaussList(*f.step, l, 0, l.Count() - 1);
        EXPECT_TRUE(f.step->FHasEnergy);
        EXPECT_NEAR(f.step->FEnergy, c.energy, 1e-9);
    }
}

TEST(GaussEnergyTest, MaxCyclesTakesLastCycleAndFortranExponent) {
    TStepFixture f;
    TParserList l = Lines({" Cycle   1  Pass 1  IDiag  1:", " E= -155.034123456789D+00", " Cycle   2  Pass 1  IDiag  1:",
                           " E= -155.1", " >>>>>>>>>> Convergence criterion not met.",
                           " SCF Done:  E(RHF) =  -150.0000     A.U. after  2 cycles", " *MAX. CYCLES*"});
    FindReadEnergyFromGaussList(*f.step, l, 0, l.Count() - 1);
    ASSERT_EQ(f.step->FSCFCycles.CyclesCount, 2);
    EXPECT_NEAR(f.step->FSCFCycles.Cycles[0].Energy, -155.034123456789, 1e-12);
    EXPECT_NEAR(f.step->FEnergy, -155.1, 1e-12);
}

TEST(GaussStepTest, DipoleIsKeptInDebyeWhateverItsLine) {
    TStepFixture f;
    f.step->Description.Add(" Dipole moment= 1.0 0.0 0.0");
    UpdateDataFromConspectGauss(*f.step);
    ASSERT_TRUE(f.step->FHasDipole);
    EXPECT_NEAR(f.step->FDipole.x, 2.541765, 1e-9);
    EXPECT_NEAR(f.step->FDipoleVal, 2.541765, 1e-9);

    TStepFixture g;
    g.step->Description.Add(" Dipole        = 1.00000000D+00 0.00000000D+00 0.00000000D+00");
    UpdateDataFromConspectGauss(*g.step);
    ASSERT_TRUE(g.step->FHasDipole);
    EXPECT_NEAR(g.step->FDipole.x, 2.541765, 1e-9);
}

TEST(GaussJobTest, FrameGroupAndOrbitalNumbers) {
    std::string name;
    EXPECT_TRUE(GetFrameGroup(" Framework group  C2V[C2(O),SGV(H2)]", name));
    EXPECT_EQ(name, "C2v");
    EXPECT_FALSE(GetFrameGroup(" Framework group  C1[X(H2O)]", name));
    EXPECT_FALSE(GetFrameGroup(" Framework group  KH[O(H2)]", name));
    bool beta = false;
    EXPECT_EQ(SafeStrToOrbNumAndAB("    10B", beta), 10);
    EXPECT_TRUE(beta);
    EXPECT_EQ(SafeStrToOrbNumAndAB("10A", beta), 10);
    EXPECT_FALSE(beta);
    EXPECT_EQ(SafeStrToOrbNumAndAB("   ", beta), 0);
}

TEST(GaussJobTest, MethodFromRouteWithoutArchive) {
    for (auto [route, method] : {std::pair<std::string, std::string>{" #p 6-31G*", "RHF/6-31G(d)"},
                                 {" #p 6-31G**", "RHF/6-31G(d,p)"},
                                 {" #B3LYP/Gen scf=tight", "RB3LYP/Gen"}}) {
        TResultData data;
        TJobData* job = data.NewJob();
        TParserList l = Lines({route, " --------"});
        ReadFromGaussList(*job, l, 0, l.Count() - 1);
        EXPECT_EQ(job->fMethodString, method) << route;
    }
}

TEST(GaussInputTest, ConnectivityAndUnits) {
    TResultData data;
    TJobData* job = data.NewJob();
    TParserList l = Lines({"%chk=x", "# hf units au geom=connectivity", "", "t", "", "0 1", "C 0 1.0 2.0 3.0",
                           "H 0.0 0.0 1.0", "O 0.0 1.0 0.0", "", "1 2 1.0 3 1.5", "2", "3", ""});
    ReadFromGaussGJFList(*job, l, 0, l.Count() - 1);
    ASSERT_EQ(job->fatoms.fcount, 3);
    EXPECT_EQ(job->fatoms[0], 6);
    const TMainGeometry& g = *job->fMainGeometry;
    EXPECT_NEAR(g[0].z, 3.0 * 0.529177249, 1e-12);
    ASSERT_EQ(g.FBondsCount, 2);
    EXPECT_EQ(g.FBonds[1].atom2, 2);
    EXPECT_DOUBLE_EQ(g.FBondProps[0].values[1], 1.5);
}

TEST(GaussNBOTest, BondRowsNamingMissingAtomsAreRefused) {
    TResultData data;
    TJobData* job = data.NewJob();
    job->SourceAtoms(0).existing = true;
    job->SourceAtoms(0).atoms.Add(6);
    job->SourceAtoms(0).atoms.Add(1);
    TStepGeometry* step = job->AddStep();
    TParserList l = Lines({" Summary of Natural Population Analysis:", "",
                           "    Atom  No    Charge         Core      Valence    Rydberg      Total",
                           "      C    1   -0.20000      1.99900     4.19000    0.01100     6.20000",
                           "      H    2    0.20000      0.00000     0.79000    0.01000     0.80000",
                           " Natural Bond Orbitals (Summary):", "",
                           "     1. BD ( 1) C  1 - H  9          1.98000    -0.60000",
                           "     2. BD*( 1) C  1 - H  2          0.01230     0.40000",
                           " -------------------------------"});
    int b = 0, e = l.Count() - 1;
    EXPECT_TRUE(FindReadNBO(*step, l, b, e));
    EXPECT_EQ(step->FBondsCount, 0);
    ASSERT_GE(step->FPropsCount, 1);
    EXPECT_EQ(step->FProps[0].name, "Natural charge");
    EXPECT_NEAR(step->FProps[0].values[0], -0.2, 1e-12);
}

TEST(GaussRealFilesTest, EveryGaussianFileReads) {
    QV_REQUIRE_TESTDATA("gaussian");
    for (const char* dir : {"gaussian", "gaussian-fchk", "gaussian-gjf"})
        for (const auto& e : std::filesystem::directory_iterator(qvtest::TestDataFile(dir))) {
            TResultData data;
            RegisterGaussianReaders();
            const std::string path = e.path().string();
            EXPECT_NO_THROW(data.ReadFromFile(path, WatchFileType(path))) << path;
            // A log cut inside its first orientation table holds no structure.
            if (e.path().filename() != "obabel__gauss-truncated-orientation.g09") EXPECT_GE(data.fjobscount, 1) << path;
        }
}

TEST(GaussRealFilesTest, FrequenciesAndThermochemistry) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    TResultData data;
    ReadGauss(data, "gaussian/cclib__basicGaussian16--dvb_ir.out");
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& j = *data.Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.FFrequenciesCount, 54);
    // Values as printed in the output (and as the independent reading has them).
    EXPECT_NEAR(j.Mode(0)->FFreq, 53.1981, 1e-4);
    EXPECT_TRUE(j.FThermochemData.HasZPE);
    EXPECT_NEAR(j.FThermochemData.ZPE, 0.177132, 1e-6);
    EXPECT_NEAR(j.FThermochemData.Temper, 298.15, 1e-9);
    EXPECT_NEAR(j.fMainGeometry->FEnergy, -382.308266602, 1e-6);
}

TEST(GaussRealFilesTest, OptimisationAndRelaxedScan) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    {
        TResultData data;
        ReadGauss(data, "gaussian/cclib__basicGaussian16--dvb_gopt.out");
        const TJobData& j = *data.Job(0);
        EXPECT_EQ(j.ftype, jtopt);
        EXPECT_EQ(j.fGeometriesCount, 5);
        EXPECT_NEAR(j.Step(4)->FEnergy, -382.308266602, 1e-6);
        EXPECT_EQ(j.fMainGeometry->Name, "Optimized geometry");
    }
    {
        TResultData data;
        ReadGauss(data, "gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
        const TJobData& j = *data.Job(0);
        EXPECT_EQ(j.ftype, jtscan);
        EXPECT_EQ(j.fGeometriesCount, 61);
        EXPECT_GT(j.fScanCount, 1);
        EXPECT_NE(j.fScanBorders[0].name.find("="), std::string::npos);
    }
}

TEST(GaussRealFilesTest, RigidScanValuesTakeTheirUnitFromTheCoordinate) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__dvb_scan_unrelaxed.log");
    TResultData data;
    ReadGauss(data, "gaussian/cclib__dvb_scan_unrelaxed.log");
    const TJobData& j = *data.Job(0);
    EXPECT_EQ(j.ftype, jtnonrelscan);
    ASSERT_EQ(j.fScanCount, 13);
    // The dihedral starts at -180 degrees: -pi radians, not -180 angstrom in bohr.
    EXPECT_NEAR((*j.fScanData[0].paramsvalues)[0], -M_PI, 1e-6);
}

TEST(GaussRealFilesTest, ExcitedStates) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    TResultData data;
    ReadGauss(data, "gaussian/cclib__basicGaussian16--dvb_td.out");
    const TStepGeometry& g = *data.Job(0)->fMainGeometry;
    ASSERT_EQ(g.FSpectrum.FBandsCount, 5);
    EXPECT_EQ(g.FSpectrum.FSpectrums[0].Name, "TD spectrum");
    EXPECT_GT(g.FSpectrum.FSpectrums[0].Bands[0].GetTransitionsCount(), 0);
}

TEST(GaussRealFilesTest, CheckpointAndInput) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk");
    {
        TResultData data;
        ReadGauss(data, "gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk");
        const TJobData& j = *data.Job(0);
        EXPECT_EQ(j.fatoms.fcount, 20);
        EXPECT_TRUE(j.fHasEnergy);
        EXPECT_NE(j.fname.find("(checkpoint)"), std::string::npos);
    }
    {
        TResultData data;
        ReadGauss(data, "gaussian-gjf/iodata__water.gjf");
        const TJobData& j = *data.Job(0);
        EXPECT_EQ(j.fatoms.fcount, 3);
        EXPECT_EQ(j.fname, "Gaussian job file");
    }
}
