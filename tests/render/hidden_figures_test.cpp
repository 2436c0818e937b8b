// A dense grid where most spheres and bonds lie behind others: frames drawn with hidden figures
// left out equal frames drawn with every figure, and a frame drawn over the last one (erasing
// only its drawn runs) equals the same frame drawn on cleared buffers, on one and on four threads.
#include "grid_scene.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/depth_buffer.h"
#include "render/row_bands.h"
#include "render/shadow_map.h"
#include "installed_picture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Buffers {
    std::vector<IntColor> pixels;
    std::vector<float> depth;
    std::vector<std::int16_t> shadows;
    bool operator==(const Buffers&) const = default;
};

Buffers Draw(bool skiphidden) {
    CurPicture().DrawState.SkipHidden = skiphidden;
    DrawImageScene(CurPicture(), true);
    return {CurPicture().SceneBitmap.pixels, CurPicture().SceneDepthBuffer, CurPicture().Shadows};
}

// The same frame drawn on buffers cleared whole instead of erased by their drawn runs.
Buffers DrawOnClearedBuffers() {
    CurPicture().RememberDrawing = false;
    CurPicture().rememberzlines = false;
    if (!CurPicture().Shadows.empty()) FillShadows(CurPicture());
    return Draw(true);
}

} // namespace

TEST(HiddenFigures, LeftOutWithoutChangingAPixel) {
    const int saved = RenderThreads(CurPicture());
    struct Case {
        int atoms, width, height;
        bool shadows;
        double fog;
    };
    const Case cases[] = {{12000, 640, 480, true, 3}, {11000, 320, 240, false, 0}};
    for (const Case& c : cases)
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::to_string(c.atoms) + " atoms, " + std::to_string(threads) + " threads");
            SetRenderThreads(CurPicture(), threads);
            rendertest::BuildGrid(CurPicture(), c.atoms, c.width, c.height, c.shadows, c.fog, false);
            for (int frame = 0; frame < 3; ++frame) {
                const Buffers all = Draw(false);
                const Buffers skipped = Draw(true);
                EXPECT_TRUE(all == skipped) << "frame " << frame;
                EXPECT_TRUE(skipped == DrawOnClearedBuffers()) << "frame " << frame;
                RotateSceneByy(CurPicture(), 0.3);
            }
        }
    CurPicture().DrawState.SkipHidden = true;
    SetRenderThreads(CurPicture(), saved);
}

// The hidden test reads cells in groups of eight and four, the last group overlapping the one
// before, and narrow rows one by one: one cell not nearer (equal
// depth, farther, not a number), at any place of a row of any width, makes the area not hidden.
TEST(HiddenFigures, OneCellNotNearerAnywhereKeepsTheFigure) {
    TPicture& pic = CurPicture();
    PrepareDepthBuffer(pic, 0, 23, 0, 3, false);
    TDrawState ds = pic.DrawState;
    ds.Picture = &pic;
    ds.Scenebegy = 0;
    ds.Scenelasty = 3;
    const int savedbegx = pic.Scenebegx, savedlastx = pic.Scenelastx;
    pic.Scenebegx = 0;
    pic.Scenelastx = 23;
    const float notnearer[] = {2.0f, 5.0f, std::numeric_limits<float>::quiet_NaN()};
    for (int width = 1; width <= 17; ++width)
        for (int at = 0; at < width; ++at)
            for (const float v : notnearer) {
                SCOPED_TRACE("width " + std::to_string(width) + ", cell " + std::to_string(at) + ", depth " + std::to_string(v));
                ClearDepthBuffer(pic);
                for (int y = 0; y <= 3; ++y)
                    for (int x = 0; x <= 23; ++x) pic.Depth[y][x] = 1.0f;
                // Columns 3 .. 3 + width - 1 of rows 1..2.
                EXPECT_TRUE(DepthNearerThroughout(ds, 3.5, 3.5 + width - 1, 1.5, 2.5, 2.0));
                pic.Depth[2][3 + at] = v;
                EXPECT_FALSE(DepthNearerThroughout(ds, 3.5, 3.5 + width - 1, 1.5, 2.5, 2.0));
                // A cell outside the area changes nothing.
                pic.Depth[2][3 + at] = 1.0f;
                pic.Depth[2][3 + width] = v;
                EXPECT_TRUE(DepthNearerThroughout(ds, 3.5, 3.5 + width - 1, 1.5, 2.5, 2.0));
            }
    pic.Scenebegx = savedbegx;
    pic.Scenelastx = savedlastx;
    FreeDepthBuffer(pic);
}

// The float limit of a depth: at or below it, and the next float up is beyond it.
TEST(HiddenFigures, FloatLimitIsTheLargestFloatNotAboveTheDepth) {
    const double depths[] = {1.0, 1.0 + 1e-12, 1.0 - 1e-12, -1.0 - 1e-12, -1.0 + 1e-12, 0.0, 1e-50, -1e-50, 1e39, -1e39};
    for (const double z : depths) {
        SCOPED_TRACE(std::to_string(z));
        const float f = FloatDepthBelow(z);
        EXPECT_LE(f, z);
        EXPECT_GT(std::nextafter(f, std::numeric_limits<float>::infinity()), z);
    }
}
