#include "foundation/read_threads.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {
int& ReadThreadsSlot() {
    static int count = [] {
        if (const char* v = std::getenv("QV_READ_THREADS")) {
            const int n = std::atoi(v);
            if (n > 0) return std::min(n, 64);
        }
        const unsigned hw = std::thread::hardware_concurrency();
        return static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 8u));
    }();
    return count;
}
} // namespace

int ReadThreads() { return ReadThreadsSlot(); }

void SetReadThreads(int count) { ReadThreadsSlot() = std::clamp(count, 1, 64); }
