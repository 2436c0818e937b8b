#pragma once
// What a connection table (MDL molfile, SD file) writes of a molecule: its bonds within the
// valences its atoms can have, their orders, and the charges those valences take.
#include <optional>
#include <vector>

class TMolData;

struct TConnectionTable {
    // The order written of each bond, by bond number; 0: the bond is not written (an H-bond, or
    // one its atoms have no valence left for).
    std::vector<int> orders;
    // The formal charge of each atom, by atom number.
    std::vector<int> charges;
    int BondsCount() const;
    bool HasCharges() const;
};

// The largest valence of an element in a connection table, as readers of such tables take it
// (nitrogen 4 and oxygen 3 as cations, boron 4 as an anion); -1: any (transition metals,
// lanthanides and actinides, the heavier alkaline earths, dummy atoms).
int LargestTableValence(int element);

// The table of a molecule. Where an atom has more bonds than its largest valence (bonds perceived
// in a crystal or a squeezed structure), the longest of them, relative to the two atoms' covalent
// radii, are left out until it fits; the orders of the others come from KekuleBondOrders (multiple
// bonds lowered where they would still put an atom above its valence). A nitrogen whose orders add
// up to 4 and an oxygen whose orders add up to 3 are cations (+1), a boron of 4 an anion (-1).
// With the molecule's total charge (an output's job), what those charges leave of it goes to atoms
// with fewer bonds than their usual valence, so that each then holds just its bonds: an anion's to
// the most electronegative (the single-bonded oxygen of a carboxylate, a halide), a cation's to the
// most electropositive (a metal ion, a carbon of three bonds); what none has room for, to a metal
// of any valence; else it is not written (a radical ion's).
TConnectionTable ConnectionTableOf(const TMolData& mol, std::optional<int> totalcharge = std::nullopt);
