// Fixed scenes rendered to pixel checksums: any change of the pictures the
// renderer draws (spheres with shadows, bonds, fog, lines, triangles, the
// depth-test path of big scenes, anti-aliased exports) shows up here. The
// expected values are the renderer's output before its speed work.
#include "grid_scene.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "render/shadow_map.h"
#include "ui/small_molecule.h"
#include "installed_picture.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::uint64_t PixelHash(const TBitmap32& bmp) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint64_t>(bmp.width));
    mix(static_cast<std::uint64_t>(bmp.height));
    for (const IntColor c : bmp.pixels)
        mix(static_cast<std::uint64_t>(c));
    return h;
}

// Two frames, the second after a turn, as the window draws them.
std::uint64_t TwoFrames() {
    DrawImageScene(CurPicture(), true);
    const std::uint64_t first = PixelHash(CurPicture().SceneBitmap);
    RotateSceneByy(CurPicture(), 0.05);
    DrawImageScene(CurPicture(), true);
    return first ^ (PixelHash(CurPicture().SceneBitmap) * 31);
}

} // namespace

TEST(FrameChecksums, EthanolWithShadowsAndFog) {
    rendertest::BuildEthanolScene(400, 300);
    EXPECT_EQ(TwoFrames(), 6428656157672018877ull);
}

TEST(FrameChecksums, EthanolAntiAliasedExport) {
    rendertest::BuildEthanolScene(400, 300);
    DrawSceneOnBitmap(CurPicture(), 500, 360, true, false, false);
    EXPECT_EQ(PixelHash(CurPicture().SceneBitmap), 18178418436218603176ull);
}

TEST(FrameChecksums, GridWithShadows) {
    rendertest::BuildGrid(CurPicture(), 1000, 1920, 1080, true, 3, false);
    EXPECT_EQ(TwoFrames(), 14538471585692544132ull);
}

TEST(FrameChecksums, GridWithoutShadowsOrFog) {
    rendertest::BuildGrid(CurPicture(), 1000, 800, 600, false, 0, false);
    EXPECT_EQ(TwoFrames(), 1595957604219439847ull);
}

TEST(FrameChecksums, GridWithLinesAndTriangles) {
    rendertest::BuildGrid(CurPicture(), 343, 640, 480, true, 2, true);
    EXPECT_EQ(TwoFrames(), 4050925293673910110ull);
}

TEST(FrameChecksums, BigGridDepthTested) {
    rendertest::BuildGrid(CurPicture(), 20000, 960, 540, true, 3, false);
    EXPECT_EQ(TwoFrames(), 16255636571400492537ull);
}

// The benchmark's biggest frame: most spheres and bonds lie behind others and are a few pixels wide.
TEST(FrameChecksums, CrowdedGridOfBench) {
    rendertest::BuildGrid(CurPicture(), 27800, 1280, 960, true, 3, false);
    EXPECT_EQ(TwoFrames(), 3146368734137172650ull);
}

TEST(FrameChecksums, GridAntiAliasedExport) {
    rendertest::BuildGrid(CurPicture(), 1000, 400, 300, true, 3, false);
    DrawImageScene(CurPicture(), true);
    DrawSceneOnBitmap(CurPicture(), 600, 450, true, false, false);
    EXPECT_EQ(PixelHash(CurPicture().SceneBitmap), 10417246278824052444ull);
}
