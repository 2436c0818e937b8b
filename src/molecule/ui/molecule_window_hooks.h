#pragma once
// What the previews of the structure-editing windows need from the main window: its shortcuts
// switched off, its renderer and its scene given back. The main window installs the hooks; empty
// ones are skipped. (The windows' insertions and status texts go through the molecule's changes,
// and the main window hands its picture's clicks to the insertion windows itself.)
#include <QImage>

#include <functional>
#include <string>

class TMolecule;

// The main window's services to the previews, installed by its edit commands (the preview's
// renderer and scene) and its picture input (the shortcuts).
struct TMoleculeWindowHooks {
    // Switches the main window's keyboard shortcuts on or off (off while a preview owns the scene).
    std::function<void(bool)> Shortcuts;
    // Draws the current molecule into an image of the given size with the main renderer; without
    // it previews stay blank.
    std::function<QImage(int w, int h)> PreviewRender;
    // Rebuilds the main scene from the current molecule. The end of a preview runs it: the scene
    // still holds the previewed structure, or nothing after an empty one.
    std::function<void()> SceneRebuild;
};
extern TMoleculeWindowHooks MoleculeWindowHooks;

// Previews of other structures in a window (the fragment window, the jobs archive) put their
// structure into the main molecule and draw it with the main renderer. One window at a time
// owns the preview: it claims it with the procedure that ends its preview (restoring the saved
// molecule); a new claim ends the previous owner's preview first. The main window ends the
// running preview before it draws its own picture.
void ClaimScenePreview(const void* owner, std::function<void()> endpreview);
// The owner gives the preview up (its molecule is back); nothing when it is not the owner.
void ReleaseScenePreview(const void* owner);
// Ends the running preview, whoever owns it; nothing without one.
void EndScenePreview();
// The common steps of a preview window on mol: the claim, the saved molecule, the main window's
// shortcuts off; at the end all given back and the main picture redrawn. The main window keeps
// the view while the preview's renderer (PreviewRender) shows the previewed structure, and gives
// it back with the main scene (SceneRebuild).
void BeginScenePreview(TMolecule& mol, const void* owner, std::function<void()> endpreview);
void FinishScenePreview(TMolecule& mol, const void* owner);
// Turns the view by a mouse movement over a preview picture of the given height (asked of the
// preview's renderer).
void TurnScenePreview(TMolecule& mol, int dx, int dy, int height);

