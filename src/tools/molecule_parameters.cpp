/*
 * Turns a molecule into name and value rows. BuildMolProps first gathers the bonds it may use,
 * then derives lengths, angles and averages from that one list, so a bond left out there is
 * missing from all three. Mode rows come from the job the caller passes in, which MolPropsFreqJob
 * can pick; a null job leaves them out. Numbers are rounded only when written as text, so the
 * averages are taken over unrounded lengths.
 */
#include "tools/molecule_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/chem_data.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace molprops {
// Unreadable digits mean 3 decimals, and the count is held to 0 to 15, so "20" gives 15.
std::string Fixed(double v, const std::string& digits) {
    int n = 0;
    if (!TryStrToInt(digits, n)) n = 3;
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", std::clamp(n, 0, 15), v);
    return b;
}
std::string AtomName(const TMolecule& mol, int a) { return AtomTypeName(mol.atoms[size_t(a)]->typ) + std::to_string(a + 1); }
} // namespace molprops

// With two jobs of which one has frequencies, that job is returned whatever is selected. With
// three or more jobs, or two frequency jobs, the selection decides, and the result is null unless
// the selected job itself has frequencies.
const TJobData* MolPropsFreqJob(const TResultData* data, int selectedjob) {
    if (!data) return nullptr;
    int count = 0;
    const TJobData* only = nullptr;
    for (int q = 0; q < data->fjobscount; ++q)
        if (data->Job(q)->JobHasFreq()) {
            ++count;
            only = data->Job(q);
        }
    if (count == 0) return nullptr;
    if (count == 1 && data->fjobscount <= 2) return only;
    if (selectedjob >= 0 && selectedjob < data->fjobscount && data->Job(selectedjob)->JobHasFreq()) return data->Job(selectedjob);
    return nullptr;
}

std::vector<TMolPropsRow> BuildMolProps(const TMolecule& mol, const TMolPropsOptions& o, const TJobData* freqjob) {
    using molprops::AtomName;
    using molprops::Fixed;
    std::vector<bool> in(static_cast<size_t>(mol.AtomsCount), !o.selectedonly);
    if (o.selectedonly)
        for (int i = 0; i < mol.selected.selnum; ++i) {
            // Only the slots count from 1; atomnum is a 0-based index into the atoms, and values
            // out of range are ignored.
            const int a = mol.selected.selatoms[size_t(i) + 1].atomnum;  // 1-based
            if (a >= 0 && a < mol.AtomsCount) in[size_t(a)] = true;
        }
    std::vector<std::pair<int, int>> bl;
    // Both ends must be in the set, so a bond leading out of the selection is dropped.
    for (int b = 0; b < mol.BondsCount; ++b)
        if (mol.bonds[size_t(b)] && in[size_t(mol.bonds[size_t(b)]->Atom1)] && in[size_t(mol.bonds[size_t(b)]->Atom2)])
            bl.emplace_back(mol.bonds[size_t(b)]->Atom1, mol.bonds[size_t(b)]->Atom2);
    std::vector<TMolPropsRow> rows;
    std::map<std::pair<int, int>, std::pair<double, int>> pairs;
    for (const auto& [a, b] : bl) {
        const double r = CoordsRange(mol.atoms[size_t(a)]->pos, mol.atoms[size_t(b)]->pos);
        rows.push_back({"R(" + AtomName(mol, a) + "-" + AtomName(mol, b) + ")", Fixed(r, o.distdigits)});
        const int ea = mol.atoms[size_t(a)]->typ, eb = mol.atoms[size_t(b)]->typ;
        // The smaller type goes first in the key, so a bond stored as C-H and one stored as H-C
        // add to the same average.
        auto& s = pairs[{std::min(ea, eb), std::max(ea, eb)}];
        s.first += r;
        ++s.second;
    }
    for (size_t i = 0; i < bl.size(); ++i)
        for (size_t j = i + 1; j < bl.size(); ++j) {
            int shared = -1, oi = -1, oj = -1;
            for (int x : {bl[i].first, bl[i].second})
                for (int y : {bl[j].first, bl[j].second})
                    if (x == y) {
                        shared = x;
                        oi = x == bl[i].first ? bl[i].second : bl[i].first;
                        oj = y == bl[j].first ? bl[j].second : bl[j].first;
                    }
            if (shared < 0) continue;
            const TVect u = SubstrVects(mol.atoms[size_t(oi)]->pos, mol.atoms[size_t(shared)]->pos);
            const TVect v = SubstrVects(mol.atoms[size_t(oj)]->pos, mol.atoms[size_t(shared)]->pos);
            // The floor keeps coincident atoms from dividing 0 by 0: the cosine becomes 0 and the
            // angle 90. The clamp below stops a rounded cosine just above 1 from making acos
            // return NaN.
            const double c = (u.x * v.x + u.y * v.y + u.z * v.z) / std::max(1e-300, u.VectRad() * v.VectRad());
            const double deg = std::acos(std::clamp(c, -1.0, 1.0)) * 180 / M_PI;
            rows.push_back({"A(" + AtomName(mol, oi) + "-" + AtomName(mol, shared) + "-" + AtomName(mol, oj) + ")", Fixed(deg, o.angdigits)});
        }
    // Modes belong to the whole molecule, so a table limited to the selection has none.
    if (freqjob && !o.selectedonly)
        for (int m = 0; m < freqjob->FrequenciesCount(); ++m) {
            const TFreqGeometry* f = freqjob->Mode(m);
            rows.push_back({"W" + std::to_string(m + 1) + "(" + f->FSym + ")", Fixed(f->Freq(), o.freqdigits)});
        }
    for (const auto& [pair, s] : pairs)
        if (s.second > 0) {
            char b[64];
            std::snprintf(b, sizeof b, "%.6f", s.first / s.second);
            rows.push_back({"R(" + AtomTypeName(pair.second) + "-" + AtomTypeName(pair.first) + ") average", b});
        }
    return rows;
}
