// One property from each output file of a list, one line per file or per job.
#include "jobs_test_helpers.h"
#include "foundation/number_format.h"
#include "jobs/property_extraction.h"
#include "results/file_kind.h"
#include "results/frame_store.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/result_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace extractprops_test {

std::string Gauss(const std::string& name) { return qvtest::TestDataFile("gaussian/" + name).string(); }

class ExtractProps : public ::testing::Test {
protected:
    void SetUp() override { jobstest::UseFolders("extractprops_user"); }

    static std::vector<std::string> Run(const std::vector<std::string>& list, int prop, std::string* message = nullptr) {
        TExtractPropsSettings s;
        s.Property = prop;
        TExtractPropsResult r = ExtractPropsFromFiles(list, s);
        if (message) *message = r.Message;
        return r.Lines;
    }
    static double Num(const std::string& s) { return std::stod(s); }
};

TEST_F(ExtractProps, OneLinePerFileDashForMissingAndNoLineForEmpty) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    const std::vector<std::string> list = {"  " + Gauss("cclib__basicGaussian16--dvb_gopt.out") + " \t",
                                           Gauss("no-such-file.out"), "   ", "",
                                           Gauss("cclib__basicGaussian16--dvb_ir.out")};
    const std::vector<std::string> lines = Run(list, 0);
    ASSERT_EQ(lines.size(), 3u);
    // The lowest of the optimisation's five energies (the last here), as the reference reads them.
    EXPECT_NEAR(Num(lines[0]), -382.308266602, 1e-6);
    EXPECT_EQ(lines[1], "-");
    EXPECT_NEAR(Num(lines[2]), -382.308266602, 1e-6);
    // Values are the general 15-digit text.
    TResultData d;
    d.ReadFromFile(list[4], WatchFileType(list[4]));
    EXPECT_EQ(lines[2], FloatToStr(d.Job(0)->GetMainGeometry()->FEnergy));
}

TEST_F(ExtractProps, PropertiesOfFrequencyTdAndThermochemistryOutputs) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    const std::string ir = Gauss("cclib__basicGaussian16--dvb_ir.out");
    const std::string td = Gauss("cclib__basicGaussian16--dvb_td.out");
    const std::string sp = Gauss("cclib__basicGaussian16--dvb_sp.out");
    struct Case { int prop; std::string file; double value; double tol; };
    // Expected values as an independent parser read them.
    const Case cases[] = {
        {4, ir, -382.164915, 1e-6},   // total Gibbs energy
        {9, ir, 3548.332, 1e-3},      // last (highest) mode
        {10, ir, 53.1981, 1e-3},      // lowest mode
        {11, ir, 0.0, 1e-3},          // IR intensity of the last mode
        {12, td, 5.3351, 1e-3},       // first band, eV
        {13, td, 7.4124, 1e-3},       // last band, eV
        {14, td, 0.1707, 1e-4},       // strength of the first band
        {15, td, 0.0, 1e-4},          // strength of the last band
        {8, ir, 0.0, 1e-4},           // dipole length
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = Run({c.file}, c.prop);
        ASSERT_EQ(lines.size(), 1u) << c.prop;
        ASSERT_NE(lines[0], "-") << c.prop;
        EXPECT_NEAR(Num(lines[0]), c.value, c.tol) << "property " << c.prop;
    }
    // A single point has no frequencies, no spectrum, no thermochemistry.
    for (int prop : {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16}) EXPECT_EQ(Run({sp}, prop), std::vector<std::string>{"-"}) << prop;
    // Gibbs energy from the modes: raising the small modes lowers the vibrational entropy.
    TExtractPropsSettings s;
    s.Property = 16;
    const std::string plain = ExtractPropsFromFiles({ir}, s).Lines.at(0);
    s.IncreaseFreqs = true;
    s.FreqsThreshold = 300;
    const std::string raised = ExtractPropsFromFiles({ir}, s).Lines.at(0);
    ASSERT_NE(plain, "-");
    ASSERT_NE(raised, "-");
    EXPECT_NEAR(Num(plain), -382.164915, 2e-3);
    EXPECT_GT(Num(raised), Num(plain));
}

TEST_F(ExtractProps, StarredFileGivesALinePerJobAndWholeFilePropertiesStopTheList) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    const std::string multi = Gauss("obabel__methane-pointgroup.g09");
    const std::string gopt = Gauss("cclib__basicGaussian16--dvb_gopt.out");
    TResultData d;
    d.ReadFromFile(multi, WatchFileType(multi));
    ASSERT_GT(d.fjobscount, 1);
    std::string message;
    const std::vector<std::string> lines = Run({gopt, multi + " * ", Gauss("missing.out") + "*"}, 0, &message);
    EXPECT_TRUE(message.empty());
    ASSERT_EQ(lines.size(), static_cast<size_t>(d.fjobscount) + 2);
    for (int j = 0; j < d.fjobscount; ++j) {
        double e = 0;
        int g = -1;
        const bool found = d.Job(j)->GetMinOptEnergy(e, g);
        EXPECT_EQ(lines[static_cast<size_t>(j) + 1], found ? FloatToStr(e) : "-") << j;
    }
    EXPECT_EQ(lines.back(), "-");
    // A whole-file property on a starred file: the lines so far stay and the rest is not read.
    const std::vector<std::string> dip = Run({gopt, multi + "*", gopt}, 5, &message);
    EXPECT_EQ(message, "Currently this property is not extracted from a single file with multiple jobs");
    EXPECT_EQ(dip.size(), 1u);
}

TEST_F(ExtractProps, FrequencyJobIsSearchedFromTheLastJob) {
    QV_REQUIRE_TESTDATA("generated/nwchem/water_scf_opt_freq/water_opt.out");
    const std::string f = qvtest::TestDataFile("generated/nwchem/water_scf_opt_freq/water_opt.out").string();
    TResultData d;
    d.ReadFromFile(f, WatchFileType(f));
    int freqjob = -1;
    for (int j = 0; j < d.fjobscount; ++j)
        if (d.Job(j)->JobHasFreq() && d.Job(j)->FrequenciesCount() > 0) freqjob = j;
    ASSERT_GE(freqjob, 0);
    const TJobData& j = *d.Job(freqjob);
    EXPECT_EQ(Run({f}, 9), std::vector<std::string>{FloatToStr(j.Mode(j.FrequenciesCount() - 1)->Freq())});
    // The lowest energy of the optimisation, not of a later single job.
    double e = 0;
    int job = -1;
    int step = -1;
    ASSERT_TRUE(d.FindMinOptEnergy(e, job, step));
    EXPECT_EQ(Run({f}, 0), std::vector<std::string>{FloatToStr(e)});
}

TEST_F(ExtractProps, StopEndsTheListAfterTheFilesRead) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_sp.out");
    const std::string sp = Gauss("cclib__basicGaussian16--dvb_sp.out");
    TExtractPropsSettings s;
    int calls = 0;
    TExtractPropsResult r = ExtractPropsFromFiles({sp, sp, sp}, s, [&](double) { return ++calls == 2; });
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Lines.size(), 1u);
}

// The files of a series give the window their warnings but not their special hints.
TEST_F(ExtractProps, TheFilesReadShowTheirWarningsButNoSpecialHints) {
    const char* molden = "molden/iodata__nh3_orca.molden";
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_sp.out");
    QV_REQUIRE_TESTDATA(molden);
    const std::string sp = Gauss("cclib__basicGaussian16--dvb_sp.out");
    TResultData alone;
    alone.ReadFromFile(sp, WatchFileType(sp));
    ASSERT_FALSE(alone.FReadNotes.empty()); // read alone, the output notes its hint
    std::vector<std::string> shown;
    TExtractPropsSettings s;
    for (const TReadNote& n : ExtractPropsFromFiles({sp, qvtest::TestDataFile(molden).string()}, s).Notes)
        shown.push_back((n.Warning ? "w" : "h") + std::to_string(n.Num));
    EXPECT_EQ(shown, std::vector<std::string>{"w2"});
}

} // namespace extractprops_test

namespace extractprops_test {

// The optimisation jobs of the program outputs of the test data.
struct TOptJobRef {
    std::string file;
    int job;
};

// Frame k: two carbon atoms 1.5 A apart, moved by k along z (one structure in every frame).
class TShiftedPairFrames : public TFrameDecoder {
public:
    explicit TShiftedPairFrames(std::vector<int>& decoded) : FDecoded(decoded) {}
    void Decode(const TFrameRecord& frame, int index, TStepGeometry& step) override {
        FDecoded.push_back(index);
        const double z = static_cast<double>(frame.offset);
        step.Add(TVect{0, 0, z});
        step.Add(TVect{1.5, 0, z});
    }

private:
    std::vector<int>& FDecoded;
};

TEST_F(ExtractProps, FinalEnergyOfATrajectoryLooksOnlyAtStepsWithEnergies) {
    // The last frame (the final geometry) has no energy: the latest frame with one is taken,
    // frames without energies are not decoded and no frame is kept by the job.
    std::vector<int> decoded;
    auto store = std::make_unique<TFrameStore>(std::make_unique<TShiftedPairFrames>(decoded));
    const double energies[] = {-1.0, -3.0, -2.0, NAN, NAN};
    for (int k = 0; k < 5; ++k) {
        store->Add({k});
        if (!std::isnan(energies[k])) store->SetLastEnergy(energies[k]);
    }
    TResultData d;
    TJobData& job = *d.NewJob();
    job.AttachFrames(std::move(store));
    job.ftype = jtopt;
    job.fatoms.Add(6);
    job.fatoms.Add(6);
    TExtractPropsSettings s;
    s.Property = 1;
    double value = 0;
    int geom = -1, jobnum = 0;
    ASSERT_TRUE(ExtractPropertyFromResData(d, s, value, geom, jobnum, true));
    EXPECT_EQ(value, -2.0);
    EXPECT_EQ(decoded, (std::vector<int>{4, 2}));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(job.StepDecoded(k)) << k;
}

TEST_F(ExtractProps, EveryOptimisationOutputGivesTheEnergyOfItsFinalGeometry) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    // The optimised geometry of this output repeats the last step and prints no energy of its own.
    const std::vector<std::string> gopt = Run({Gauss("cclib__basicGaussian16--dvb_gopt.out")}, 1);
    ASSERT_EQ(gopt.size(), 1u);
    ASSERT_NE(gopt[0], "-");
    EXPECT_NEAR(Num(gopt[0]), -382.308266602, 1e-6);

    std::vector<TOptJobRef> missing;
    int optjobs = 0;
    for (const char* folder : {"gaussian", "gamess", "orca", "qchem", "nwchem", "molpro", "psi4", "jaguar", "dalton",
                               "turbomole", "cfour", "adf", "xtb", "priroda", "molcas", "gamess-uk"}) {
        QV_REQUIRE_TESTDATA(folder);
        for (const auto& e : std::filesystem::directory_iterator(qvtest::TestDataFile(folder))) {
            if (!e.is_regular_file() || e.file_size() > 30'000'000) continue;
            const std::string path = e.path().string();
            TResultData d;
            d.ReadFromFile(path, WatchFileType(path));
            for (int j = 0; j < d.fjobscount; ++j) {
                const TJobData& job = *d.Job(j);
                if ((job.ftype != jtopt && job.ftype != jtoptfreq) || !job.GetMainGeometry() || job.GeometriesCount() == 0)
                    continue;
                bool stepenergy = false;
                for (int s = 0; s < job.GeometriesCount(); ++s) stepenergy |= job.Step(s)->FHasEnergy;
                if (!stepenergy) continue;
                ++optjobs;
                TExtractPropsSettings s;
                s.Property = 1;
                double value = 0;
                int geom = -1, jobnum = j;
                if (!ExtractPropertyFromResData(d, s, value, geom, jobnum, true))
                    missing.push_back({std::string(folder) + "/" + e.path().filename().string(), j + 1});
            }
        }
    }
    EXPECT_GT(optjobs, 10);
    // Outputs whose last geometry is rightly without energy ("-").
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"gamess/mda__c1opt.gms", "FAILURE TO LOCATE STATIONARY POINT: the next, not optimised geometry has no energy"}};
    for (const auto& [file, why] : expected) {
        const auto it = std::find_if(missing.begin(), missing.end(), [&](const TOptJobRef& m) { return m.file == file; });
        EXPECT_NE(it, missing.end()) << file << " now gives an energy; remove it from the exceptions (" << why << ")";
        if (it != missing.end()) missing.erase(it);
    }
    for (const TOptJobRef& m : missing) ADD_FAILURE() << m.file << " job " << m.job << ": no energy of the final geometry";
}

} // namespace extractprops_test
