#pragma once
// A copy of the scene's frame as a QImage, for the picture tests.
#include <QImage>

#include "render/scene_bitmap.h"

inline QImage SceneImage() {
    return QImage(reinterpret_cast<const uchar*>(SceneBitmap.pixels.data()), SceneBitmap.width, SceneBitmap.height,
                  SceneBitmap.width * 4, QImage::Format_RGB32)
        .copy();
}
