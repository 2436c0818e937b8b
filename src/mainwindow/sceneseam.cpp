#include "mainwindow/sceneseam.h"

#if __has_include("scene/scenebuild_u.h")
#include "scene/scenebuild_u.h"
#define QV_HAS_GENERATESCENE 1
#endif
#if __has_include("scene/schemelist_u.h")
#include "scene/schemelist_u.h"
#define QV_HAS_READSCHEMES 1
#endif

void MwGenerateScene() {
#ifdef QV_HAS_GENERATESCENE
    GenerateScene();
#endif
}

bool MwReadSchemes() {
#ifdef QV_HAS_READSCHEMES
    return ReadSchemes() > 0;
#else
    return true;
#endif
}
