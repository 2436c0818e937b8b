#pragma once
// The structures combiner: two structures A (this copy's) and B (another copy's, already placed on
// A by their selected subunits) shown together as the molecule worked on, with atoms of either
// erased, until the user applies the combination or cancels.
#include <string>
#include <vector>

#include "molecule/mol_data.h"

class TMolecule;

enum TCombinerShow { csOnlyA = 0, csOnlyB = 1, csBoth = 2 };

struct TCombinerAtomRec {
    bool Erasen = false;
    int NumInMainMol = -1;
    int NumInSelGroup = -1;
};

struct TCombinerMolsData {
    int ACount = 0, BCount = 0, AllCount = 0;
    std::vector<TCombinerAtomRec> FAtomsAData, FAtomsBData;
    int CorrectAtomsCount = 0;
};

class TStructuresCombiner {
public:
    TMolData FStructA, FStructB;
    std::vector<int> FSelAtomsA, FSelAtomsB;
    TCombinerMolsData FMolsData;
    TCombinerShow FShow = csBoth;
    bool FShowErasen = true;

    // Works on mol until the next Start (nothing is done before the first); the window's picture
    // follows each change of mol.
    void Start(TMolecule& mol, const TMolData& a, const TMolData& b, const std::vector<int>& sela, const std::vector<int>& selb);
    void InitMainMolsData();
    // Rebuilds the molecule from the shown structures.
    void ShowMol(bool showerasenasdummies);
    // "Erase selected atoms"; false (with its message) when atoms were added or deleted meanwhile.
    bool UpdateErasenBySelected();
    void RestoreErasen();
    // "Apply": both structures without erased atoms. False when atoms lie closer than 0.5 A and the
    // user does not want to go on (the window then stays open); true: bonds perceived anew and
    // captions cleared.
    bool Apply();
    // "Cancel": structure A becomes the molecule again.
    void Cancel();

private:
    TMolecule* FMol = nullptr;
};
