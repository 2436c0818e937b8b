/*
 * Draws a small scene once through the window path and once as a 640 by 480 bitmap, saving each
 * result as a PNG to look at; only the final width is asserted.
 */
#include "SmallMolecule.h"

#include "render/bitmapfuncs32b3d.h"
#include "TestData.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(PictureSmoke, RendersEthanol) {
    rendertest::BuildEthanolScene(640, 480);
    DrawImageScene(true);
    // QImage wraps the pixel memory without owning it, so it must be saved before the next draw.
    QImage img(reinterpret_cast<const uchar*>(SceneBitmap.pixels.data()), SceneBitmap.width, SceneBitmap.height, SceneBitmap.width * 4,
               QImage::Format_RGB32);
    img.copy().save(QString::fromStdString((qvtest::TempDir("render_pictures") / "ethanol_window.png").string()));
    DrawSceneOnBitmap(640, 480, true, false, false);
    QImage img2(reinterpret_cast<const uchar*>(SceneBitmap.pixels.data()), SceneBitmap.width, SceneBitmap.height, SceneBitmap.width * 4,
               QImage::Format_RGB32);
    img2.copy().save(QString::fromStdString((qvtest::TempDir("render_pictures") / "ethanol_aa.png").string()));
    EXPECT_EQ(SceneBitmap.width, 640);
}
