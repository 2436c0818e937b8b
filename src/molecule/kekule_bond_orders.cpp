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

// A largest matching of a general graph by augmenting paths, odd cycles shrunk into blossoms
// (Edmonds). A search touches only the vertices of its tree and puts them back.
class TMatcher {
public:
    explicit TMatcher(const TGraph& graph)
        : g(graph), n(static_cast<int>(graph.size())), match(At(n), -1), parent(At(n), -1), base(At(n)),
          used(At(n), 0), blossom(At(n), 0), seen(At(n), 0) {
        for (int i = 0; i < n; ++i) base[At(i)] = i;
    }

    // match[v] is v's partner, -1 when unmatched.
    std::vector<int> Largest() {
        Greedy();
        for (int v = 0; v < n; ++v) {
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
    int n;
    std::vector<int> match, parent, base;
    std::vector<char> used, blossom;
    std::vector<int> seen; // the search's stamp on the bases walked from one end of a blossom
    int stamp = 0;
    std::vector<int> tree; // the vertices the search reached

    static size_t At(int v) { return static_cast<size_t>(v); }

    // A good start: vertices with fewest neighbours first, each to its free neighbour with fewest.
    void Greedy() {
        std::vector<int> order(At(n));
        for (int v = 0; v < n; ++v) order[At(v)] = v;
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

// Whether the atom's usual valence has room for a double bond with all its bonds counted as
// single (and its multiple bonds as what they are).
bool TakesDoubleBond(const TMolData& mol, int atom, const std::vector<int>& valence) {
    const int z = mol.Atom(atom).AtomType;
    if (z <= 0 || !IsTableElement(z)) return false;
    const TAtomTypeData& d = AtomTypesData()[static_cast<size_t>(z)];
    return !d.IsMetal && d.GoodValence - valence[static_cast<size_t>(atom)] >= 1;
}

} // namespace kekule

std::vector<int> KekuleBondOrders(const TMolData& mol) {
    using namespace kekule;
    EnsureChemDataReady();
    const int nb = mol.BondsCount();
    std::vector<int> orders(static_cast<size_t>(nb));
    std::vector<int> valence(static_cast<size_t>(mol.AtomsCount()), 0);
    std::vector<char> aromatic(static_cast<size_t>(mol.AtomsCount()), 0);
    for (int b = 0; b < nb; ++b) {
        const TBondInfo& r = mol.Bond(b);
        const int order = GetBondOrderFromBondType(r.bondtype);
        orders[static_cast<size_t>(b)] = order;
        valence[static_cast<size_t>(r.atom1)] += order;
        valence[static_cast<size_t>(r.atom2)] += order;
        if (r.bondtype == btAromatic) aromatic[static_cast<size_t>(r.atom1)] = aromatic[static_cast<size_t>(r.atom2)] = 1;
    }
    // The atoms that take a double bond, numbered apart, with the Aromatic bonds between them.
    std::vector<int> local(static_cast<size_t>(mol.AtomsCount()), -1);
    std::vector<int> atoms;
    for (int a = 0; a < mol.AtomsCount(); ++a)
        if (aromatic[static_cast<size_t>(a)] && TakesDoubleBond(mol, a, valence)) {
            local[static_cast<size_t>(a)] = static_cast<int>(atoms.size());
            atoms.push_back(a);
        }
    TGraph graph(atoms.size());
    for (int b = 0; b < nb; ++b) {
        const TBondInfo& r = mol.Bond(b);
        const int u = local[static_cast<size_t>(r.atom1)], v = local[static_cast<size_t>(r.atom2)];
        if (r.bondtype != btAromatic || u < 0 || v < 0 || u == v) continue;
        graph[static_cast<size_t>(u)].push_back({v, b});
        graph[static_cast<size_t>(v)].push_back({u, b});
    }
    const std::vector<int> match = TMatcher(graph).Largest();
    for (size_t u = 0; u < graph.size(); ++u)
        for (const TEdge& e : graph[u])
            if (match[u] == e.to) orders[static_cast<size_t>(e.bond)] = 2;
    return orders;
}
