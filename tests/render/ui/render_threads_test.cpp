// Frames drawn in bands on several threads equal frames drawn on one thread:
// pictures, depth and id buffers and the logged runs that erase the next
// frame, for scenes with shadows, fog, painted labels, captions, outlines,
// lines and triangles, the depth-tested path of big scenes and exports.
#include "render/picture.h"
#include "installed_picture.h"
#include "../grid_scene.h"
#include "small_molecule.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/figure_factory.h"
#include "render/row_bands.h"
#include "render/id_buffer.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// A frame is held by value, because the next draw reuses the picture's buffers. The id spans are
// kept as offsets, since raw pointers from two separate runs could not be compared.
struct FrameRecord {
    int width = 0, height = 0;
    std::vector<IntColor> pixels;
    std::vector<std::uint16_t> ids;
    std::vector<float> depth;
    std::vector<std::int16_t> shadows;
    std::vector<std::pair<long, long>> idspans;
    std::vector<int> rows, zrows, shadowrows;
};

// The drawn runs of every row, first columns then last ones.
std::vector<int> Runs(const TDrawnRows& r) {
    // Row order is kept, so two results are equal only if each row has the same first and last
    // column.
    std::vector<int> out = r.first;
    out.insert(out.end(), r.last.begin(), r.last.end());
    return out;
}

// Turns logged pointers into offsets from base, which must be the start of the buffer the log
// points into. In a buffer 640 wide, a span starting at row 2, column 10 becomes 1290. Entries
// from count onwards are ignored, so a log vector may be longer than its used part.
template <class Span, class T>
std::vector<std::pair<long, long>> SortedSpans(const std::vector<Span>& log, int count, const T* base) {
    std::vector<std::pair<long, long>> out;
    for (int i = 0; i < count; ++i) {
        // The span types name their start field differently; the choice is made at compile time,
        // so the branch that doesn't fit is never instantiated.
        if constexpr (requires { log[i].first; }) out.push_back({log[i].first - base, log[i].last - base});
        else out.push_back({log[i].beg - base, log[i].last - base});
    }
    // Bands may log their spans in a different order from a single thread, and sorting removes
    // that difference. Duplicates stay, so a span logged twice in just one of the runs still shows
    // up as a mismatch.
    std::sort(out.begin(), out.end());
    return out;
}

// Copies the current picture's state, so it has to be called right after the draw it describes and
// before anything else draws.
FrameRecord Record() {
    FrameRecord r;
    r.width = CurPicture().SceneBitmap.width;
    r.height = CurPicture().SceneBitmap.height;
    r.pixels = CurPicture().SceneBitmap.pixels;
    r.ids = CurPicture().SceneIdBuffer;
    r.depth = CurPicture().SceneDepthBuffer;
    r.rows = Runs(CurPicture().drawnrows);
    r.idspans = SortedSpans(CurPicture().drawnidlines, CurPicture().drawnidlinescount, CurPicture().SceneIdBuffer.data());
    r.zrows = Runs(CurPicture().drawnzrows);
    r.shadows = CurPicture().Shadows;
    r.shadowrows = Runs(CurPicture().drawnshadowrows);
    return r;
}

// Builds the scene and draws it with the given thread count; the records of
// every frame the drawing makes.
std::vector<FrameRecord> Draw(int threads, const std::function<void()>& build, const std::function<void(std::vector<FrameRecord>&)>& draw) {
    // The count is set before the build, so scene preparation and drawing both happen under it.
    SetRenderThreads(CurPicture(), threads);
    build();
    std::vector<FrameRecord> out;
    draw(out);
    return out;
}

// Builds the scene from scratch for each thread count, because drawing changes it: TwoFrames
// leaves the camera turned. The comparison is exact, with no tolerance for pixels or depth.
void ExpectSameFrames(const std::string& what, const std::function<void()>& build,
                      const std::function<void(std::vector<FrameRecord>&)>& draw) {
    const int saved = RenderThreads(CurPicture());
    const auto one = Draw(1, build, draw);
    const auto many = Draw(5, build, draw);
    // Restored before the assertions, since a failing ASSERT_EQ returns from here and would leave
    // five threads set for later tests. That assertion also guards the indexing of many[f] below.
    SetRenderThreads(CurPicture(), saved);
    ASSERT_EQ(one.size(), many.size()) << what;
    for (std::size_t f = 0; f < one.size(); ++f) {
        SCOPED_TRACE(what + ", frame " + std::to_string(f));
        EXPECT_EQ(one[f].width, many[f].width);
        EXPECT_EQ(one[f].height, many[f].height);
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing whole buffers.
        EXPECT_TRUE(one[f].pixels == many[f].pixels);
        EXPECT_TRUE(one[f].ids == many[f].ids);
        EXPECT_TRUE(one[f].depth == many[f].depth);
        EXPECT_TRUE(one[f].rows == many[f].rows);
        EXPECT_TRUE(one[f].idspans == many[f].idspans);
        EXPECT_TRUE(one[f].zrows == many[f].zrows);
        EXPECT_TRUE(one[f].shadows == many[f].shadows);
        EXPECT_TRUE(one[f].shadowrows == many[f].shadowrows);
    }
}

// Two window frames, the second after a turn (it erases the first by its logs).
void TwoFrames(std::vector<FrameRecord>& out) {
    DrawImageScene(CurPicture(), true);
    out.push_back(Record());
    RotateSceneByy(CurPicture(), 0.05);
    DrawImageScene(CurPicture(), true);
    out.push_back(Record());
}

} // namespace

TEST(RenderThreads, WindowFramesMatchOneThread) {
    ExpectSameFrames("grid with shadows and fog", [] { rendertest::BuildGrid(CurPicture(), 1000, 900, 700, true, 3, false); }, TwoFrames);
    ExpectSameFrames("grid without shadows", [] { rendertest::BuildGrid(CurPicture(), 343, 640, 480, false, 0, false); }, TwoFrames);
    ExpectSameFrames("lines and triangles", [] { rendertest::BuildGrid(CurPicture(), 343, 640, 480, true, 2, true); }, TwoFrames);
    ExpectSameFrames("depth-tested big scene", [] { rendertest::BuildGrid(CurPicture(), 11000, 480, 300, true, 3, false); }, TwoFrames);
    ExpectSameFrames("depth test everywhere", [] {
        rendertest::BuildGrid(CurPicture(), 343, 640, 480, true, 3, true);
        CurPicture().fullzbuffering = true;
    }, TwoFrames);
}

TEST(RenderThreads, LabelsCaptionsAndOutlinesMatchOneThread) {
    // The outer lambda only fixes the flag; the returned one is run twice by ExpectSameFrames, so
    // it must set up the complete scene on each call.
    auto build = [](bool edges) {
        return [edges] {
            rendertest::BuildEthanolScene(500, 400, true);
            // TestScheme returns one shared object, so this setting outlives the scene and is
            // switched off again at the end of the test.
            rendertest::TestScheme().DrawAtomsEdges = edges;
            // A caption among the figures is drawn between bands.
            TFont f;
            f.SetHeight(-14);
            AddCaptionToFigures(CurPicture(), "C-O", {0.7, -0.15, 0}, f, false, false, 30, 0.3, false, 0.5);
            // Grid atoms around the molecule so that the bands have work.
            for (int i = 0; i < 40; ++i)
                AddDisposalSphereToFigures(CurPicture(), -4 + 0.2 * i, 2.5 - 0.12 * i, 0.05 * i, 0.2, static_cast<std::uint16_t>(100 + i),
                                           rendertest::ElementSurface(0.2, 0.4, 0.9), true, false);
            // BuildEthanolScene has already run the first two of these passes, but the caption and
            // the extra spheres were added afterwards, so they are repeated over the longer list.
            // The sphere ids 100 to 139 stay clear of the molecule's own, which end at 60.
            SetSceneOverlapping(CurPicture());
            UnitePuting(CurPicture());
            SetSceneIdBuffering(CurPicture());
        };
    };
    ExpectSameFrames("painted label and caption", build(false), TwoFrames);
    ExpectSameFrames("atom outlines", build(true), TwoFrames);
    rendertest::TestScheme().DrawAtomsEdges = false;
}

TEST(RenderThreads, ExportsMatchOneThread) {
    auto exportof = [](bool softing) {
        // The window frame is drawn first and not recorded. Only the exported size and pixels are
        // kept; the other fields stay empty in both runs and therefore compare equal.
        return [softing](std::vector<FrameRecord>& out) {
            DrawImageScene(CurPicture(), true);
            DrawSceneOnBitmap(CurPicture(), 700, 520, softing, false, false);
            FrameRecord r;
            r.width = CurPicture().SceneBitmap.width;
            r.height = CurPicture().SceneBitmap.height;
            r.pixels = CurPicture().SceneBitmap.pixels;
            out.push_back(r);
        };
    };
    ExpectSameFrames("anti-aliased grid", [] { rendertest::BuildGrid(CurPicture(), 1000, 400, 300, true, 3, false); }, exportof(true));
    ExpectSameFrames("exact grid", [] { rendertest::BuildGrid(CurPicture(), 343, 400, 300, true, 3, false); }, exportof(false));
    ExpectSameFrames("anti-aliased ethanol", [] { rendertest::BuildEthanolScene(400, 300, true); }, exportof(true));
}
