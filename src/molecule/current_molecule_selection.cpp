// The ordered selection of the current molecule and the current parameter it defines.
#include <algorithm>
#include <unordered_map>

#include "foundation/number_format.h"
#include "molecule/current_molecule.h"

TSelected& TSelected::operator=(const TSelected& other) {
    selnum = other.selnum;
    graynum1 = other.graynum1;
    graynum2 = other.graynum2;
    firstvari = other.firstvari;
    lastvari = other.lastvari;
    selatoms = other.selatoms;
    return *this;
}

void TSelected::SetGrayFlag(int atomnum, bool whiteselect) const {
    if (!FOwner) return;
    auto& atoms = FOwner->atoms;
    if (atomnum >= 0 && atomnum < FOwner->AtomsCount && atoms[atomnum]) atoms[atomnum]->GraySelection = !whiteselect;
}

void TSelected::AfterChange() {
    WatchVaries();
    if (FOwner) FOwner->WatchCurVari();
}

void TSelected::WatchVaries() {
    firstvari = 1;
    lastvari = selnum;
    graynum1 = 0;
    graynum2 = 0;
}

void TSelected::AddSelected(int atomnum, bool allowdeselect) {
    if (FOwner) FOwner->AddSelected(atomnum, true, allowdeselect);
}

void TSelected::AddSelected(const std::vector<int>& atomnums) {
    const int newnum = selnum + int(atomnums.size());
    if (SelCapacity() <= newnum) SetSelCapacity(newnum + 3000);
    for (int a : atomnums) {
        ++selnum;
        selatoms[selnum].atomnum = a;
        selatoms[selnum].whiteselect = true;
        SetGrayFlag(a, true);
    }
    AfterChange();
}

void TSelected::AddSelectedCheckAlready(const std::vector<int>& atomnums) {
    std::vector<int> add;
    for (int a : atomnums)
        if (FindAtomInSelected(a) < 0 && std::find(add.begin(), add.end(), a) == add.end()) add.push_back(a);
    AddSelected(add);
}

void TSelected::AnyAddSelected(const std::vector<int>& atomnums, TRectSelMode addselmode) {
    const std::vector<int> S = GetAsIntArray();
    std::unordered_map<int, bool> white;
    for (int i = 1; i <= selnum; ++i) white.emplace(selatoms[i].atomnum, selatoms[i].whiteselect);
    auto inS = [&](int a) { return white.count(a) > 0; };
    auto inN = [&](int a) { return std::find(atomnums.begin(), atomnums.end(), a) != atomnums.end(); };
    std::vector<int> res;
    switch (addselmode) {
    case rsmMakeSel: res = atomnums; break;
    case rsmAddSel:
        res = S;
        for (int a : atomnums)
            if (!inS(a)) res.push_back(a);
        break;
    case rsmDeSel:
        for (int a : S)
            if (!inN(a)) res.push_back(a);
        break;
    case rsmInverseSel: {
        std::vector<int> all = S;
        for (int a : atomnums)
            if (!inS(a)) all.push_back(a);
        for (int a : all)
            if (inS(a) != inN(a)) res.push_back(a);
        break;
    }
    case rsmKeepSel:
        for (int a : S)
            if (inN(a)) res.push_back(a);
        break;
    }
    selnum = 0;
    AddSelected(res);
    // Entries that were selected before keep their kind; new ones are white.
    for (int i = 1; i <= selnum; ++i) {
        auto it = white.find(selatoms[i].atomnum);
        if (it != white.end()) {
            selatoms[i].whiteselect = it->second;
            SetGrayFlag(selatoms[i].atomnum, it->second);
        }
    }
}

int TSelected::FindAtomInSelected(int atomnum) const {
    for (int i = 1; i <= selnum; ++i)
        if (selatoms[i].atomnum == atomnum) return i;
    return -1;
}

void TSelected::DeselectAtom(int atomnum) {
    const int p = FindAtomInSelected(atomnum);
    if (p < 0) return;
    for (int i = p; i < selnum; ++i) selatoms[i] = selatoms[i + 1];
    --selnum;
    AfterChange();
}

void TSelected::DeselectAll() {
    selnum = 0;
    AfterChange();
}

std::vector<int> TSelected::GetAsIntArray() const {
    std::vector<int> res(selnum);
    for (int i = 1; i <= selnum; ++i) res[i - 1] = selatoms[i].atomnum;
    return res;
}

std::vector<int> TSelected::GetSelectedOrAllAsIntArray() const {
    if (selnum > 0 || !FOwner) return GetAsIntArray();
    return FOwner->GetAllAtomsArray();
}

bool TSelected::GetVari(TVariInfo& res) const {
    switch (selnum) {
    case 2: res = RangeVari(selatoms[1].atomnum, selatoms[2].atomnum); return true;
    case 3: res = AngleVari(selatoms[1].atomnum, selatoms[2].atomnum, selatoms[3].atomnum); return true;
    case 4:
        res = Angle2Vari(selatoms[1].atomnum, selatoms[2].atomnum, selatoms[3].atomnum, selatoms[4].atomnum);
        return true;
    default: return false;
    }
}

TVariInfo TSelected::GetVariOrExcept() const {
    TVariInfo v;
    if (!GetVari(v)) throw EQuorvantaError("2,3 or 4 atoms must be selected.");
    return v;
}

// ---- Unit operations

void TMolecule::AddSelected(int atomnum, bool whiteselect, bool allowdeselect) {
    const int p = selected.FindAtomInSelected(atomnum);
    if (p >= 0) {
        if (!allowdeselect) return;
        for (int i = p; i < selected.selnum; ++i) selected.selatoms[i] = selected.selatoms[i + 1];
        --selected.selnum;
    } else {
        ++selected.selnum;
        while (selected.SelCapacity() <= selected.selnum) selected.SetSelCapacity(selected.SelCapacity() + 750);
        selected.selatoms[selected.selnum].atomnum = atomnum;
        selected.selatoms[selected.selnum].whiteselect = whiteselect;
        selected.SetGrayFlag(atomnum, whiteselect);
    }
    selected.AfterChange();
}

std::vector<int> TMolecule::AllSelectedArray() { return selected.GetAsIntArray(); }
std::vector<int> TMolecule::GetSelectedAtomsArray() { return selected.GetAsIntArray(); }

void TMolecule::SetSelectedFromArray(const std::vector<int>& arr) {
    selected.DeselectAll();
    for (int n : arr) AddSelected(n, true, false);
}

void TMolecule::DeselectAll() { selected.DeselectAll(); }

void TMolecule::CurSelectedArray(std::vector<int>* branch1, std::vector<int>* midbranch, std::vector<int>* branch2) {
    if (branch1) {
        branch1->clear();
        if (selected.graynum1 > 0)
            for (int i = 1; i <= selected.firstvari - 1; ++i) branch1->push_back(selected.selatoms[i].atomnum);
    }
    if (branch2) {
        branch2->clear();
        if (selected.graynum2 > 0)
            for (int i = selected.lastvari + 1; i <= selected.selnum; ++i) branch2->push_back(selected.selatoms[i].atomnum);
    }
    if (midbranch) {
        midbranch->clear();
        if (selected.selnum > 0)
            for (int i = selected.firstvari; i <= selected.lastvari; ++i) midbranch->push_back(selected.selatoms[i].atomnum);
    }
}

void TMolecule::ExpandSelection() {
    std::vector<int> res = AtomsFirstBondedToGroup(selected.GetAsIntArray(), false, false);
    for (int a : selected.GetAsIntArray()) res.push_back(a);
    SetSelectedFromArray(res);
}

void TMolecule::ExpandSelectionSimple() { ExpandSelection(); }

void TMolecule::UpdateAtomsSelectionProps(bool setstylechanged) {
    std::vector<char> sel(AtomsCount, 0);
    for (int i = 1; i <= selected.selnum; ++i) {
        const int a = selected.selatoms[i].atomnum;
        if (a >= 0 && a < AtomsCount) sel[a] = 1;
    }
    for (int i = 0; i < AtomsCount; ++i) {
        const bool now = sel[i] != 0;
        if (setstylechanged && atoms[i]->Selected != now) atoms[i]->StyleChanged();
        atoms[i]->Selected = now;
    }
}

// ---- Parameters of the current molecule

double TMolecule::GetVariValue(const TVariInfo& vari) const {
    if (!VariAtomsInRange(vari, AtomsCount)) return 0;
    switch (vari.typ) {
    case vtRange: return AtomsRange(vari.num1, vari.num2);
    case vtAngle: return AtomsAngle(vari.num1, vari.num2, vari.num3);
    case vtAngle2: return AtomsAngle2(vari.num1, vari.num2, vari.num3, vari.num4);
    default: return 0;
    }
}

std::string TMolecule::GetVariValueAsText(const TVariInfo& vari, int digcount) const {
    double v = GetVariValue(vari);
    if (vari.typ != vtRange) v *= 57.295779513082320877;
    return Format("%." + std::to_string(std::max(0, digcount)) + "f", {v});
}

bool TMolecule::VariesSimilar(const TVariInfo& vari1, const TVariInfo& vari2) {
    if (vari1.typ != vari2.typ) return false;
    const int n = VariTypeDigsCount(vari1.typ);
    if (n == 0) return false;
    if (!VariAtomsInRange(vari1, AtomsCount) || !VariAtomsInRange(vari2, AtomsCount)) return false;
    auto t1 = [&](int i) { return atoms[vari1.Num(i)]->typ; };
    auto t2 = [&](int i) { return atoms[vari2.Num(i)]->typ; };
    if (vari1.typ == vtAngle2) {
        const bool ends = (t1(0) == t2(0) && t1(3) == t2(3)) || (t1(0) == t2(3) && t1(3) == t2(0));
        const bool mids = (t1(1) == t2(1) && t1(2) == t2(2)) || (t1(1) == t2(2) && t1(2) == t2(1));
        return ends && mids;
    }
    bool same = true, rev = true;
    for (int i = 0; i < n; ++i) {
        if (t1(i) != t2(i)) same = false;
        if (t1(i) != t2(n - 1 - i)) rev = false;
    }
    return same || rev;
}

void TMolecule::WatchCurVari() {
    TVariInfo v;
    if (!selected.GetVari(v) || !VariAtomsInRange(v, AtomsCount)) {
        hascurvari = false;
        return;
    }
    static_cast<TVariInfo&>(curvari) = v;
    hascurvari = true;
    CurSelectedArray(&curvari.branch1, nullptr, &curvari.branch2);
    WatchAtomsPosArray();
    curvalue = AtomsPosArray.VariValue(v);
}

TValuedVari TMolecule::GetFullCurVari(double newvalue, bool symmetric) {
    TValuedVari res;
    res.vari = curvari;
    res.value = newvalue;
    res.othervalue = false;
    if (res.vari.branch1.empty() && res.vari.branch2.empty()) {
        bool cycled = false;
        GetBranchesWithBonds(res.vari, symmetric, cycled);
    }
    return res;
}

TValuedVari TMolecule::CurMolVariFromString(const std::string& str) { return VariFromString(str, AtomsCount); }
