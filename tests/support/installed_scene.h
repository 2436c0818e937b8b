#pragma once
// The scene the tests show into when none is passed: the one installed last (each test
// executable's own, made before its first test, or one a test installs for its scope).
#include "scene/scene.h"

class TMolecule;
struct TPicture;

namespace testscene {
extern TScene* Installed; // defined in test_scene.cpp
}

inline TScene& CurScene() { return *testscene::Installed; }

namespace qvtest {
// The scene built anew from the molecule, as a test's own loop would build a frame (outside the
// main window's core a scene is built only within a loop's pass).
void BuildScene(TPicture& pic, TScene& scene, TMolecule& mol);
} // namespace qvtest

// Makes a scene the one CurScene() gives while the guard lives; the one before comes back after.
class TSceneInstall {
public:
    explicit TSceneInstall(TScene& scene) : previous_(testscene::Installed) { testscene::Installed = &scene; }
    ~TSceneInstall() { testscene::Installed = previous_; }
    TSceneInstall(const TSceneInstall&) = delete;
    TSceneInstall& operator=(const TSceneInstall&) = delete;

private:
    TScene* previous_;
};

// A scene of its own, installed while it lives.
struct TOwnScene {
    TScene Scene;
    TSceneInstall Install{Scene};
};
