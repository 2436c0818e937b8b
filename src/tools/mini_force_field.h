#pragma once
// A minimal force field with its own optimiser: harmonic stretching between bonded atoms and a
// repulsive r^-6 term between all other pairs, minimised by steepest descent with a searched
// step, then by a coordinate-wise search.
#include "foundation/geometry.h"
#include "molecule/chem_data.h"

#include <deque>
#include <functional>
#include <vector>

class TMolData;
class TMolecule;

struct TMMAtomParam {
    int typ = 0;
    double Charge = 0;
};

struct TMMBondParam {
    int atomtype1 = 0, atomtype2 = 0;
    TBondType bondtype = btSingle;
    double EqDist = 0;
    double ForceConst = 0;
};

class TMMParams {
public:
    std::vector<TMMAtomParam> AtomsData;
    std::vector<TMMBondParam> BondsData;
    int AtomsDataCount() const { return static_cast<int>(AtomsData.size()); }
    int BondsDataCount() const { return static_cast<int>(BondsData.size()); }
    void Clear() {
        AtomsData.clear();
        BondsData.clear();
    }
    // Elements 1..105 with charge 0.3 * Z; a bond record for every pair and type with a standard length.
    void SetStandard();
    int FindAtomParam(int element) const;
    int FindBondParam(int element1, int element2, TBondType bondtype) const;
};

struct TMMPairTerm {
    int atom1 = 0, atom2 = 0;
    int typ = 0;
    int num = -1;
    double re = 0, f = 0, k = 0;
    bool usek = false;
    double lastval = 0;
};

struct TMMAngleTerm {
    int atom1 = 0, atom2 = 0, atom3 = 0;
    int num = -1;
    double re = 0, f = 0;
};

// Asked after every step; true asks the optimisation to stop (the coordinates reached stay).
using TMolMechOutProc = std::function<bool()>;

class TMolMech {
public:
    struct TMemoryEntry {
        long double energy = 0;
        double change = 0;
    };
    std::deque<TMemoryEntry> FMemory; // newest first, at most 50
    std::vector<int> FAtoms;
    struct TAtomBond {
        int atom1 = 0, atom2 = 0;
        TBondType bondtype = btSingle;
    };
    std::vector<TAtomBond> FAtomBonds;
    std::vector<TVect> FCoords, FCoordDerivs, FSavedCoords;
    double FMaxDeriv = 0;
    double FCurScon = 0;
    std::vector<TMMPairTerm> FBonds;
    std::vector<TMMAngleTerm> FAngles;
    TMMParams FParams;
    double FCurSimpleStep = 0, FMinSimpleStep = 0;
    long double FLastEnergy = 0;
    bool FStopped = false;

    int FAtomsCount() const { return static_cast<int>(FAtoms.size()); }
    void Clear();
    void AssignAtoms(const TMolData& mol);
    void AssignAtoms(TMolecule& mol);
    void AddSomeRandom();
    void SetSimpleParams();
    void ApplyParams();
    long double CalculateEnergy();
    void CalculateGradient();
    void FindBestScons();
    bool IterateGauss();
    bool IterateSimple();
    void Optimize(double simplestepmin, double simplestepmax, const TMolMechOutProc& outproc);
    // Positions into a molecule record of the same atoms, or into a molecule.
    void ApplyCoords(TMolData& mol) const;
    void ApplyCoords(TMolecule& mol) const;

private:
    void SavePositions() { FSavedCoords = FCoords; }
    void RestorePositions() { FCoords = FSavedCoords; }
    void MoveAlongDerivs(double factor);
};
