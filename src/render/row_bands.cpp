#include "render/row_bands.h"

#include "render/ring_bands.h"
#include "render/shadow_map.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

thread_local constinit TBandLog* CurBandLog = nullptr;
thread_local constinit bool InBand = false;
thread_local constinit int BandWindowBegy = 0, BandWindowLasty = -1;

namespace rowbandsimpl {

int StartThreads() {
    if (const char* e = std::getenv("QV_RENDER_THREADS")) {
        const int n = std::atoi(e);
        if (n >= 1) return std::min(n, 64);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw, 1u, 8u));
}

int& ThreadsSlot() {
    static int n = StartThreads();
    return n;
}

// Set while the calling thread runs a task of the pool: a job started from a
// task runs on that thread alone instead of waiting for the pool.
thread_local constinit bool InPoolTask = false;

// Worker threads made once and kept; they sleep between jobs.
class TTaskPool {
public:
    ~TTaskPool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : workers_) t.join();
    }

    void Run(int count, int threads, const std::function<void(int)>& task) {
        threads = std::min(threads, count);
        if (threads <= 1 || InPoolTask) {
            for (int i = 0; i < count; ++i) task(i);
            return;
        }
        std::lock_guard<std::mutex> runlock(run_); // one job at a time
        while (static_cast<int>(workers_.size()) < threads - 1) {
            const int index = static_cast<int>(workers_.size());
            workers_.emplace_back([this, index] { Work(index); });
        }
        {
            std::lock_guard<std::mutex> lock(m_);
            task_ = &task;
            count_ = count;
            helpers_ = threads - 1;
            busy_ = threads - 1;
            next_.store(0);
            error_ = nullptr;
            ++generation_;
        }
        wake_.notify_all();
        Take();
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return busy_ == 0; });
        task_ = nullptr;
        if (error_) std::rethrow_exception(error_);
    }

private:
    void Take() {
        InPoolTask = true;
        for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) {
            try {
                (*task_)(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m_);
                if (!error_) error_ = std::current_exception();
            }
        }
        InPoolTask = false;
    }

    void Work(int index) {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [&] { return quit_ || (generation_ != seen && index < helpers_); });
                if (quit_) return;
                seen = generation_;
            }
            Take();
            {
                std::lock_guard<std::mutex> lock(m_);
                --busy_;
            }
            done_.notify_one();
        }
    }

    std::mutex run_, m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0, helpers_ = 0, busy_ = 0;
    std::atomic<int> next_{0};
    std::uint64_t generation_ = 0;
    bool quit_ = false;
    std::exception_ptr error_;
};

TTaskPool& Pool() {
    static TTaskPool p;
    return p;
}

std::vector<TBandLog>& BandLogs() {
    static std::vector<TBandLog> logs;
    return logs;
}

// Where each band's spans go in one of the frame's logs: the log grows to
// hold them all after its count entries, band after band.
template <class Span>
std::vector<std::size_t> BandPlaces(std::vector<Span> TBandLog::*member, std::vector<Span>& frame, int& count, int bands) {
    auto& logs = BandLogs();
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
void MergeBandLogs(int bands) {
    auto& logs = BandLogs();
    const auto hor = BandPlaces(&TBandLog::hor, drawnhorlines, numberofdrawnhorlines, bands);
    const auto z = BandPlaces(&TBandLog::z, drawnzlines, drawnzlinescount, bands);
    const auto id = BandPlaces(&TBandLog::id, drawnidlines, drawnidlinescount, bands);
    RunParallelTasks(bands, RenderThreads(), [&](int b) {
        CopyBandLog(logs[b].hor, drawnhorlines, hor[b]);
        CopyBandLog(logs[b].z, drawnzlines, z[b]);
        CopyBandLog(logs[b].id, drawnidlines, id[b]);
        logs[b].Clear();
    });
}

// The drawing switches of the frame, copied to a drawing thread.
struct TFrameSwitches {
    int begy, lasty;
    bool zbuffering, shadowbuffering, ellipses, sectors;
};

} // namespace rowbandsimpl

int RenderThreads() { return rowbandsimpl::ThreadsSlot(); }

void SetRenderThreads(int count) { rowbandsimpl::ThreadsSlot() = std::clamp(count, 1, 64); }

void RunParallelTasks(int count, int threads, const std::function<void(int)>& task) {
    if (count <= 0) return;
    rowbandsimpl::Pool().Run(count, std::max(1, threads), task);
}

void DrawFiguresInBands(int first, int last, const std::function<bool(int, int&, int&)>& rowsof,
                        const std::function<void(int)>& draw) {
    using namespace rowbandsimpl;
    if (last <= first) return;
    const TFrameSwitches sw{Scenebegy, Scenelasty, zBuffering, ShadowBuffering, drawellipses, usingsectors};
    if (sw.lasty < sw.begy) return;
    const int firstband = sw.begy >= 0 ? sw.begy / BandRows : -((-sw.begy + BandRows - 1) / BandRows);
    const int bands = (sw.lasty - firstband * BandRows) / BandRows + 1;
    auto& logs = BandLogs();
    if (static_cast<int>(logs.size()) < bands) logs.resize(bands);
    // Rows of every figure, worked out once.
    std::vector<int> lo(static_cast<std::size_t>(last - first)), hi(lo.size());
    for (int i = first; i < last; ++i) {
        int a = 0, b = 0;
        if (!rowsof(i, a, b)) {
            a = sw.begy;
            b = sw.lasty;
        }
        lo[i - first] = a;
        hi[i - first] = b;
    }
    auto band = [&](int k) {
        const int rowbeg = std::max(sw.begy, (firstband + k) * BandRows);
        const int rowlast = std::min(sw.lasty, (firstband + k + 1) * BandRows - 1);
        TBandLog& log = logs[k];
        log.Clear();
        // The calling thread draws bands too: its own switches come back after.
        const int savedbeg = Scenebegy, savedlast = Scenelasty;
        const bool savedz = zBuffering, savedsh = ShadowBuffering, savedell = drawellipses, savedsect = usingsectors;
        CurBandLog = &log;
        InBand = true;
        BandWindowBegy = sw.begy;
        BandWindowLasty = sw.lasty;
        Scenebegy = rowbeg;
        Scenelasty = rowlast;
        zBuffering = sw.zbuffering;
        ShadowBuffering = sw.shadowbuffering;
        drawellipses = sw.ellipses;
        usingsectors = sw.sectors;
        for (int i = first; i < last; ++i) {
            if (hi[i - first] < rowbeg || lo[i - first] > rowlast) continue;
            draw(i);
        }
        CurBandLog = nullptr;
        InBand = false;
        Scenebegy = savedbeg;
        Scenelasty = savedlast;
        zBuffering = savedz;
        ShadowBuffering = savedsh;
        drawellipses = savedell;
        usingsectors = savedsect;
    };
    RunParallelTasks(bands, RenderThreads(), band);
    MergeBandLogs(bands);
}
