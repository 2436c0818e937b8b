#pragma once
// The scene build: every figure of the picture made anew from the given molecule and what is
// attached to it, and picking of atoms and bonds under a pixel.
#include "molecule/mol_data.h"

#include <vector>

class TAtom;
class TMolecule;
struct TPicture;
struct TScene;

// Builds the picture's scene. Of the main picture's scene only the scene library and the main
// window's core call it: a command records a new scene in the molecule's change record (or asks
// the core), and the core builds it once per user action.
void GenerateScene(TPicture& pic, TScene& scene, TMolecule& mol);
// The scene of one pass of a loop that shows a frame per pass (the motion loop's animations, atom
// dragging, a save of many pictures), called within the pass's TLoopFrame: one build per frame
// shown. Outside a pass it counts as a user action's build.
void BuildFrameScene(TPicture& pic, TScene& scene, TMolecule& mol);
// Sets the atom's visibility and, when visible, adds its figures.
void GenerateAtomToScene(TPicture& pic, TScene& scene, TMolecule& mol, int atomnum);
// The atom or bond under the pixel nearest to the viewer; an atom wins a tie.
bool FindAFigure(TScene& scene, const TMolecule& mol, int x, int y, int& num, bool& isbond);
bool AllAtomsWithinScreen(TPicture& pic, TScene& scene, const TMolecule& mol);
std::vector<TArCycleData> GetArCyclesDataArray(const TMolecule& mol);
