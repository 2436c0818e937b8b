#include "molecule/connection_table.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

#include "foundation/geometry.h"
#include "molecule/bond_types.h"
#include "molecule/chem_data.h"
#include "molecule/kekule_bond_orders.h"
#include "molecule/mol_data.h"

namespace connectiontable {

inline size_t At(int v) { return static_cast<size_t>(v); }

// The largest valences of the main-group elements by atomic number (-1: any).
constexpr int MainGroupValences[] = {
    -1,                                                          // dummy
    1,  0,                                                       // H He
    1,  2,  4,  4,  4,  3,  1,  0,                               // Li Be B C N O F Ne
    1,  -1, 6,  6,  7,  6,  1,  0,                               // Na Mg Al Si P S Cl Ar
    1,  -1,                                                      // K Ca
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,                      // Sc..Zn
    3,  4,  7,  6,  1,  0,                                       // Ga Ge As Se Br Kr
    1,  -1,                                                      // Rb Sr
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,                      // Y..Cd
    3,  4,  7,  6,  5,  6,                                       // In Sn Sb Te I Xe
    1,  -1,                                                      // Cs Ba
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // La..Lu
    -1, -1, -1, -1, -1, -1, -1, -1, -1,                          // Hf..Hg
    3,  4,  7,  6,  5,  6,                                       // Tl Pb Bi Po At Rn
    1,  -1,                                                      // Fr Ra
};
static_assert(std::size(MainGroupValences) == 89);

// The charge an atom of an element takes with its bond orders adding up to sum.
int ChargeOf(int element, int sum) {
    if ((element == 7 && sum == 4) || (element == 8 && sum == 3)) return 1;
    if (element == 5 && sum == 4) return -1;
    return 0;
}

// The atoms that take the charge of a molecule left over by the table, each element with its
// usual valence: an atom with fewer bonds takes as much charge as it lacks bonds, which makes it
// hold just its bonds as the table's readers count valences (O- one bond, C- three, C+ three, Na+
// none). An atom of any valence (a transition metal) takes all that is left.
struct TChargeSite {
    int element;
    int valence;
};
constexpr int AnyValence = -1;
// An anion's charge, most electronegative first.
constexpr TChargeSite AnionSites[] = {{9, 1},  {8, 2},  {17, 1}, {7, 3},  {35, 1}, {53, 1}, {16, 2},      {34, 2},
                                      {6, 4},  {52, 2}, {15, 3}, {33, 3}, {14, 4}, {1, 1},  {AnyValence, 0}};
// A cation's charge, most electropositive first.
constexpr TChargeSite CationSites[] = {{55, 1}, {37, 1}, {19, 1}, {11, 1}, {3, 1},  {56, 2},
                                       {38, 2}, {20, 2}, {12, 2}, {4, 2},  {AnyValence, 0}, {13, 3},
                                       {31, 3}, {49, 3}, {5, 3},  {6, 4},  {14, 4}, {1, 1}};

// The charge an atom can take at a site (sum: its bond orders); 0: none.
int Room(const TMolData& mol, int a, int sum, const TChargeSite& site) {
    const int element = TableElementOf(mol.Atom(a).AtomType);
    if (site.element == AnyValence) return element > 0 && LargestTableValence(element) < 0 ? std::numeric_limits<int>::max() : 0;
    return element == site.element ? std::max(0, site.valence - sum) : 0;
}

// Puts the total charge less the table's own on the atoms that have room for it, site by site.
void PlaceTotalCharge(const TMolData& mol, const std::vector<int>& sums, int total, std::vector<int>& charges) {
    int left = total;
    for (int c : charges) left -= c;
    const bool anion = left < 0;
    const auto place = [&](const auto& sites) {
        for (const TChargeSite& site : sites)
            for (int a = 0; a < mol.AtomsCount() && left != 0; ++a) {
                if (charges[At(a)] != 0) continue;
                const int q = std::min(Room(mol, a, sums[At(a)], site), anion ? -left : left);
                if (q <= 0) continue;
                charges[At(a)] = anion ? -q : q;
                left += anion ? q : -q;
            }
    };
    if (anion) place(AnionSites);
    else if (left > 0) place(CationSites);
}

// A bond's length relative to the sum of its atoms' covalent radii.
double RelativeLength(const TMolData& mol, const TBondInfo& b) {
    const TAtomInfo &a1 = mol.Atom(b.atom1), &a2 = mol.Atom(b.atom2);
    const double radii = MoldenCovAtomRadii[At(TableElementOf(a1.AtomType))] +
                         MoldenCovAtomRadii[At(TableElementOf(a2.AtomType))];
    return CoordsDist(a1.Pos, a2.Pos) / std::max(radii, 0.1);
}

bool Above(int element, int value) {
    const int limit = LargestTableValence(element);
    return limit >= 0 && value > limit;
}

// The bonds left out so that no atom has more bonds than its largest valence: the longest of an
// atom above it first.
std::vector<int> BondsLeftOut(const TMolData& mol) {
    std::vector<int> count(At(mol.AtomsCount()), 0);
    for (int b = 0; b < mol.BondsCount(); ++b)
        if (mol.Bond(b).bondtype != btHBond) {
            ++count[At(mol.Bond(b).atom1)];
            ++count[At(mol.Bond(b).atom2)];
        }
    auto over = [&](int a) { return Above(mol.Atom(a).AtomType, count[At(a)]); };
    std::vector<int> candidates;
    for (int b = 0; b < mol.BondsCount(); ++b)
        if (mol.Bond(b).bondtype != btHBond && (over(mol.Bond(b).atom1) || over(mol.Bond(b).atom2)))
            candidates.push_back(b);
    std::vector<double> length(At(mol.BondsCount()), 0);
    for (int b : candidates) length[At(b)] = RelativeLength(mol, mol.Bond(b));
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int x, int y) { return length[At(x)] > length[At(y)]; });
    std::vector<int> out;
    for (int b : candidates) {
        const TBondInfo& r = mol.Bond(b);
        if (!over(r.atom1) && !over(r.atom2)) continue;
        out.push_back(b);
        --count[At(r.atom1)];
        --count[At(r.atom2)];
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The Kekulé orders of the bonds kept (0 for those left out).
std::vector<int> KeptOrders(const TMolData& mol, const std::vector<int>& out) {
    if (out.empty()) return KekuleBondOrders(mol);
    TMolData kept = mol;
    kept.DeleteBonds(out);
    const std::vector<int> keptorders = KekuleBondOrders(kept);
    std::vector<int> orders(At(mol.BondsCount()), 0);
    size_t k = 0, o = 0;
    for (int b = 0; b < mol.BondsCount(); ++b) {
        if (o < out.size() && out[o] == b) {
            ++o;
            continue;
        }
        orders[At(b)] = keptorders[k++];
    }
    return orders;
}

// Multiple bonds at an atom whose orders would still put it above its valence become single.
void LowerAboveValence(const TMolData& mol, std::vector<int>& orders, std::vector<int>& sums) {
    for (int b = 0; b < mol.BondsCount(); ++b) {
        const TBondInfo& r = mol.Bond(b);
        while (orders[At(b)] > 1 && (Above(mol.Atom(r.atom1).AtomType, sums[At(r.atom1)]) ||
                                     Above(mol.Atom(r.atom2).AtomType, sums[At(r.atom2)]))) {
            --orders[At(b)];
            --sums[At(r.atom1)];
            --sums[At(r.atom2)];
        }
    }
}

} // namespace connectiontable

int TConnectionTable::BondsCount() const {
    return static_cast<int>(std::count_if(orders.begin(), orders.end(), [](int o) { return o > 0; }));
}

bool TConnectionTable::HasCharges() const {
    return std::any_of(charges.begin(), charges.end(), [](int c) { return c != 0; });
}

int LargestTableValence(int element) {
    using connectiontable::MainGroupValences;
    constexpr int known = static_cast<int>(std::size(MainGroupValences));
    return element > 0 && element < known ? MainGroupValences[element] : -1;
}

TConnectionTable ConnectionTableOf(const TMolData& mol, std::optional<int> totalcharge) {
    using namespace connectiontable;
    TConnectionTable t;
    t.orders = KeptOrders(mol, BondsLeftOut(mol));
    std::vector<int> sums(At(mol.AtomsCount()), 0);
    for (int b = 0; b < mol.BondsCount(); ++b) {
        sums[At(mol.Bond(b).atom1)] += t.orders[At(b)];
        sums[At(mol.Bond(b).atom2)] += t.orders[At(b)];
    }
    LowerAboveValence(mol, t.orders, sums);
    t.charges.resize(At(mol.AtomsCount()));
    for (int a = 0; a < mol.AtomsCount(); ++a) t.charges[At(a)] = ChargeOf(mol.Atom(a).AtomType, sums[At(a)]);
    if (totalcharge) PlaceTotalCharge(mol, sums, *totalcharge, t.charges);
    return t;
}
