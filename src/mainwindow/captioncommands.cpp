#include "mainwindow/captioncommands.h"

#include "foundation/delphiformat.h"
#include "molecule/Molecules.h"
#include "molecule/chemdata_u.h"
#include "render/drawmol.h"
#include "scene/schemes_u.h"

#include <algorithm>

std::vector<std::string> FSavedCaptions;

void SetDefaultAtomsCapInfoForAll() { SetDefaultAtomsCapInfo(); }

void DecAtomsCaptions() {
    const double k = DrawScheme().AtomPropLabelsSizeCoef;
    for (int i = 0; i < AtomsCount; ++i) {
        TCaptionData& c = atoms[i]->caption;
        if (c.fstyle3d) continue;
        c.fSizeKoef = k;
        if (!c.fpropsize) c.ffont.SetHeight(Round(static_cast<double>(c.ffont.height) * c.fSizeKoef));
        atoms[i]->StyleChanged();
    }
}

namespace capcmd_detail {

template <class F> void SetAtomCaptions(F text) {
    SetDefaultAtomsCapInfo();
    for (int i = 0; i < AtomsCount; ++i) {
        atoms[i]->caption.ftext = text(i);
        atoms[i]->StyleChanged();
    }
}

} // namespace capcmd_detail

void SetAtomNumbersAsCaptions() {
    capcmd_detail::SetAtomCaptions([](int i) { return IntToStr(i + 1); });
}

void SetAtomTypesAsCaptions() {
    capcmd_detail::SetAtomCaptions([](int i) { return AtomTypeName(atoms[i]->typ); });
}

void SetAtomTypesNumbersAsCaptions() {
    capcmd_detail::SetAtomCaptions([](int i) { return AtomTypeName(atoms[i]->typ) + IntToStr(i + 1); });
}

void SetAtomTypeGroupNumbersAsCaptions() {
    capcmd_detail::SetAtomCaptions([](int i) { return atoms[i]->Name; });
}

void SetBondNumbersAsCaptions() {
    for (int i = 0; i < BondsCount; ++i) bonds[i]->caption.ftext = IntToStr(i + 1);
}

void SetBondTypesAsCaptions() {
    for (int i = 0; i < BondsCount; ++i) {
        const std::string n = BondTypeName(bonds[i]->Typ);
        bonds[i]->caption.ftext = n.empty() ? std::string() : n.substr(0, 1);
    }
}

void ClearAllLabels() {
    for (int i = 0; i < AtomsCount; ++i) {
        atoms[i]->caption.ftext.clear();
        atoms[i]->StyleChanged();
    }
    for (int i = 0; i < BondsCount; ++i) bonds[i]->caption.ftext.clear();
}

void ClearLabelsExceptSelected() {
    std::vector<char> sel(static_cast<size_t>(AtomsCount), 0);
    for (int a : selected.GetAsIntArray())
        if (a >= 0 && a < AtomsCount) sel[static_cast<size_t>(a)] = 1;
    for (int i = 0; i < AtomsCount; ++i)
        if (!sel[static_cast<size_t>(i)]) {
            atoms[i]->caption.ftext.clear();
            atoms[i]->StyleChanged();
        }
    for (int i = 0; i < BondsCount; ++i)
        if (!sel[static_cast<size_t>(bonds[i]->Atom1)] || !sel[static_cast<size_t>(bonds[i]->Atom2)])
            bonds[i]->caption.ftext.clear();
}

void SetCaptionOnSelectedAtoms(const std::string& text) {
    for (int a : selected.GetAsIntArray())
        if (a >= 0 && a < AtomsCount) {
            atoms[a]->caption.ftext = text;
            atoms[a]->StyleChanged();
        }
}

void SaveAtomicCaptions() {
    FSavedCaptions.clear();
    for (int i = 0; i < AtomsCount; ++i) FSavedCaptions.push_back(atoms[i]->caption.ftext);
}

void SaveAtomicCaptionsAndShowNumbers() {
    SaveAtomicCaptions();
    SetAtomNumbersAsCaptions();
}

void RestoreAtomicCaptions() {
    // Atoms added since the save keep their captions; the list never reads past its end.
    const int n = std::min(AtomsCount, static_cast<int>(FSavedCaptions.size()));
    for (int i = 0; i < n; ++i) {
        atoms[i]->caption.ftext = FSavedCaptions[static_cast<size_t>(i)];
        atoms[i]->StyleChanged();
    }
    FSavedCaptions.clear();
}

void ClearAtomicCaptions() {
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->caption.ftext.clear();
}

void SetShowHydrogens(bool show) { SceneParams.ShowHydrogens = show; }
void SetHideHydrogensWithCarbons(bool hide) { SceneParams.HideHidrogensWithCarbons = hide; }
void SetShowDummies(bool show) { SceneParams.ShowDummies = show; }

void RestoreHiddenAll() {
    SceneParams.ShowHydrogens = true;
    SceneParams.ShowDummies = true;
    SceneParams.HideHidrogensWithCarbons = false;
    RestoreHiddenAtoms();
}

void SetShowVanDerWaalsSpheres(bool show) {
    for (int i = 0; i < AtomsCount; ++i) atoms[i]->ShowVanSphere = show;
}

std::string SeveralAtomsPropsRefusal() { return selected.selnum == 0 ? "At least 1 atom must be selected." : ""; }

std::string OneAtomPropsRefusal() {
    return selected.selnum == 1 ? "" : "One atom must be selected (or an atom must be double left-clicked).";
}

std::string BondPropsRefusal(int& bondnum) {
    bondnum = -1;
    if (selected.selnum != 2) return "Two atoms must be selected (or a bond must be double left-clicked).";
    bondnum = FindBond(selected.AtomsFrom0(0), selected.AtomsFrom0(1));
    return bondnum < 0 ? "There is no bond between selected atoms" : "";
}
