/*
 * Edits a bounded list of geometric parameters, looked up by comparing the parameters themselves.
 * The count is stored beside the vector, so whatever adds or removes entries must change both
 * together. Most additions go through a duplicate check, while the bulk one does not.
 */
#include "molecule/shown_parameters.h"

#include <algorithm>

TVisVariInfo NewVisVariInfo(const TVariInfo& vari) {
    TVisVariInfo res;
    res.vari = vari;
    return res;
}

int tshownvaries::VariNum(const TVariInfo& vari) const {
    for (int i = 0; i < fcount; ++i)
        if (VariesEqual(fvaries[i].variinfo.vari, vari)) return i;
    return -1;
}

bool tshownvaries::AddVari(const TVariInfo& vari) {
    if (vari.typ == vtUnknown || VariNum(vari) >= 0 || fcount >= MaxShownVaries) return false;
    TShownVariEntry e;
    e.variinfo = NewVisVariInfo(vari);
    fvaries.push_back(e);
    ++fcount;
    return true;
}

void tshownvaries::AddRemoveVari(const TVariInfo& vari) {
    const int n = VariNum(vari);
    if (n >= 0) {
        Delete(n);
        return;
    }
    if (fcount >= MaxShownVaries) return;
    TShownVariEntry e;
    e.variinfo = NewVisVariInfo(vari);
    fvaries.push_back(e);
    ++fcount;
}

int tshownvaries::AddVaries(const std::vector<TValuedVari>& varies, int variescount) {
    int added = 0;
    for (int i = 0; i < variescount && i < int(varies.size()); ++i) {
        if (fcount >= MaxShownVaries) break;
        TShownVariEntry e;
        e.variinfo = NewVisVariInfo(GetVariInfo(varies[i]));
        fvaries.push_back(e);
        ++fcount;
        ++added;
    }
    return added;
}

void tshownvaries::AddVariToDemonstrate(const TVariInfo& vari) {
    // A refused parameter stops here, so an entry already listed keeps its own display flags.
    if (!AddVari(vari)) return;
    auto& e = fvaries[fcount - 1];
    e.ValNotVisible = true;
    e.BondsAlwaysVisible = true;
    e.VariType = 1;
}

void tshownvaries::AddVariWithText(const TVariInfo& vari, const std::string& caption) {
    if (vari.typ == vtUnknown) return;
    // The result is ignored on purpose of the lookup below: a parameter listed before gets the new
    // caption, and one refused by a full list is not found.
    AddVari(vari);
    const int n = VariNum(vari);
    if (n >= 0) fvaries[n].variinfo.FCaption = caption;
}

void tshownvaries::Delete(int varinum) {
    if (varinum < 0 || varinum >= fcount) return;
    fvaries.erase(fvaries.begin() + varinum);
    --fcount;
}

void tshownvaries::FollowRemovedAtoms(const std::vector<int>& newnum) {
    int kept = 0;
    for (int i = 0; i < fcount; ++i) {
        TVariInfo& v = fvaries[i].variinfo.vari;
        const int n = std::max(VariTypeDigsCount(v.typ), 1);
        bool gone = false;
        // All atom numbers are checked before any is replaced. With newnum {0, -1, 1} a distance
        // between atoms 0 and 2 becomes 0 and 1, and one that names atom 1 is dropped.
        for (int k = 0; k < n && !gone; ++k) gone = v.Num(k) < 0 || v.Num(k) >= int(newnum.size()) || newnum[v.Num(k)] < 0;
        if (gone) continue;
        for (int k = 0; k < n; ++k) v.SetNum(k, newnum[v.Num(k)]);
        // Kept entries close the gaps in their old order; the test avoids moving an entry onto
        // itself.
        if (kept != i) fvaries[kept] = std::move(fvaries[i]);
        ++kept;
    }
    fvaries.resize(kept);
    fcount = kept;
}
