// The task pool behind band drawing: every task runs once, a failing task's
// exception reaches the caller, and a job started from inside a task runs
// there instead of waiting for the busy pool; jobs of changing sizes follow each
// other, with workers still looking for work or asleep.
#include "render/row_bands.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <stdexcept>
#include <vector>

TEST(RenderTaskPool, RunsEveryTaskOnceAndPassesOnErrors) {
    for (int threads : {1, 3, 8}) {
        std::vector<std::atomic<int>> runs(50);
        RunParallelTasks(50, threads, [&](int i) { ++runs[i]; });
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;
    }
    EXPECT_THROW(RunParallelTasks(20, 4, [](int i) { if (i == 13) throw std::runtime_error("task 13"); }), std::runtime_error);
    // The pool is usable again after a failed job.
    std::atomic<int> total{0};
    RunParallelTasks(10, 4, [&](int i) { total += i; });
    EXPECT_EQ(total.load(), 45);
}

TEST(RenderTaskPool, JobsStartedInsideATaskRunThere) {
    std::atomic<int> inner{0};
    RunParallelTasks(6, 4, [&](int) { RunParallelTasks(5, 4, [&](int) { ++inner; }); });
    EXPECT_EQ(inner.load(), 30);
}

TEST(RenderTaskPool, JobsOfChangingSizesEachRunEveryTaskOnce) {
    for (int r = 0; r < 400; ++r) {
        const int threads = 2 + r % 7, count = 1 + r * 7 % 40;
        std::vector<std::atomic<int>> runs(count);
        RunParallelTasks(count, threads, [&](int i) { ++runs[i]; });
        for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << r << ", task " << i;
        // Now and then the workers go to sleep before the next job.
        if (r % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
