#include "mainwindow/camera_commands.h"

#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"
#include "scene/molecule_view.h"

#include <cmath>
#include <cstdlib>

double lastkamzx = 0;

bool ScaleToFitShift(const TMolecule& mol, TPicture& pic, TVect& v, const std::vector<TVect>& frame) {
    if (mol.AtomsCount <= 0) return false;
    MoveToScale(pic, mol, v, frame);
    return true;
}

bool ScaleSceneToFitNow(const TMolecule& mol, TPicture& pic, const std::vector<TVect>& frame) {
    TVect v;
    if (!ScaleToFitShift(mol, pic, v, frame)) return false;
    MoveKamera(pic, v);
    return true;
}

void SetRotationCenter(TMolecule& mol, TPicture& pic) { pic.RotationPoint = mol.selected.selnum > 0 ? mol.MidOfSelected() : mol.MidOfVisible(); }

bool SwitchToIsometry(const TMolecule& mol, TPicture& pic) {
    if (pic.Isometry) return false;
    lastkamzx = pic.kamzx;
    SetAngleOfView(pic, ViewAngles[1]);
    pic.Isometry = true;
    ScaleSceneToFitNow(mol, pic);
    return true;
}

bool SwitchToPerspective(const TMolecule& mol, TPicture& pic) {
    if (!pic.Isometry) return false;
    pic.kamzx = lastkamzx;
    pic.kamzy = pic.optionsvycoef * pic.kamzx;
    pic.Isometry = false;
    ScaleSceneToFitNow(mol, pic);
    return true;
}

void ShowHideAxes(TMolecule& mol, TPicture& pic, TScene& scene, bool doshow, bool centertomolecule) {
    scene.ConstantShownVectors.Clear();
    if (!doshow) return;
    const TScheme& s = DrawScheme(pic);
    const double c = s.GetVectFinalLengthCoef(vtAxes, mol.GetCurMolSize());
    double len = 1.25;
    if (c * 1.25 < 1.5 && c > 0) len = 1.5 / c;
    const double r = std::abs(double(s.AxesLabelsFont.height)) * 0.0125;
    const TVect o = centertomolecule && mol.AtomsCount > 0 ? mol.MidOfAll() : TVect{0, 0, 0};
    scene.ConstantShownVectors.AddVector(pic, o, TVect{len, 0, 0}, vtAxes, "X", 2 * r + 1, r, 0.5);
    scene.ConstantShownVectors.AddVector(pic, o, TVect{0, len, 0}, vtAxes, "Y", 2 * r + 1, r, 0.5);
    scene.ConstantShownVectors.AddVector(pic, o, TVect{0, 0, len}, vtAxes, "Z", 2 * r + 1, r, 0.5);
}
