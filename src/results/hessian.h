#pragma once
// Cartesian force constants of a job (hartree per bohr squared) with the
// atoms they belong to and the masses chosen for the vibrational analysis.
#include <memory>
#include <string>
#include <vector>

#include "foundation/arrays.h"
#include "results/upper_objects.h"

class TFCHReader;
class TSqMatrix;

enum TAtomsMassesBaseType : int { ambTypeIsotopes = 0, ambAtomsIsotopes = 1, ambExplicVals = 2 };

// The masses (amu) a Hessian's analysis uses: one isotope per element (the
// default), one per atom, or explicit masses. A chosen index is the isotope's
// place in the element's list of IsotopesData, -1 for the averaged mass.
class TAtomsIsotopesData {
public:
    static constexpr int ElementsEntries = 106;

    TAtomsMassesBaseType fAtomMassesBaseType = ambTypeIsotopes;
    TIntArray FAtoms;
    TDoubleArray FExplicMasses;
    TIntArray FChosenIsotopesArr; // 106 entries by element (mode 0) or one per atom (mode 1)

    TAtomsIsotopesData() { SetAtomMassesBaseType(ambTypeIsotopes); }
    // Mode 0 with the most abundant isotopes.
    explicit TAtomsIsotopesData(const TIntArray& atoms);
    void Assign(const TAtomsIsotopesData& other);
    // Modes 0 and 1 restart from the most abundant isotopes.
    void SetAtomMassesBaseType(TAtomsMassesBaseType newtype);
    void AssignCurrCalsIsotopes();
    int AtomsCount() const { return FAtoms.fcount; }
    // The chosen isotope index of an atom (modes 0 and 1).
    int ChosenIsotopeOfAtom(int atom) const;
    double GetFinAtMass(int atom) const;
    // Mode 0 only; 0 in the other modes.
    double GetFinMassOfAtomType(int atomtype) const;
    std::vector<double> GetFinMassesOfAtomsAsArray() const;
    // "m=<mass>" followed by " (all isotopes)" or "(isotope <A><symbol>)".
    static std::string MassWithIsotopeText(int element, int chosen, double mass);
};

class THessian : public TJobAttachment {
public:
    TIntArray FAtoms;
    int FCoordsCount = 0;
    std::vector<double> FValues;  // FCoordsCount x FCoordsCount, row by row
    TAtomsIsotopesData FAtomsIsotopesData;

    THessian() = default;
    // Sized for the atoms of the parent job, all values 0, main isotopes.
    void CreateByData(const TIntArray& atomsofparentjob);
    void Assign(const THessian& other);

    double& Value(int row, int col) { return FValues[static_cast<size_t>(row) * FCoordsCount + col]; }
    double Value(int row, int col) const { return FValues[static_cast<size_t>(row) * FCoordsCount + col]; }
    // The symmetric part (V[row][col] + V[col][row]) / 2; mass-weighted it is in
    // hartree per bohr squared per electron mass.
    double GetMatrixVal(int row, int col, bool massweighted = false) const;
    std::unique_ptr<TSqMatrix> GetSqMat(bool massweighted) const;
    // "Cartesian Force Constants" of a formatted checkpoint (the lower triangle
    // row by row); false when the section is missing or its count is not n(n+1)/2.
    bool ReadFromFCHFile(TFCHReader& reader);
    // xtb's "hessian" file: "$hessian" then the matrix row by row; false unless
    // it holds exactly n x n values.
    bool LoadFromxtbHessFile(const std::string& xtbhessfile);
};
