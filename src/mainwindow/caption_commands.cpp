#include "mainwindow/caption_commands.h"

#include "foundation/number_format.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/chem_data.h"
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/display_scheme.h"
#include "scene/atom_bond_figures.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/scene.h"
#include "scene/scene_build.h"
#include "scene/shown_vectors.h"

#include <algorithm>

std::vector<TCaptionData> FSavedCaptions;

void SetDefaultAtomsCapInfoForAll(TMolecule& mol) { mol.SetDefaultAtomsCapInfo(); }

void DecAtomsCaptions(TMolecule& mol, TPicture& pic) {
    const double k = DrawScheme(pic).AtomPropLabelsSizeCoef;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        TCaptionData& c = mol.atoms[i]->caption;
        if (c.fstyle3d) continue;
        c.fSizeKoef = k;
        if (!c.fpropsize) c.ffont.SetHeight(Round(static_cast<double>(c.ffont.height) * c.fSizeKoef));
        mol.atoms[i]->StyleChanged();
    }
}

namespace capcmd_detail {

template <class F> void SetAtomCaptions(TMolecule& mol, F text) {
    mol.SetDefaultAtomsCapInfo();
    for (int i = 0; i < mol.AtomsCount; ++i) {
        mol.atoms[i]->caption.ftext = text(i);
        mol.atoms[i]->StyleChanged();
    }
}

} // namespace capcmd_detail

void SetAtomNumbersAsCaptions(TMolecule& mol) {
    capcmd_detail::SetAtomCaptions(mol, [](int i) { return IntToStr(i + 1); });
}

void SetAtomTypesAsCaptions(TMolecule& mol) {
    capcmd_detail::SetAtomCaptions(mol, [&mol](int i) { return AtomTypeName(mol.atoms[i]->typ); });
}

void SetAtomTypesNumbersAsCaptions(TMolecule& mol) {
    capcmd_detail::SetAtomCaptions(mol, [&mol](int i) { return AtomTypeName(mol.atoms[i]->typ) + IntToStr(i + 1); });
}

void SetAtomTypeGroupNumbersAsCaptions(TMolecule& mol) {
    capcmd_detail::SetAtomCaptions(mol, [&mol](int i) { return mol.atoms[i]->Name; });
}

void SetBondNumbersAsCaptions(TMolecule& mol) {
    for (int i = 0; i < mol.BondsCount; ++i) mol.bonds[i]->caption.SetText(IntToStr(i + 1));
}

void SetBondTypesAsCaptions(TMolecule& mol) {
    for (int i = 0; i < mol.BondsCount; ++i) {
        const std::string n = BondTypeName(mol.bonds[i]->Typ);
        mol.bonds[i]->caption.SetText(n.empty() ? std::string() : n.substr(0, 1));
    }
}

void ClearAllLabels(TMolecule& mol) {
    for (int i = 0; i < mol.AtomsCount; ++i) {
        mol.atoms[i]->caption.ftext.clear();
        mol.atoms[i]->StyleChanged();
    }
    for (int i = 0; i < mol.BondsCount; ++i) mol.bonds[i]->caption.SetText({});
}

void ClearLabelsExceptSelected(TMolecule& mol) {
    std::vector<char> sel(static_cast<size_t>(mol.AtomsCount), 0);
    for (int a : mol.selected.GetAsIntArray())
        if (a >= 0 && a < mol.AtomsCount) sel[static_cast<size_t>(a)] = 1;
    for (int i = 0; i < mol.AtomsCount; ++i)
        if (!sel[static_cast<size_t>(i)]) {
            mol.atoms[i]->caption.ftext.clear();
            mol.atoms[i]->StyleChanged();
        }
    for (int i = 0; i < mol.BondsCount; ++i)
        if (!sel[static_cast<size_t>(mol.bonds[i]->Atom1)] || !sel[static_cast<size_t>(mol.bonds[i]->Atom2)])
            mol.bonds[i]->caption.SetText({});
}

void SetCaptionOnSelectedAtoms(TMolecule& mol, const std::string& text) {
    for (int a : mol.selected.GetAsIntArray())
        if (a >= 0 && a < mol.AtomsCount) {
            mol.atoms[a]->caption.ftext = text;
            mol.atoms[a]->StyleChanged();
        }
}

namespace capcmd_detail {

// The last 3D caption among the scene figures from index 'from' on (null when none).
T3dCaption* LastCaptionSince(const TPicture& pic, int from) {
    for (int i = pic.numberoffigures - 1; i >= std::max(from, 0); --i)
        if (auto* c = dynamic_cast<T3dCaption*>(pic.scene[static_cast<size_t>(i)])) return c;
    return nullptr;
}

// A fixed label with the caption's text where the caption is drawn now, in its screen height.
void PutLabelFromCaption(TPicture& pic, TScene& scene, T3dCaption* c) {
    if (!c) return;
    c->RecountCoords(pic);
    if (!c->Visible) return;
    TPoint pos;
    std::int64_t h = 0;
    if (!c->GetDrawPos(pic, pos, h)) return;
    TFont f = c->ffont;
    f.height = h;
    AddObject(scene, new TStaticLabel(pic, c->ftext, f, pos));
}

void ReleaseSceneLabels(TPicture& pic, TScene& scene) {
    for (int i = 0; i < pic.numberofownputing; ++i) {
        auto* l = dynamic_cast<TPutingLabel*>(pic.OwnPuting[static_cast<size_t>(i)]);
        if (!l || !l->Visible) continue;
        AddObject(scene, new TStaticLabel(pic, l->fText, l->ffont, l->fpos));
        auto* fl = dynamic_cast<TFigureLabel*>(l);
        if (!fl || !fl->Lined) continue;
        AddObject(scene, new TPutingStaticLine({fl->downlinex1, fl->downliney}, {fl->downlinex2, fl->downliney}, fl->fpen));
        AddObject(scene, new TPutingStaticLine({fl->downlinex1, fl->downliney}, fl->flineto, fl->fpen));
    }
}

void ReleaseAtomCaptions(TMolecule& mol, TPicture& pic, TScene& scene) {
    for (int i = 0; i < mol.AtomsCount; ++i) {
        TAtom& a = *mol.atoms[i];
        const int from = pic.numberoffigures;
        GenerateAtomToScene(pic, scene, mol, i);
        if (!MoleculeFigures(scene).Atom(i).visible) continue;
        // The caption the atom has just drawn, if any: the atom's own rules decide whether it
        // shows (atom size, labels on selected atoms only); one painted on the sphere is no
        // figure of its own.
        if (!a.caption.IsNil() && a.caption.fOnAtom) PutLabelFromCaption(pic, scene, LastCaptionSince(pic, from));
        a.caption.ftext.clear();
        a.StyleChanged();
    }
}

void ReleaseBondCaptions(TMolecule& mol, TPicture& pic, TScene& scene) {
    for (int i = 0; i < mol.BondsCount; ++i) {
        TBond& b = *mol.bonds[i];
        const int from = pic.numberoffigures;
        GenerateBondFigures(pic, scene, mol, i);
        const TCaptionData& caption = b.Caption();
        if (!caption.IsNil() && caption.fOnAtom) {
            T3dCaption* c = AddCaptionToFigures(pic, caption.ftext, caption.ffont, caption.fpropsize,
                                                MoleculeFigures(scene).Bond(i).figures, 0.3 * caption.fSizeKoef);
            // Bonds drawn as lines have no figures to place it by: the caption they drew themselves.
            PutLabelFromCaption(pic, scene, c ? c : LastCaptionSince(pic, from));
        }
        b.caption.SetText({});
    }
}

void ReleaseVectorCaptions(TPicture& pic, TScene& scene, TShownVectors& vectors) {
    for (int i = 0; i < vectors.FVectorsCount; ++i) {
        const int from = pic.numberoffigures;
        vectors.GenerateVector(pic, scene, i);
        TShownVector& v = vectors.Vector(i);
        if (!v.caption.empty()) PutLabelFromCaption(pic, scene, LastCaptionSince(pic, from));
        v.caption.clear();
    }
}

} // namespace capcmd_detail

void ReleaseAllCaptions(TMolecule& mol, TPicture& pic, TScene& scene) {
    capcmd_detail::ReleaseSceneLabels(pic, scene);
    ClearScene(pic);
    MoleculeFigures(scene).ForgetFigures(mol);
    capcmd_detail::ReleaseAtomCaptions(mol, pic, scene);
    capcmd_detail::ReleaseBondCaptions(mol, pic, scene);
    capcmd_detail::ReleaseVectorCaptions(pic, scene, scene.ShownVectors);
    capcmd_detail::ReleaseVectorCaptions(pic, scene, scene.ConstantShownVectors);
    UniteOverlays(pic, scene);
}

void SaveAtomicCaptions(const TMolecule& mol) {
    FSavedCaptions.clear();
    for (int i = 0; i < mol.AtomsCount; ++i) FSavedCaptions.push_back(mol.atoms[i]->caption);
}

void SaveAtomicCaptionsAndShowNumbers(TMolecule& mol) {
    SaveAtomicCaptions(mol);
    SetAtomNumbersAsCaptions(mol);
}

void RestoreAtomicCaptions(TMolecule& mol) {
    // Atoms added since the save keep their captions; the list never reads past its end.
    const int n = std::min(mol.AtomsCount, static_cast<int>(FSavedCaptions.size()));
    for (int i = 0; i < n; ++i) {
        mol.atoms[i]->caption.ftext = FSavedCaptions[static_cast<size_t>(i)].ftext;
        mol.atoms[i]->caption.AssignPropsOnly(FSavedCaptions[static_cast<size_t>(i)]);
        mol.atoms[i]->StyleChanged();
    }
    FSavedCaptions.clear();
}

void ClearAtomicCaptions(TMolecule& mol) {
    for (int i = 0; i < mol.AtomsCount; ++i) mol.atoms[i]->caption.ftext.clear();
}

void SetShowHydrogens(TMolecule& mol, bool show) { mol.SceneParams.ShowHydrogens = show; }
void SetHideHydrogensWithCarbons(TMolecule& mol, bool hide) { mol.SceneParams.HideHidrogensWithCarbons = hide; }
void SetShowDummies(TMolecule& mol, bool show) { mol.SceneParams.ShowDummies = show; }

void RestoreHiddenAll(TMolecule& mol) {
    mol.SceneParams.ShowHydrogens = true;
    mol.SceneParams.ShowDummies = true;
    mol.SceneParams.HideHidrogensWithCarbons = false;
    mol.RestoreHiddenAtoms();
}

void SetShowVanDerWaalsSpheres(TMolecule& mol, bool show) {
    for (int i = 0; i < mol.AtomsCount; ++i) mol.atoms[i]->ShowVanSphere = show;
}

std::string SeveralAtomsPropsRefusal(const TMolecule& mol) { return mol.selected.selnum == 0 ? "At least 1 atom must be selected." : ""; }

namespace capcmd_detail {
std::string OneAtomRefusal(const TMolecule& mol, const char* click) {
    return mol.selected.selnum == 1 ? "" : std::string("One atom must be selected (or an atom must be double ") + click + ").";
}
std::string BondRefusal(TMolecule& mol, int& bondnum, const char* click) {
    bondnum = -1;
    if (mol.selected.selnum != 2) return std::string("Two atoms must be selected (or a bond must be double ") + click + ").";
    bondnum = mol.FindBond(mol.selected.AtomsFrom0(0), mol.selected.AtomsFrom0(mol.selected.selnum - 1));
    return bondnum < 0 ? "There is no bond between selected atoms" : "";
}
} // namespace capcmd_detail

std::string OneAtomPropsRefusal(const TMolecule& mol) { return capcmd_detail::OneAtomRefusal(mol, "left-clicked"); }
std::string BondPropsRefusal(TMolecule& mol, int& bondnum) { return capcmd_detail::BondRefusal(mol, bondnum, "left-clicked"); }
std::string OneAtomStyleRefusal(const TMolecule& mol) { return capcmd_detail::OneAtomRefusal(mol, "right-clicked"); }
std::string BondStyleRefusal(TMolecule& mol, int& bondnum) { return capcmd_detail::BondRefusal(mol, bondnum, "right-clicked"); }
