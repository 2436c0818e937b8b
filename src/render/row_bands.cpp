#include "render/row_bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

int StartRenderThreads() {
    if (const char* e = std::getenv("QV_RENDER_THREADS")) {
        const int n = std::atoi(e);
        if (n >= 1) return std::min(n, 64);
    }
    return std::clamp(UsableProcessors(), 1, 8);
}

namespace rowbandsimpl {

// Where each band's spans go in one of the frame's logs: the log grows to
// hold them all after its count entries, band after band.
template <class Span>
std::vector<std::size_t> BandPlaces(const std::vector<TBandLog>& logs, std::vector<Span> TBandLog::*member, std::vector<Span>& frame, int& count, int bands) {
    std::vector<std::size_t> at(static_cast<std::size_t>(bands) + 1);
    at[0] = static_cast<std::size_t>(count);
    for (int b = 0; b < bands; ++b) at[b + 1] = at[b] + (logs[b].*member).size();
    if (frame.size() < at[bands]) frame.resize(std::max(at[bands], frame.size() * 2));
    count = static_cast<int>(at[bands]);
    return at;
}

template <class Span>
void CopyBandLog(const std::vector<Span>& log, std::vector<Span>& frame, std::size_t at) {
    std::copy(log.begin(), log.end(), frame.begin() + static_cast<std::ptrdiff_t>(at));
}

// Appends the band logs to the frame's logs, band after band; the bands are
// copied on the drawing threads, each to its own place.
void MergeBandLogs(TPicture& pic, int bands) {
    auto& logs = pic.BandLogs;
    bool any = false;
    for (int b = 0; b < bands && !any; ++b) any = !logs[b].id.empty();
    if (!any) return;
    const auto id = BandPlaces(logs, &TBandLog::id, pic.drawnidlines, pic.drawnidlinescount, bands);
    RunParallelTasks(bands, pic.Threads, [&](int b) {
        CopyBandLog(logs[b].id, pic.drawnidlines, id[b]);
        logs[b].Clear();
    });
}

// Figures in a part of a list that each band has its own list for: fewer would cost more
// in lists than the bands save in not looking at other bands' figures.
constexpr int ListPart = 4096;

// How many figures ahead of the one drawn a band asks for.
constexpr int SoonAhead = 2;

// Lists the figures first..last - 1 meeting each of bands bands of rows from firstrow, the
// window's rows being begy..lasty: lists[p * bands + k] holds those of part p (figures from
// first + p * ListPart) that band k draws, in their order. A figure draws in a band when its rows
// (rowsof, the whole window when unknown) reach from at most the band's last row to at least its
// first; the parts are listed on the threads.
void ListBandFigures(int threads, int first, int last, int bands, int firstrow, int begy, int lasty,
                     const std::function<bool(int, int&, int&)>& rowsof, std::vector<std::vector<int>>& lists) {
    const int parts = (last - first + ListPart - 1) / ListPart;
    if (static_cast<int>(lists.size()) < parts * bands) lists.resize(static_cast<std::size_t>(parts) * bands);
    RunParallelTasks(parts, threads, [&](int p) {
        std::vector<int>* const mine = lists.data() + static_cast<std::ptrdiff_t>(p) * bands;
        for (int k = 0; k < bands; ++k) mine[k].clear();
        const int end = std::min(last, first + (p + 1) * ListPart);
        for (int i = first + p * ListPart; i < end; ++i) {
            int lo = begy, hi = lasty;
            if (!rowsof(i, lo, hi)) {
                lo = begy;
                hi = lasty;
            }
            if (hi < begy || lo > lasty) continue;
            const int kbeg = (std::max(lo, begy) - firstrow) / BandRows, klast = (std::min(hi, lasty) - firstrow) / BandRows;
            for (int k = kbeg; k <= klast; ++k) mine[k].push_back(i);
        }
    });
}

} // namespace rowbandsimpl

int RenderThreads(const TPicture& pic) { return pic.Threads; }

std::vector<int> BandsHeaviestFirst(const std::vector<long>& work) {
    std::vector<int> order(work.size());
    for (std::size_t b = 0; b < order.size(); ++b) order[b] = static_cast<int>(b);
    std::stable_sort(order.begin(), order.end(), [&work](int a, int b) { return work[a] > work[b]; });
    return order;
}

void SetRenderThreads(TPicture& pic, int count) { pic.Threads = std::clamp(count, 1, 64); }

void DrawFiguresInBands(const TDrawState& frame, int first, int last, const std::function<bool(int, int&, int&)>& rowsof,
                        const std::function<void(TDrawState&, int)>& draw, const std::function<void(int)>& soon) {
    using namespace rowbandsimpl;
    TPicture& pic = *frame.Picture;
    if (last <= first) return;
    const int begy = frame.Scenebegy, lasty = frame.Scenelasty;
    if (lasty < begy) return;
    const int firstband = begy >= 0 ? begy / BandRows : -((-begy + BandRows - 1) / BandRows);
    const int bands = (lasty - firstband * BandRows) / BandRows + 1;
    auto& logs = pic.BandLogs;
    if (static_cast<int>(logs.size()) < bands) logs.resize(bands);
    // The figures of every band, listed once.
    std::vector<std::vector<int>>& lists = pic.Scratch.bandlists;
    ListBandFigures(pic.Threads, first, last, bands, firstband * BandRows, begy, lasty, rowsof, lists);
    const int parts = (last - first + ListPart - 1) / ListPart;
    std::vector<long> work(static_cast<std::size_t>(bands), 0);
    for (int p = 0; p < parts; ++p)
        for (int k = 0; k < bands; ++k) work[k] += static_cast<long>(lists[static_cast<std::size_t>(p) * bands + k].size());
    const std::vector<int> order = BandsHeaviestFirst(work);
    auto band = [&](int k) {
        const int rowbeg = std::max(begy, (firstband + k) * BandRows);
        const int rowlast = std::min(lasty, (firstband + k + 1) * BandRows - 1);
        TBandLog& log = logs[k];
        log.Clear();
        TDrawState ds = frame;
        ds.CurBandLog = &log;
        ds.InBand = true;
        ds.BandWindowBegy = begy;
        ds.BandWindowLasty = lasty;
        ds.Scenebegy = rowbeg;
        ds.Scenelasty = rowlast;
        for (int p = 0; p < parts; ++p) {
            const std::vector<int>& list = lists[static_cast<std::size_t>(p) * bands + k];
            const int m = static_cast<int>(list.size());
            for (int j = 0; j < m; ++j) {
                if (soon && j + SoonAhead < m) soon(list[j + SoonAhead]);
                draw(ds, list[j]);
            }
        }
    };
    RunParallelTasks(bands, pic.Threads, [&](int t) { band(order[t]); });
    MergeBandLogs(pic, bands);
}
