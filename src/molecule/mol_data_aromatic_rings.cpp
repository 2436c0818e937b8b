// Rings of aromatic bonds: the smallest rings of fused systems and the circle data of each ring.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "foundation/simple_helpers.h"
#include "molecule/mol_data.h"
#include "molecule/mol_data_aromatic_rings.h"
#include <cmath>

// Finds the small rings built from aromatic bonds and turns each into a centre, a plane direction
// and a radius. The bond list is narrowed in two steps, first to aromatic bonds and then by
// peeling dead ends; a depth-first search over what is left offers closed walks to a list in which
// smaller rings displace larger ones. The narrowing overwrites the molecule's own bonds, so
// GetArCyclesData searches a copy and reads atoms from the original; atom numbers stay valid
// because only bonds are dropped.
void TMolData::KeepOnlyArBonds() {
    std::vector<TBondInfo> kept;
    for (int i = 0; i < FBondsCount; ++i)
        if (FBonds[i].bondtype == btAromatic) kept.push_back(FBonds[i]);
    ClearBonds();
    AddBondsOnce(kept);
}

// Peels bonds off atoms that have a single bond left until no such atom remains. A bond linking
// two rings survives, since both of its ends keep two or more bonds; the ring search copes because
// no closed walk passes through it.
void TMolData::KeepOnlyCycledBonds() {
    std::vector<int> degree(FAtomsCount, 0);
    std::vector<std::vector<int>> atbonds(FAtomsCount);
    for (int i = 0; i < FBondsCount; ++i) {
        ++degree[FBonds[i].atom1];
        ++degree[FBonds[i].atom2];
        atbonds[FBonds[i].atom1].push_back(i);
        atbonds[FBonds[i].atom2].push_back(i);
    }
    std::vector<char> removed(FBondsCount, 0);
    std::vector<int> queue;
    for (int a = 0; a < FAtomsCount; ++a)
        if (degree[a] == 1) queue.push_back(a);
    while (!queue.empty()) {
        int a = queue.back();
        queue.pop_back();
        if (degree[a] != 1) continue;
        for (int b : atbonds[a]) {
            if (removed[b]) continue;
            removed[b] = 1;
            int o = BondIsToAtom(b, a);
            --degree[a];
            if (--degree[o] == 1) queue.push_back(o);
            break;
        }
    }
    int nb = 0;
    for (int i = 0; i < FBondsCount; ++i)
        if (!removed[i]) FBonds[nb++] = FBonds[i];
    FBondsCount = nb;
}

namespace arcycles_detail {

struct RingList {
    struct Entry {
        std::vector<int> atoms;
        bool alive = true;
    };
    std::vector<Entry> rings;
    // Key: an atom with its two ring neighbours (unordered); value: the rings holding it.
    std::unordered_map<std::uint64_t, std::vector<int>> byCorner;

    // Sorting x and y makes the key the same for both walking directions. The three fields stay
    // apart while atom numbers are below 2^21 = 2097152; beyond that, different corners could
    // share a key.
    static std::uint64_t Key(int a, int x, int y) {
        if (x > y) std::swap(x, y);
        return (std::uint64_t(std::uint32_t(a)) << 42) ^ (std::uint64_t(std::uint32_t(x)) << 21) ^ std::uint64_t(std::uint32_t(y));
    }

    static std::vector<std::uint64_t> Corners(const std::vector<int>& r) {
        std::vector<std::uint64_t> k;
        const size_t n = r.size();
        for (size_t i = 0; i < n; ++i) k.push_back(Key(r[i], r[(i + n - 1) % n], r[(i + 1) % n]));
        return k;
    }

    // Offers a ring: a ring sharing two consecutive bonds with it keeps its place when it is
    // not larger; larger ones give way.
    void Offer(const std::vector<int>& r) {
        std::vector<std::uint64_t> corners = Corners(r);
        std::vector<int> sharing;
        for (auto k : corners) {
            auto it = byCorner.find(k);
            if (it == byCorner.end()) continue;
            for (int id : it->second)
                if (rings[id].alive) sharing.push_back(id);
        }
        std::sort(sharing.begin(), sharing.end());
        sharing.erase(std::unique(sharing.begin(), sharing.end()), sharing.end());
        for (int id : sharing) {
            // A ring already held wins a tie. That also rejects the same ring walked backwards,
            // whose corners give the same keys and whose size is equal.
            if (rings[id].atoms.size() <= r.size()) return;
            rings[id].alive = false;
        }
        int id = int(rings.size());
        rings.push_back(Entry{r, true});
        for (auto k : corners) byCorner[k].push_back(id);
    }
};

} // namespace arcycles_detail

std::vector<std::vector<int>> TMolData::GetArCycledGroups(const TRingSearchLimits& limits) {
    KeepOnlyArBonds();
    KeepOnlyCycledBonds();
    std::vector<std::vector<int>> result;
    if (FBondsCount == 0) return result;
    std::vector<std::vector<int>> adj(FAtomsCount);
    for (int i = 0; i < FBondsCount; ++i) {
        adj[FBonds[i].atom1].push_back(FBonds[i].atom2);
        adj[FBonds[i].atom2].push_back(FBonds[i].atom1);
    }
    arcycles_detail::RingList found;
    const int maxsize = std::max(3, limits.MaxRingSize);
    long long steps = 0;
    bool stopped = false;
    std::vector<int> chain;
    std::vector<char> marked(FAtomsCount, 0);
    // Each ring is found from its smallest atom s by walks over atoms above s, no longer than maxsize.
    struct Frame {
        int atom;
        int prev;
        size_t next;
    };
    std::vector<Frame> stack;
    for (int s = 0; s < FAtomsCount && !stopped; ++s) {
        if (adj[s].size() < 2) continue;
        stack.clear();
        chain.assign(1, s);
        marked[s] = 1;
        stack.push_back(Frame{s, -1, 0});
        while (!stack.empty()) {
            // The stop flag is read once in 4096 steps, while MaxSteps is tested at each one.
            // Either way the rings found so far are still returned.
            if ((++steps & 4095) == 0 && FProgramStopped) stopped = true;
            if (steps > limits.MaxSteps) stopped = true;
            if (stopped) break;
            Frame& f = stack.back();
            if (f.next >= adj[f.atom].size()) {
                marked[f.atom] = 0;
                chain.pop_back();
                stack.pop_back();
                continue;
            }
            // next is advanced before any push, because push_back on stack may move the frames and
            // leave f dangling.
            int o = adj[f.atom][f.next++];
            if (o == f.prev) continue;
            if (o == s) {
                if (chain.size() >= 3) found.Offer(chain);
                continue;
            }
            // Atoms below s are refused because rings through them were searched from their own
            // smallest atom. A chain of maxsize atoms may still close on s but not grow.
            if (o < s || marked[o] || int(chain.size()) >= maxsize) continue;
            marked[o] = 1;
            chain.push_back(o);
            stack.push_back(Frame{o, f.atom, 0});
        }
        for (int a : chain) marked[a] = 0;
        chain.clear();
    }
    for (auto& e : found.rings)
        if (e.alive) result.push_back(std::move(e.atoms));
    return result;
}

std::vector<TArCycleData> GetArCyclesData(const TMolData& mol, const TRingSearchLimits& limits) {
    TMolData work = mol;
    std::vector<std::vector<int>> rings = work.GetArCycledGroups(limits);
    std::vector<TArCycleData> res;
    res.reserve(rings.size());
    for (const auto& ring : rings) {
        const size_t n = ring.size();
        // Atoms and bond midpoints both count, so a six-membered ring gives 12 points. In a
        // regular ring the midpoints lie nearer the centre than the atoms and set the radius.
        TMoldataWithA pts;
        for (size_t k = 0; k < n; ++k) pts.AddAtom(mol.FAtoms[ring[k]].AtomType, mol.FAtoms[ring[k]].Pos);
        for (size_t k = 0; k < n; ++k) {
            const TAtomInfo &a = mol.FAtoms[ring[k]], &b = mol.FAtoms[ring[(k + 1) % n]];
            pts.AddAtom(a.AtomType, TVect{(a.Pos.x + b.Pos.x) / 2, (a.Pos.y + b.Pos.y) / 2, (a.Pos.z + b.Pos.z) / 2});
        }
        TTranslation tr;
        pts.SetPrincipalAxes(tr);
        TArCycleData d;
        d.CentPos = tr.pos.MinVect();
        d.PlaneNormalOrient = UnderRotateVect(TVect{1, 0, 0}, tr.rotmatrix);
        double r = 100000;
        for (int i = 0; i < pts.FAtomsCount; ++i) {
            const TVect& q = pts.FAtoms[i].Pos;
            r = std::min(r, std::sqrt(q.x * q.x + q.y * q.y));
        }
        // With a regular hexagon of side 1.4 centred in the xy plane, the midpoints lie at 1.4 *
        // 0.866 = 1.212, so the radius is 0.849.
        d.CycleRad = 0.7 * r;
        res.push_back(d);
    }
    return res;
}
