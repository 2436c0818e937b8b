// Thermochemistry of a job's normal modes through the calculator of the analysis tools.
#include <algorithm>
#include <exception>
#include <memory>

#include "molecule/MolData_principalaxes.h"
#include "molecule/PointGroupSupplyInfo_u.h"
#include "molecule/chemdata_isotopes.h"
#include "results/jobdata_u.h"

TCreateThermCalculatorFunc CreateThermCalculatorHook = nullptr;
THessianIsotopeMassesFunc HessianIsotopeMassesHook = nullptr;

namespace jobthermo {

constexpr double DefaultTemperature = 298.15; // K
constexpr double AtmToPa = 101325;
constexpr double AmuToKg = 1.6605390666e-27;
constexpr double AmuA2ToKgM2 = 1.6605390666e-47;

double MainIsotopeMassOf(int element) {
    if (element <= 0 || element >= kElementsCount) return 0; // dummy and ghost atoms carry no mass
    try {
        return IsotopesData[static_cast<size_t>(element)].MainIsotopeMass();
    } catch (const std::exception&) {
        return IsotopesData[static_cast<size_t>(element)].AverMass();
    }
}

} // namespace jobthermo

void TJobData::SetThermDataCalculator(TThermDataCalculatorBase& calculator, const std::vector<bool>* freqschecked,
                                      bool usecutfreqsthreshold, double incrfreqsval, bool useelenh, double elenh) {
    if (FCurOrient != 0) ApplyOrient(0);
    TThermCalcInput& in = calculator.Input;
    in = TThermCalcInput{};

    if (freqschecked) {
        const int n = std::min(FFrequenciesCount, static_cast<int>(freqschecked->size()));
        for (int i = 0; i < n; ++i)
            if ((*freqschecked)[static_cast<size_t>(i)]) in.Freqs.emplace_back(i, Mode(i)->FFreq);
    } else {
        for (int i = std::max(0, FZeroFrequenciesCount); i < FFrequenciesCount; ++i)
            in.Freqs.emplace_back(i, Mode(i)->FFreq);
    }

    in.Temperature = FThermochemData.HasTemper ? FThermochemData.Temper : jobthermo::DefaultTemperature;
    in.Pressure = (FThermochemData.HasPressure ? FThermochemData.Pressure : 1.0) * jobthermo::AtmToPa;
    in.Multiplicity = fHasChargeMult ? fMultiplicity : 1;
    in.UseFreqsThreshold = usecutfreqsthreshold;
    in.FreqsThreshold = incrfreqsval;
    in.HasTotalG = FThermochemData.HasTotalG;
    in.TotalG = FThermochemData.TotalG;

    TStepGeometry* main = GetMainGeometry();
    in.ElEnergy = useelenh ? elenh : (main && main->FHasEnergy ? main->FEnergy : 0.0);
    if (!main) return;

    std::unique_ptr<TMolData> mol(main->GetMolData_WithoutBonds());
    const int n = mol->FAtomsCount;
    EnsureIsotopesDataLoaded();
    std::vector<double> masses;
    if (FHessian && HessianIsotopeMassesHook && HessianIsotopeMassesHook(*FHessian, masses) &&
        static_cast<int>(masses.size()) == n) {
        in.UseCustomMasses = true;
    } else {
        masses.clear();
        for (int i = 0; i < n; ++i) masses.push_back(jobthermo::MainIsotopeMassOf(mol->FAtoms[static_cast<size_t>(i)].AtomType));
    }
    in.Masses = masses;
    double total = 0;
    for (int i = 0; i < n; ++i) {
        const TAtomInfo& a = mol->FAtoms[static_cast<size_t>(i)];
        in.Elements.push_back(a.AtomType);
        in.Coords.push_back({a.Pos.x, a.Pos.y, a.Pos.z});
        total += masses[static_cast<size_t>(i)];
    }
    in.TotalMass = total * jobthermo::AmuToKg;
    in.IsAtom = n == 1;
    in.PointGroupNum = QuickPointGroupNum(*mol);

    TMoldataWithA axes;
    axes.Assign(*mol);
    in.IsLinear = n == 2 || (n > 2 && axes.IsLinear());
    if (n > 0) {
        const TVect m = axes.SetPrincipalAxesWithCustomMasses(masses);
        in.Moments = {m.x * jobthermo::AmuA2ToKgM2, m.y * jobthermo::AmuA2ToKgM2, m.z * jobthermo::AmuA2ToKgM2};
    }
}

bool TJobData::TryCalculateGibbsEnergyByMolData(bool usecutfreqsthreshold, double incrfreqsval, double& res) {
    if (!CreateThermCalculatorHook) return false;
    std::unique_ptr<TThermDataCalculatorBase> calc = CreateThermCalculatorHook();
    if (!calc) return false;
    SetThermDataCalculator(*calc, nullptr, usecutfreqsthreshold, incrfreqsval, false, 0);
    calc->Compute(true, true);
    if (!calc->HasGh()) return false;
    res = calc->Gh();
    return true;
}

bool TJobData::ComputeThermDataByFreqsWriteToDescr() {
    if (!CreateThermCalculatorHook) return false;
    std::unique_ptr<TThermDataCalculatorBase> calc = CreateThermCalculatorHook();
    if (!calc) return false;
    SetThermDataCalculator(*calc, nullptr, false, 0, false, 0);
    calc->Compute(true, false);
    for (const std::string& line : calc->ReportLines()) fdescription.Add(line);
    return calc->HasGh();
}
