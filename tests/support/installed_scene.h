#pragma once
// The scene the tests show into when none is passed: CurScene(), TSceneInstall and TOwnScene.
#include "scene/scene.h"
