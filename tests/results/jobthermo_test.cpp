// Thermochemistry input filled by a job, and jobs rebuilt from molecules.
#include <gtest/gtest.h>

#include "molecule/MolData_u.h"
#include "molecule/chemdata_isotopes.h"
#include "results/resultdata_u.h"

namespace {

class FakeThermCalculator : public TThermDataCalculatorBase {
public:
    static inline TThermCalcInput LastInput;
    static inline bool LastBrief = false;
    void Compute(bool, bool briefoutput) override {
        LastInput = Input;
        LastBrief = briefoutput;
    }
    bool HasGh() const override { return !Input.Freqs.empty(); }
    double Gh() const override { return Input.ElEnergy + 0.01; }
    std::vector<std::string> ReportLines() const override { return {"Thermo line 1", "Thermo line 2"}; }
};

std::unique_ptr<TThermDataCalculatorBase> MakeFakeCalculator() { return std::make_unique<FakeThermCalculator>(); }

bool FakeHessianMasses(const TJobAttachment&, std::vector<double>& masses) {
    masses = {2.014, 15.995, 1.008};
    return true;
}

struct HookScope {
    HookScope() {
        CreateThermCalculatorHook = MakeFakeCalculator;
    }
    ~HookScope() {
        CreateThermCalculatorHook = nullptr;
        HessianIsotopeMassesHook = nullptr;
    }
};

TMolData Water() {
    TMolData m;
    m.AddAtom(1, {0.757, 0.586, 0});
    m.AddAtom(8, {0, 0, 0});
    m.AddAtom(1, {-0.757, 0.586, 0});
    m.AddBond(static_cast<TBondType>(1), 0, 1);
    m.AddBond(static_cast<TBondType>(1), 1, 2);
    return m;
}

void AddModes(TJobData& job, int count) {
    for (int i = 0; i < count; ++i) job.AddMode()->FFreq = 100.0 * (i + 1);
}

} // namespace

TEST(JobThermo, NotAvailableWithoutCalculator) {
    CreateThermCalculatorHook = nullptr;
    TResultData data;
    TJobData* job = data.NewJob();
    job->AssignMolDataJobWithoutBonds(Water(), "w");
    AddModes(*job, 3);
    double g = 123;
    EXPECT_FALSE(job->TryCalculateGibbsEnergyByMolData(false, 0, g));
    EXPECT_EQ(g, 123);
    const int lines = job->fdescription.Count();
    EXPECT_FALSE(job->ComputeThermDataByFreqsWriteToDescr());
    EXPECT_EQ(job->fdescription.Count(), lines);
}

TEST(JobThermo, DefaultsMassesAndVibrationalModes) {
    HookScope hooks;
    EnsureIsotopesDataLoaded();
    TResultData data;
    TJobData* job = data.NewJob();
    job->AssignMolDataJobWithoutBonds(Water(), "w");
    job->GetMainGeometry()->FHasEnergy = true;
    job->GetMainGeometry()->FEnergy = -76.4;
    AddModes(*job, 9);
    job->StandCheckZeroFreqsCount();
    ASSERT_EQ(job->FZeroFrequenciesCount, 6);
    double g = 0;
    ASSERT_TRUE(job->TryCalculateGibbsEnergyByMolData(true, 50, g));
    EXPECT_NEAR(g, -76.39, 1e-12);
    const TThermCalcInput& in = FakeThermCalculator::LastInput;
    EXPECT_TRUE(FakeThermCalculator::LastBrief);
    // No temperature or pressure in the file: 298.15 K and 1 atm.
    EXPECT_DOUBLE_EQ(in.Temperature, 298.15);
    EXPECT_DOUBLE_EQ(in.Pressure, 101325);
    ASSERT_EQ(in.Freqs.size(), 3u);
    EXPECT_EQ(in.Freqs[0].first, 6);
    EXPECT_DOUBLE_EQ(in.Freqs[0].second, 700);
    EXPECT_TRUE(in.UseFreqsThreshold);
    EXPECT_DOUBLE_EQ(in.FreqsThreshold, 50);
    EXPECT_FALSE(in.UseCustomMasses);
    ASSERT_EQ(in.Masses.size(), 3u);
    EXPECT_NEAR(in.Masses[0], IsotopesData[1].MainIsotopeMass(), 1e-12);
    EXPECT_NEAR(in.Masses[1], IsotopesData[8].MainIsotopeMass(), 1e-12);
    EXPECT_NEAR(in.TotalMass, (2 * in.Masses[0] + in.Masses[1]) * 1.6605390666e-27, 1e-35);
    EXPECT_EQ(in.Multiplicity, 1);
    EXPECT_FALSE(in.IsLinear);
    EXPECT_FALSE(in.IsAtom);
    EXPECT_GT(in.Moments[0], 0);
    EXPECT_LE(in.Moments[0], in.Moments[2]);
    EXPECT_LT(in.Moments[2], 1e-45); // SI units, not amu A^2
}

TEST(JobThermo, CheckedModesFileConditionsAndHessianMasses) {
    HookScope hooks;
    HessianIsotopeMassesHook = FakeHessianMasses;
    TResultData data;
    TJobData* job = data.NewJob();
    job->AssignMolDataJobWithoutBonds(Water(), "w");
    AddModes(*job, 9);
    job->FZeroFrequenciesCount = 6;
    job->FThermochemData.HasTemper = true;
    job->FThermochemData.Temper = 400;
    job->FThermochemData.HasPressure = true;
    job->FThermochemData.Pressure = 2;
    job->fHasChargeMult = true;
    job->fMultiplicity = 3;
    job->FHessian = std::make_unique<TJobAttachment>();
    FakeThermCalculator calc;
    std::vector<bool> checked(9, false);
    checked[2] = checked[7] = true;
    job->SetThermDataCalculator(calc, &checked, false, 0, true, -10.5);
    const TThermCalcInput& in = calc.Input;
    ASSERT_EQ(in.Freqs.size(), 2u);
    EXPECT_EQ(in.Freqs[0].first, 2);
    EXPECT_EQ(in.Freqs[1].first, 7);
    EXPECT_DOUBLE_EQ(in.Temperature, 400);
    EXPECT_DOUBLE_EQ(in.Pressure, 2 * 101325.0);
    EXPECT_EQ(in.Multiplicity, 3);
    EXPECT_DOUBLE_EQ(in.ElEnergy, -10.5);
    EXPECT_TRUE(in.UseCustomMasses);
    EXPECT_DOUBLE_EQ(in.Masses[0], 2.014);

    // The full report goes to the description.
    const int lines = job->fdescription.Count();
    EXPECT_TRUE(job->ComputeThermDataByFreqsWriteToDescr());
    EXPECT_FALSE(FakeThermCalculator::LastBrief);
    ASSERT_EQ(job->fdescription.Count(), lines + 2);
    EXPECT_EQ(job->fdescription.GetLine(lines + 1), "Thermo line 2");
}

TEST(JobThermo, SingleAtomHasNoModesAndNoGibbsEnergy) {
    HookScope hooks;
    TResultData data;
    TJobData* job = data.NewJob();
    TMolData m;
    m.AddAtom(18, {0, 0, 0});
    job->AssignMolDataJobWithoutBonds(m, "Ar");
    job->StandCheckZeroFreqsCount();
    FakeThermCalculator calc;
    job->SetThermDataCalculator(calc, nullptr, false, 0, false, 0);
    EXPECT_TRUE(calc.Input.IsAtom);
    EXPECT_TRUE(calc.Input.Freqs.empty());
    double g = 0;
    EXPECT_FALSE(job->TryCalculateGibbsEnergyByMolData(false, 0, g));
}

TEST(JobAssign, MoleculeFormsOfJob) {
    TResultData data;
    TJobData* job = data.NewJob();
    AddModes(*job, 2);
    // The plain form clears the job and computes bonds.
    job->AssignMolDataJob(Water(), "");
    EXPECT_EQ(job->FFrequenciesCount, 0);
    EXPECT_EQ(job->fatoms.fcount, 3);
    EXPECT_TRUE(job->FHideJobNode);
    EXPECT_GT(job->GetMainGeometry()->FBondsCount, 0);

    TResultData data2;
    TJobData* job2 = data2.NewJob();
    AddModes(*job2, 2);
    job2->AssignMolDataJobWithoutBonds(Water(), "nobonds");
    EXPECT_EQ(job2->FFrequenciesCount, 2); // not cleared
    EXPECT_EQ(job2->fname, "nobonds");
    EXPECT_EQ(job2->GetMainGeometry()->FBondsCount, 0);

    TMolData own = Water();
    own.AddBond(static_cast<TBondType>(1), 0, 2);
    job2->AssignMolDataJobWithItsBonds(own, "own");
    const TStepGeometry* g = job2->GetMainGeometry();
    EXPECT_EQ(g->FBondsCount, 3);
    EXPECT_EQ(g->FBriefBondsCount, 3);
    EXPECT_FALSE(g->FBonds[2].hide);
    EXPECT_EQ(job2->fname, "own");
    EXPECT_EQ(g->Name, "own");
}
