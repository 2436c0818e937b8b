#pragma once
// The scene build: every figure of the picture made anew from the given molecule and what is
// attached to it, and picking of atoms and bonds under a pixel.
#include "molecule/mol_data.h"

#include <vector>

class TAtom;
class TLoopFrame;
class TMainWindowCore;
class TMolecule;
struct TPicture;
struct TScene;

// Who may build a scene outside a loop's pass: the main window's core alone makes the key.
class TSceneBuildKey {
    friend class TMainWindowCore;
    TSceneBuildKey() = default;
};

// Builds the picture's scene. A command records a new scene in the molecule's change record (or
// asks the core), and the core builds it once per user action.
void GenerateScene(TSceneBuildKey, TPicture& pic, TScene& scene, TMolecule& mol);
// The scene of one pass of a loop that shows a frame per pass (the motion loop's animations, atom
// dragging, a save of many pictures): one build per frame shown, within the pass.
void BuildFrameScene(const TLoopFrame& pass, TPicture& pic, TScene& scene, TMolecule& mol);
// Sets the atom's visibility and, when visible, adds its figures.
void GenerateAtomToScene(TPicture& pic, TScene& scene, TMolecule& mol, int atomnum);
// The atom or bond under the pixel nearest to the viewer; an atom wins a tie.
bool FindAFigure(TScene& scene, const TMolecule& mol, int x, int y, int& num, bool& isbond);
bool AllAtomsWithinScreen(TPicture& pic, TScene& scene, const TMolecule& mol);
std::vector<TArCycleData> GetArCyclesDataArray(const TMolecule& mol);
