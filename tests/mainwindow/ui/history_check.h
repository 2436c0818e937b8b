#pragma once
// Whether a change of the document is one step of its undo history, told from values: the atoms'
// elements and places, the bonds with their types and the shown parameters. Between a mark and
// now the document is either unchanged, or changed with exactly one new history entry whose Undo
// gives back the values of the mark and whose Redo gives the change again. Undo and Redo are
// played on a molecule of the check's own, as Edit's Undo and Redo rebuild the document's from a
// snapshot: the document, its scene and its picture are left as they are.
#include "molecule/current_molecule.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mwtest {

// What an undo step gives back. Bonds are compared as a set; shown parameters in their order.
struct THistoryValues {
    std::vector<std::pair<int, TVect>> atoms;
    std::vector<std::array<int, 3>> bonds;
    std::vector<std::string> shown;
    bool operator==(const THistoryValues& o) const {
        return shown == o.shown && bonds == o.bonds &&
               std::equal(atoms.begin(), atoms.end(), o.atoms.begin(), o.atoms.end(), [](const auto& a, const auto& b) {
                   return a.first == b.first && a.second.x == b.second.x && a.second.y == b.second.y && a.second.z == b.second.z;
               });
    }
};

namespace historycheck {

inline std::string ShownText(const TShownVariEntry& e) {
    std::string s = e.variinfo.vari.GetName();
    if (!e.variinfo.FCaption.empty()) s += " \"" + e.variinfo.FCaption + "\"";
    if (e.VariType != 0) s += " (shown for demonstration)";
    return s;
}

// How b differs from a, shortly.
inline std::string ValuesDifference(const THistoryValues& a, const THistoryValues& b) {
    std::ostringstream out;
    if (a.atoms.size() != b.atoms.size()) out << a.atoms.size() << " atoms → " << b.atoms.size() << "; ";
    else {
        int moved = 0, first = -1;
        for (std::size_t i = 0; i < a.atoms.size(); ++i)
            if (!(a.atoms[i].first == b.atoms[i].first && CoordsDist(a.atoms[i].second, b.atoms[i].second) == 0)) {
                if (first < 0) first = int(i);
                ++moved;
            }
        if (moved)
            out << moved << " atoms of " << a.atoms.size() << " changed (atom " << first + 1 << " by "
                << CoordsDist(a.atoms[first].second, b.atoms[first].second) << " A); ";
    }
    if (a.bonds != b.bonds) out << a.bonds.size() << " bonds → " << b.bonds.size() << " other bonds; ";
    if (a.shown != b.shown) {
        std::size_t i = 0;
        while (i < a.shown.size() && i < b.shown.size() && a.shown[i] == b.shown[i]) ++i;
        auto at = [i](const std::vector<std::string>& l) { return i < l.size() ? l[i] : std::string("none"); };
        out << "shown parameters " << a.shown.size() << " → " << b.shown.size() << " (the first that differs: " << at(a.shown)
            << " → " << at(b.shown) << "); ";
    }
    std::string s = out.str();
    if (s.size() >= 2) s.resize(s.size() - 2);
    return s;
}

} // namespace historycheck

inline THistoryValues HistoryValuesOf(const TMolecule& mol) {
    THistoryValues v;
    v.atoms.reserve(std::size_t(mol.AtomsCount));
    for (int i = 0; i < mol.AtomsCount; ++i) v.atoms.emplace_back(mol.atoms[std::size_t(i)]->typ, mol.atoms[std::size_t(i)]->pos);
    // The bonds the history keeps (a hidden bond is none).
    for (int i = 0; i < mol.BondsCount; ++i) {
        const TBond& b = *mol.bonds[std::size_t(i)];
        if (!b.FHide) v.bonds.push_back({std::min(b.Atom1, b.Atom2), std::max(b.Atom1, b.Atom2), int(b.Typ)});
    }
    std::sort(v.bonds.begin(), v.bonds.end());
    for (int i = 0; i < mol.ShownVaries.Count(); ++i) v.shown.push_back(historycheck::ShownText(mol.ShownVaries.Entry(i)));
    return v;
}

// The values snapshot k of the history gives, as Undo or Redo applies it.
inline THistoryValues SnapshotValues(const TCoordLog& log, int k) {
    TMolecule mol;
    log.ApplyCoord(k, mol);
    return HistoryValuesOf(mol);
}

// The document and its history at a moment.
struct THistoryMark {
    THistoryValues values;
    int count = 0, cur = -1;
    std::uint64_t moves = 0, starts = 0;
};

inline THistoryMark MarkHistory(const TMolecule& mol) {
    const TCoordLog& log = mol.CurMolState.MolLog;
    return {HistoryValuesOf(mol), log.FCoordsCount, log.FCurCoord, log.Moves(), log.Starts()};
}

// What breaks "every change of the document is one undo step" since the mark; empty when nothing.
// A history started afresh (a file opened) and Undo or Redo (which move through the history
// rather than add to it) need only the history's current snapshot to hold the document.
inline std::string HistoryDifference(const TMolecule& mol, const THistoryMark& before) {
    using namespace historycheck;
    const TCoordLog& log = mol.CurMolState.MolLog;
    const THistoryValues now = HistoryValuesOf(mol);
    const int cur = log.FCurCoord;
    const std::string name = '"' + log.ModificationName(cur) + '"';
    auto held = [&](const char* what) -> std::string {
        if (cur < 0) return {};
        const THistoryValues snapshot = SnapshotValues(log, cur);
        if (snapshot == now) return {};
        return std::string(what) + ": the history's current entry " + name + " does not hold the document (" +
               ValuesDifference(snapshot, now) + ")";
    };
    if (log.Starts() != before.starts) return held("the history started afresh");
    if (log.Moves() != before.moves) return held("Undo or Redo");
    const bool changed = !(now == before.values);
    const int added = cur - before.cur;
    if (!changed && added == 0 && log.FCoordsCount == before.count) return {};
    // A command may record its step whether or not it found anything to change (Rebond, Delete
    // with nothing selected, Cut overlapping atoms finding none, a node's geometry applied again):
    // one entry that holds the document keeps the history in step with it.
    if (!changed && added == 1 && log.FCoordsCount == cur + 1) return held("a step that changes none of the values");
    if (!changed)
        return "the document is unchanged, yet the history went from entry " + std::to_string(before.cur + 1) + " of " +
               std::to_string(before.count) + " to " + std::to_string(cur + 1) + " of " + std::to_string(log.FCoordsCount) + " (" +
               name + ")";
    if (added != 1 || log.FCoordsCount != cur + 1)
        return "the document changed (" + ValuesDifference(before.values, now) + ") with " + std::to_string(added) +
               " new history entries" + (added > 0 ? " (the last " + name + ")" : std::string());
    const THistoryValues undone = SnapshotValues(log, cur - 1);
    if (!(undone == before.values)) return "Undo of " + name + " does not give the document back (" + ValuesDifference(before.values, undone) + ")";
    if (const THistoryValues redone = SnapshotValues(log, cur); !(redone == now))
        return "Redo of " + name + " does not give the change again (" + ValuesDifference(now, redone) + ")";
    return {};
}

} // namespace mwtest
