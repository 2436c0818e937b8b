#include "molecule/shown_parameters.h"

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
    if (!AddVari(vari)) return;
    auto& e = fvaries[fcount - 1];
    e.ValNotVisible = true;
    e.BondsAlwaysVisible = true;
    e.VariType = 1;
}

void tshownvaries::AddVariWithText(const TVariInfo& vari, const std::string& caption) {
    if (vari.typ == vtUnknown) return;
    AddVari(vari);
    const int n = VariNum(vari);
    if (n >= 0) fvaries[n].variinfo.FCaption = caption;
}

void tshownvaries::Delete(int varinum) {
    if (varinum < 0 || varinum >= fcount) return;
    fvaries.erase(fvaries.begin() + varinum);
    --fcount;
}
