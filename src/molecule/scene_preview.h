#pragma once
// Previews of other structures in a window (the fragment window, the jobs archive) put their
// structure into the main molecule, which the main renderer then draws at the preview's size.
// One window at a time owns the preview (the molecule records which): a new claim ends the
// previous owner's preview first, and the main window's core ends the running preview when an
// input reaches another window. Ending gives the saved molecule back; the owner sees that it no
// longer owns the preview (ScenePreviewOwnedBy). The core keeps its view while the previewed
// structure is drawn, and gives it back once no preview runs.
class TMolecule;

// owner claims the preview of mol, ending another owner's first.
void ClaimScenePreview(TMolecule& mol, const void* owner);
// Ends the running preview, whoever owns it; false without one.
bool EndScenePreview(TMolecule& mol);
bool ScenePreviewRunning(const TMolecule& mol);
bool ScenePreviewOwnedBy(const TMolecule& mol, const void* owner);
// The steps of a preview window on mol: the claim and the saved molecule; at the end (nothing
// when owner no longer owns it) the molecule given back.
void BeginScenePreview(TMolecule& mol, const void* owner);
void FinishScenePreview(TMolecule& mol, const void* owner);
// Turns the view by a mouse movement over a preview picture of the given height (asked of the
// preview's renderer).
void TurnScenePreview(TMolecule& mol, int dx, int dy, int height);
