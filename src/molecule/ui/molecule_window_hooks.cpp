#include "molecule/ui/molecule_window_hooks.h"

#include "molecule/current_molecule.h"

#include <algorithm>
#include <cmath>

TMoleculeWindowHooks MoleculeWindowHooks;

namespace molwindowhooks_detail {
// The running preview: its owner and the procedure that ends it.
struct TRunningPreview {
    const void* Owner = nullptr;
    std::function<void()> End;
};
TRunningPreview gPreview;
} // namespace molwindowhooks_detail

void ClaimScenePreview(const void* owner, std::function<void()> endpreview) {
    using molwindowhooks_detail::gPreview;
    if (gPreview.Owner && gPreview.Owner != owner) EndScenePreview();
    gPreview.Owner = owner;
    gPreview.End = std::move(endpreview);
}

void ReleaseScenePreview(const void* owner) {
    using molwindowhooks_detail::gPreview;
    if (gPreview.Owner != owner) return;
    gPreview.Owner = nullptr;
    gPreview.End = nullptr;
}

void EndScenePreview() {
    using molwindowhooks_detail::gPreview;
    if (!gPreview.Owner) return;
    // The end procedure releases the claim; take it first so that it runs once.
    std::function<void()> end = std::move(gPreview.End);
    gPreview.Owner = nullptr;
    gPreview.End = nullptr;
    if (end) end();
}

void BeginScenePreview(TMolecule& mol, const void* owner, std::function<void()> endpreview) {
    ClaimScenePreview(owner, std::move(endpreview));
    mol.SaveMolecule();
    if (MoleculeWindowHooks.Shortcuts) MoleculeWindowHooks.Shortcuts(false);
}

void FinishScenePreview(TMolecule& mol, const void* owner) {
    ReleaseScenePreview(owner);
    if (mol.CurMolState.FMoleculeSaved) mol.RestoreMolecule();
    // What the preview asked of the view was for the previewed structure.
    mol.Changes.View = {};
    if (MoleculeWindowHooks.SceneRebuild) MoleculeWindowHooks.SceneRebuild();
    mol.NoteChange({.Frame = true});
    if (MoleculeWindowHooks.Shortcuts) MoleculeWindowHooks.Shortcuts(true);
}

void TurnScenePreview(TMolecule& mol, int dx, int dy, int height) {
    mol.NoteChange({.View = {.turndx = dx, .turndy = dy, .turnheight = height}});
}

