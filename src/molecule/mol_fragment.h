#pragma once
// Fragments: small molecule records whose dummy atom 0, bonded to atom 1, marks the free valence.
#include <string>
#include <vector>

#include "molecule/mol_data.h"

class TFragment : public TMolData {
public:
    bool FWasRadical = false;

    bool Exists() const { return FAtomsCount > 0; }
    bool IsRadical() const;
    TBondType FirstBond() const;
    int FragmentBondOrder() const;
    std::vector<int> FirstAtoms() const;
    std::string GetFragmentName() const; // "-CH3", "=CH2" ...
    void Assign(const TFragment& otherfragment) { TMolDataSource::Assign(otherfragment); }
    void AlignByZ() {}
    void CopyToClipboard() const;
    void PasteFromClipboard();
};
