#include "foundation/first_minimum.h"

#include "foundation/task_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace firstminimumimpl {
struct TBlockBest {
    double value = 0;
    long long index = -1;
};
} // namespace firstminimumimpl

bool FindFirstMinimum(long long count, const std::function<double(long long)>& eval, double startbest,
                      const std::function<bool(long long)>& progress, int threads, long long& bestindex, double& best) {
    using firstminimumimpl::TBlockBest;
    constexpr long long kBlock = 1000;
    if (threads <= 0) threads = UsableProcessors();
    const long long blocks = count > 0 ? (count + kBlock - 1) / kBlock : 0;
    std::vector<TBlockBest> found(static_cast<std::size_t>(blocks));
    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<bool> stop{false};
    auto runblock = [&](long long blk) {
        TBlockBest& r = found[std::size_t(blk)];
        const long long last = std::min(count, (blk + 1) * kBlock);
        r.value = startbest;
        for (long long q = blk * kBlock; q < last; ++q) {
            const double v = eval(q);
            if (v < r.value) {
                r.value = v;
                r.index = q;
            }
        }
        done.fetch_add(last - blk * kBlock);
    };
    auto worker = [&] {
        while (!stop.load(std::memory_order_relaxed)) {
            const long long blk = next.fetch_add(1);
            if (blk >= blocks) return;
            runblock(blk);
        }
    };
    std::vector<std::thread> pool;
    const int extra = blocks >= 4 ? std::min<long long>(threads - 1, blocks - 1) : 0;
    for (int t = 0; t < extra; ++t) pool.emplace_back(worker);
    for (;;) {
        if (progress && progress(done.load())) stop = true;
        if (stop) break;
        const long long blk = next.fetch_add(1);
        if (blk >= blocks) break;
        runblock(blk);
    }
    while (!stop && done.load() < count) {
        if (progress && progress(done.load())) stop = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::thread& t : pool) t.join();
    if (stop) return false;
    bestindex = -1;
    best = startbest;
    for (const TBlockBest& r : found)
        if (r.index >= 0 && r.value < best) {
            best = r.value;
            bestindex = r.index;
        }
    return true;
}
