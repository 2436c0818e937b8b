// The text report on atoms, bonds, hydrogen bonds and hydrogen-bonded clusters.
#include <array>
#include <numeric>

#include "molecule/mol_data.h"

namespace molstats_detail {

// The intramolecular count is a part of the full count, so the intermolecular number is their
// difference.
struct THBondCountInfo {
    int count = 0;
    int intracount = 0;
    void Add(bool intra) {
        ++count;
        if (intra) ++intracount;
    }
};

// Totals for one element. Fields starting with H cover only atoms that are the non-hydrogen end of
// a hydrogen bond. The NBonds vectors are indexed by the number of covalent bonds and grow on
// demand.
struct TElementStats {
    int atomscount = 0;
    THBondCountInfo HAtomsCount;
    std::vector<int> InvolvedInNBonds;
    std::array<int, 5> InvolvedInBondTypes{};
    std::array<int, kElementsCount> InvolvedInConAtTypes{};
    std::vector<THBondCountInfo> HInvolvedInNBonds;
    std::array<THBondCountInfo, 5> HInvolvedInBondTypes{};
    std::array<THBondCountInfo, kElementsCount> HInvolvedInConAtTypes{};
};

// A count of 5 with 2 intramolecular gives "5 (3 intermolecular)", 4 with none gives "4 (all
// intermolecular)", and 0 stays a bare "0".
std::string HB(const THBondCountInfo& c) {
    std::string s = std::to_string(c.count);
    if (c.count != 0) {
        if (c.intracount <= 0)
            s += " (all intermolecular)";
        else
            s += " (" + std::to_string(c.count - c.intracount) + " intermolecular)";
    }
    return s;
}

} // namespace molstats_detail

bool TMolData::CalcStatisticsOnAtBondTypes(std::vector<std::string>* strlist, bool getdimerstrimerscounts,
                                           std::vector<int>& dimerstrimerscounts) {
    using namespace molstats_detail;
    // Changes the molecule itself, and must come before n is read because the tables below are
    // sized and indexed by the remaining atoms.
    RemoveDummyAtoms();
    const int n = FAtomsCount;
    // The partner entry is overwritten by each further bond, so it is meaningful only for atoms
    // with exactly one; both readers below check for that.
    std::vector<int> nbonds(n, 0), partner(n, -1);
    std::vector<std::array<bool, 5>> types(n, std::array<bool, 5>{});
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (b.bondtype == btHBond) continue;
        for (int k = 0; k < 2; ++k) {
            int a = k == 0 ? b.atom1 : b.atom2, o = k == 0 ? b.atom2 : b.atom1;
            ++nbonds[a];
            // A flag rather than a count: an atom with three bonds of one type adds one to that
            // type's total.
            if (b.bondtype < 5) types[a][b.bondtype] = true;
            partner[a] = o;
        }
    }
    std::vector<TElementStats> st(kElementsCount);
    for (int a = 0; a < n; ++a) {
        TElementStats& s = st[TableElementOf(FAtoms[a].AtomType)];
        ++s.atomscount;
        if (int(s.InvolvedInNBonds.size()) <= nbonds[a]) s.InvolvedInNBonds.resize(nbonds[a] + 1, 0);
        ++s.InvolvedInNBonds[nbonds[a]];
        for (int t = 0; t < 5; ++t)
            if (types[a][t]) ++s.InvolvedInBondTypes[t];
        if (nbonds[a] == 1) ++s.InvolvedInConAtTypes[TableElementOf(FAtoms[partner[a]].AtomType)];
    }
    // The labels are atom numbers, and the atom whose label is its own number stands for its
    // piece. The cluster code below relies on this.
    std::vector<int> groups = GetNonBondedAtomsGroups(false);
    THBondCountInfo total;
    int incorrect = 0;
    std::vector<char> ispartner(n, 0), isintrapartner(n, 0);
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (b.bondtype != btHBond) continue;
        bool intra = groups[b.atom1] == groups[b.atom2];
        total.Add(intra);
        bool h1 = FAtoms[b.atom1].AtomType == atH, h2 = FAtoms[b.atom2].AtomType == atH;
        // Exactly one end must be hydrogen. Other bonds still count in the total and still join
        // clusters, but give no partner atom.
        if (h1 != h2) {
            int p = h1 ? b.atom2 : b.atom1;
            // Flags again, so an atom with two hydrogen bonds enters the figures per element once.
            // It counts as intramolecular if at least one of its bonds is.
            ispartner[p] = 1;
            if (intra) isintrapartner[p] = 1;
        } else {
            ++incorrect;
        }
    }
    for (int a = 0; a < n; ++a) {
        if (!ispartner[a]) continue;
        bool intra = isintrapartner[a];
        TElementStats& s = st[TableElementOf(FAtoms[a].AtomType)];
        s.HAtomsCount.Add(intra);
        if (int(s.HInvolvedInNBonds.size()) <= nbonds[a]) s.HInvolvedInNBonds.resize(nbonds[a] + 1);
        s.HInvolvedInNBonds[nbonds[a]].Add(intra);
        for (int t = 0; t < 5; ++t)
            if (types[a][t]) s.HInvolvedInBondTypes[t].Add(intra);
        if (nbonds[a] == 1) s.HInvolvedInConAtTypes[TableElementOf(FAtoms[partner[a]].AtomType)].Add(intra);
    }
    // Clusters: covalent pieces joined by intermolecular hydrogen bonds (union-find by label).
    std::vector<int> parent(n), size(n, 0);
    std::iota(parent.begin(), parent.end(), 0);
    // Shortens the path while walking it, so repeated lookups stay fast on long chains of joined
    // pieces.
    auto find = [&](int x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    for (int a = 0; a < n; ++a)
        if (groups[a] == a) size[a] = 1;
    for (int i = 0; i < FBondsCount; ++i) {
        const TBondInfo& b = FBonds[i];
        if (b.bondtype != btHBond) continue;
        int g1 = find(groups[b.atom1]), g2 = find(groups[b.atom2]);
        // Covers both intramolecular bonds and bonds that close a ring of pieces already joined;
        // adding the sizes again would count pieces twice.
        if (g1 == g2) continue;
        if (g1 > g2) std::swap(g1, g2);
        // The lower label stays the root and takes over the size. Pieces 0, 4 and 7 joined by
        // bonds 0-4 and 4-7 end with size[0] = 3 and zeros at 4 and 7, which is one trimer.
        parent[g2] = g1;
        size[g1] += size[g2];
        size[g2] = 0;
    }
    std::vector<int> clusters;
    for (int a = 0; a < n; ++a)
        if (groups[a] == a && find(a) == a) {
            // The index is the number of pieces in a cluster, so entry 1 counts monomers and entry
            // 0 stays zero.
            if (int(clusters.size()) <= size[a]) clusters.resize(size[a] + 1, 0);
            ++clusters[size[a]];
        }
    if (strlist) {
        auto& out = *strlist;
        out.push_back("Number of atoms: " + std::to_string(n));
        for (int e = 1; e < kElementsCount; ++e) {
            const TElementStats& s = st[e];
            const std::string sym = AtomTypeName(e);
            if (s.atomscount > 0) out.push_back("Number of " + sym + " atoms: " + std::to_string(s.atomscount));
            for (size_t k = 0; k < s.InvolvedInNBonds.size(); ++k)
                if (s.InvolvedInNBonds[k] > 0)
                    out.push_back("Number of " + sym + " atoms having " + std::to_string(k) + " bonds (" + sym +
                                  std::to_string(k) + "): " + std::to_string(s.InvolvedInNBonds[k]));
            // The fifth slot is collected but not printed. The mark has one asterisk more than the
            // type number, so type 1 on carbon gives C**.
            for (int t = 0; t < 4; ++t)
                if (s.InvolvedInBondTypes[t] > 0)
                    out.push_back("Number of " + sym + " atoms having at least one " + BondTypeName(t) + " bond (" +
                                  sym + std::string(t + 1, '*') + "): " + std::to_string(s.InvolvedInBondTypes[t]));
            for (int p = 0; p < kElementsCount; ++p)
                if (s.InvolvedInConAtTypes[p] > 0)
                    out.push_back("Number of " + sym + " atoms having one bond with " + AtomTypeName(p) + " atom (" +
                                  sym + "(" + AtomTypeName(p) + ")): " + std::to_string(s.InvolvedInConAtTypes[p]));
        }
        out.push_back("Number of H-bonds: " + HB(total));
        if (incorrect > 0)
            out.push_back("Number of incorrect H-bonds with 0 or 2 hydrogen atoms: " + std::to_string(incorrect));
        // Starts past hydrogen, since an atom of type atH is never recorded as a partner.
        for (int e = 2; e < kElementsCount; ++e) {
            const TElementStats& s = st[e];
            const std::string sym = AtomTypeName(e);
            if (s.HAtomsCount.count > 0) out.push_back("Number of H-bonds with " + sym + " atoms: " + HB(s.HAtomsCount));
            for (size_t k = 0; k < s.HInvolvedInNBonds.size(); ++k)
                if (s.HInvolvedInNBonds[k].count > 0)
                    out.push_back("Number of H-bonds with " + sym + std::to_string(k) + " atoms: " +
                                  HB(s.HInvolvedInNBonds[k]));
            for (int t = 0; t < 4; ++t)
                if (s.HInvolvedInBondTypes[t].count > 0)
                    out.push_back("Number of H-bonds with " + sym + std::string(t + 1, '*') + " atoms: " +
                                  HB(s.HInvolvedInBondTypes[t]));
            for (int p = 0; p < kElementsCount; ++p)
                if (s.HInvolvedInConAtTypes[p].count > 0)
                    out.push_back("Number of H-bonds with " + sym + "(" + AtomTypeName(p) + ") atoms: " +
                                  HB(s.HInvolvedInConAtTypes[p]));
        }
        if (!clusters.empty()) {
            out.push_back("Numbers of monomers, dimers (connected via intermolecular H-bonds), trimers, etc.:");
            static const char* names[] = {"", "Monomers", "Dimers", "Trimers"};
            for (size_t k = 1; k < clusters.size(); ++k)
                if (clusters[k] > 0) {
                    std::string name = k <= 3 ? std::string(names[k]) : std::to_string(k) + "-mers";
                    out.push_back(name + ": " + std::to_string(clusters[k]));
                }
        }
    }
    // Without the request the caller's vector is emptied, so counts from an earlier call cannot be
    // mistaken for new ones.
    if (getdimerstrimerscounts)
        dimerstrimerscounts = clusters;
    else
        dimerstrimerscounts.clear();
    return true;
}
