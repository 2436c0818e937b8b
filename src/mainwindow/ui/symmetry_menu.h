#pragma once
// The Edit menu's "Set point group..." and the Tools menu's "Structures combiner": point groups
// imposed on the current molecule, and structures compared, shown together and merged with the
// structure of another running copy of the program.
#include <string>

class QMenu;
class TMainForm;
class TMainWindowCore;
class TMolecule;
class TResultData;
struct TPicture;
struct TScene;
class TComparer;

void BuildPointGroupMenu(TMainForm* form, QMenu* edit);
void BuildStructuresCombinerMenu(TMainForm* form, QMenu* tools);

// The point-group finder takes the search mode checked in "Group identification mode".
void UpdatePointGroupsSearchMode();
// The commands themselves, as the menu items run them.
// Symmetrises mol (the candidates shown in scene) and fits pic's view to it.
void ApplyGroup(TMolecule& mol, TPicture& pic, TScene& scene, int tag);
void GetRMSDByStructComparer(TMolecule& mol);
// "Update atomic sequence for best match with the structure from another Quorvanta window".
void UpdateAtSeqFromOtherStruct(TMainWindowCore& core);
// The commands below change mol; the picture follows.
void ShowTogetherTwoStructures(TMolecule& mol, TPicture& pic, TScene& scene, TMainForm* form);
void MergeTwoStructuresBySelectedSubunits(TMolecule& mol, TPicture& pic, TScene& scene);
// The jobs of results are merged into a new job of them.
void MergeStructuresFromMultipleXYZ(TMolecule& mol, TPicture& pic, TScene& scene, TResultData& results, TMainForm* form);
// The comparer the main window keeps.
TComparer& MainComparer();
