/*
 * Manages the scene's fixed array of owned overlay objects, in which only the slots below
 * ObjectsCount count. Clearing, removing, parking and restoring end by handing the list to the
 * picture again; adding does not, so a new object waits for the next UniteOverlays.
 */
#include "scene/overlay_objects.h"

#include "render/draw_frame.h"
#include "scene/color_scale_legend.h"
#include "scene/overlay_lines.h"
#include "scene/scene.h"

#include <algorithm>

bool AddObject(TScene& scene, TPutingFigure* newobject) {
    if (scene.ObjectsCount >= MaxOverlayObjects) {
        // The list is full: the object is refused instead of written past the end.
        delete newobject;
        return false;
    }
    scene.Objects[scene.ObjectsCount++] = newobject;
    return true;
}

void ClearObjects(TPicture& pic, TScene& scene) {
    for (int i = 0; i < scene.ObjectsCount; ++i) {
        if (pic.SelectedObject == scene.Objects[i]) pic.SelectedObject = nullptr;
        delete scene.Objects[i];
        scene.Objects[i] = nullptr;
    }
    scene.ObjectsCount = 0;
    UniteOverlays(pic, scene);
}

int FindObject(const TScene& scene, const TPutingFigure* obj) {
    for (int i = 0; i < scene.ObjectsCount; ++i)
        if (scene.Objects[i] == obj) return i;
    return -1;
}

void RemoveObject(TPicture& pic, TScene& scene, int objectnum) {
    if (objectnum < 0 || objectnum >= scene.ObjectsCount) return;
    TPutingFigure* obj = scene.Objects[objectnum];
    // Kept as pointers, not indexes, because each removal shifts the later slots, and collected
    // while the legend still exists.
    std::vector<TPutingFigure*> labels;
    if (auto* legend = dynamic_cast<TPutingColorMap*>(obj)) {
        int n1, n2;
        legend->verifyLabelsExistence(scene, n1, n2);
        if (n1 >= 0) labels.push_back(scene.Objects[n1]);
        if (n2 >= 0) labels.push_back(scene.Objects[n2]);
    }
    if (pic.SelectedObject == obj) pic.SelectedObject = nullptr;
    for (int i = 0; i < scene.ObjectsCount; ++i)
        if (auto* other = dynamic_cast<TPutingColorMap*>(scene.Objects[i])) other->ForgetLabel(obj);
    delete obj;
    // Closes the gap and keeps the order: removing slot 1 of 4 moves 2 and 3 down and empties slot
    // 3.
    std::copy(scene.Objects + objectnum + 1, scene.Objects + scene.ObjectsCount, scene.Objects + objectnum);
    scene.Objects[--scene.ObjectsCount] = nullptr;
    // A label already gone gives -1, which RemoveObject ignores.
    for (TPutingFigure* l : labels) RemoveObject(pic, scene, FindObject(scene, l));
    UniteOverlays(pic, scene);
}

void SaveDeleteObjects(TPicture& pic, TScene& scene) {
    scene.OldObjectsCount = scene.ObjectsCount;
    // Only pointers move, and ownership goes with them. The copies left in Objects lie past the
    // zeroed count, so nothing may read beyond it.
    std::copy(scene.Objects, scene.Objects + MaxOverlayObjects, scene.OldObjects);
    scene.ObjectsCount = 0;
    UniteOverlays(pic, scene);
}

void RestoreSavedObjects(TPicture& pic, TScene& scene) {
    ClearObjects(pic, scene);
    scene.ObjectsCount = scene.OldObjectsCount;
    std::copy(scene.OldObjects, scene.OldObjects + MaxOverlayObjects, scene.Objects);
    // Without this the destructor would free the restored objects twice.
    scene.OldObjectsCount = 0;
    UniteOverlays(pic, scene);
}

TPutingMovingLine* AddLineToObjects(TScene& scene, const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable) {
    auto* l = new TPutingMovingLine();
    l->fVectPos1 = pos1;
    l->fVectPos2 = pos2;
    l->id = 0xFFFF;
    l->FUnClickable = !clickable;
    const double len = CoordsDist(pos1, pos2);
    // r1 and r2 are lengths left free at the ends: a distance of 4 with r1 = 1 and r2 = 0.5 gives
    // 0.25 and 0.875. Coinciding points fall back to the full segment.
    l->fk1 = len > 1e-10 ? r1 / len : 0;
    l->fk2 = len > 1e-10 ? 1 - r2 / len : 1;
    return AddObject(scene, l) ? l : nullptr;
}

TPutingMovingLine* AddBlackLineToObjects(TScene& scene, const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable) {
    TPutingMovingLine* l = AddLineToObjects(scene, pos1, pos2, r1, r2, clickable);
    if (l) {
        l->fpen.color = 0;
        l->fpen.style = qv::PenStyle::Solid;
    }
    return l;
}

std::span<TPutingFigure* const> UserObjects(const TScene& scene) {
    // A view into the scene's array with its length fixed now, so take it again after the list
    // changes.
    return {scene.Objects, static_cast<std::size_t>(scene.ObjectsCount)};
}

void UniteOverlays(TPicture& pic, const TScene& scene) { UnitePuting(pic, UserObjects(scene)); }
