/*
 * Frees both overlay lists by their counts, since later slots may hold stale pointers.
 */
#include "scene/scene.h"

TScene::~TScene() {
    for (int i = 0; i < ObjectsCount; ++i) delete Objects[i];
    for (int i = 0; i < OldObjectsCount; ++i) delete OldObjects[i];
    ObjectsCount = OldObjectsCount = 0;
}
