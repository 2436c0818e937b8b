#pragma once
// Cartesian force constants of a job (hartree per bohr squared) with the
// atoms they belong to and the masses chosen for the vibrational analysis.
#include <vector>

#include "foundation/arrays.h"
#include "results/resulthooks_u.h"

class TFCHReader;

enum TAtomsMassesBaseType : int { ambTypeIsotopes = 0, ambAtomsIsotopes = 1, ambExplicVals = 2 };

// The masses a Hessian's analysis uses: by element (the default), by atom, or
// explicit masses in atomic mass units.
class TAtomsIsotopesData {
public:
    TAtomsMassesBaseType fAtomMassesBaseType = ambTypeIsotopes;
    TIntArray FAtoms;
    TDoubleArray FExplicMasses;

    TAtomsIsotopesData() = default;
    explicit TAtomsIsotopesData(const TIntArray& atoms) { FAtoms.Assign(atoms); }
    void Assign(const TAtomsIsotopesData& other);
    void SetAtomMassesBaseType(TAtomsMassesBaseType newtype);
};

class THessian : public TJobAttachment {
public:
    TIntArray FAtoms;
    int FCoordsCount = 0;
    std::vector<double> FValues;  // FCoordsCount x FCoordsCount, row by row
    TAtomsIsotopesData FAtomsIsotopesData;

    THessian() = default;
    // Sized for the atoms of the parent job, all values 0.
    void CreateByData(const TIntArray& atomsofparentjob);
    void Assign(const THessian& other);

    double& Value(int row, int col) { return FValues[static_cast<size_t>(row) * FCoordsCount + col]; }
    double Value(int row, int col) const { return FValues[static_cast<size_t>(row) * FCoordsCount + col]; }
    // The symmetric part: (V[row][col] + V[col][row]) / 2.
    double GetMatrixVal(int row, int col) const { return (Value(row, col) + Value(col, row)) * 0.5; }
    // "Cartesian Force Constants" of a formatted checkpoint (the lower triangle
    // row by row); false when the section is missing or its count is not n(n+1)/2.
    bool ReadFromFCHFile(TFCHReader& reader);
};
