/*
 * Turns a comparison of two structures into what a window shows, keeping no state between calls.
 * The mode chosen for the first structure gives a check list, the checked entries become one
 * weight per atom of 1 or 0, and the squared displacements computed elsewhere become table rows.
 * The same mode must go to the list and the weights, because an entry's Value is an element in one
 * mode and an atom index in the other.
 */
#include "tools/structures_comparer.h"

#include <cmath>

#include "foundation/number_format.h"
#include "molecule/chem_data.h"

namespace compstruct_detail {
// Flags are set per element and then read in index order, so each element comes out once, in
// ascending order whatever the order of atoms.
std::vector<int> ElementsPresent(const TMolData& mol) {
    std::vector<char> has(kElementsCount, 0);
    for (int i = 0; i < mol.FAtomsCount; ++i) has[TableElementOf(mol.FAtoms[i].AtomType)] = 1;
    std::vector<int> r;
    for (int e = 0; e < kElementsCount; ++e)
        if (has[e]) r.push_back(e);
    return r;
}
} // namespace compstruct_detail

// In cctAllAtoms mode neither branch runs and the list is empty; otherwise entries start checked.
std::vector<TCompListEntry> CompListEntries(const TMolData& first, TCompCalcType mode) {
    std::vector<TCompListEntry> r;
    if (mode == cctSpecifyTypes)
        for (int e : compstruct_detail::ElementsPresent(first)) r.push_back({AtomTypeName(e), e, true});
    else if (mode == cctSpecifyAtoms)
        for (int i = 0; i < first.FAtomsCount; ++i)
            r.push_back({AtomTypeName(first.FAtoms[i].AtomType) + std::to_string(i + 1), i, true});
    return r;
}

std::vector<double> CompWeightsFromList(const TMolData& first, TCompCalcType mode,
                                        const std::vector<TCompListEntry>& entries) {
    std::vector<double> w(first.FAtomsCount, mode == cctAllAtoms ? 1.0 : 0.0);
    for (const TCompListEntry& e : entries) {
        if (!e.Checked) continue;
        if (mode == cctSpecifyTypes) {
            for (int i = 0; i < first.FAtomsCount; ++i)
                if (TableElementOf(first.FAtoms[i].AtomType) == e.Value) w[i] = 1;
        } else if (mode == cctSpecifyAtoms && e.Value >= 0 && e.Value < first.FAtomsCount) {
            // The range test above skips entries left from a larger structure.
            w[e.Value] = 1;
        }
    }
    return w;
}

std::vector<TCompGridRow> CompGridRows(const TMolData& first, const std::vector<double>& displ2, double rmsd) {
    const auto angs = [](double v) { return ShownValueText(v, TShownQuantity::Angstrom); };
    std::vector<TCompGridRow> rows;
    // The shorter length wins, so neither array is read past its end.
    const int n = std::min(first.FAtomsCount, int(displ2.size()));
    double all = 0;
    for (int i = 0; i < n; ++i) {
        rows.push_back({AtomTypeName(first.FAtoms[i].AtomType) + std::to_string(i + 1), angs(std::sqrt(displ2[i]))});
        all += displ2[i];
    }
    for (int e : compstruct_detail::ElementsPresent(first)) {
        double s = 0;
        int k = 0;
        for (int i = 0; i < n; ++i)
            if (TableElementOf(first.FAtoms[i].AtomType) == e) {
                s += displ2[i];
                ++k;
            }
        // Root of the mean square: squares 0.04 and 0.16 for two atoms give sqrt(0.20 / 2), about
        // 0.316. An element whose atoms all lie beyond n shows 0 instead of dividing by zero.
        rows.push_back({"All " + AtomTypeName(e) + " atoms", angs(k > 0 ? std::sqrt(s / k) : 0.0)});
    }
    rows.push_back({"All atoms", angs(n > 0 ? std::sqrt(all / n) : 0.0)});
    rows.push_back({"With weights", angs(rmsd)});
    return rows;
}

std::string CompRmsdText(double rmsd) { return "RMSD= " + ShownValueText(rmsd, TShownQuantity::Angstrom); }
