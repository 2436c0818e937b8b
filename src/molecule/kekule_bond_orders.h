#pragma once
// Bond orders for files that know no aromatic bond: the Aromatic bonds as a Kekulé structure.
#include <vector>

class TMolData;

// The order of each bond of the molecule, by bond number: Single 1, Double 2, Triple 3, H-bond 0,
// and the Aromatic bonds 2 or 1 so that they alternate. An atom of an aromatic system takes one
// double bond when its usual valence has room left after all its bonds counted as single (the
// nitrogen of pyridine does, that of pyrrole N-H does not; a metal never does); the double bonds
// are a largest matching of those atoms over their Aromatic bonds, so fused rings (naphthalene,
// porphyrins) come out whole. Where no atom can be paired with every other, the bonds left over
// stay single.
std::vector<int> KekuleBondOrders(const TMolData& mol);
