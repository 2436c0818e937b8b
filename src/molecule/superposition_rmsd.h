#pragma once
// Weighted superposition and RMSD of structures with the same atoms in the same order.
#include <vector>

#include "molecule/mol_data.h"

class TComparer {
public:
    static constexpr int kMaxStructures = 5001;
    virtual ~TComparer() = default;

    int FStructuresCount = 0;
    std::vector<TMolData> FStructures; // the held copies
    std::vector<double> FWeights;      // one per atom

    // Copies into the next of the two slots; false when both are taken.
    virtual bool AddStructure(const TMolData& moldata);
    virtual void Clear();
    int GetAtomsCount() const { return FStructuresCount > 0 ? FStructures[0].FAtomsCount : 0; }
    // Unit weights when two structures of one atom count are held.
    bool InitWeights();
    // Structures 0 and 1; false with fewer than two.
    bool CompareStructures(std::vector<double>& displ2, double& rmsd);
    bool CompareStructures(int struct1, int struct2, double& rmsd, TTranslation& translation);
    // Superposes struct2 on struct1 with the weights: struct2 moved by translation.pos and then
    // turned by translation.rotmatrix lies on struct1 moved to its weighted centre.
    bool CompareStructures(int struct1, int struct2, std::vector<double>& displ2, double& rmsd,
                           TTranslation& translation);
};

// Any number of structures superposed on the first by the selected atoms.
class TMultyComparer : public TComparer {
public:
    std::vector<int> FSelected; // 0-based atoms

    bool AddStructure(const TMolData& moldata) override;
    void SetSelectedAtoms(const std::vector<int>& selatoms) { FSelected = selatoms; }
    bool AllStructuresAreEqual() const;
    void MergeStructures();
};

// Superposes mol on reference by all atoms with unit weights (the common orientation of steps).
bool SuperposeStructures(const TMolData& reference, const TMolData& mol, TTranslation& translation);
