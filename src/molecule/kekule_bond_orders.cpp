#include "molecule/kekule_bond_orders.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "molecule/bond_types.h"
#include "molecule/chem_data.h"
#include "molecule/mol_data.h"

namespace kekule {

struct TEdge {
    int to = 0;
    int bond = 0;
};
using TGraph = std::vector<std::vector<TEdge>>;

inline size_t At(int v) { return static_cast<size_t>(v); }

// A largest matching of a general graph by augmenting paths, odd cycles shrunk into blossoms
// (Edmonds), grown from a given matching: a vertex matched at the start stays matched, and only
// the vertices below roots start a path. A search touches only the vertices of its tree and puts
// them back.
class TMatcher {
public:
    TMatcher(const TGraph& graph, std::vector<int> start, int rootcount)
        : g(graph), n(static_cast<int>(graph.size())), roots(rootcount), match(std::move(start)), parent(At(n), -1),
          base(At(n)), used(At(n), 0), blossom(At(n), 0), seen(At(n), 0) {
        for (int i = 0; i < n; ++i) base[At(i)] = i;
    }

    // match[v] is v's partner, -1 when unmatched.
    std::vector<int> Largest() {
        Greedy();
        for (int v = 0; v < roots; ++v) {
            if (match[At(v)] >= 0) continue;
            Augment(FindPath(v));
            for (int i : tree) {
                parent[At(i)] = -1;
                base[At(i)] = i;
                used[At(i)] = 0;
            }
        }
        return match;
    }

private:
    const TGraph& g;
    int n, roots;
    std::vector<int> match, parent, base;
    std::vector<char> used, blossom;
    std::vector<int> seen; // the search's stamp on the bases walked from one end of a blossom
    int stamp = 0;
    std::vector<int> tree; // the vertices the search reached

    // A good start: vertices with fewest neighbours first, each to its free neighbour with fewest.
    void Greedy() {
        std::vector<int> order(At(roots));
        for (int v = 0; v < roots; ++v) order[At(v)] = v;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return g[At(a)].size() < g[At(b)].size(); });
        for (int v : order) {
            if (match[At(v)] >= 0) continue;
            int best = -1;
            for (const TEdge& e : g[At(v)])
                if (match[At(e.to)] < 0 && e.to != v && (best < 0 || g[At(e.to)].size() < g[At(best)].size()))
                    best = e.to;
            if (best < 0) continue;
            match[At(v)] = best;
            match[At(best)] = v;
        }
    }

    int CommonBase(int a, int b) {
        ++stamp;
        while (true) {
            a = base[At(a)];
            seen[At(a)] = stamp;
            if (match[At(a)] < 0) break;
            a = parent[At(match[At(a)])];
        }
        while (true) {
            b = base[At(b)];
            if (seen[At(b)] == stamp) return b;
            b = parent[At(match[At(b)])];
        }
    }

    void MarkPath(int v, int b, int child) {
        while (base[At(v)] != b) {
            blossom[At(base[At(v)])] = blossom[At(base[At(match[At(v)])])] = 1;
            parent[At(v)] = child;
            child = match[At(v)];
            v = parent[At(match[At(v)])];
        }
    }

    void Reach(int v, std::deque<int>& queue) {
        used[At(v)] = 1;
        tree.push_back(v);
        queue.push_back(v);
    }

    // The free end of an augmenting path from root, -1 when there is none.
    int FindPath(int root) {
        tree.clear();
        std::deque<int> queue;
        Reach(root, queue);
        while (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            for (const TEdge& e : g[At(v)]) {
                const int u = e.to;
                if (base[At(v)] == base[At(u)] || match[At(v)] == u) continue;
                if (u == root || (match[At(u)] >= 0 && parent[At(match[At(u)])] >= 0)) {
                    const int b = CommonBase(v, u);
                    MarkPath(v, b, u);
                    MarkPath(u, b, v);
                    const size_t reached = tree.size();
                    for (size_t k = 0; k < reached; ++k) {
                        const int i = tree[k];
                        if (!blossom[At(base[At(i)])]) continue;
                        base[At(i)] = b;
                        if (!used[At(i)]) Reach(i, queue);
                    }
                    for (size_t k = 0; k < reached; ++k) blossom[At(tree[k])] = 0;
                } else if (parent[At(u)] < 0) {
                    parent[At(u)] = v;
                    tree.push_back(u);
                    if (match[At(u)] < 0) return u;
                    Reach(match[At(u)], queue);
                }
            }
        }
        return -1;
    }

    void Augment(int v) {
        while (v >= 0) {
            const int pv = parent[At(v)];
            const int next = match[At(pv)];
            match[At(v)] = pv;
            match[At(pv)] = v;
            v = next;
        }
    }
};

// The element data of an atom that may take a double bond: none for metals, dummies and codes
// outside the table.
const TAtomTypeData* NonMetalData(const TMolData& mol, int atom) {
    const int z = mol.Atom(atom).AtomType;
    if (z <= 0 || !IsTableElement(z)) return nullptr;
    const TAtomTypeData& d = AtomTypesData()[At(z)];
    return d.IsMetal ? nullptr : &d;
}

// What the bond orders give each atom.
struct TAtomBonds {
    int sigma = 0;   // bonds other than H-bonds
    int orders = 0;  // the sum of their orders, Aromatic counted 1
};

std::vector<TAtomBonds> AtomBonds(const TMolData& mol, const std::vector<int>& orders) {
    std::vector<TAtomBonds> r(At(mol.AtomsCount()));
    for (int b = 0; b < mol.BondsCount(); ++b) {
        const int o = orders[At(b)];
        if (o == 0) continue;
        for (int a : {mol.Bond(b).atom1, mol.Bond(b).atom2}) {
            ++r[At(a)].sigma;
            r[At(a)].orders += o;
        }
    }
    return r;
}

bool AboveValence(const TMolData& mol, int atom, int sum) {
    const TAtomTypeData* d = NonMetalData(mol, atom);
    return d && sum > d->MaxValence;
}

// A Triple bond at an atom it puts above its valence becomes a Double bond (the length rule takes
// the C-O bonds of carbon dioxide for triple bonds).
void LowerTriples(const TMolData& mol, std::vector<int>& orders) {
    std::vector<TAtomBonds> bonds = AtomBonds(mol, orders);
    for (int b = 0; b < mol.BondsCount(); ++b) {
        TAtomBonds &b1 = bonds[At(mol.Bond(b).atom1)], &b2 = bonds[At(mol.Bond(b).atom2)];
        if (orders[At(b)] != 3 || (!AboveValence(mol, mol.Bond(b).atom1, b1.orders) &&
                                    !AboveValence(mol, mol.Bond(b).atom2, b2.orders)))
            continue;
        orders[At(b)] = 2;
        --b1.orders;
        --b2.orders;
    }
}

// An Aromatic bond or one of order 2.
bool IsMultiple(const TMolData& mol, const std::vector<int>& orders, int b) {
    return mol.Bond(b).bondtype == btAromatic || orders[At(b)] == 2;
}

// An atom that can stand in a conjugated ring: no metal or hydrogen, three bonds at most.
bool CanBeRingAtom(const TMolData& mol, int atom, const std::vector<TAtomBonds>& bonds) {
    return NonMetalData(mol, atom) && mol.Atom(atom).AtomType != atH && bonds[At(atom)].sigma <= 3;
}

// The rings of five or six atoms that the perception took as aromatic: at least half their bonds
// Aromatic or Double. Marks every bond of such a ring, its single bonds too.
class TRingFinder {
public:
    TRingFinder(const TMolData& molecule, const std::vector<int>& bondorders, const std::vector<TAtomBonds>& atombonds)
        : mol(molecule), orders(bondorders), bonds(atombonds), adj(At(molecule.AtomsCount())),
          onpath(At(molecule.AtomsCount()), 0), inring(At(molecule.BondsCount()), 0) {
        for (int b = 0; b < mol.BondsCount(); ++b) {
            const TBondInfo& r = mol.Bond(b);
            if (r.bondtype == btHBond || !CanBeRingAtom(mol, r.atom1, bonds) || !CanBeRingAtom(mol, r.atom2, bonds))
                continue;
            adj[At(r.atom1)].push_back({r.atom2, b});
            adj[At(r.atom2)].push_back({r.atom1, b});
        }
    }

    std::vector<char> RingBonds() {
        for (int b = 0; b < mol.BondsCount(); ++b) {
            const TBondInfo& r = mol.Bond(b);
            if (!IsMultiple(mol, orders, b) || !CanBeRingAtom(mol, r.atom1, bonds) ||
                !CanBeRingAtom(mol, r.atom2, bonds))
                continue;
            path = {b};
            onpath[At(r.atom1)] = onpath[At(r.atom2)] = 1;
            Walk(r.atom2, r.atom1);
            onpath[At(r.atom1)] = onpath[At(r.atom2)] = 0;
        }
        return inring;
    }

private:
    const TMolData& mol;
    const std::vector<int>& orders;
    const std::vector<TAtomBonds>& bonds;
    TGraph adj;
    std::vector<char> onpath, inring;
    std::vector<int> path; // the bonds walked, the starting bond first

    // Walks on from atom towards target; a ring closes at five or six bonds.
    void Walk(int atom, int target) {
        for (const TEdge& e : adj[At(atom)]) {
            if (e.bond == path.back()) continue;
            if (e.to == target && path.size() >= 4) {
                path.push_back(e.bond);
                TakeRing();
                path.pop_back();
            }
            if (onpath[At(e.to)] || path.size() >= 5) continue;
            onpath[At(e.to)] = 1;
            path.push_back(e.bond);
            Walk(e.to, target);
            path.pop_back();
            onpath[At(e.to)] = 0;
        }
    }

    void TakeRing() {
        const auto multiple =
            std::count_if(path.begin(), path.end(), [&](int b) { return IsMultiple(mol, orders, b); });
        if (2 * multiple < static_cast<long>(path.size())) return;
        for (int b : path) inring[At(b)] = 1;
    }
};

// The bonds whose order the assignment settles: the Aromatic bonds, the bonds of rings taken as
// aromatic, and the double bonds of an atom they would give more bonds than its valence allows
// (the length rule makes both C-O of a carboxylate and all three C-N of a guanidinium double).
std::vector<char> OpenBonds(const TMolData& mol, const std::vector<int>& orders, const std::vector<TAtomBonds>& bonds) {
    std::vector<char> open = TRingFinder(mol, orders, bonds).RingBonds();
    auto overvalent = [&](int a) { return AboveValence(mol, a, bonds[At(a)].orders); };
    for (int b = 0; b < mol.BondsCount(); ++b) {
        const TBondInfo& r = mol.Bond(b);
        if (r.bondtype == btAromatic || (orders[At(b)] == 2 && (overvalent(r.atom1) || overvalent(r.atom2))))
            open[At(b)] = 1;
    }
    return open;
}

// Per atom, how many bonds its usual valence has room for beyond its settled bonds and its open
// bonds counted single; -1 for metals and dummies, which never take a double bond.
std::vector<int> FreeValences(const TMolData& mol, const std::vector<int>& orders, const std::vector<char>& open) {
    std::vector<int> used(At(mol.AtomsCount()), 0);
    for (int b = 0; b < mol.BondsCount(); ++b) {
        const int o = open[At(b)] ? 1 : orders[At(b)];
        used[At(mol.Bond(b).atom1)] += o;
        used[At(mol.Bond(b).atom2)] += o;
    }
    std::vector<int> free(used.size(), -1);
    for (int a = 0; a < mol.AtomsCount(); ++a)
        if (const TAtomTypeData* d = NonMetalData(mol, a)) free[At(a)] = d->GoodValence - used[At(a)];
    return free;
}

// The double bonds of the open bonds, as a matching of the atoms that may take one.
class TDoubleBonds {
public:
    TDoubleBonds(const TMolData& molecule, const std::vector<char>& openbonds, const std::vector<int>& free)
        : mol(molecule), open(openbonds), local(At(molecule.AtomsCount()), -1) {
        for (int a = 0; a < mol.AtomsCount(); ++a)
            if (free[At(a)] >= 1) AddAtom(a);
        Link([](int, int) { return true; });
    }

    // A largest matching, the open bonds of order 2 taken first where they fit.
    void Match(const std::vector<int>& orders) {
        match.assign(graph.size(), -1);
        for (int b = 0; b < mol.BondsCount(); ++b) {
            const TBondInfo& r = mol.Bond(b);
            const int u = local[At(r.atom1)], v = local[At(r.atom2)];
            if (!open[At(b)] || orders[At(b)] != 2 || u < 0 || v < 0 || match[At(u)] >= 0 || match[At(v)] >= 0)
                continue;
            match[At(u)] = v;
            match[At(v)] = u;
        }
        match = TMatcher(graph, match, static_cast<int>(graph.size())).Largest();
    }

    // An atom left without its double bond may share one with a nitrogen of three single bonds,
    // which becomes a cation (the guanidinium of arginine, the imidazolium of histidine): as few
    // as the matching needs, the double bonds placed so far staying.
    void MatchWithCations(const std::vector<TAtomBonds>& bonds, const std::vector<int>& free) {
        const int before = static_cast<int>(graph.size());
        for (int a = 0; a < mol.AtomsCount(); ++a)
            if (mol.Atom(a).AtomType == atN && free[At(a)] == 0 && bonds[At(a)].sigma == 3)
                AddAtom(a);
        if (static_cast<int>(graph.size()) == before) return;
        Link([before](int u, int v) { return (u < before) != (v < before); });
        match.resize(graph.size(), -1);
        match = TMatcher(graph, match, before).Largest();
    }

    // The bond orders with the open bonds matched double, the others single.
    void Apply(std::vector<int>& orders) const {
        for (int b = 0; b < mol.BondsCount(); ++b)
            if (open[At(b)]) orders[At(b)] = 1;
        for (size_t u = 0; u < graph.size(); ++u)
            for (const TEdge& e : graph[u])
                if (match[u] == e.to) orders[At(e.bond)] = 2;
    }

private:
    const TMolData& mol;
    const std::vector<char>& open;
    std::vector<int> local; // atom -> vertex, -1 for the atoms left out
    TGraph graph;
    std::vector<int> match;

    void AddAtom(int a) {
        local[At(a)] = static_cast<int>(graph.size());
        graph.emplace_back();
    }

    // Joins the vertices of each open bond that the filter accepts and that are not joined yet.
    template <class TFilter> void Link(TFilter accept) {
        for (int b = 0; b < mol.BondsCount(); ++b) {
            const TBondInfo& r = mol.Bond(b);
            const int u = local[At(r.atom1)], v = local[At(r.atom2)];
            if (!open[At(b)] || u < 0 || v < 0 || u == v || !accept(u, v)) continue;
            graph[At(u)].push_back({v, b});
            graph[At(v)].push_back({u, b});
        }
    }
};

} // namespace kekule

std::vector<int> KekuleBondOrders(const TMolData& mol) {
    using namespace kekule;
    EnsureChemDataReady();
    std::vector<int> orders(At(mol.BondsCount()));
    for (int b = 0; b < mol.BondsCount(); ++b) orders[At(b)] = GetBondOrderFromBondType(mol.Bond(b).bondtype);
    LowerTriples(mol, orders);
    const std::vector<TAtomBonds> bonds = AtomBonds(mol, orders);
    const std::vector<char> open = OpenBonds(mol, orders, bonds);
    const std::vector<int> free = FreeValences(mol, orders, open);
    TDoubleBonds doubles(mol, open, free);
    doubles.Match(orders);
    doubles.MatchWithCations(bonds, free);
    doubles.Apply(orders);
    return orders;
}
