#pragma once
// Commands that place the camera rather than change the molecule: fitting, the rotation centre,
// isometric and perspective projection and the coordinate axes. The flights themselves run in
// the motion loop; these functions compute their targets and change the renderer's camera.
#include "foundation/geometry.h"

#include <vector>

class TMolecule;
struct TPicture;
struct TScene;

// The view shift that centres and fits the molecule with the frame points shown with it
// (ShownFramePoints); false when it has no atoms.
bool ScaleToFitShift(const TMolecule& mol, TPicture& pic, TVect& v, const std::vector<TVect>& frame = {});
// The same shift at once, without a flight.
bool ScaleSceneToFitNow(const TMolecule& mol, TPicture& pic, const std::vector<TVect>& frame = {});
// "Update the center of mouse rotation": the centre of the selected atoms, else of the visible ones.
void SetRotationCenter(TMolecule& mol, TPicture& pic);

// The projection switch. Each returns false when the projection already was the asked one.
bool SwitchToIsometry(const TMolecule& mol, TPicture& pic);
bool SwitchToPerspective(const TMolecule& mol, TPicture& pic);
extern double lastkamzx;

// Shows (or hides) the three axes "X", "Y", "Z" as constant vectors, from the centre of all
// atoms when centred, else from the origin.
void ShowHideAxes(TMolecule& mol, TPicture& pic, TScene& scene, bool doshow, bool centertomolecule);
