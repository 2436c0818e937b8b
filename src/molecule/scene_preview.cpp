/*
 * Tracks the running preview by an owner pointer in the molecule's state, null when none runs; a
 * beginning preview claims first and saves afterwards, so that it saves the restored molecule and
 * not another owner's previewed structure.
 */
#include "molecule/scene_preview.h"

#include "molecule/current_molecule.h"

void ClaimScenePreview(TMolecule& mol, const void* owner) {
    if (!ScenePreviewOwnedBy(mol, owner)) EndScenePreview(mol);
    mol.CurMolState.PreviewOwner = owner;
}

bool EndScenePreview(TMolecule& mol) {
    if (!ScenePreviewRunning(mol)) return false;
    mol.CurMolState.PreviewOwner = nullptr;
    // A preview that was claimed without saving a molecule has nothing to give back.
    if (mol.CurMolState.FMoleculeSaved) mol.RestoreMolecule();
    // What the preview asked of the view was for the previewed structure.
    mol.Changes.View = {};
    return true;
}

bool ScenePreviewRunning(const TMolecule& mol) { return mol.CurMolState.PreviewOwner != nullptr; }

bool ScenePreviewOwnedBy(const TMolecule& mol, const void* owner) {
    return owner && mol.CurMolState.PreviewOwner == owner;
}

void BeginScenePreview(TMolecule& mol, const void* owner) {
    ClaimScenePreview(mol, owner);
    mol.SaveMolecule();
}

void FinishScenePreview(TMolecule& mol, const void* owner) {
    if (ScenePreviewOwnedBy(mol, owner)) EndScenePreview(mol);
}

void TurnScenePreview(TMolecule& mol, int dx, int dy, int height) {
    mol.NoteChange({.View = {.turndx = dx, .turndy = dy, .turnheight = height}});
}
