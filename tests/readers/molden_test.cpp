// Molden files as jobs: structure, steps, modes, SCF energies, the basis-set
// declarations and the orbitals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_data.h"
#include "orbitals/orbital_list.h"
#include "readers/molden_reader.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

TParserList Lines(const std::vector<std::string>& lines) {
    TParserList l;
    for (const std::string& s : lines) l.Add(s);
    return l;
}

struct TRead {
    TResultData data;
    TJobData* job = nullptr;
};

std::unique_ptr<TRead> Read(const std::vector<std::string>& lines) {
    auto r = std::make_unique<TRead>();
    const TParserList l = Lines(lines);
    r->data.AddFromList(l, jftMolden, 0, l.Count() - 1);
    r->job = r->data.fjobscount > 0 ? r->data.Job(0) : nullptr;
    return r;
}

const TOrbitalsMatrixList& Orbitals(const TStepGeometry& g) {
    return *dynamic_cast<const TOrbitalsMatrixList*>(g.forbitals.get());
}

const TBasisData& Basis(const TJobData& j) { return *dynamic_cast<const TBasisData*>(j.FBasisData.get()); }

std::vector<std::string> Water(const char* units, const std::vector<std::string>& extra) {
    std::vector<std::string> l = {"[Molden Format]", "[Title]", " water for the reader", std::string("[Atoms] ") + units,
                                  "O     1    8     0.000000     0.000000     0.117300",
                                  "H     2    1     0.000000     0.757200    -0.469200",
                                  "H     3    1     0.000000    -0.757200    -0.469200",
                                  "[GTO]", "  1 0", " s   1 1.00", "  5.0  1.0", "", "  2 0", " s   1 1.00", "  1.0  1.0",
                                  "", "  3 0", " s   1 1.00", "  1.0  1.0", "", ""};
    l.insert(l.end(), extra.begin(), extra.end());
    return l;
}

const std::vector<std::string> ThreeMOs = {"[MO]",          " Sym= A1", " Ene= -0.5", " Spin= Alpha", " Occup= 2.0",
                                           "   1  0.9",     "   2  0.1", "   3  0.1", " Sym= A1", " Ene= 0.2",
                                           " Spin= Alpha",  " Occup= 0.0", "   1  0.1", "   2  0.7", "   3 -0.7"};

TEST(MoldenReaderTest, AngstromAtomsWithBasisAndOrbitals) {
    const auto r = Read(Water("Angs", ThreeMOs));
    ASSERT_NE(r->job, nullptr);
    const TJobData& j = *r->job;
    EXPECT_EQ(j.fname, "Single point");
    EXPECT_EQ(j.ftype, jtsingle);
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms[0], 8);
    EXPECT_EQ(j.fMainGeometry->Name, "Atoms (Angs)");
    EXPECT_NEAR(j.fMainGeometry->GetVect(1).y, 0.7572, 1e-12);
    EXPECT_EQ(j.fdescription.LineView(0), " water for the reader");
    EXPECT_TRUE(Basis(j).Existing);
    const TOrbitalsMatrixList& o = Orbitals(*j.fMainGeometry);
    ASSERT_TRUE(o.OrbExisting());
    EXPECT_EQ(o.GetMatrix(0)->FXCount, 2);
    EXPECT_EQ(o.GetMatrix(0)->MO(0).name, "Molecular orbital 1 (Occ., E=-0.5000)");
    EXPECT_TRUE(j.fMainGeometry->FHasMOEnergies);
    EXPECT_EQ(j.fMainGeometry->FMOEnergies->AlphaOccMOsCount, 1);
}

TEST(MoldenReaderTest, AtomicUnitsAreConverted) {
    const auto r = Read(Water("AU", {}));
    EXPECT_EQ(r->job->fMainGeometry->Name, "Atoms (AU)");
    EXPECT_NEAR(r->job->fMainGeometry->GetVect(1).y, 0.7572 * 0.529177249, 1e-12);
}

struct TFlagCase {
    std::vector<std::string> flags;
    bool d, f, g, h;
};

TEST(MoldenReaderTest, SphericalDeclarations) {
    const TFlagCase cases[] = {{{"[5D7F]"}, true, true, true, true},   {{"[5D10F]"}, true, false, false, false},
                               {{"[7F]"}, false, true, false, false},  {{"[5D]"}, true, true, true, true},
                               {{"[5D]", "[9G]"}, true, true, true, true}, {{}, false, false, false, false}};
    for (const TFlagCase& c : cases) {
        const auto r = Read(Water("Angs", c.flags));
        const TInternalFuncsRec& f = Basis(*r->job).FInternalFuncs;
        EXPECT_EQ(f.has5d, c.d);
        EXPECT_EQ(f.has7f, c.f);
        EXPECT_EQ(f.has9g, c.g);
        EXPECT_EQ(f.has11h, c.h);
    }
}

std::vector<std::string> Geometries(int blocks, int badcount = 3) {
    std::vector<std::string> l = {"[Molden Format]", "[GEOMETRIES] XYZ"};
    for (int b = 0; b < blocks; ++b) {
        l.push_back("    " + std::to_string(b == 1 ? badcount : 3));
        l.push_back("  scf done: -76.02" + std::to_string(b) + "d0");
        l.push_back("O     0.000000     0.000000     0.11" + std::to_string(b));
        l.push_back("H     0.000000     0.757200    -0.469200");
        l.push_back("H     0.000000    -0.757200    -0.469200");
    }
    for (const char* s : {"[GEOCONV]", "energy", "-76.020", "-76.021", "-76.022", "max-force", "0.03", "0.02", "0.01",
                          "rms-force", "0.003", "0.002", "0.001"})
        l.push_back(s);
    return l;
}

TEST(MoldenReaderTest, GeometriesOnlyGiveAnOptimisation) {
    const auto r = Read(Geometries(3));
    const TJobData& j = *r->job;
    EXPECT_EQ(j.fname, "Optimization");
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.GeometriesCount(), 3);
    EXPECT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms[1], 1);
    EXPECT_NEAR(j.Step(2)->GetVect(0).z, 0.112, 1e-12);
    EXPECT_TRUE(j.Step(1)->FHasEnergy);
    EXPECT_NEAR(j.Step(1)->FEnergy, -76.021, 1e-12);
    EXPECT_NEAR(j.Step(2)->FMaxGradient, 0.01, 1e-12);
    EXPECT_NEAR(j.Step(2)->FRMSGradient, 0.001, 1e-12);
    ASSERT_EQ(j.fScanCount, 1);
    EXPECT_EQ(j.fScanBorders[0].name, "[GEOMETRIES] XYZ");
}

TEST(MoldenReaderTest, GeometryBlockOfAnotherAtomCountMarksTheJob) {
    const auto r = Read(Geometries(3, 4));
    ASSERT_NE(r->job, nullptr);
    EXPECT_EQ(r->job->fname, "Optimization (can't read properly)");
    EXPECT_EQ(r->job->GeometriesCount(), 1);
}

TEST(MoldenReaderTest, FrequencyFileWithIntensities) {
    const auto r = Read({"[Molden Format]", "[FREQ]", " 1713.22", " 3727.99", "[FR-COORD]",
                         "O  -0.0  0.0  0.1266742746", "H  -0.0  1.4386657237 -1.0052063313",
                         "H   0.0 -1.4386657237 -1.0052063313", "[FR-NORM-COORD]", "vibration 1",
                         "  0.0 0.0 -0.07", "  0.0 0.43 0.56", "  0.0 -0.43 0.56", "vibration     2",
                         "  0.0 0.0 0.05", "  0.0 0.58 -0.4", "  0.0 -0.58 -0.4", "[INT]", " 80.5 2.25", " 12.0"});
    const TJobData& j = *r->job;
    EXPECT_EQ(j.fname, "Frequencies");
    EXPECT_EQ(j.fMainGeometry->Name, "FR-COORD");
    EXPECT_NEAR(j.fMainGeometry->GetVect(1).y, 1.4386657237 * 0.529177249, 1e-12);
    ASSERT_EQ(j.FrequenciesCount(), 2);
    EXPECT_NEAR(j.Mode(0)->Freq(), 1713.22, 1e-9);
    ASSERT_TRUE(j.Mode(0)->FRamAct);
    EXPECT_NEAR(*j.Mode(0)->FRamAct, 2.25, 1e-12);
    EXPECT_FALSE(j.Mode(1)->FRamAct);
    EXPECT_NEAR(j.Mode(1)->FIRInten.value(), 12, 1e-12);
    EXPECT_NEAR(j.Mode(1)->GetVect(1).y, 0.58, 1e-12);
    EXPECT_EQ(j.Mode(0)->Description.LineView(0), "[FREQ]        1713.22");
}

TEST(MoldenReaderTest, OrcaWarningOnlyWithOrbitals) {
    auto warnings = [](const std::vector<std::string>& lines) {
        const auto r = Read(lines);
        std::vector<int> nums;
        for (const TReadNote& n : r->data.FReadNotes)
            if (n.Warning) nums.push_back(n.Num);
        return nums;
    };
    std::vector<std::string> l = Water("Angs", ThreeMOs);
    l[2] = " Molden file created by orca_2mkl for BaseName=water";
    EXPECT_EQ(warnings(l), std::vector<int>{2});
    EXPECT_TRUE(warnings(Water("Angs", ThreeMOs)).empty());
    std::vector<std::string> noorbs = Water("Angs", {});
    noorbs[2] = " Molden file created by orca_2mkl for BaseName=water";
    EXPECT_TRUE(warnings(noorbs).empty());
}

TEST(MoldenReaderTest, RealFrequencyFileOfPsi4) {
    const char* f = "generated/psi4/water_b3lyp_optfreq/water_optfreq.15334.molden_normal_modes";
    QV_REQUIRE_TESTDATA(f);
    TResultData data;
    const std::string path = qvtest::TestDataFile(f).string();
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 1);
    EXPECT_EQ(data.Job(0)->fname, "Frequencies");
    EXPECT_EQ(data.Job(0)->FrequenciesCount(), 3);
}

} // namespace
