// Connected pieces, neighbourhoods and the classification of bonds into terminal, chain and ring bonds.
#include <algorithm>
#include <numeric>

#include "molecule/mol_data.h"
#include "molecule/spatial_index.h"

namespace molconn_detail {

// Union-find whose representative is the smallest atom number of its piece.
struct MinUnionFind {
    // parent[a] <= a holds throughout, because Unite hangs the larger root under the smaller; a
    // root points to itself.
    std::vector<int> parent;
    explicit MinUnionFind(int n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    // Links visited atoms to their grandparents on the way up, which shortens later searches. If 4
    // points to 2, 2 to 1 and 1 to 0, Find(4) relinks 4 to 1, steps to 1 and ends at 0.
    int Find(int a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    void Unite(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a == b) return;
        if (a < b) parent[b] = a;
        else parent[a] = b;
    }
};

} // namespace molconn_detail

std::vector<int> TMolData::AllBondedAtoms(int atomnum, bool counthbondsasreal) const {
    std::vector<int> groups = GetNonBondedAtomsGroups(counthbondsasreal);
    std::vector<int> r;
    for (int i = 0; i < FAtomsCount; ++i)
        if (groups[i] == groups[atomnum]) r.push_back(i);
    return r;
}

// Gives each atom the smallest atom number of its piece. The values are therefore not consecutive:
// five atoms with bonds 0-1 and 3-4 give {0,0,2,3,3}.
std::vector<int> TMolData::GetNonBondedAtomsGroups(bool counthbondsasreal) const {
    molconn_detail::MinUnionFind uf(FAtomsCount);
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (!counthbondsasreal && b.bondtype == btHBond) continue;
        uf.Unite(b.atom1, b.atom2);
    }
    std::vector<int> g(FAtomsCount);
    for (int i = 0; i < FAtomsCount; ++i) g[i] = uf.Find(i);
    return g;
}

// slot turns the sparse group numbers into consecutive indexes in order of first sight. Since
// atoms are scanned upwards, pieces are ordered by their smallest atom and atoms ascend within a
// piece; an unbonded atom forms a piece of its own.
std::vector<std::vector<int>> TMolData::GetAllNonBondedFragsAsAtNumbers(bool counthbondsasreal) const {
    std::vector<int> g = GetNonBondedAtomsGroups(counthbondsasreal);
    std::vector<int> slot(FAtomsCount, -1);
    std::vector<std::vector<int>> r;
    for (int i = 0; i < FAtomsCount; ++i) {
        if (slot[g[i]] < 0) {
            slot[g[i]] = int(r.size());
            r.emplace_back();
        }
        r[slot[g[i]]].push_back(i);
    }
    return r;
}

// Result k belongs to atgroups[k]. Bonds are renumbered by an atom's position in its group, so
// GetSubUnitByAtomsArray has to keep the atoms in the order given. If an atom is listed twice, the
// last listing decides its number.
std::vector<TMolData> TMolData::GetAllNonBondedFragmentsByAtGroups(const std::vector<std::vector<int>>& atgroups,
                                                                    bool keepbonds) const {
    std::vector<TMolData> r;
    r.reserve(atgroups.size());
    std::vector<int> newnum(FAtomsCount, -1), groupof(FAtomsCount, -1);
    for (size_t k = 0; k < atgroups.size(); ++k)
        for (size_t n = 0; n < atgroups[k].size(); ++n) {
            newnum[atgroups[k][n]] = int(n);
            groupof[atgroups[k][n]] = int(k);
        }
    for (const auto& grp : atgroups) r.push_back(GetSubUnitByAtomsArray(grp));
    if (!keepbonds) return r;
    std::vector<std::vector<TBondInfo>> bonds(atgroups.size());
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        int g = groupof[b.atom1];
        // Bonds that cross groups or touch an atom in no group (-1) are left out.
        if (g < 0 || g != groupof[b.atom2]) continue;
        bonds[size_t(g)].push_back({newnum[b.atom1], newnum[b.atom2], btSingle});
    }
    for (size_t g = 0; g < r.size(); ++g) r[g].AddBondsOnce(bonds[g]);
    return r;
}

std::vector<TMolData> TMolData::GetAllNonBondedFragments(bool counthbondsasreal, bool keepbonds) const {
    return GetAllNonBondedFragmentsByAtGroups(GetAllNonBondedFragsAsAtNumbers(counthbondsasreal), keepbonds);
}

bool TMolData::HasMoreThanOneMolecule(bool counthbondsasreal) const {
    if (FAtomsCount == 0) return false;
    return int(AllBondedAtoms(0, counthbondsasreal).size()) < FAtomsCount;
}

// True when some pair of atoms is closer than mindist; a pair at exactly mindist does not count.
// The cell edge is held at 0.5 or more so that a tiny mindist does not split space into tiny
// cells.
bool TMolData::HasAtomsApart(double mindist) const {
    if (FAtomsCount < 2) return false;
    TMolSectionsOptimizer grid(*this, std::max(mindist, 0.5));
    std::vector<int> near;
    const double m2 = mindist * mindist;
    for (int i = 0; i < FAtomsCount; ++i) {
        grid.GetSecAtomsAndAllNear(FAtoms[i].Pos, mindist, near);
        for (int j : near) {
            if (j <= i) continue;
            double dx = FAtoms[i].Pos.x - FAtoms[j].Pos.x, dy = FAtoms[i].Pos.y - FAtoms[j].Pos.y,
                   dz = FAtoms[i].Pos.z - FAtoms[j].Pos.z;
            if (dx * dx + dy * dy + dz * dz < m2) return true;
        }
    }
    return false;
}

// Scans the whole bond list for each group atom. added lets an atom bonded to several group
// members appear once, in order of discovery.
std::vector<int> TMolData::GetAtomsFirstBondedToGroup(const std::vector<int>& atomsgroup, bool withhbonds) const {
    std::vector<char> ingroup(FAtomsCount, 0), added(FAtomsCount, 0);
    for (int a : atomsgroup) ingroup[a] = 1;
    std::vector<int> r;
    r.reserve(1000);
    for (int a : atomsgroup)
        for (int i = 0; i < FBondsCount; ++i) {
            if (!withhbonds && FBonds[i].bondtype == btHBond) continue;
            int o = BondIsToAtom(i, a);
            if (o >= 0 && !added[o]) {
                added[o] = 1;
                r.push_back(o);
            }
        }
    return r;
}

std::vector<int> TMolData::GetAtomsBondedToGroupBySpheres(const std::vector<int>& atomsgroup, double radii) const {
    std::vector<int> r;
    if (FAtomsCount == 0) return r;
    TMolSectionsOptimizer grid(*this, 1.1 * radii);
    std::vector<char> added(FAtomsCount, 0);
    std::vector<int> near;
    const double r2 = radii * radii;
    for (int a : atomsgroup) {
        const TVect& pa = FAtoms[a].Pos;
        // The search is a hair wider than radii so that an atom at exactly that distance, which
        // the final test accepts, is not lost to rounding.
        grid.GetSecAtomsAndAllNear(pa, radii + 1e-10, near);
        for (int j : near) {
            if (j == a || added[j]) continue;
            const TVect& pj = FAtoms[j].Pos;
            double dx = pj.x - pa.x, dy = pj.y - pa.y, dz = pj.z - pa.z;
            if (std::abs(dx) > radii || std::abs(dy) > radii || std::abs(dz) > radii) continue;
            if (dx * dx + dy * dy + dz * dz <= r2) {
                added[j] = 1;
                r.push_back(j);
            }
        }
    }
    return r;
}

std::vector<std::string> TMolData::GetAllBondedFragments() const {
    std::vector<std::string> r;
    for (const auto& piece : GetAllNonBondedFragsAsAtNumbers(true)) {
        std::vector<int> counts(kElementsCount, 0);
        for (int a : piece) ++counts[TableElementOf(FAtoms[a].AtomType)];
        r.push_back(::GetBruttoName(counts, false));
    }
    return r;
}

// Splits what hangs on atomnum into branches, one per bonded neighbour; baseatom becomes the
// neighbour heading the largest branch, and res takes the other branches. Labels spread along
// bonds until nothing changes: k for branch k, -1 for not reached, -2 for atomnum itself, -3 for
// atoms joined to more than one branch. The result is false, with baseatom -1 and res empty, when
// there is no neighbour or when all branches have merged.
bool TMolData::GetRadicalFragmentByAtom(int atomnum, int& baseatom, std::vector<int>& res) const {
    res.clear();
    baseatom = -1;
    std::vector<int> neigh = FirstBondedAtoms(atomnum, true);
    if (neigh.empty()) return false;
    std::vector<int> lab(FAtomsCount, -1);
    for (size_t k = 0; k < neigh.size(); ++k) lab[neigh[k]] = int(k);
    lab[atomnum] = -2;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i < FBondsCount; ++i) {
            int a = FBonds[i].atom1, b = FBonds[i].atom2;
            int la = lab[a], lb = lab[b];
            if (la == lb || la == -2 || lb == -2) continue;
            // -3 overrides branch labels and floods the joined branches whole. Labels move only
            // forward from -1 to k to -3, so the loop ends.
            if (la == -3 || lb == -3) {
                lab[a] = lab[b] = -3;
                changed = true;
            } else if (la == -1 && lb >= 0) {
                lab[a] = lb;
                changed = true;
            } else if (lb == -1 && la >= 0) {
                lab[b] = la;
                changed = true;
            } else if (la >= 0 && lb >= 0) {
                lab[a] = lab[b] = -3;
                changed = true;
            }
        }
    }
    std::vector<int> counts(neigh.size(), 0);
    for (int i = 0; i < FAtomsCount; ++i)
        if (lab[i] >= 0) ++counts[lab[i]];
    int main = 0;
    // On equal counts the earlier neighbour wins. Counts {1,4,2} make branch 1 the main one, and
    // branches 0 and 2 go to res.
    for (size_t k = 1; k < counts.size(); ++k)
        if (counts[k] > counts[main]) main = int(k);
    if (counts[main] == 0) return false;
    baseatom = neigh[main];
    for (int i = 0; i < FAtomsCount; ++i)
        if (lab[i] == -3 || (lab[i] >= 0 && lab[i] != main)) res.push_back(i);
    return true;
}

// Returns a number per bond: 2 for a bond on a ring, 0 or 1 for the others. Peeling first strips
// bonds that cannot lie on a ring, and a path search then handles what is left. Hydrogen bonds
// keep 1 when withhbonds is off.
std::vector<int> TMolData::GetBondsConnectionRemValInfo(bool withhbonds) const {
    std::vector<std::vector<int>> atbonds(FAtomsCount);
    for (int i = 0; i < FBondsCount; ++i) {
        if (!withhbonds && FBonds[i].bondtype == btHBond) continue;
        atbonds[FBonds[i].atom1].push_back(i);
        atbonds[FBonds[i].atom2].push_back(i);
    }
    std::vector<int> initial(FAtomsCount);
    for (int a = 0; a < FAtomsCount; ++a) initial[a] = int(atbonds[a].size());
    std::vector<char> active(FBondsCount, 1), terminal(FBondsCount, 0), counted(FBondsCount, 0);
    for (int i = 0; i < FBondsCount; ++i) counted[i] = withhbonds || FBonds[i].bondtype != btHBond;
    // The bond must still be in the list, as erasing end() is undefined; this holds because both
    // ends drop a bond together.
    auto drop = [&](int atom, int bond) {
        auto& v = atbonds[atom];
        v.erase(std::find(v.begin(), v.end(), bond));
    };
    bool changed = true;
    while (changed) {
        changed = false;
        for (int a = 0; a < FAtomsCount; ++a)
            if (atbonds[a].size() == 1) {
                int bond = atbonds[a][0];
                int other = BondIsToAtom(bond, a);
                drop(a, bond);
                drop(other, bond);
                active[bond] = 0;
                if (initial[a] == 1) terminal[bond] = 1;
                changed = true;
            }
    }
    std::vector<int> res(FBondsCount, 1);
    std::vector<int> lab(FAtomsCount, -1);
    std::vector<char> walked(FBondsCount, 0);
    for (int i = 0; i < FBondsCount; ++i) {
        if (!counted[i]) continue;
        if (terminal[i]) {
            res[i] = 0;
            continue;
        }
        // A peeled bond cannot be on a ring, so it keeps the default 1 without a search.
        if (!active[i]) continue;
        // Is there a path from one end to the other avoiding bond i?
        const int a = FBonds[i].atom1, b = FBonds[i].atom2;
        // Peeling leaves the links between rings, so each remaining bond is tested. With triangles
        // 0-1-2 and 3-4-5 joined by 2-3, leaving out 2-3 cuts 2 off from 3 and gives 1, while 0-1
        // still has the way through 2 and gives 2.
        std::fill(lab.begin(), lab.end(), -1);
        std::vector<int> stack{a};
        lab[a] = 1;
        bool ring = false;
        while (!stack.empty() && !ring) {
            int x = stack.back();
            stack.pop_back();
            for (int bond : atbonds[x]) {
                if (bond == i) continue;
                int o = BondIsToAtom(bond, x);
                if (o == b) {
                    ring = true;
                    break;
                }
                if (lab[o] < 0) {
                    lab[o] = 1;
                    stack.push_back(o);
                }
            }
        }
        res[i] = ring ? 2 : 1;
    }
    return res;
}
