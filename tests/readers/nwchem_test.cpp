// NWChem outputs: tasks, optimisation steps, projected frequencies, TDDFT
// roots (with triplets), the step readers' energies and bond indices, the
// job's energy and its line, counterpoise tasks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "source_lines.h"
#include "test_data.h"
#include "readers/nwchem_reader.h"
#include "results/job_data.h"
#include "results/rank_labels.h"
#include "results/result_data.h"

namespace {

std::string NwLine(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<size_t>(col - 1), ' ');
        s.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    return s;
}

std::unique_ptr<TResultData> ReadNw(const std::string& path) {
    auto data = std::make_unique<TResultData>();
    data->ReadFromFile(path, WatchFileType(path));
    return data;
}

// A job of three atoms with an empty step, for the step readers.
struct TStepFixture {
    TResultData data;
    TJobData* job;
    TStepGeometry* step;
    TParserList list;
    explicit TStepFixture(const std::vector<std::string>& lines) {
        job = data.NewJob();
        for (int e : {8, 1, 1}) job->SourceAtoms(0).atoms.Add(e);
        job->SourceAtoms(0).existing = true;
        step = job->AddStep();
        for (const std::string& s : lines) list.Add(s);
    }
};

TEST(NWChemReaderTest, TDDFTTripletRootsAreSpinForbidden) {
    const std::string f = std::string(qvtest::SourceDir()) + "/tests/fixtures/nwchem/water_tddft_triplets.out";
    const auto data = ReadNw(f);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fname, "Single point");
    EXPECT_TRUE(j.fCorrect);
    const TSpectrumData& s = j.fMainGeometry->FSpectrum.Read();
    ASSERT_EQ(s.SpectrumsCount(), 1);
    ASSERT_EQ(s.BandsCount(), 6);
    EXPECT_NEAR(s.Energies[0].ev, 7.8213, 1e-4);
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[0].val, 0.0115328169);
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[0].vect.y, -0.24533);
    EXPECT_NEAR(s.Energies[3].ev, 7.0386, 1e-4);  // the first triplet
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[3].val, 0);
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[3].vect.y, 0);
    EXPECT_TRUE(s.FSpectrums[0].HasVects);
}

// A parallel run: every line labelled with its process and other processes' lines among
// the coordinates; or, unlabelled, another process's line cutting into the table.
TEST(NWChemReaderTest, ParallelRunsGiveTheirAtoms) {
    for (const char* name : {"nwchem/water_rank_labels.out", "nwchem/water_interleaved.out"}) {
        const std::string f = qvtest::FixtureFile(name).string();
        ASSERT_EQ(WatchFileType(f), jftNWChem) << name;
        const auto data = ReadNw(f);
        ASSERT_EQ(data->fjobscount, 1) << name;
        const TJobData& j = *data->Job(0);
        ASSERT_EQ(j.fatoms.fcount, 3) << name;
        EXPECT_EQ(j.fatoms[0], 8) << name;
        EXPECT_EQ(j.fatoms[2], 1) << name;
        const TStepGeometry& g = *j.fMainGeometry;
        ASSERT_EQ(g.fcount, 3) << name;
        const TVect o = g.GetVect(0), h = g.GetVect(2);
        EXPECT_NEAR(std::hypot(o.x - h.x, o.y - h.y, o.z - h.z), 0.95777559, 1e-7) << name;
        EXPECT_NEAR(g.FEnergy, -76.408731344414, 1e-10) << name;
        EXPECT_TRUE(data->FDoNotShowSource) << name;  // its lines are not the file's
    }
}

TEST(NWChemReaderTest, RankLabels) {
    struct TCase {
        const char* line;
        int rank;  // -1: no label
        const char* text;
    } cases[] = {
        {"   0:  Output coordinates", 0, " Output coordinates"},
        {"12: x", 12, "x"},
        {"[3] Total DFT energy", 3, "Total DFT energy"},
        {"[1,2]<stdout>: line", 2, " line"},
        {"[1,2]<stdin>: line", -1, "[1,2]<stdin>: line"},
        {"    1 O    8.0000", -1, "    1 O    8.0000"},
        {"Step: 3", -1, "Step: 3"},
    };
    for (const TCase& c : cases) {
        const auto label = RankLabelOf(c.line);
        EXPECT_EQ(label ? label->rank : -1, c.rank) << c.line;
        EXPECT_EQ(WithoutRankLabel(c.line), c.text) << c.line;
    }
}

// A file without labels or cut tables is read as it stands.
TEST(NWChemRealFilesTest, SerialRunsKeepTheirLines) {
    const std::string f = "generated/nwchem/water_dft_cubes/water_dft.out";
    QV_REQUIRE_TESTDATA(f);
    TParserList list, own;
    list.LoadFromFile(qvtest::TestDataFile(f).string());
    EXPECT_FALSE(LinesOfOneProcess(list, 0, list.Count() - 1, own));
}

TEST(NWChemReaderTest, BondIndicesSkipUnreadableAndOutOfRangeAtoms) {
    TStepFixture fx({" Large bond indices", " ------------------", "  1   O -  2   H    0.95000",
                     "  x   O -  3   H    0.94000", "  1   O -  9   H    0.93000", "  1   O -  3   H    0.92000",
                     ""});
    EXPECT_TRUE(FindReadPropFromNWChemList(*fx.step, fx.list, 0, fx.list.Count() - 1));
    ASSERT_EQ(fx.step->BondsCount(), 2);
    EXPECT_EQ(fx.step->FBonds[0].atom1, 0);
    EXPECT_EQ(fx.step->FBonds[0].atom2, 1);
    EXPECT_EQ(fx.step->FBonds[1].atom2, 2);
    ASSERT_EQ(fx.step->BondPropsCount(), 1);
    EXPECT_DOUBLE_EQ(fx.step->FBondProps[0].values[1], 0.92);
}

TEST(NWChemReaderTest, LaterEnergiesReplaceTheSCFEnergy) {
    struct TCase {
        std::vector<std::string> tail;
        double energy;
    } cases[] = {
        {{NwLine({{2, "Total MP2 energy"}, {26, "-76.200000000000"}})}, -76.2},
        {{NwLine({{2, "Total MP2 energy"}, {26, "-76.200000000000"}}), NwLine({{2, "Total CCSD energy:"}, {27, "-76.210000000"}}),
          NwLine({{2, "Total CCSD(T) energy:"}, {33, "-76.220000000"}})},
         -76.22},
        {{}, -76.0},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> lines{NwLine({{10, "Total SCF energy ="}, {28, "-76.000000000000"}}), "", "",
                                       NwLine({{9, "Time for solution ="}}), ""};
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        TStepFixture fx(lines);
        int b = 0, l = fx.list.Count() - 1;
        EXPECT_TRUE(FindReadEnergyFromNWChemList(*fx.step, fx.list, b, l));
        EXPECT_TRUE(fx.step->FHasEnergy);
        EXPECT_DOUBLE_EQ(fx.step->FEnergy, c.energy);
    }
}

TEST(NWChemRealFilesTest, OptimisationSteps) {
    const std::string f = "nwchem/cclib__basicNWChem7.0--dvb_gopt_hf.out";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadNw(qvtest::TestDataFile(f).string());
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.GeometriesCount(), 5);
    EXPECT_DOUBLE_EQ(j.Step(0)->FEnergy, -379.768962491014);
    EXPECT_TRUE(j.Step(0)->FHasSCFCycles);
    EXPECT_TRUE(j.Step(0)->FHasMaxRMSGradient);
    EXPECT_EQ(j.fStartGeometry->Name, "Starting geometry");
    EXPECT_TRUE(j.fCorrect);
}

TEST(NWChemRealFilesTest, ProjectedFrequenciesReplaceTheFirstSet) {
    const std::string f = "nwchem/avo1__methanol.nwo";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadNw(qvtest::TestDataFile(f).string());
    const TJobData* freq = nullptr;
    for (int i = 0; i < data->fjobscount; ++i)
        if (data->Job(i)->FrequenciesCount() > 0) freq = data->Job(i);
    ASSERT_NE(freq, nullptr);
    ASSERT_EQ(freq->FrequenciesCount(), 18);
    EXPECT_DOUBLE_EQ(freq->Mode(6)->Freq(), 345.63);
    EXPECT_EQ(freq->Mode(6)->Name, "P. Frequency 345.63");
    EXPECT_TRUE(freq->Mode(6)->FIRInten.has_value());
}

// IR intensities in km/mol, the table's third column after "||", as other programs give them;
// the description keeps the atomic-unit value with its unit.
TEST(NWChemRealFilesTest, IRIntensitiesInKmPerMole) {
    struct TCase {
        const char* file;
        int mode;
        double kmmol;
        const char* described;
    };
    const TCase cases[] = {
        // "7      345.633 ||    0.131128           3.025       127.830      44.407" (projected)
        {"nwchem/avo1__methanol.nwo", 6, 127.830, "Proj. IR intensity  127.830 km/mol (0.131128 a.u.)"},
        {"nwchem/avo1__methanol.nwo", 17, 11.215, "Proj. IR intensity  11.215 km/mol (0.011505 a.u.)"},
        // "8     4070.465 ||    0.018678           0.431        18.208       2.527"
        {"generated/nwchem/water_scf_opt_freq/water_opt.out", 7, 18.208, "Proj. IR intensity  18.208 km/mol (0.018678 a.u.)"},
    };
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const auto data = ReadNw(qvtest::TestDataFile(c.file).string());
        const TJobData* freq = nullptr;
        for (int i = 0; i < data->fjobscount; ++i)
            if (data->Job(i)->FrequenciesCount() > 0) freq = data->Job(i);
        ASSERT_NE(freq, nullptr) << c.file;
        ASSERT_GT(freq->FrequenciesCount(), c.mode) << c.file;
        const TFreqGeometry& m = *freq->Mode(c.mode);
        ASSERT_TRUE(m.FIRInten.has_value()) << c.file << " mode " << c.mode;
        EXPECT_DOUBLE_EQ(*m.FIRInten, c.kmmol) << c.file << " mode " << c.mode;
        bool described = false;
        for (int l = 0; l < m.Description.Count(); ++l) described = described || m.Description.GetString(l) == c.described;
        EXPECT_TRUE(described) << c.file << " mode " << c.mode;
    }
}

TEST(NWChemRealFilesTest, TaskWithoutGeometryTakesThePreviousOne) {
    const std::string f = "nwchem/nwchem__h2o-td.out";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadNw(qvtest::TestDataFile(f).string());
    ASSERT_EQ(data->fjobscount, 2);
    EXPECT_EQ(data->Job(0)->fMainGeometry->FSpectrum->BandsCount(), 5);
    const TJobData& j = *data->Job(1);
    EXPECT_EQ(j.fname, "Single point (no geometry printed)");
    EXPECT_EQ(j.fMainGeometry->Name, "Geometry from previous job");
    EXPECT_EQ(j.fMainGeometry->fcount, 3);
}

// The coupled-cluster module prints CCSD, CCSD[T] and CCSD(T) totals: the last is the job's.
TEST(NWChemRealFilesTest, CoupledClusterJobTakesItsHighestLevel) {
    const std::string f = "nwchem/cclib__basicNWChem7.0--water_ccsd(t).out";
    QV_REQUIRE_TESTDATA(f);
    const std::string path = qvtest::TestDataFile(f).string();
    const auto data = ReadNw(path);
    ASSERT_EQ(data->fjobscount, 1);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_TRUE(g.FHasEnergy);
    EXPECT_DOUBLE_EQ(g.FEnergy, -75.017834858913247);
    const int line = qvtest::LastLineHolding(path, "CCSD(T) total energy / hartree");
    EXPECT_TRUE(qvtest::HasSourceLine(g, line));
    // The lines shown before keep their place in the description.
    for (const char* text : {"Total SCF energy", "CCSD total energy / hartree", "CCSD(T) total energy / hartree"})
        EXPECT_TRUE(qvtest::DescriptionHolds(g, text)) << text;
}

TEST(NWChemReaderTest, CoupledClusterTotalsOfExcitedStatesDoNotCount) {
    TStepFixture fx({NwLine({{10, "Total SCF energy ="}, {28, "-76.000000000000"}}), "", "",
                     NwLine({{9, "Time for solution ="}}), "",
                     " CCSD total energy / hartree       =       -76.100000000000000",
                     " CCSD(T) total energy / hartree       =       -76.120000000000000",
                     " EOM-CCSD total energy / hartree       =       -75.800000000000000", ""});
    int b = 0, l = fx.list.Count() - 1;
    EXPECT_TRUE(FindReadEnergyFromNWChemList(*fx.step, fx.list, b, l));
    EXPECT_DOUBLE_EQ(fx.step->FEnergy, -76.12);
    EXPECT_EQ(l, 6);
}

// Born-Oppenheimer MD: one step per "QMD Run Information" block, with the structure of its
// gradient table (bohr) in angstrom, its potential energy and its time.
TEST(NWChemRealFilesTest, DynamicsGivesOneStepPerMDStep) {
    const std::string f = "nwchem/cclib__basicNWChem7.0--dvb_bomd_ks.out";
    QV_REQUIRE_TESTDATA(f);
    const std::string path = qvtest::TestDataFile(f).string();
    const auto data = ReadNw(path);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtBOMD);
    EXPECT_TRUE(j.fCorrect);
    ASSERT_EQ(j.GeometriesCount(), 35);
    ASSERT_EQ(j.fScanCount, 1);
    EXPECT_EQ(j.fScanBorders[0].lastgeometry, 34);
    const TStepGeometry& first = *j.Step(0);
    ASSERT_EQ(first.fcount, 20);
    // "   1 C       0.530426  -2.587089   0.004148" of the second gradient table.
    EXPECT_NEAR(first.GetVect(0).x, 0.530426 * 0.52917724888, 1e-6);
    EXPECT_NEAR(first.GetVect(0).y, -2.587089 * 0.52917724888, 1e-6);
    EXPECT_DOUBLE_EQ(first.FEnergy, -382.299604);
    EXPECT_TRUE(first.FHasBOMDTimeFS);
    EXPECT_DOUBLE_EQ(first.FBOMDTimeFS, 0.604721);
    const TStepGeometry& last = *j.Step(34);
    EXPECT_DOUBLE_EQ(last.FEnergy, -382.284591);
    EXPECT_DOUBLE_EQ(last.FBOMDTimeFS, 21.165238);
    EXPECT_TRUE(qvtest::HasSourceLine(last, qvtest::LastLineHolding(path, "Pot. energy (a.u.):")));
    EXPECT_TRUE(qvtest::DescriptionHolds(last, "Total DFT energy"));
    // The start: the input structure with the energy of its gradient run.
    ASSERT_TRUE(j.fStartGeometry->existing);
    EXPECT_NEAR(j.fStartGeometry->FEnergy, -382.300234495670, 1e-9);
}

// Every real output: the job's energy is the highest level printed for the whole system at
// its final structure (the spin-orbit DFT total of an "sodft" task too), as printed (all
// its digits), with its line in the structure's description and source lines.
TEST(NWChemRealFilesTest, JobEnergyIsTheHighestTotalWithItsLine) {
    struct TCase {
        const char* file;
        int job;
        const char* marker;
        const char* printed;
    } cases[] = {
        {"nwchem/avo1__methanol.nwo", 1, "Total DFT energy =", "-115.714405820726"},
        {"nwchem/cclib__basicNWChem6.5--dvb_gopt_ks.out", 0, "Total DFT energy =", "-382.308261640529"},
        {"nwchem/cclib__basicNWChem7.0--dvb_bomd_ks.out", 0, "Pot. energy (a.u.):", "-382.284591"},
        {"nwchem/cclib__basicNWChem7.0--dvb_gopt_hf.out", 0, "Total SCF energy =", "-379.777955110136"},
        {"nwchem/cclib__basicNWChem7.0--dvb_sp_ks.out", 0, "Total DFT energy =", "-382.308242007863"},
        {"nwchem/cclib__basicNWChem7.0--water_ccsd(t).out", 0, "CCSD(T) total energy / hartree", "-75.017834858913247"},
        {"nwchem/nwchem__benzene_nics.out", 0, "Total DFT energy =", "-230.702588499957"},
        {"nwchem/nwchem__carbon_fon.out", 2, "Total SO-DFT energy =", "-37.645686151185"},
        // A string: the energy of its last bead.
        {"nwchem/nwchem__h2co_zts_par.out", 0, "Potential Energy =", "-113.783516085452"},
        {"nwchem/nwchem__h2o-td.out", 0, "Total DFT energy =", "-76.318598622347"},
        {"nwchem/nwchem__mep-test.out", 1, "Total DFT energy =", "-92.627296100325"},
        {"nwchem/nwchem__sadsmall.out", 0, "Total SCF energy =", "-113.693648635339"},
        {"generated/nwchem/water_dft_cubes/water_dft.out", 0, "Total DFT energy =", "-76.408731344414"},
        {"generated/nwchem/water_scf_opt_freq/water_opt.out", 1, "Total SCF energy =", "-76.010746508416"},
    };
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const std::string path = qvtest::TestDataFile(c.file).string();
        const auto data = ReadNw(path);
        ASSERT_GT(data->fjobscount, c.job) << c.file;
        const TStepGeometry& g = qvtest::FinalStructure(*data->Job(c.job));
        ASSERT_TRUE(g.FHasEnergy) << c.file;
        EXPECT_DOUBLE_EQ(g.FEnergy, std::stod(c.printed)) << c.file;
        EXPECT_TRUE(qvtest::ShowsLineHolding(g, path, c.marker, c.printed)) << c.file;
    }
}

// A counterpoise correction prints the coordinates of every fragment (here three HF
// molecules of a trimer): they are not the task's structure. The frequency task, which
// prints no coordinates of its own before them, shows the trimer of its "Atom information"
// table with the trimer's energy and its 18 modes.
TEST(NWChemReaderTest, CounterpoiseFragmentsAreNotTheTasksStructure) {
    const auto data = ReadNw(qvtest::FixtureFile("nwchem/hf_trimer_counterpoise.out").string());
    ASSERT_EQ(data->fjobscount, 2);
    struct TCase {
        int job;
        double energy;
        int modes;
    } cases[] = {{0, -297.781234567891, 0}, {1, -297.781240000002, 18}};
    for (const TCase& c : cases) {
        const TJobData& j = *data->Job(c.job);
        ASSERT_EQ(j.fatoms.fcount, 6) << c.job;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(j.fatoms[i], i % 2 ? 1 : 9) << c.job;
        const TStepGeometry& g = *j.fMainGeometry;
        ASSERT_EQ(g.fcount, 6) << c.job;
        EXPECT_NEAR(g.GetVect(0).y, 1.45, 1e-6) << c.job;  // the first fluorine, 1.45 A up the y axis
        EXPECT_NEAR(g.GetVect(4).x, 1.45 * std::cos(M_PI / 6), 1e-6) << c.job;
        EXPECT_DOUBLE_EQ(g.FEnergy, c.energy) << c.job;
        EXPECT_EQ(j.FrequenciesCount(), c.modes) << c.job;
    }
    EXPECT_EQ(data->Job(1)->Mode(0)->fcount, 6);
}

} // namespace
