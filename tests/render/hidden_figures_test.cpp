// A dense grid where most spheres and bonds lie behind others: frames drawn with hidden figures
// left out equal frames drawn with every figure, and a frame drawn over the last one (erasing
// only its drawn runs) equals the same frame drawn on cleared buffers, on one and on four threads.
#include "grid_scene.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/depth_buffer.h"
#include "render/row_bands.h"
#include "render/shadow_map.h"

#include <cstdint>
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
            rendertest::BuildGrid(c.atoms, c.width, c.height, c.shadows, c.fog, false);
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
