// Automatic completion of a Z-matrix: the next line planned from the bonds and angles of
// the atoms already placed.
#include "jobs/zmatrix_builder.h"

#include <algorithm>
#include <cmath>

#include "foundation/geometry.h"
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/chem_data.h"

bool TZmatBuilder::BeginAutoComplete() {
    if (FAutoCompleteMode) return false;
    FAutoCompleteMode = true;
    FAutoCompleteStopped = false;
    FBadForLinearity.assign(static_cast<size_t>(std::max(FMol->AtomsCount, 0)), false);
    FinishCurParam();
    FAllowAtomClick = true;
    if (FAtomChoosing) FinishCurItem();
    FCurItemFinished = true;
    FAtomChoosing = true;
    FParChoosing = 3;
    FAutoActions.clear();
    RefillKinds();
    Changed();
    return true;
}

bool TZmatBuilder::AutoCompleteStep() {
    if (!FAutoCompleteMode) return false;
    if (FAutoCompleteStopped) {
        FAutoCompleteMode = false;
        FAutoActions.clear();
        return false;
    }
    if (FAutoActions.empty()) {
        if (FZmat.FItemsCount >= FMol->AtomsCount) {
            FAutoCompleteMode = false;
            Show();
            return false;
        }
        if (!PlanNextLine()) {
            FAutoCompleteMode = false;
            throw EQuorvantaError("Unknown error.");
        }
    }
    const std::function<void()> action = FAutoActions.front();
    FAutoActions.pop_front();
    action();
    return true;
}

void TZmatBuilder::AutoComplete() {
    if (!BeginAutoComplete()) return;
    while (AutoCompleteStep()) {
    }
}

bool TZmatBuilder::PlanNextLine() {
    TMolecule& mol = *FMol;
    const int lines = FZmat.FItemsCount;
    const auto bondedZ = [this, &mol](int atom) {
        std::vector<int> res;
        for (int b = 0; b < mol.BondsCount; ++b) {
            const TBond& bd = *mol.bonds[static_cast<size_t>(b)];
            const int other = bd.Atom1 == atom ? bd.Atom2 : bd.Atom2 == atom ? bd.Atom1 : -1;
            if (other >= 0 && InZmat(other) && std::find(res.begin(), res.end(), other) == res.end()) res.push_back(other);
        }
        return res;
    };
    const auto firstZ = [this, &mol](std::initializer_list<int> except) {
        for (int a = 0; a < mol.AtomsCount; ++a)
            if (InZmat(a) && std::find(except.begin(), except.end(), a) == except.end()) return a;
        return -1;
    };
    const auto bad = [this](int a) { return a >= 0 && a < static_cast<int>(FBadForLinearity.size()) && FBadForLinearity[static_cast<size_t>(a)]; };
    for (int attempt = 0; attempt <= mol.AtomsCount + 1; ++attempt) {
        // The new atom.
        int atom = -1;
        for (int b = 0; b < mol.BondsCount && atom < 0; ++b) {
            const TBond& bd = *mol.bonds[static_cast<size_t>(b)];
            int out = -1;
            if (InZmat(bd.Atom1) && !InZmat(bd.Atom2)) out = bd.Atom2;
            else if (InZmat(bd.Atom2) && !InZmat(bd.Atom1)) out = bd.Atom1;
            if (out >= 0 && !(FAvoidLinearAngles && bad(out))) atom = out;
        }
        for (int a = 0; a < mol.AtomsCount && atom < 0; ++a)
            if (!InZmat(a)) atom = a;
        if (atom < 0) return false;
        std::vector<int> refs;
        bool retry = false;
        if (lines > 0) {
            std::vector<int> rejd, reja;
            for (int pass = 1; pass <= 2 && refs.empty() && !retry; ++pass) {
                while (true) {
                    int d = -1;
                    for (int c : bondedZ(atom))
                        if (pass == 2 || std::find(rejd.begin(), rejd.end(), c) == rejd.end()) {
                            d = c;
                            break;
                        }
                    if (d < 0) {
                        if (pass == 1) break;
                        d = firstZ({});
                    }
                    if (lines == 1) {
                        refs = {d};
                        break;
                    }
                    int a = -1;
                    double best = 1000;
                    for (int c : bondedZ(d)) {
                        if (c == atom || (pass == 1 && std::find(reja.begin(), reja.end(), c) != reja.end())) continue;
                        const double ang = mol.AtomsAngle(atom, d, c) * CRadToDegCoef;
                        if (ang < best) {
                            best = ang;
                            a = c;
                        }
                    }
                    if (a >= 0 && FAvoidLinearAngles && best > 179.5) {
                        if (bad(atom)) {
                            FAvoidLinearAngles = false;
                        } else {
                            if (atom < static_cast<int>(FBadForLinearity.size())) FBadForLinearity[static_cast<size_t>(atom)] = true;
                            retry = true;
                            break;
                        }
                    }
                    if (a < 0) {
                        if (pass == 1) {
                            rejd.push_back(d);
                            continue;
                        }
                        a = firstZ({d});
                    }
                    if (lines == 2) {
                        refs = {d, a};
                        break;
                    }
                    int t = -1;
                    best = 1000;
                    std::vector<int> cands = bondedZ(a);
                    for (int c : bondedZ(d)) cands.push_back(c);
                    for (int c : cands) {
                        if (c == d || c == a || c == atom) continue;
                        const double ang = mol.AtomsAngle(d, a, c) * CRadToDegCoef;
                        if (ang < best) {
                            best = ang;
                            t = c;
                        }
                    }
                    if (t < 0) {
                        if (pass == 1) {
                            reja.push_back(a);
                            continue;
                        }
                        t = firstZ({d, a});
                    }
                    refs = {d, a, t};
                    break;
                }
            }
            if (retry) continue;
            if (refs.empty() || std::find(refs.begin(), refs.end(), -1) != refs.end()) return false;
        }
        const bool dummy = mol.atoms[static_cast<size_t>(atom)]->typ == 0;
        const auto must = [](bool ok) {
            if (!ok) throw EQuorvantaError("Unknown error.");
        };
        FAutoActions.push_back([this, atom, must] { must(AtomClick(atom)); });
        for (int r : refs) {
            FAutoActions.push_back([this, r, must] { must(AtomClick(r)); });
            FAutoActions.push_back([this, dummy] { ChooseAssign(dummy ? 0 : 1); });
            FAutoActions.push_back([this] { Ok(); });
        }
        return true;
    }
    return false;
}
