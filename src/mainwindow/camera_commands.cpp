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

bool ScaleToFitShift(TPicture& pic, TVect& v) {
    if (CurrentMolecule().AtomsCount <= 0) return false;
    MoveToScale(pic, CurrentMolecule(), v);
    return true;
}

bool ScaleSceneToFitNow(TPicture& pic) {
    TVect v;
    if (!ScaleToFitShift(pic, v)) return false;
    MoveKamera(pic, v);
    return true;
}

void SetRotationCenter(TPicture& pic) { pic.RotationPoint = CurrentMolecule().selected.selnum > 0 ? CurrentMolecule().MidOfSelected() : CurrentMolecule().MidOfVisible(); }

bool SwitchToIsometry(TPicture& pic) {
    if (pic.Isometry) return false;
    lastkamzx = pic.kamzx;
    SetAngleOfView(pic, ViewAngles[1]);
    pic.Isometry = true;
    ScaleSceneToFitNow(pic);
    return true;
}

bool SwitchToPerspective(TPicture& pic) {
    if (!pic.Isometry) return false;
    pic.kamzx = lastkamzx;
    pic.kamzy = pic.optionsvycoef * pic.kamzx;
    pic.Isometry = false;
    ScaleSceneToFitNow(pic);
    return true;
}

void ShowHideAxes(TPicture& pic, TScene& scene, bool doshow, bool centertomolecule) {
    scene.ConstantShownVectors.Clear();
    if (!doshow) return;
    const TScheme& s = DrawScheme(pic);
    const double c = s.GetVectFinalLengthCoef(vtAxes, CurrentMolecule().GetCurMolSize());
    double len = 1.25;
    if (c * 1.25 < 1.5 && c > 0) len = 1.5 / c;
    const double r = std::abs(double(s.AxesLabelsFont.height)) * 0.0125;
    const TVect o = centertomolecule && CurrentMolecule().AtomsCount > 0 ? CurrentMolecule().MidOfAll() : TVect{0, 0, 0};
    scene.ConstantShownVectors.AddVector(pic, o, TVect{len, 0, 0}, vtAxes, "X", 2 * r + 1, r, 0.5);
    scene.ConstantShownVectors.AddVector(pic, o, TVect{0, len, 0}, vtAxes, "Y", 2 * r + 1, r, 0.5);
    scene.ConstantShownVectors.AddVector(pic, o, TVect{0, 0, len}, vtAxes, "Z", 2 * r + 1, r, 0.5);
}
