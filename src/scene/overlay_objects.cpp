#include "scene/overlay_objects.h"

#include "render/draw_frame.h"
#include "scene/color_scale_legend.h"
#include "scene/overlay_lines.h"

#include <algorithm>

TPutingFigure* Objects[MaxOverlayObjects] = {};
int ObjectsCount = 0;
TPutingFigure* OldObjects[MaxOverlayObjects] = {};
int OldObjectsCount = 0;

namespace overlayobjectsimpl {
// The user's objects (and any parked ones) are freed at program end.
struct ObjectsRelease {
    ~ObjectsRelease() {
        for (int i = 0; i < ObjectsCount; ++i) delete Objects[i];
        for (int i = 0; i < OldObjectsCount; ++i) delete OldObjects[i];
        ObjectsCount = OldObjectsCount = 0;
    }
};
const ObjectsRelease objectsRelease;
} // namespace overlayobjectsimpl

bool AddObject(TPutingFigure* newobject) {
    if (ObjectsCount >= MaxOverlayObjects) {
        // The list is full: the object is refused instead of written past the end.
        delete newobject;
        return false;
    }
    Objects[ObjectsCount++] = newobject;
    return true;
}

void ClearObjects() {
    TPicture& pic = CurPicture();
    for (int i = 0; i < ObjectsCount; ++i) {
        if (pic.SelectedObject == Objects[i]) pic.SelectedObject = nullptr;
        delete Objects[i];
        Objects[i] = nullptr;
    }
    ObjectsCount = 0;
    UnitePuting();
}

int FindObject(const TPutingFigure* obj) {
    for (int i = 0; i < ObjectsCount; ++i)
        if (Objects[i] == obj) return i;
    return -1;
}

void RemoveObject(int objectnum) {
    TPicture& pic = CurPicture();
    if (objectnum < 0 || objectnum >= ObjectsCount) return;
    TPutingFigure* obj = Objects[objectnum];
    std::vector<TPutingFigure*> labels;
    if (auto* legend = dynamic_cast<TPutingColorMap*>(obj)) {
        int n1, n2;
        legend->verifyLabelsExistence(n1, n2);
        if (n1 >= 0) labels.push_back(Objects[n1]);
        if (n2 >= 0) labels.push_back(Objects[n2]);
    }
    if (pic.SelectedObject == obj) pic.SelectedObject = nullptr;
    delete obj;
    std::copy(Objects + objectnum + 1, Objects + ObjectsCount, Objects + objectnum);
    Objects[--ObjectsCount] = nullptr;
    for (TPutingFigure* l : labels) RemoveObject(FindObject(l));
    UnitePuting();
}

void SaveDeleteObjects() {
    OldObjectsCount = ObjectsCount;
    std::copy(Objects, Objects + MaxOverlayObjects, OldObjects);
    ObjectsCount = 0;
    UnitePuting();
}

void RestoreSavedObjects() {
    ClearObjects();
    ObjectsCount = OldObjectsCount;
    std::copy(OldObjects, OldObjects + MaxOverlayObjects, Objects);
    OldObjectsCount = 0;
    UnitePuting();
}

TPutingMovingLine* AddLineToObjects(const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable) {
    auto* l = new TPutingMovingLine();
    l->fVectPos1 = pos1;
    l->fVectPos2 = pos2;
    l->id = 0xFFFF;
    l->FUnClickable = !clickable;
    const double len = CoordsDist(pos1, pos2);
    l->fk1 = len > 1e-10 ? r1 / len : 0;
    l->fk2 = len > 1e-10 ? 1 - r2 / len : 1;
    return AddObject(l) ? l : nullptr;
}

TPutingMovingLine* AddBlackLineToObjects(const TVect& pos1, const TVect& pos2, double r1, double r2, bool clickable) {
    TPutingMovingLine* l = AddLineToObjects(pos1, pos2, r1, r2, clickable);
    if (l) {
        l->fpen.color = 0;
        l->fpen.style = qv::PenStyle::Solid;
    }
    return l;
}

void InstallOverlayObjects() {
    CurPicture().CollectUserObjects = [](std::vector<TPutingFigure*>& out) { out.insert(out.end(), Objects, Objects + ObjectsCount); };
}
