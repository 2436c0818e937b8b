// Aromatic bonds as a Kekulé structure for the files that know only single and double bonds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "molecule/chem_data.h"
#include "molecule/kekule_bond_orders.h"
#include "molecule/mol_data.h"

namespace {

struct TBondCase {
    int a1, a2;
    TBondType type;
};

// A molecule of the given elements (no coordinates needed) and bonds, each added once.
TMolData Mol(const std::vector<int>& elements, const std::vector<TBondCase>& bonds) {
    TMolData m(elements, std::vector<TVect>(elements.size()));
    for (const TBondCase& b : bonds) m.AddBondCheck(b.type, b.a1, b.a2, true);
    return m;
}

// An aromatic ring over the atoms given, in order, and a hydrogen on each atom listed in hs.
void Ring(std::vector<int>& el, std::vector<TBondCase>& bonds, const std::vector<int>& ring, const std::vector<int>& hs) {
    for (size_t k = 0; k < ring.size(); ++k) bonds.push_back({ring[k], ring[(k + 1) % ring.size()], btAromatic});
    for (int a : hs) {
        el.push_back(atH);
        bonds.push_back({a, static_cast<int>(el.size()) - 1, btSingle});
    }
}

// Per atom, how many double bonds the orders give it.
std::vector<int> DoublesAt(const TMolData& m, const std::vector<int>& orders) {
    std::vector<int> n(static_cast<size_t>(m.AtomsCount()), 0);
    for (int b = 0; b < m.BondsCount(); ++b)
        if (orders[static_cast<size_t>(b)] == 2) {
            ++n[static_cast<size_t>(m.Bond(b).atom1)];
            ++n[static_cast<size_t>(m.Bond(b).atom2)];
        }
    return n;
}

struct TKekuleCase {
    std::string name;
    TMolData mol;
    int doubles;
    std::vector<int> without; // atoms left without a double bond
    std::vector<std::pair<int, int>> doubled = {}; // bonds that must come out double
};

// Adds hydrogens to the atoms listed, one per entry.
void Hydrogens(std::vector<int>& el, std::vector<TBondCase>& bonds, const std::vector<int>& atoms) {
    for (int a : atoms) {
        el.push_back(atH);
        bonds.push_back({a, static_cast<int>(el.size()) - 1, btSingle});
    }
}

// The largest sum of bond orders each element may have in a written file: a nitrogen of four
// bonds is a cation.
int ValenceLimit(int element) {
    switch (element) {
    case atH: return 1;
    case atO: return 2;
    default: return 4;
    }
}

std::vector<TKekuleCase> Cases() {
    std::vector<TKekuleCase> cases;
    {
        std::vector<int> el(6, atC);
        std::vector<TBondCase> b;
        Ring(el, b, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5});
        cases.push_back({"benzene", Mol(el, b), 3, {6, 7, 8, 9, 10, 11}});
    }
    {
        std::vector<int> el = {atN, atC, atC, atC, atC, atC};
        std::vector<TBondCase> b;
        Ring(el, b, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
        cases.push_back({"pyridine", Mol(el, b), 3, {6, 7, 8, 9, 10}});
    }
    {
        // Numbered so that taking the bonds in order would pair the fused atoms first.
        std::vector<int> el(10, atC);
        std::vector<TBondCase> b = {{0, 1, btAromatic}};
        Ring(el, b, {0, 2, 3, 4, 5, 1}, {2, 3, 4, 5});
        Ring(el, b, {1, 6, 7, 8, 9, 0}, {6, 7, 8, 9});
        cases.push_back({"naphthalene", Mol(el, b), 5, {}});
    }
    {
        // Pyrrole: the N-H nitrogen has no room for a double bond.
        std::vector<int> el = {atN, atC, atC, atC, atC};
        std::vector<TBondCase> b;
        Ring(el, b, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
        cases.push_back({"pyrrole", Mol(el, b), 2, {0}});
    }
    {
        // The ring of histidine with its hydrogen on ND1 (atom 1), CG (atom 0) on the chain.
        std::vector<int> el = {atC, atN, atC, atN, atC, atC};
        std::vector<TBondCase> b = {{0, 5, btSingle}};
        Ring(el, b, {0, 1, 2, 3, 4}, {1, 2, 4});
        cases.push_back({"histidine", Mol(el, b), 2, {1}});
    }
    {
        // Cyclopentadienyl: five atoms cannot all pair; one is left with single bonds.
        std::vector<int> el(5, atC);
        std::vector<TBondCase> b;
        Ring(el, b, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
        cases.push_back({"cyclopentadienyl", Mol(el, b), 2, {}});
    }
    {
        // 2-Pyridone: the ring carbon with its C=O takes no second double bond.
        std::vector<int> el = {atN, atC, atC, atC, atC, atC, atO};
        std::vector<TBondCase> b = {{1, 6, btDouble}};
        Ring(el, b, {0, 1, 2, 3, 4, 5}, {0, 2, 3, 4, 5});
        cases.push_back({"2-pyridone", Mol(el, b), 3, {0}});
    }
    {
        // A metal never takes a double bond, though pairing it would pair every ring atom.
        std::vector<int> el = {26, atC, atC, atC, atC, atC};
        std::vector<TBondCase> b = {{0, 1, btAromatic}};
        Ring(el, b, {1, 2, 3, 4, 5}, {2, 3, 4, 5});
        cases.push_back({"metal", Mol(el, b), 2, {0}});
    }
    // Groups and rings as the length rule of the bond perception types them in proteins.
    {
        // A carboxylate (0 C, 1 and 2 O) on a methyl: both C-O bonds Double.
        std::vector<int> el = {atC, atO, atO, atC};
        std::vector<TBondCase> b = {{0, 1, btDouble}, {0, 2, btDouble}, {0, 3, btSingle}};
        Hydrogens(el, b, {3, 3, 3});
        cases.push_back({"carboxylate", Mol(el, b), 1, {3}});
    }
    {
        // The guanidinium of arginine (0 CZ; 1 NE, 2 NH1, 3 NH2, 4 CD): all three C-N Double, every
        // nitrogen with three bonds; one of them takes the double bond as a cation.
        std::vector<int> el = {atC, atN, atN, atN, atC};
        std::vector<TBondCase> b = {{0, 1, btDouble}, {0, 2, btDouble}, {0, 3, btDouble}, {1, 4, btSingle}};
        Hydrogens(el, b, {1, 2, 2, 3, 3, 4, 4, 4});
        cases.push_back({"guanidinium", Mol(el, b), 1, {4}});
    }
    {
        // The amide of glutamine (0 CD; 1 OE1, 2 NE2, 3 CG): C=O and C=N both Double.
        std::vector<int> el = {atC, atO, atN, atC};
        std::vector<TBondCase> b = {{0, 1, btDouble}, {0, 2, btDouble}, {0, 3, btSingle}};
        Hydrogens(el, b, {2, 2, 3, 3, 3});
        cases.push_back({"amide", Mol(el, b), 1, {2, 3}, {{0, 1}}});
    }
    {
        // A phenyl ring with one Double, three Aromatic and two Single bonds (0 CG on the chain).
        std::vector<int> el = {atC, atC, atC, atC, atC, atC, atC};
        std::vector<TBondCase> b = {{0, 1, btDouble}, {1, 2, btSingle}, {2, 3, btSingle},
                                    {3, 4, btAromatic}, {4, 5, btAromatic}, {5, 0, btAromatic}, {0, 6, btSingle}};
        Hydrogens(el, b, {1, 2, 3, 4, 5, 6, 6, 6});
        cases.push_back({"phenyl", Mol(el, b), 3, {6}});
    }
    {
        // A ring whose two Double bonds leave two atoms apart unless they move.
        std::vector<int> el(6, atC);
        std::vector<TBondCase> b = {{0, 1, btDouble}, {1, 2, btSingle}, {2, 3, btAromatic},
                                    {3, 4, btDouble}, {4, 5, btSingle}, {5, 0, btSingle}};
        Hydrogens(el, b, {0, 1, 2, 3, 4, 5});
        cases.push_back({"double bonds moved", Mol(el, b), 3, {}});
    }
    {
        // The ring of histidine (0 CG, 1 ND1 with its H, 2 CE1, 3 NE2, 4 CD2; 5 CB) with two Single
        // bonds at NE2.
        std::vector<int> el = {atC, atN, atC, atN, atC, atC};
        std::vector<TBondCase> b = {{0, 1, btAromatic}, {1, 2, btAromatic}, {2, 3, btSingle},
                                    {3, 4, btSingle},   {4, 0, btAromatic}, {0, 5, btSingle}};
        Hydrogens(el, b, {1, 2, 4, 5, 5});
        cases.push_back({"histidine of the length rule", Mol(el, b), 2, {1, 5}, {{2, 3}, {0, 4}}});
    }
    {
        // Imidazolium: both nitrogens with a hydrogen; one takes the double bond of CE1.
        std::vector<int> el = {atC, atN, atC, atN, atC, atC};
        std::vector<TBondCase> b = {{0, 5, btSingle}};
        Ring(el, b, {0, 1, 2, 3, 4}, {1, 2, 3, 4});
        cases.push_back({"imidazolium", Mol(el, b), 2, {5}});
    }
    return cases;
}

TEST(KekuleBondOrders, AromaticRingsAlternate) {
    for (const TKekuleCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<int> orders = KekuleBondOrders(c.mol);
        ASSERT_EQ(orders.size(), static_cast<size_t>(c.mol.BondsCount()));
        EXPECT_EQ(std::count(orders.begin(), orders.end(), 2), c.doubles);
        const std::vector<int> doubles = DoublesAt(c.mol, orders);
        std::vector<int> valence(static_cast<size_t>(c.mol.AtomsCount()), 0);
        for (int b = 0; b < c.mol.BondsCount(); ++b) {
            const TBondInfo& r = c.mol.Bond(b);
            valence[static_cast<size_t>(r.atom1)] += orders[static_cast<size_t>(b)];
            valence[static_cast<size_t>(r.atom2)] += orders[static_cast<size_t>(b)];
            if (std::count(c.doubled.begin(), c.doubled.end(), std::pair{r.atom1, r.atom2}))
                EXPECT_EQ(orders[static_cast<size_t>(b)], 2) << r.atom1 << "-" << r.atom2;
        }
        for (int a = 0; a < c.mol.AtomsCount(); ++a) {
            EXPECT_LE(doubles[static_cast<size_t>(a)], 1) << a;
            EXPECT_LE(valence[static_cast<size_t>(a)], ValenceLimit(c.mol.Atom(a).AtomType)) << a;
            if (std::find(c.without.begin(), c.without.end(), a) != c.without.end())
                EXPECT_EQ(doubles[static_cast<size_t>(a)], 0) << a;
        }
    }
}

// Bonds outside aromatic systems keep their orders, double bonds too where the valence has room
// for them all (carbon dioxide, a sulfone).
TEST(KekuleBondOrders, OtherBondsKeepTheirOrders) {
    const TMolData m = Mol({atC, atC, atN, atO, atH},
                           {{0, 1, btTriple}, {1, 2, btSingle}, {2, 3, btDouble}, {3, 4, btHBond}});
    EXPECT_EQ(KekuleBondOrders(m), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(KekuleBondOrders(Mol({atC, atO, atO}, {{0, 1, btDouble}, {0, 2, btDouble}})), (std::vector<int>{2, 2}));
    const TMolData sulfone = Mol({16, atO, atO, atC, atC},
                                 {{0, 1, btDouble}, {0, 2, btDouble}, {0, 3, btSingle}, {0, 4, btSingle}});
    EXPECT_EQ(KekuleBondOrders(sulfone), (std::vector<int>{2, 2, 1, 1}));
    EXPECT_TRUE(KekuleBondOrders(TMolData()).empty());
}

// A triple bond that puts an atom above its valence is written double: carbon dioxide and carbon
// monoxide as the length rule types them, a carbon of a disordered crystal with eight neighbours.
TEST(KekuleBondOrders, TriplesAboveTheValenceAreLowered) {
    EXPECT_EQ(KekuleBondOrders(Mol({atO, atC, atO}, {{0, 1, btTriple}, {1, 2, btTriple}})), (std::vector<int>{2, 2}));
    EXPECT_EQ(KekuleBondOrders(Mol({atC, atO}, {{0, 1, btTriple}})), (std::vector<int>{2}));
    EXPECT_EQ(KekuleBondOrders(Mol({atC, atN, atC, atH}, {{0, 1, btTriple}, {0, 2, btSingle}, {2, 3, btSingle}})),
              (std::vector<int>{3, 1, 1}));
    std::vector<int> el = {atC, atC};
    std::vector<TBondCase> b = {{0, 1, btTriple}};
    Hydrogens(el, b, {0, 0, 0, 0, 0, 0});
    const std::vector<int> orders = KekuleBondOrders(Mol(el, b));
    EXPECT_EQ(orders[0], 1);
}

// The largest number of bonds without a shared atom, by trying every choice.
int LargestMatching(const std::vector<std::pair<int, int>>& edges, size_t from, std::vector<char>& used) {
    if (from == edges.size()) return 0;
    int best = LargestMatching(edges, from + 1, used);
    const auto [a, b] = edges[from];
    if (!used[static_cast<size_t>(a)] && !used[static_cast<size_t>(b)]) {
        used[static_cast<size_t>(a)] = used[static_cast<size_t>(b)] = 1;
        best = std::max(best, 1 + LargestMatching(edges, from + 1, used));
        used[static_cast<size_t>(a)] = used[static_cast<size_t>(b)] = 0;
    }
    return best;
}

// Fused odd and even rings in any numbering need odd cycles shrunk to find the largest set of
// double bonds: random ring systems of carbons (three aromatic bonds at most, so every atom has
// room) against trying every choice.
TEST(KekuleBondOrders, AsManyDoubleBondsAsTheRingsAllow) {
    std::mt19937 random(88);
    for (int round = 0; round < 300; ++round) {
        const int n = 4 + static_cast<int>(random() % 11);
        std::vector<std::pair<int, int>> edges;
        std::vector<int> degree(static_cast<size_t>(n), 0);
        auto link = [&](int a, int b) {
            if (a == b || degree[static_cast<size_t>(a)] >= 3 || degree[static_cast<size_t>(b)] >= 3) return;
            for (const auto& e : edges)
                if ((e.first == a && e.second == b) || (e.first == b && e.second == a)) return;
            edges.push_back({a, b});
            ++degree[static_cast<size_t>(a)];
            ++degree[static_cast<size_t>(b)];
        };
        for (int k = 0; k + 1 < n; ++k) link(k, k + 1);
        const int extra = static_cast<int>(random() % 6);
        for (int k = 0; k < extra; ++k) link(static_cast<int>(random() % n), static_cast<int>(random() % n));
        // The atoms numbered at random, so that no order of the input helps.
        std::vector<int> perm(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) perm[static_cast<size_t>(k)] = k;
        std::shuffle(perm.begin(), perm.end(), random);
        std::vector<TBondCase> bonds;
        for (const auto& e : edges)
            bonds.push_back({perm[static_cast<size_t>(e.first)], perm[static_cast<size_t>(e.second)], btAromatic});
        const TMolData m = Mol(std::vector<int>(static_cast<size_t>(n), atC), bonds);
        const std::vector<int> orders = KekuleBondOrders(m);
        std::vector<char> used(static_cast<size_t>(n), 0);
        ASSERT_EQ(std::count(orders.begin(), orders.end(), 2), LargestMatching(edges, 0, used)) << round;
        for (int d : DoublesAt(m, orders)) ASSERT_LE(d, 1) << round;
    }
}

// A graphene-like sheet of 3200 carbons pairs up at once.
TEST(KekuleBondOrders, LargeSheetsAreQuick) {
    const int n = 40;
    std::vector<TBondCase> bonds;
    auto at = [&](int i, int j, int k) { return 2 * (i * n + j) + k; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            bonds.push_back({at(i, j, 0), at(i, j, 1), btAromatic});
            if (i + 1 < n) bonds.push_back({at(i, j, 1), at(i + 1, j, 0), btAromatic});
            if (j + 1 < n) bonds.push_back({at(i, j, 1), at(i, j + 1, 0), btAromatic});
        }
    const TMolData m = Mol(std::vector<int>(2 * n * n, atC), bonds);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int> orders = KekuleBondOrders(m);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(std::count(orders.begin(), orders.end(), 2), n * n) << "every atom paired";
}

} // namespace
