/*
 * Records snapshots of a molecule and rebuilds the molecule from them. RememberCurMolecule appends
 * after the cursor FCurCoord, or replaces the running action's entry, and shares blocks that equal
 * those of the preceding snapshot. Undo and redo only move the cursor; the caller then has
 * ApplyCurCoord rebuild the molecule. FCoordsCount has to match the size of FCoords, and the
 * cursor is -1 when the history is empty.
 */
#include "molecule/undo_history.h"

#include <algorithm>

#include "molecule/current_molecule.h"

namespace coordlog_detail {

// Distinct caption styles of one snapshot.
class StyleTable {
public:
    std::vector<TCaptionData> styles;

    // Returns the index of an equal style, adding the style if it is new. The last match is tried
    // first, which spares the search when neighbours look alike. Styles are only appended, so
    // indexes already handed out stay valid.
    std::uint32_t IndexOf(const TCaptionData& caption) {
        if (last_ < styles.size() && SameStyle(styles[last_], caption)) return std::uint32_t(last_);
        for (std::size_t i = 0; i < styles.size(); ++i)
            if (SameStyle(styles[i], caption)) {
                last_ = i;
                return std::uint32_t(i);
            }
        TCaptionData c;
        c.AssignPropsOnly(caption);
        // Texts are kept apart, by atom or bond index, so labels that differ only in text can use
        // one style.
        c.ftext.clear();
        styles.push_back(c);
        last_ = styles.size() - 1;
        return std::uint32_t(last_);
    }

private:
    std::size_t last_ = 0;
};

// Returns the previous block when the contents are equal, and otherwise moves the fresh one into a
// new block. Sharing is harmless because blocks are const: a later snapshot replaces its pointer
// and never edits the data.
template <class T>
std::shared_ptr<const T> ShareIfEqual(T&& fresh, const std::shared_ptr<const T>& previous) {
    if (previous && *previous == fresh) return previous;
    return std::make_shared<const T>(std::move(fresh));
}

// The order counts as well, because atoms and bonds refer to styles by index; the same styles in
// another order would give wrong labels.
bool StylesEqual(const std::vector<TCaptionData>& a, const std::vector<TCaptionData>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameStyle(a[i], b[i])) return false;
    return true;
}

// Joins a stored style with the text for index, if there is one. The binary search needs texts
// sorted by index, which RememberCurMolecule ensures by appending in rising order. With texts at 2
// and 7, a search for 5 stops at 7, sees a different index and leaves the text empty.
TCaptionData CaptionOf(const TCoordLogRec& rec, std::uint32_t style, const TCoordLogTexts* texts, int index) {
    TCaptionData c;
    if (rec.styles && style < rec.styles->size()) c.AssignPropsOnly((*rec.styles)[style]);
    c.ftext.clear();
    if (texts) {
        auto it = std::lower_bound(texts->begin(), texts->end(), index,
                                   [](const std::pair<int, std::string>& p, int v) { return p.first < v; });
        if (it != texts->end() && it->first == index) c.ftext = it->second;
    }
    return c;
}

std::vector<TCoordLogShownVari> ShownVariesOf(const tshownvaries& list) {
    std::vector<TCoordLogShownVari> res;
    // A negative count must not reach the cast, where it would become a huge size and make reserve
    // throw.
    res.reserve(std::size_t(std::max(list.fcount, 0)));
    for (int i = 0; i < list.fcount; ++i) {
        const TShownVariEntry& e = list.Entry(i);
        res.push_back({e.variinfo.vari, e.variinfo.FCaption, e.ValNotVisible, e.BondsAlwaysVisible, e.VariType});
    }
    return res;
}

void PutShownVaries(const std::vector<TCoordLogShownVari>& kept, tshownvaries& list) {
    list.Clear();
    for (const TCoordLogShownVari& v : kept) {
        TShownVariEntry e;
        e.variinfo = NewVisVariInfo(v.vari);
        e.variinfo.FCaption = v.caption;
        e.ValNotVisible = v.valnotvisible;
        e.BondsAlwaysVisible = v.bondsalwaysvisible;
        e.VariType = v.varitype;
        // The entry and fcount are added together, since readers such as ShownVariesOf go by
        // fcount and not by the vector's size.
        list.fvaries.push_back(std::move(e));
        ++list.fcount;
    }
}

} // namespace coordlog_detail

TCaptionData TCoordLogRec::AtomCaption(int i) const {
    if (!atoms || i < 0 || i >= atomscount) return {};
    return coordlog_detail::CaptionOf(*this, (*atoms)[i].captionstyle, atomtexts.get(), i);
}

TCaptionData TCoordLogRec::BondCaption(int i) const {
    if (!bonds || i < 0 || i >= bondscount) return {};
    return coordlog_detail::CaptionOf(*this, (*bonds)[i].captionstyle, bondtexts.get(), i);
}

void TCoordLog::RememberCurMolecule(const TMolecule& mol, const std::string& lastchangename) {
    // Read before the list is trimmed or the cursor moves: the new snapshot inherits the node of
    // the one it was made from.
    const std::optional<TShownResultsNode> shown = CurShownNode();
    // A later snapshot of the action running takes the place of its entry.
    const bool again = FAction.Running && FAction.Entry >= 0 && FAction.Entry == FCurCoord && FCurCoord == FCoordsCount - 1;
    if (!again) {
        // At the limit the oldest snapshot goes and the cursor follows its entry down: with 49
        // entries and the cursor at 48, 48 entries remain, the cursor is 47 and the new snapshot
        // lands at 48.
        while (FCoordsCount >= MaxCoords) {
            DeleteFirstCoord();
            --FCurCoord;
        }
        // A new change after an undo discards what could be redone: with 10 entries and the cursor
        // at 6, entries 7 to 9 go and the new one becomes 7.
        if (FCurCoord < FCoordsCount - 1) {
            for (int i = std::max(FCurCoord + 1, 0); i < FCoordsCount; ++i) FreeCoord(i);
            FCoordsCount = std::max(FCurCoord + 1, 0);
            FCoords.resize(FCoordsCount);
        }
    }
    // A replacement is compared with the entry before the one it replaces. prev points into
    // FCoords, so it must not be used after the push_back below, which may move the entries.
    const int before = again ? FCurCoord - 1 : FCoordsCount - 1;
    const TCoordLogRec* prev = before >= 0 ? &FCoords[before] : nullptr;

    // Atoms and bonds index the same table, so it must be filled by both loops before it is
    // stored.
    coordlog_detail::StyleTable table;
    std::vector<TCoordLogAtom> arec(mol.AtomsCount);
    TCoordLogTexts atexts;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TAtom& a = *mol.atoms[i];
        arec[i].coord = a.pos;
        arec[i].atomtype = a.typ;
        arec[i].captionstyle = table.IndexOf(a.caption);
        if (!a.caption.ftext.empty()) atexts.emplace_back(i, a.caption.ftext);
    }
    std::vector<TCoordLogBond> brec;
    TCoordLogTexts btexts;
    for (int i = 0; i < mol.BondsCount; ++i) {
        const TBond& b = *mol.bonds[i];
        // Hidden bonds are not recorded, so they are absent from a molecule rebuilt from this
        // snapshot.
        if (b.FHide) continue;
        TCoordLogBond r;
        r.atom1 = b.Atom1;
        r.atom2 = b.Atom2;
        r.bondtype = b.Typ;
        r.captionstyle = table.IndexOf(b.Caption());
        // The text is filed under the bond's place among the recorded bonds, not in mol.bonds: if
        // bond 0 is hidden, the text of bond 1 gets index 0. BondCaption looks it up by that same
        // number.
        if (!b.Caption().ftext.empty()) btexts.emplace_back(int(brec.size()), b.Caption().ftext);
        brec.push_back(r);
    }

    TCoordLogRec rec;
    rec.lastchangename = lastchangename;
    rec.shownnode = shown;
    rec.atomscount = mol.AtomsCount;
    rec.bondscount = int(brec.size());
    // Each block is compared on its own, so moving one atom stores new atoms while unchanged
    // bonds, texts and parameters stay shared.
    rec.atoms = coordlog_detail::ShareIfEqual(std::move(arec), prev ? prev->atoms : nullptr);
    rec.bonds = coordlog_detail::ShareIfEqual(std::move(brec), prev ? prev->bonds : nullptr);
    rec.atomtexts = coordlog_detail::ShareIfEqual(std::move(atexts), prev ? prev->atomtexts : nullptr);
    rec.bondtexts = coordlog_detail::ShareIfEqual(std::move(btexts), prev ? prev->bondtexts : nullptr);
    rec.shownvaries = coordlog_detail::ShareIfEqual(coordlog_detail::ShownVariesOf(mol.ShownVaries), prev ? prev->shownvaries : nullptr);
    if (prev && prev->styles && coordlog_detail::StylesEqual(*prev->styles, table.styles))
        rec.styles = prev->styles;
    else
        rec.styles = std::make_shared<const std::vector<TCaptionData>>(std::move(table.styles));

    if (again) {
        // The step keeps its name until the action names it anew.
        if (lastchangename == kUnnamedStep) rec.lastchangename = FCoords[FCurCoord].lastchangename;
        FCoords[FCurCoord] = std::move(rec);
        return;
    }
    FCoords.push_back(std::move(rec));
    ++FCoordsCount;
    FCurCoord = FCoordsCount - 1;
    // Remembering the entry lets the next snapshot of the same action replace it instead of adding
    // a step.
    if (FAction.Running) FAction.Entry = FCurCoord;
}

void TCoordLog::SetLastModificationName(const std::string& name) {
    if (FCoordsCount > 0) FCoords[FCoordsCount - 1].lastchangename = name;
}

void TCoordLog::SetLastShownNode(const TShownResultsNode& node) {
    if (FCoordsCount > 0) FCoords[FCoordsCount - 1].shownnode = node;
}

// Positions are compared exactly, without tolerance, and bonds must come in the recorded order.
// Hidden bonds are skipped just as they were when recording.
bool TCoordLog::CurHoldsStructureOf(const TMolecule& mol) const {
    if (FCurCoord < 0 || FCurCoord >= FCoordsCount) return false;
    const TCoordLogRec& rec = FCoords[FCurCoord];
    if (rec.atomscount != mol.AtomsCount || !rec.atoms || !rec.bonds) return false;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TCoordLogAtom& a = (*rec.atoms)[i];
        const TVect& p = mol.atoms[i]->pos;
        if (a.atomtype != mol.atoms[i]->typ || a.coord.x != p.x || a.coord.y != p.y || a.coord.z != p.z) return false;
    }
    int shown = 0;
    for (int i = 0; i < mol.BondsCount; ++i) {
        const TBond& b = *mol.bonds[i];
        if (b.FHide) continue;
        if (shown >= rec.bondscount) return false;
        const TCoordLogBond& r = (*rec.bonds)[shown++];
        if (r.atom1 != b.Atom1 || r.atom2 != b.Atom2 || r.bondtype != b.Typ) return false;
    }
    // Catches recorded bonds the molecule no longer shows: with 3 shown and 4 recorded the loop
    // finds no mismatch, but 3 differs from 4.
    if (shown != rec.bondscount) return false;
    const std::vector<TCoordLogShownVari> varies = coordlog_detail::ShownVariesOf(mol.ShownVaries);
    return rec.shownvaries ? *rec.shownvaries == varies : varies.empty();
}

std::optional<TShownResultsNode> TCoordLog::CurShownNode() const {
    if (FCurCoord < 0 || FCurCoord >= FCoordsCount) return std::nullopt;
    return FCoords[FCurCoord].shownnode;
}

std::string TCoordLog::ModificationName(int coordnum) const {
    if (coordnum < 0 || coordnum >= FCoordsCount) return {};
    return FCoords[coordnum].lastchangename;
}

// Moves the cursor only; the molecule changes when the caller applies the snapshot. A refused move
// leaves FMoves alone, so that counter reflects real moves.
bool TCoordLog::GoToPrevCoord() {
    if (!PrevCoordAvailable()) return false;
    --FCurCoord;
    ++FMoves;
    return true;
}

bool TCoordLog::GoToNextCoord() {
    if (!NextCoordAvailable()) return false;
    ++FCurCoord;
    ++FMoves;
    return true;
}

void TCoordLog::ApplyCoord(int coordnum, TMolecule& mol) const {
    if (coordnum < 0 || coordnum >= FCoordsCount) return;
    const TCoordLogRec rec = FCoords[coordnum]; // shares the blocks; survives any change of the list
    mol.ClearMolecule();
    TBulkAddingGuard bulk(mol); // AtomsChanged_NoLog below refreshes the labels once
    for (int i = 0; i < rec.atomscount; ++i) {
        const TCoordLogAtom& a = (*rec.atoms)[i];
        mol.AddAtom(a.coord, a.atomtype);
        mol.atoms[mol.AtomsCount - 1]->SetCaption(rec.AtomCaption(i));
    }
    // Bonds without text share one label record per style.
    std::vector<std::shared_ptr<TCaptionData>> shared(rec.styles ? rec.styles->size() : 0);
    for (int i = 0; i < rec.bondscount; ++i) {
        const TCoordLogBond& b = (*rec.bonds)[i];
        const int before = mol.BondsCount;
        mol.AddBond(b.atom1, b.atom2, b.bondtype, false);
        // When AddBond added nothing, the last bond in the list is an earlier one, and going on
        // would overwrite its label.
        if (mol.BondsCount == before) continue;
        TCaptionData caption = rec.BondCaption(i);
        // The first textless bond of a style creates the shared record and later ones reuse it. A
        // bond with text gets a caption of its own, as the text belongs to it alone.
        if (caption.ftext.empty() && b.captionstyle < shared.size()) {
            if (!shared[b.captionstyle]) shared[b.captionstyle] = std::make_shared<TCaptionData>(std::move(caption));
            mol.bonds[mol.BondsCount - 1]->caption.SetProps(shared[b.captionstyle]);
        } else {
            mol.bonds[mol.BondsCount - 1]->SetCaption(caption);
        }
    }
    if (rec.shownvaries) coordlog_detail::PutShownVaries(*rec.shownvaries, mol.ShownVaries);
    mol.AtomsChanged_NoLog(true);
}

// Empties the slot without removing it, so indexes and FCoordsCount stay as they are and the
// caller must shrink the list. Blocks shared with other snapshots live on through their pointers.
void TCoordLog::FreeCoord(int num) {
    if (num < 0 || num >= int(FCoords.size())) return;
    FCoords[num] = TCoordLogRec{};
}

// Every remaining snapshot moves down one index. The action's entry is adjusted here, and if it
// was 0 it becomes -1, meaning no entry; the cursor is left to the caller.
void TCoordLog::DeleteFirstCoord() {
    if (FCoordsCount <= 0) return;
    FCoords.erase(FCoords.begin());
    --FCoordsCount;
    if (FAction.Entry >= 0) --FAction.Entry;
}

// A running action stays running but loses its entry, so its next snapshot adds a new one.
void TCoordLog::Clear() {
    ++FStarts;
    FAction.Entry = -1;
    FCoords.clear();
    FCoordsCount = 0;
    FCurCoord = -1;
}

void TCoordLog::SetCifHasBeenProjectedAndDrawn() {
    if (FCoordsCount > 0) FCoords[FCoordsCount - 1].CifHasBeenProjectedAndDrawn = true;
}

std::size_t TCoordLog::MemoryBytes() const {
    std::vector<const void*> seen;
    std::size_t total = 0;
    // Counts a block the first time its address turns up, so a block shared by ten snapshots adds
    // its size once.
    auto once = [&](const void* p, std::size_t bytes) {
        if (!p || std::find(seen.begin(), seen.end(), p) != seen.end()) return;
        seen.push_back(p);
        total += bytes;
    };
    auto textbytes = [](const TCoordLogTexts& t) {
        std::size_t b = t.capacity() * sizeof(t[0]);
        // The pair's own size already covers the string object; only a capacity above 15 is added
        // on top, so 20 adds 20 and 15 adds nothing.
        for (const auto& p : t) b += p.second.capacity() > 15 ? p.second.capacity() : 0;
        return b;
    };
    for (const auto& r : FCoords) {
        total += sizeof(r) + r.lastchangename.capacity();
        if (r.atoms) once(r.atoms.get(), r.atoms->capacity() * sizeof(TCoordLogAtom));
        if (r.bonds) once(r.bonds.get(), r.bonds->capacity() * sizeof(TCoordLogBond));
        if (r.atomtexts) once(r.atomtexts.get(), textbytes(*r.atomtexts));
        if (r.bondtexts) once(r.bondtexts.get(), textbytes(*r.bondtexts));
        if (r.styles) once(r.styles.get(), r.styles->capacity() * sizeof(TCaptionData));
        if (r.shownvaries) once(r.shownvaries.get(), r.shownvaries->capacity() * sizeof(TCoordLogShownVari));
    }
    return total;
}
