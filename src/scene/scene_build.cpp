#include "scene/scene_build.h"

#include "molecule/mol_data_aromatic_rings.h"
#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "molecule/molecule_shot.h"
#include "render/draw_frame.h"
#include "render/figure_factory.h"
#include "render/id_buffer.h"
#include "scene/atom_bond_figures.h"
#include "scene/scene.h"
#include "scene/scene_stamp.h"
#include "scene/scheme_list_state.h"
#include "scene/isosurface_figures.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_objects.h"
#include "scene/shown_parameter_figures.h"
#include "scene/molecule_display.h"
#include "scene/shown_vectors.h"
#include "scene/tool_spheres.h"

#include <algorithm>

std::vector<TArCycleData> GetArCyclesDataArray(const TMolecule& mol) {
    const std::unique_ptr<TMolData> data = mol.GetCurMolData();
    if (!data) return {};
    return GetArCyclesData(*data);
}

void GenerateAtomToScene(TPicture& pic, TScene& scene, TMolecule& mol, int atomnum) {
    if (atomnum < 0 || atomnum >= mol.AtomsCount || !mol.atoms[atomnum]) return;
    const bool visible = mol.AtomIsVisible(atomnum);
    MoleculeFigures(scene).Atom(atomnum).visible = visible;
    if (visible) GenerateAtomFigures(pic, scene, mol, atomnum);
    else MoleculeFigures(scene).Atom(atomnum).sphere = nullptr;
}

namespace scenebuildimpl {
// The ring data gives a direction in the ring plane; the circle figure wants the plane's normal
// (else a ring seen face-on would get a circle of radius 0). The ring atoms are the atoms
// nearest to the centre; the one most across the given direction fixes the plane.
TVect RingPlaneNormal(const TMolecule& mol, const TArCycleData& r) {
    const TVect inplane = NormalizedVect(r.PlaneNormalOrient);
    double nearest = 1e30;
    for (int i = 0; i < mol.AtomsCount; ++i) nearest = std::min(nearest, CoordsDist(mol.atoms[i]->pos, r.CentPos));
    TVect best;
    double bestlen = 0;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TVect d = SubstrVects(mol.atoms[i]->pos, r.CentPos);
        if (d.VectRad() > nearest * 1.3 + 0.05) continue;
        const TVect n = VectMult(inplane, d);
        if (n.VectRad() > bestlen) {
            bestlen = n.VectRad();
            best = n;
        }
    }
    return bestlen > 1e-6 ? NormalizedVect(best) : inplane;
}

void AddSelectionBorders(TPicture& pic, TScene& scene, const TMolecule& mol) {
    for (int k = 1; k <= mol.selected.selnum && k < static_cast<int>(mol.selected.selatoms.size()); ++k) {
        const tseltype& e = mol.selected.selatoms[k];
        TSphere* sphere = MoleculeFigures(scene).AtomSphere(mol, e.atomnum);
        if (e.atomnum < 0 || e.atomnum >= mol.AtomsCount || !sphere) continue;
        auto* border = new TFigureBorder();
        GrowOwnPuting(pic);
        pic.OwnPuting[pic.numberofownputing - 1] = border;
        border->SetSelectedFigure(sphere, e.whiteselect);
    }
}
// Every figure of the picture made anew from the molecule as it shows.
void BuildFigures(TPicture& pic, TScene& scene, TMolecule& mol) {
    pic.Work.CountBuild();
    TakeSchemeLabels(pic, mol);
    DropVectorsOfClearedMolecule(scene, mol);
    pic.ShadowsOffForSize = TooBigForShadows(mol);
    pic.fullzbuffering = pic.NeedTotalZBuffer;
    mol.UpdateAtomsSelectionProps(true);
    std::vector<TArCycleData> rings;
    if (DrawScheme(pic).Is2dStyle()) rings = GetArCyclesDataArray(mol);
    scene.CurrentMoleculeHasAromaticCycles = !rings.empty();
    // An object of the user stays picked; the figures' own labels and borders are made anew.
    if (FindObject(scene, pic.SelectedObject) < 0) pic.SelectedObject = nullptr;
    ClearScene(pic);
    MoleculeFigures(scene).ForgetFigures(mol);
    MoleculeFigures(scene).Trim(mol.AtomsCount, mol.BondsCount);
    MoleculeFigures(scene).TakeLight(OwnMapsLight(pic));
    pic.maxid = 0;
    for (int i = 0; i < mol.AtomsCount; ++i) GenerateAtomToScene(pic, scene, mol, i);
    for (int i = 0; i < mol.BondsCount; ++i)
        if (mol.bonds[i]) GenerateBondFigures(pic, scene, mol, i);
    GenerateShownVaries(pic, scene, mol, mol.ShownVaries);
    GenerateShownVaries(pic, scene, mol, mol.InstantVaries);
    scene.ShownVectors.Generate(pic, scene, mol);
    scene.ConstantShownVectors.Generate(pic, scene, mol);
    scene.IsoData.Generate(pic);
    for (TIsoData* d : scene.OtherIsoData)
        if (d) d->Generate(pic);
    for (int i = 0; i < OtherIsoDataCount(scene); ++i) KeptIsoData(scene, i)->Generate(pic);
    GenerateToolSpheres(pic, scene);
    if (!rings.empty()) {
        const TPen& pen = DrawScheme(pic).bondsinfo[btAromatic].F2dStick1Pen;
        for (const TArCycleData& r : rings) AddArCycleToFigures(pic, r.CentPos, scenebuildimpl::RingPlaneNormal(mol, r), pen, r.CycleRad);
    }
    if (DrawScheme(pic).SelectAtomsWithBorder) scenebuildimpl::AddSelectionBorders(pic, scene, mol);
    UniteOverlays(pic, scene);
    SetSceneOverlapping(pic);
    WatchObjectsInScene(pic);
    scene.BuiltWithVectorEdits = scene.ShownVectors.Edits;
}

// Every figure of the picture made anew from the molecule: a frame it keeps frozen is built as a
// shot, its structure in the atoms for the time of the build.
void BuildScene(TPicture& pic, TScene& scene, TMolecule& mol) {
    if (ShownFrozenFrame(mol)) {
        TMoleculeShot shot(mol);
        shot.ShowFrozenFrame();
        BuildFigures(pic, scene, mol);
    } else {
        BuildFigures(pic, scene, mol);
    }
    // What the figures show, as the build leaves it (the build settles the labels and styles).
    scene.BuiltFrom = pic.SceneStamp = SceneSourceStamp(pic, scene, mol);
}

} // namespace scenebuildimpl

void GenerateScene(const TSceneBuildKey&, TPicture& pic, TScene& scene, TMolecule& mol) { scenebuildimpl::BuildScene(pic, scene, mol); }

void BuildFrameScene(const TLoopFrame&, TPicture& pic, TScene& scene, TMolecule& mol) {
    scenebuildimpl::BuildScene(pic, scene, mol);
}

bool FindAFigure(TScene& scene, const TMolecule& mol, int x, int y, int& num, bool& isbond) {
    double zmin = 1e20;
    int cand = -1;
    bool candbond = false;
    for (int i = 0; i < mol.AtomsCount; ++i) {
        double z = 0;
        if (mol.AtomIsVisible(i) && AtomPointInSelf(scene, mol, i, x, y, z) && z < zmin) {
            cand = i;
            candbond = false;
            zmin = z;
        }
    }
    for (int i = 0; i < mol.BondsCount; ++i) {
        double z = 0;
        if (mol.bonds[i] && BondPointInSelf(scene, mol, i, x, y, z) && z < zmin) {
            cand = i;
            candbond = true;
            zmin = z;
        }
    }
    if (cand < 0) return false;
    num = cand;
    isbond = candbond;
    return true;
}

bool AllAtomsWithinScreen(TPicture& pic, TScene& scene, const TMolecule& mol) {
    for (int i = 0; i < mol.AtomsCount; ++i)
        if (!AtomWithinScreen(pic, scene, mol, i)) return false;
    return true;
}
