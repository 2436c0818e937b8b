#pragma once
// A copy of the scene's frame as a QImage, for the picture tests.
#include <QImage>

#include "render/scene_bitmap.h"
#include "installed_picture.h"

inline QImage SceneImage() {
    return QImage(reinterpret_cast<const uchar*>(CurPicture().SceneBitmap.pixels.data()), CurPicture().SceneBitmap.width, CurPicture().SceneBitmap.height,
                  CurPicture().SceneBitmap.width * 4, QImage::Format_RGB32)
        .copy();
}
