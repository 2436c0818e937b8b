#pragma once
// Ideal-gas, rigid-rotor, harmonic-oscillator thermochemistry of one molecule
// from its wavenumbers, masses, moments of inertia, symmetry number and
// multiplicity, with its report as text lines.
#include <array>
#include <string>
#include <vector>

#include "foundation/geometry.h"

enum tthermrecountunits : int { truJouleMolK = 0, truCalMolK = 1, truJouleMol = 2, truCalMol = 3, truau = 4, truEV = 5 };

// The texts of the units as a dialog lists them, in enum order.
extern const std::array<const char*, 6> ThermRecountUnitsNames;

struct FreqsArrData {
    int outfnum = 0;     // 0-based mode number in its job
    double freqval = 0;  // cm-1
};

struct TThermComputedData {
    bool HasGh = false;
    long double Gh = 0;  // Gibbs energy, hartree
};

class TThermDataCalculator {
public:
    long double FTemterK = 298.15;
    long double FPressurePa = 101325;
    std::vector<FreqsArrData> FFrequencies;
    std::vector<int> FAtomTypes;
    std::vector<TVect> FCoords;         // Angstrom, printed only
    std::vector<double> FAtomMasses;    // amu, the masses the moments were computed with
    long double FMasskg = 0;
    bool FUseCustomAtomMasses = false;
    TVect FIvaluesSi{};                 // principal moments, kg m2
    int FMultiplicity = 1;
    bool FUseFreqsThreshold = false;
    long double FFreqsThreshold = 0;
    bool FIsLinear = false;
    bool FIsSingleAtom = false;
    int FPointGroupFullNum = -1;
    long double FElEnergyh = 0;
    TThermComputedData FComputedData;
    bool FHasGEnFromFileh = false;
    long double FGEnFromFileh = 0;
    // The temperature and pressure the file's Gibbs energy is for: compared only at them.
    long double FGEnFromFileTemperK = 298.15;
    long double FGEnFromFilePressurePa = 101325;

    void AddFreq(int outfnum, double freqval) { FFrequencies.push_back({outfnum, freqval}); }
    // Why the input cannot be computed (a temperature, pressure, multiplicity or
    // used moment of inertia that is not positive); empty when it can.
    std::string InputProblem() const;
    // Appends the report to outstrlist and returns the vibrational entropy in
    // J/(mol K). Raises EQuorvantaError with InputProblem before writing anything.
    double ComputeThermFunc(std::vector<std::string>& outstrlist, tthermrecountunits recunits, bool briefout);
    // The rotational symmetry number of a point-group number (-1 for spherical).
    static int SigmaOfGroup(int groupnum);
};
