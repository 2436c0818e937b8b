#pragma once
// One vibrational normal mode: a displacement vector per atom with the
// frequency, intensities and symmetry label.
#include <optional>
#include <string>

#include "results/result_geometry.h"

class TStepGeometry;

// Labels of the lines of a mode description.
extern const char* const FreqDescript[7];

class TFreqGeometry : public TGeometry {
public:
    // A mode has a frequency (0 until read) unless its reader found none.
    std::optional<double> FFreq = 0.0;
    std::optional<double> FIRInten;
    std::optional<double> FRamAct;
    std::optional<double> FDipStr;
    std::optional<double> FRotStr;
    std::string FSym;
    std::optional<double> FSValue;
    TStepGeometry* FParentGeometry = nullptr; // none: the job's main geometry

    explicit TFreqGeometry(TJobData* parent) : TGeometry(parent) {}

    double Freq() const { return FFreq.value_or(0); }
    double Intensity(bool ir) const { return (ir ? FIRInten : FRamAct).value_or(0); }
    TStepGeometry* GetParentGeometry() const;
    double GetBondDisplacement2(int atom1, int atom2) const;
    double GetSumBondsDisplacement2() const;
    // One mode of a Gaussian frequency block: `begline` is the line of mode
    // numbers, `colnum` 0..2 the column; `linescount` returns the atom rows used.
    void ReadFreqsFromGaussList(const TParserList& list, int begline, int lastline, const TIntArray& atoms,
                                int colnum, int& linescount);
};
