/*
 * Splits a molecule into its unbonded fragments, lists them as named residues, and gathers or
 * saves the checked ones. BuildResidues fixes the order of the list, and the checked flags are
 * matched to it by position, so flags made for one list do not fit a list built with other
 * settings. Atom numbers in the residues are 0-based and refer to the molecule they were built
 * from, which must be the one passed for saving.
 */
#include "tools/residues.h"

#include "foundation/string_list_sort.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "molecule/mol_data.h"
#include "results/molecule_series.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>

// Larger residues come first, then formulas in reverse alphabetical order; the creation number
// settles ties, so the order is the same on each run.
bool ResidueSortsBefore(const TResidData& a, const TResidData& b) {
    if (a.SortCount != b.SortCount) return a.SortCount > b.SortCount;
    const int c = CompareTextIgnoringCase(a.Formula, b.Formula);
    if (c != 0) return c > 0;
    return a.CreationNum < b.CreationNum;
}

std::vector<TResidData> BuildResidues(const TMolData& mol, int showtype, bool counthbonds) {
    std::vector<TResidData> reses;
    if (mol.AtomsCount() == 0) return reses;
    const auto groups = mol.GetAllNonBondedFragsAsAtNumbers(counthbonds);
    const auto frags = mol.GetAllNonBondedFragmentsByAtGroups(groups, false);
    std::map<std::string, int> met; // formula -> its first residue
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::string formula = frags[g].GetBruttoName();
        const auto it = met.find(formula);
        // Outside rstAll a repeated formula adds to its first residue instead of making a new one.
        // Its atoms are added only for rstUniqueTogether; otherwise the residue keeps the atoms of
        // the first fragment and only the count grows.
        if (showtype != rstAll && it != met.end()) {
            TResidData& r = reses[static_cast<size_t>(it->second)];
            if (showtype == rstUniqueTogether) r.atoms.insert(r.atoms.end(), groups[g].begin(), groups[g].end());
            ++r.sumrcount;
            continue;
        }
        TResidData r;
        r.Formula = formula;
        r.SortCount = static_cast<int>(groups[g].size());
        r.CreationNum = static_cast<int>(reses.size()) + 1;
        r.atoms = groups[g];
        r.firstresind = it == met.end() ? -1 : it->second;
        if (it == met.end()) met[formula] = static_cast<int>(reses.size());
        reses.push_back(std::move(r));
    }
    for (TResidData& r : reses) {
        if (showtype == rstAll) {
            int serial = 1;
            // The first residue of a formula holds the running count for its repeats. With
            // sumrcount starting at 1, three equal fragments are numbered 1, 2 and 3.
            if (r.firstresind >= 0) serial = ++reses[static_cast<size_t>(r.firstresind)].sumrcount;
            r.Name = r.Formula + " " + IntToStr(serial);
        }
    }
    if (showtype != rstAll)
        for (TResidData& r : reses) r.Name = r.Formula + " (" + IntToStr(r.sumrcount) + ")";
    // Sorting must come last: met and firstresind are positions in creation order, and after the
    // sort they no longer index this list.
    std::stable_sort(reses.begin(), reses.end(), ResidueSortsBefore);
    return reses;
}

std::vector<int> CheckedResiduesAtoms(const std::vector<TResidData>& reses, const std::vector<bool>& checked) {
    std::vector<int> r;
    for (size_t i = 0; i < reses.size() && i < checked.size(); ++i)
        if (checked[i]) r.insert(r.end(), reses[i].atoms.begin(), reses[i].atoms.end());
    return r;
}

void CheckInterval(std::vector<bool>& checked) {
    const auto first = std::find(checked.begin(), checked.end(), true);
    if (first == checked.end()) return;
    // base() of the reverse iterator points just past the last checked item, which is the end
    // std::fill needs. Items 2 and 5 checked become 2 to 5; a single checked item stays as it is.
    const auto last = std::find(checked.rbegin(), checked.rend(), true).base();
    std::fill(first, last, true);
}

// Writes one frame per checked residue and returns the file's path, or an empty string when
// nothing is checked.
std::string SaveCheckedResidues(const TMolData& mol, const std::vector<TResidData>& reses, const std::vector<bool>& checked,
                                bool center) {
    TBasGeomsTrajectory traj;
    for (size_t i = 0; i < reses.size() && i < checked.size(); ++i) {
        if (!checked[i]) continue;
        std::vector<int> types;
        std::vector<TVect> coords;
        TVect mid;
        for (int a : reses[i].atoms) {
            if (a < 0 || a >= mol.AtomsCount()) continue;
            types.push_back(mol.Atom(a).AtomType);
            coords.push_back(mol.Atom(a).Pos);
            mid = SumVects(mid, mol.Atom(a).Pos);
        }
        if (center && !coords.empty()) {
            // The centre is the plain mean of the positions, without masses: atoms at x = 0 and 2
            // move to -1 and 1. Each residue is centred by itself, so their relative placement is
            // lost.
            mid = MultVect(mid, 1.0 / static_cast<double>(coords.size()));
            for (TVect& p : coords) p = SubstrVects(p, mid);
        }
        traj.Add(std::make_unique<TMolData>(types, coords), reses[i].Name);
    }
    if (traj.Count() == 0) return {};
    // A name of each call's own, so that a copy started before never reads a newer file.
    static std::atomic<int> serial{0};
    const std::filesystem::path base(GetProgFragTmpFileName());
    std::filesystem::path path;
    // The atomic serial gives simultaneous calls in this process different names, and each retry
    // takes a new one; the clock part separates runs, where the serial starts again.
    do {
        path = base.parent_path() /
               (base.stem().string() + "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000000) + "-" + IntToStr(++serial) + base.extension().string());
    } while (std::filesystem::exists(path));
    traj.SaveToMultXYZFile(path.string(), nullptr);
    return path.string();
}
