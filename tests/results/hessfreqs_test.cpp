// Frequencies from a Hessian: projection, isotopes, the new job, and real
// Hessians against the frequencies and thermochemistry their programs printed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "test_data.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/mol_data.h"
#include "molecule/isotopes.h"
#include "platform/random.h"
#include "readers/gaussian_reader.h"
#include "results/hessian_frequencies.h"
#include "results/result_data.h"

namespace {

// A job from an XYZ file and an xtb "hessian" file.
TJobData* XtbJob(TResultData& data, const std::string& xyz, const std::string& hess) {
    std::ifstream in(xyz);
    std::string line;
    std::getline(in, line);
    const int n = std::stoi(line);
    std::getline(in, line);
    TMolData mol;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
        const std::vector<std::string> w = SeekStrings(line, 4);
        mol.AddAtom(AtomTypeNum(w[0]), {StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])});
    }
    TJobData* job = data.NewJob();
    job->AssignMolDataJobWithoutBonds(mol, "xtb");
    job->FHessian = std::make_unique<THessian>();
    job->FHessian->CreateByData(job->fatoms);
    EXPECT_TRUE(job->FHessian->LoadFromxtbHessFile(hess)) << hess;
    return job;
}

// The wavenumbers xtb printed in "vibspectrum" after its six zero modes.
std::vector<double> XtbWavenumbers(const std::string& file) {
    std::ifstream in(file);
    std::vector<double> res;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> w = SeekStrings(line, 8);
        double v = 0;
        if (w.size() >= 3 && w[0] != "#" && TryStrToFloat(w[w.size() - 4], v) && std::fabs(v) > 1) res.push_back(v);
    }
    return res;
}

std::vector<double> Wavenumbers(const TJobData& job) {
    std::vector<double> res;
    for (int i = 0; i < job.FrequenciesCount(); ++i) res.push_back(job.Mode(i)->Freq());
    return res;
}

TJobData* Computed(TResultData& data, int jobnum, bool projection) {
    qv::GetRandom().Seed(816);
    const int before = data.fjobscount;
    EXPECT_EQ(ComputeFrequenciesByHessian(data, jobnum, projection), THessFreqsOutcome::Done);
    EXPECT_EQ(data.fjobscount, before + 1);
    return data.Job(data.fjobscount - 1);
}

std::string Fixture(const std::string& name) { return qvtest::FixtureFile("xtb/" + name).string(); }

} // namespace

TEST(HessFreqs, WaterWithAndWithoutProjection) {
    TResultData data;
    TStepGeometry* source = XtbJob(data, Fixture("water.xyz"), Fixture("water_hessian"))->GetMainGeometry();
    source->FHasEnergy = true;
    source->FEnergy = -5.0705444406123;
    TJobData* proj = Computed(data, 0, true);
    ASSERT_EQ(proj->FrequenciesCount(), 3);
    EXPECT_EQ(proj->fname, "Frequencies computed by Hessian");
    EXPECT_EQ(proj->ftype, jtfreq);
    EXPECT_EQ(proj->FRole, TJobRole::Calculation);
    ASSERT_NE(proj->FHessian, nullptr);
    EXPECT_EQ(proj->GetMainGeometry()->Name, "Molecular geometry");
    // The energy taken over keeps its digits; its description line shows 8 decimals.
    EXPECT_DOUBLE_EQ(proj->GetMainGeometry()->FEnergy, -5.0705444406123);
    EXPECT_EQ(proj->GetMainGeometry()->Description.GetLine(0), "Energy: -5.07054444");
    const std::vector<double> p = Wavenumbers(*proj);
    EXPECT_NEAR(p[0], 1557, 5);
    EXPECT_GT(p[2], 3600);
    EXPECT_EQ(proj->Mode(0)->Name.rfind("Frequency 15", 0), 0u);

    TJobData* all = Computed(data, 0, false);
    ASSERT_EQ(all->FrequenciesCount(), 9);
    const std::vector<double> a = Wavenumbers(*all);
    for (int i = 0; i < 6; ++i) EXPECT_LT(std::fabs(a[static_cast<size_t>(i)]), 60) << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[static_cast<size_t>(6 + i)], p[static_cast<size_t>(i)], 1.0) << i;

    // The projected job gets its brief thermochemistry in the description.
    bool thermo = false;
    for (int i = 0; i < proj->fdescription.Count(); ++i)
        thermo |= proj->fdescription.GetLine(i).rfind("Total Gibbs energy G (H-T*S), KJoule/Mol", 0) == 0;
    EXPECT_TRUE(thermo);
}

TEST(HessFreqs, DeuteratedWaterAndDisplacements) {
    EnsureIsotopesDataLoaded();
    TResultData data;
    TJobData* src = XtbJob(data, Fixture("water.xyz"), Fixture("water_hessian"));
    const std::vector<double> h2o = Wavenumbers(*Computed(data, 0, true));
    TAtomsIsotopesData& iso = src->FHessian->FAtomsIsotopesData;
    iso.FChosenIsotopesArr[1] = IsotopesData[1].FindIsotopeIndByIntMass(2);
    TJobData* d2o = Computed(data, 0, true);
    const std::vector<double> d = Wavenumbers(*d2o);
    // O-D stretches near 1/sqrt(2) of the O-H ones.
    for (int i = 1; i < 3; ++i) {
        const double ratio = d[static_cast<size_t>(i)] / h2o[static_cast<size_t>(i)];
        EXPECT_GT(ratio, 0.70);
        EXPECT_LT(ratio, 0.75);
    }
    bool listed = false;
    for (int i = 0; i < d2o->fdescription.Count(); ++i)
        listed |= d2o->fdescription.GetLine(i) == "H: m=2.014101778(isotope 2H)";
    EXPECT_TRUE(listed);
    const TParserList& md = d2o->GetMainGeometry()->Description;
    bool atomline = false;
    for (int i = 0; i < md.Count(); ++i) atomline |= md.GetLine(i) == "H2: m=2.014101778";
    EXPECT_TRUE(atomline);
    // Displacements are e / sqrt(m): the mass-weighted vector has unit length.
    const TFreqGeometry& mode = *d2o->Mode(2);
    double len = 0;
    const double masses[] = {IsotopesData[8].MainIsotopeMass(), 2.014101778, 2.014101778};
    for (int a = 0; a < 3; ++a) len += masses[a] * mode[a].x * mode[a].x + masses[a] * (mode[a].y * mode[a].y + mode[a].z * mode[a].z);
    EXPECT_NEAR(len, 1.0, 1e-9);
    // The source Hessian keeps its choice and the new job has a copy of it.
    EXPECT_EQ(d2o->FHessian->FAtomsIsotopesData.GetFinAtMass(1), 2.014101778);
}

TEST(HessFreqs, LinearNegativeAndMismatch) {
    TResultData data;
    TMolData co2;
    co2.AddAtom(6, {0, 0, 0});
    co2.AddAtom(8, {0, 0, 1.16});
    co2.AddAtom(8, {0, 0, -1.16});
    TJobData* job = data.NewJob();
    job->AssignMolDataJobWithoutBonds(co2, "co2");
    job->FHessian = std::make_unique<THessian>();
    job->FHessian->CreateByData(job->fatoms);
    for (int i = 0; i < 9; ++i) job->FHessian->Value(i, i) = 0.5;
    job->FHessian->Value(4, 4) = -0.1;
    EXPECT_EQ(ComputeFrequenciesByHessian(data, 0, true), THessFreqsOutcome::Linear);
    EXPECT_EQ(data.fjobscount, 1);
    TJobData* all = Computed(data, 0, false);
    ASSERT_EQ(all->FrequenciesCount(), 9);
    EXPECT_LT(all->Mode(0)->Freq(), 0);  // the negative curvature is listed first
    EXPECT_GT(all->Mode(1)->Freq(), 0);

    // An explicit mass of 0 is refused before anything divides by it.
    job->FHessian->FAtomsIsotopesData.SetAtomMassesBaseType(ambExplicVals);
    job->FHessian->FAtomsIsotopesData.FExplicMasses[0] = 12;
    job->FHessian->FAtomsIsotopesData.FExplicMasses[1] = 16;
    EXPECT_THROW(ComputeFrequenciesByHessian(data, 0, false), EQuorvantaError);
    EXPECT_EQ(data.fjobscount, 2);

    // No Hessian, one atom: nothing.
    TJobData* one = data.NewJob();
    TMolData ar;
    ar.AddAtom(18, {0, 0, 0});
    one->AssignMolDataJobWithoutBonds(ar, "ar");
    EXPECT_EQ(ComputeFrequenciesByHessian(data, data.fjobscount - 1, true), THessFreqsOutcome::Nothing);
}

TEST(HessFreqs, XtbRunsReproduceVibspectrum) {
    QV_REQUIRE_TESTDATA("generated/xtb/ethanol_ohess/vibspectrum");
    for (const std::string name : {"water_ohess", "ethanol_ohess"}) {
        const std::string dir = qvtest::TestDataFile("generated/xtb/" + name + "/").string();
        TResultData data;
        TJobData* job = XtbJob(data, dir + "xtbopt.xyz", dir + "hessian");
        // xtb weights with the averaged masses ("Check all").
        for (int e = 1; e < TAtomsIsotopesData::ElementsEntries; ++e) job->FHessian->FAtomsIsotopesData.FChosenIsotopesArr[e] = -1;
        const std::vector<double> ours = Wavenumbers(*Computed(data, 0, true));
        const std::vector<double> printed = XtbWavenumbers(dir + "vibspectrum");
        ASSERT_EQ(ours.size(), printed.size()) << name;
        for (size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], printed[i], 0.01) << name << " mode " << i;
    }
}

TEST(HessFreqs, GaussianCheckpointReproducesPrintedFrequenciesAndThermochemistry) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/cclib__basicGaussian16--dvb_ir.fchk");
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    const std::string fchk = qvtest::TestDataFile("gaussian-fchk/cclib__basicGaussian16--dvb_ir.fchk").string();
    const std::string out = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out").string();
    TResultData data;
    data.ReadFromFile(fchk, WatchFileType(fchk));
    ASSERT_GE(data.fjobscount, 1);
    int src = -1;
    for (int i = 0; i < data.fjobscount; ++i)
        if (data.Job(i)->FHessian) src = i;
    ASSERT_GE(src, 0);
    EXPECT_EQ(data.Job(src)->FHessian->FCoordsCount, 60);
    TJobData* job = Computed(data, src, true);

    TResultData printed;
    printed.ReadFromFile(out, WatchFileType(out));
    const TJobData* freqjob = nullptr;
    for (int i = 0; i < printed.fjobscount; ++i)
        if (printed.Job(i)->FrequenciesCount() > 0) freqjob = printed.Job(i);
    ASSERT_NE(freqjob, nullptr);
    const std::vector<double> ours = Wavenumbers(*job), theirs = Wavenumbers(*freqjob);
    ASSERT_EQ(ours.size(), 54u);
    ASSERT_EQ(theirs.size(), 54u);
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], theirs[i], 0.01) << "mode " << i;

    // Thermochemistry at 298.15 K and 1 atm with no electronic energy gives the corrections.
    TThermDataCalculator calc;
    job->SetThermDataCalculator(calc, nullptr, false, 0, true, 0);
    std::vector<std::string> lines;
    calc.ComputeThermFunc(lines, truau, false);
    auto value = [&lines](const std::string& label) {
        for (const std::string& l : lines)
            if (l.rfind(label, 0) == 0) return StrToFloat(LastString(std::string_view(l)));
        ADD_FAILURE() << label;
        return 0.0;
    };
    EXPECT_NEAR(value("Zero point energy, Hartree/particle"), 0.177132, 2e-6);
    EXPECT_NEAR(value("Total thermal energy, Hartree/particle"), 0.186016, 2e-6);
    EXPECT_NEAR(value("Total enthalpy H (E(tot. therm.) + R*T), Hartree/particle"), 0.186960, 2e-6);
    EXPECT_NEAR(static_cast<double>(calc.FComputedData.Gh), 0.143352, 2e-6);
    bool sigma = false;
    for (const std::string& l : lines) sigma |= l == "Symmetry number (sigma): 2 (C2h)";
    EXPECT_TRUE(sigma);
}
