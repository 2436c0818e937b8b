/*
 * Keeps one process-wide thread count in a function-local static, set up on first use and held
 * between 1 and 64.
 */
#include "foundation/read_threads.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/task_pool.h"

namespace {
int& ReadThreadsSlot() {
    static int count = [] {
        if (const char* v = std::getenv("QV_READ_THREADS")) {
            const int n = std::atoi(v);
            // Text that atoi reads as 0, or a negative number, falls through to the processor
            // count.
            if (n > 0) return std::min(n, 64);
        }
        return std::clamp(UsableProcessors(), 1, 8);
    }();
    return count;
}
} // namespace

int ReadThreads() { return ReadThreadsSlot(); }

void SetReadThreads(int count) { ReadThreadsSlot() = std::clamp(count, 1, 64); }
