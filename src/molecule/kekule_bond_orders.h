#pragma once
// Bond orders for files that know no aromatic bond: the Aromatic bonds as a Kekulé structure.
#include <vector>

class TMolData;

// The order of each bond of the molecule, by bond number: Single 1, Double 2, Triple 3, H-bond 0,
// and the Aromatic bonds 2 or 1 so that they alternate. An atom takes one double bond when its
// usual valence has room left after its bonds counted as single (the nitrogen of pyridine does,
// that of pyrrole N-H does not; a metal never does); the double bonds are a largest matching of
// those atoms, so fused rings (naphthalene, porphyrins) come out whole. Besides the Aromatic bonds
// the matching settles the Double bonds at an atom they would put above its valence (a
// carboxylate, a guanidinium: one double bond each) and all bonds of a ring of five or six atoms
// at least half Aromatic or Double; an atom left without a double bond may share one with a
// nitrogen of three single bonds (a cation). A Triple bond that would put an atom above its
// valence is taken as a Double bond first. Where no atom can be paired with every other, the
// bonds left over stay single; no multiple bond puts an atom above its valence.
std::vector<int> KekuleBondOrders(const TMolData& mol);
