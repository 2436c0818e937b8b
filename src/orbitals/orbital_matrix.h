#pragma once
// One set of molecular orbitals: the coefficient of every atomic orbital (AO)
// in every MO, with a descriptor per AO (shell, atom, label, type) and per MO
// (number, energy, symmetry, occupation). The coefficients of one MO lie
// together in memory.
#include <memory>
#include <string>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/simple_helpers.h"
#include "orbitals/ao_components.h"
#include "orbitals/basis_set.h"

class TParserList;
class TStepGeometry;
class TOrbitalsMatrixList;
class TSurfGeometry;

struct TAtomOrbitalRec {
    int shellnum = 0;  // index of the AO's shell (while labels are read: the program's shell number - 1)
    int atomnum = 0;   // 0-based atom
    std::string atomname;
    std::string orbname;  // the label as the file writes it
    TOrbitalType orbtype;
    int basisfunc = -1;  // index of the AO's shell in the shared basis set, -1 before linking
};

struct TMolOrbitalRec {
    std::string name;
    std::string briefname;
    int orbnum = 0;  // 0-based number as the file counts it
    bool HasEnergy = false;
    double Energy = 0;  // hartree
    std::string sym;
    bool occupied = false;
    bool HasOccupiedVal = false;
    double OccupiedVal = 0;
    bool HasMixedSpinData = false;
    bool MixedSpinDataBeta = false;
};

class TOrbitalsMatrix {
public:
    std::string FSecName;
    TBasisData* FBasisData = nullptr;        // shared
    const TVectsArray* FCenters = nullptr;   // shared atom positions, angstrom
    bool MatExisting = false;
    bool FSignificantReadError = false;
    TStepGeometry* FParentGeometry = nullptr;
    TOrbitalsMatrixList* FParentMatrixList = nullptr;
    std::vector<double> FCoefs;  // coefficient of AO i in MO j at j * FYCount + i
    std::vector<TAtomOrbitalRec> FAtomOrbitalsData;
    std::vector<TMolOrbitalRec> FMolOrbitalsData;
    int FXCount = 0;  // MOs
    int FYCount = 0;  // AOs
    bool FIsBeta = false;
    bool FIsNormal = false;
    bool FIsInitial = false;
    int FSourceBeg = -1;
    int FSourceLast = -1;
    TOrbsOutputType FOutputType = ootGamess;
    bool FOrbTypesSet = false;

    double& Coef(int ao, int mo) { return FCoefs[size_t(mo) * size_t(FYCount) + size_t(ao)]; }
    double Coef(int ao, int mo) const { return FCoefs[size_t(mo) * size_t(FYCount) + size_t(ao)]; }
    const double* MOCoefs(int mo) const { return FCoefs.data() + size_t(mo) * size_t(FYCount); }
    TAtomOrbitalRec& AO(int i) { return FAtomOrbitalsData[size_t(i)]; }
    const TAtomOrbitalRec& AO(int i) const { return FAtomOrbitalsData[size_t(i)]; }
    TMolOrbitalRec& MO(int j) { return FMolOrbitalsData[size_t(j)]; }
    const TMolOrbitalRec& MO(int j) const { return FMolOrbitalsData[size_t(j)]; }

    void Clear();
    void SetCount(int mocount, int aocount);
    void Assign(const TOrbitalsMatrix& other);
    void QuickAssignWithoutCoefs(const TOrbitalsMatrix& other);

    // Listing readers; `firstrow` is the first AO row of the first block.
    void ReadGamess(const TParserList& list, int firstrow, int mocount, int aocount);
    void ReadGauss(const TParserList& list, int firstrow, int symheader, int mocount, int aocount, int offset);

    void DetermineOrbitalTypesByNames();
    void AssignBasisData();
    void AssignMoldenBasisData();
    void AssignGaussiansOrderFromBasisData();
    void AssignAtomNumsFromBasisData();
    void ChangeGaussianFGOrder();
    void ChangeMoldenFGOrder();

    // This matrix becomes `other` with spherical AOs replaced by Cartesian
    // ones for the listed MOs (all MOs without a list); other MOs keep zero coefficients.
    void AssignConvertingInternalToCartesianFuncs(const TOrbitalsMatrix& other, const std::vector<int>& mos);
    void AssignConvertingInternalToCartesianFuncs(const TOrbitalsMatrix& other);
    std::unique_ptr<TOrbitalsMatrix> DublicateWithoutInternalFuncs(const std::vector<int>& mos) const;
    std::unique_ptr<TOrbitalsMatrix> DublicateWithoutInternalFuncs(int mo) const;
    std::unique_ptr<TOrbitalsMatrix> DublicateWithoutInternalFuncs() const;
    bool HasInternalFuncs() const;
    bool HasInternalFuncs(bool& has5d, bool& has7f, bool& has9g, bool& has11h) const;

    void ArrangeAOsInGAMESSOrder();
    void ArrangeAOsInGaussOrder();
    // Entry p is the current index of the AO that belongs at position p;
    // raises "Encountered a problem arranging AO orbitals." when it is not a permutation.
    void ArrangeAOsInSpecifiedOrder(const std::vector<int>& order);
    void SwapAOs(int a, int b);

    void FinalizeNames();
    void SetStandBriefNames();
    void SetOccupied(int count);
    int GetOccupiedCount() const;
    int GetBetaOccupiedCountForROHF() const;
    // Lines describing the main AOs of the listed MOs; atoms named by `elements` (element numbers).
    void Analyze(const std::vector<int>& mos, std::vector<std::string>& lines, const TIntArray& elements) const;

    // The MO's values on the grid (atomic units), column by column; `outproc`
    // gets the fraction done and returns true to stop. Tag := orbnum when
    // complete; false when stopped or the matrix is not usable.
    bool GetCube(int orbnum, TSurfGeometry& geom, const TPercentOutProc& outproc) const;
    // The MO at one point (angstrom), summed over all AOs; Cartesian AOs only.
    double GetValue1(int orbnum, double x, double y, double z) const;

    // The owning job, or nullptr.
    TJobData* ParentJob() const;
    void MarkSignificantReadError();

private:
    void ReadGamessBlocks(const TParserList& list, int firstrow, int mocount, int aocount);
    // Links AOs to shells; the spherical flags must already be right.
    void LinkShells(bool alwayssettypes, bool overflowerror);
};

// Names MOs prefix + number padded to the width of `maxnum` (1-based
// numbers from orbnum + 1); brief names carry the brief prefix.
void NameMOs(TOrbitalsMatrix& m, const std::string& prefix, const std::string& briefprefix, int maxnum);
void NameMOs(TOrbitalsMatrix& m, const std::string& prefix, const std::string& briefprefix);
