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

// Who may build a scene outside a loop's pass: the main window's core alone makes the key, and no
// key can be copied or made of bytes (it is not trivially copyable: std::bit_cast refuses it).
class TSceneBuildKey {
public:
    TSceneBuildKey(const TSceneBuildKey&) = delete;
    TSceneBuildKey& operator=(const TSceneBuildKey&) = delete;

private:
    friend class TMainWindowCore;
    TSceneBuildKey() {}
};

// Builds the picture's scene. The main window's core builds it whenever what the scene is built from
// changed (scene/scene_stamp.h); no command asks for it.
void GenerateScene(const TSceneBuildKey& key, TPicture& pic, TScene& scene, TMolecule& mol);
// The scene of one pass of a loop that shows a frame per pass (the motion loop's animations, atom
// dragging, a save of many pictures): one build per frame shown, within the pass.
void BuildFrameScene(const TLoopFrame& pass, TPicture& pic, TScene& scene, TMolecule& mol);
// Sets the atom's visibility and, when visible, adds its figures.
void GenerateAtomToScene(TPicture& pic, TScene& scene, TMolecule& mol, int atomnum);
// The atom or bond under the pixel nearest to the viewer; an atom wins a tie.
bool FindAFigure(TScene& scene, const TMolecule& mol, int x, int y, int& num, bool& isbond);
bool AllAtomsWithinScreen(TPicture& pic, TScene& scene, const TMolecule& mol);
std::vector<TArCycleData> GetArCyclesDataArray(const TMolecule& mol);
