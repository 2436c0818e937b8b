#pragma once
// A frame's own structure in the molecule for the time of its build (a frame of an animation): the
// positions, labels and bonds the molecule had, and what it had noted for the window, come back
// when the shot goes. The document never shows a frame's structure as its own.
#include "foundation/caption_data.h"
#include "foundation/document_change.h"
#include "foundation/geometry.h"
#include "molecule/bond_list.h"

#include <vector>

class TMolecule;

class TMoleculeShot {
public:
    explicit TMoleculeShot(TMolecule& mol);
    ~TMoleculeShot();
    TMoleculeShot(const TMoleculeShot&) = delete;
    TMoleculeShot& operator=(const TMoleculeShot&) = delete;

    // The frame gets bonds of its own (none until it makes them); the molecule's come back with the shot.
    void SetBondsAside();
    // The frame perceives its own bonds.
    void CountBonds();

private:
    struct TAtomShown {
        TVect pos;
        TCaptionData caption;
        bool hide = false, spechide = false;
    };
    TMolecule& FMol;
    std::vector<TAtomShown> FAtoms;
    bool FCifMustBeRebuilt = false;
    TDocumentChange FChanges;
    bool FBondsAside = false;
    TBondList FBonds;
    int FBondsCount = 0;
};
