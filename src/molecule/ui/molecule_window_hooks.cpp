#include "molecule/ui/molecule_window_hooks.h"

#include "molecule/current_molecule.h"

#include <algorithm>
#include <cmath>

TPictureClickProc MainPictureClickHook;
std::function<void(const std::string&)> MainStatusHook;
std::function<void(const std::string&)> ShowHelpPageHook;
std::function<void(bool)> MainShortcutsHook;
std::function<QImage(int, int)> ScenePreviewRender;
std::function<void()> MainSceneRebuildHook;

namespace molwindowhooks_detail {
const void* gPreviewOwner = nullptr;
std::function<void()> gEndPreview;
std::function<void()> gRestoreView; // puts back the view of the molecule saved for a preview
} // namespace molwindowhooks_detail

void ClaimScenePreview(const void* owner, std::function<void()> endpreview) {
    using namespace molwindowhooks_detail;
    if (gPreviewOwner && gPreviewOwner != owner) EndScenePreview();
    gPreviewOwner = owner;
    gEndPreview = std::move(endpreview);
}

void ReleaseScenePreview(const void* owner) {
    using namespace molwindowhooks_detail;
    if (gPreviewOwner != owner) return;
    gPreviewOwner = nullptr;
    gEndPreview = nullptr;
}

void EndScenePreview() {
    using namespace molwindowhooks_detail;
    if (!gPreviewOwner) return;
    // The end procedure releases the claim; take it first so that it runs once.
    std::function<void()> end = std::move(gEndPreview);
    gPreviewOwner = nullptr;
    gEndPreview = nullptr;
    if (end) end();
}

void BeginScenePreview(const void* owner, std::function<void()> endpreview) {
    ClaimScenePreview(owner, std::move(endpreview));
    molwindowhooks_detail::gRestoreView = MoleculeView.save ? MoleculeView.save() : nullptr;
    SaveMolecule();
    if (MainShortcutsHook) MainShortcutsHook(false);
}

void FinishScenePreview(const void* owner) {
    ReleaseScenePreview(owner);
    if (CurMolState.FMoleculeSaved) {
        RestoreMolecule();
        if (std::function<void()> restore = std::move(molwindowhooks_detail::gRestoreView)) restore();
        molwindowhooks_detail::gRestoreView = nullptr;
    }
    if (MainSceneRebuildHook) MainSceneRebuildHook();
    if (MoleculeHooks.UpdatePic) MoleculeHooks.UpdatePic();
    if (MainShortcutsHook) MainShortcutsHook(true);
}

void TurnScenePreview(int dx, int dy, int height) {
    if (MoleculeView.turn) MoleculeView.turn(dx, dy, height);
}

void SetMainStatus(const std::string& text) {
    if (MainStatusHook) MainStatusHook(text);
}

void ShowHelpPage(const std::string& topic) {
    if (ShowHelpPageHook) ShowHelpPageHook(topic);
}
