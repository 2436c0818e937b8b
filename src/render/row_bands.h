#pragma once
// Drawing the figures of a frame in horizontal bands of rows on several
// threads. Every band draws the same figures in the same order, clipped to its
// rows, so each pixel sees the same sequence of writes as on one thread and the
// picture, depth and id buffers come out identical. A band widens the drawn runs
// of its own rows; its id spans are kept apart and appended to the frame's log in
// band order afterwards.
#include "render/scene_bitmap.h"
#include "render/id_buffer.h"
#include "render/depth_buffer.h"
#include "foundation/task_pool.h"

#include <algorithm>
#include <functional>
#include <vector>

// Rows of one band; bands start at multiples of it so that no two bands share
// a dirty sector.
constexpr int BandRows = SectorSize;

// Threads used to draw a picture's frames: 1 draws on the calling thread alone.
int RenderThreads(const TPicture& pic);
void SetRenderThreads(TPicture& pic, int count);
// The thread count a picture starts with: the environment variable QV_RENDER_THREADS, else the
// number of processors (at most 8).
int StartRenderThreads();


// Fills spans[0..count) (first or beg .. last) of a buffer of cells cells at base with value. With
// several threads each fills the parts of the spans that lie in its share of
// the buffer.
template <class T, class Span>
void FillSpans(int threads, const std::vector<Span>& spans, int count, T value, T* base, std::size_t cells) {
    constexpr int minspans = 20000;
    const int parts = threads;
    auto first = [](const Span& s) {
        if constexpr (requires { s.first; }) return s.first;
        else return s.beg;
    };
    if (count < minspans || parts <= 1 || cells == 0) {
        for (int i = 0; i < count; ++i) std::fill(first(spans[i]), spans[i].last + 1, value);
        return;
    }
    RunParallelTasks(parts, parts, [&](int p) {
        T* const beg = base + cells * p / parts;
        T* const end = base + cells * (p + 1) / parts;
        for (int i = 0; i < count; ++i) {
            T* const f = std::max(first(spans[i]), beg);
            T* const l = std::min(spans[i].last + 1, end);
            if (f < l) std::fill(f, l, value);
        }
    });
}

// Fills the drawn run of every row of a buffer at base with value and marks the rows
// untouched; with several threads each fills a share of the rows.
template <class T>
void EraseDrawnRows(int threads, TDrawnRows& rows, T* base, T value) {
    constexpr int minrows = 64;
    const int n = rows.Rows();
    const int parts = n >= minrows ? std::max(1, threads) : 1;
    auto part = [&rows, base, value, n, parts](int p) {
        for (int r = n * p / parts; r < n * (p + 1) / parts; ++r) {
            int& f = rows.first[r];
            int& l = rows.last[r];
            if (f > l) continue;
            T* const row = base + static_cast<std::size_t>(r) * rows.cols;
            std::fill(row + f, row + l + 1, value);
            f = INT_MAX;
            l = INT_MIN;
        }
    };
    if (parts <= 1) part(0);
    else RunParallelTasks(parts, parts, part);
}

// Band numbers in the order the threads take them: the heaviest work first, so that the last band
// taken is a light one (equal ones in band order).
std::vector<int> BandsHeaviestFirst(const std::vector<long>& work);

// Draws figures first..last - 1 of a list band by band on frame's picture: draw(state, figure) is called with
// a state of the band's own, a copy of frame with its rows narrowed to the band and the band's
// logs current, for each figure whose rows (rowsof, false when unknown) meet the band. When given,
// soon(figure) is called a few figures before a band draws that figure (to fetch it ahead).
void DrawFiguresInBands(const TDrawState& frame, int first, int last, const std::function<bool(int, int&, int&)>& rowsof,
                        const std::function<void(TDrawState&, int)>& draw, const std::function<void(int)>& soon = {});
