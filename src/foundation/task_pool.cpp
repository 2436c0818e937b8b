#include "foundation/task_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

namespace taskpoolimpl {

// Set while the calling thread runs a task of the pool: a job started from a
// task runs on that thread alone instead of waiting for the pool.
thread_local constinit bool InPoolTask = false;

// How long a worker looks for the next job, and the caller for the end of its job, before they
// sleep: a frame's jobs follow each other closely, and waking a sleeping thread takes far longer.
constexpr auto SpinTime = std::chrono::microseconds(300);

// Looks at done() until it is true (returns true) or SpinTime has passed (false).
template <class Done>
bool SpinUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + SpinTime;
    for (unsigned i = 1;; ++i) {
        if (done()) return true;
        // Yielding leaves the processor to a thread with work when there are more threads than processors.
        std::this_thread::yield();
        if (i % 16 == 0 && std::chrono::steady_clock::now() >= until) return false;
    }
}

// Worker threads made once and kept; between jobs they look for the next one for a moment, then
// sleep.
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
        bool sleepers;
        {
            std::lock_guard<std::mutex> lock(m_);
            task_ = &task;
            count_ = count;
            helpers_ = threads - 1;
            busy_.store(threads - 1);
            next_.store(0);
            error_ = nullptr;
            generation_.fetch_add(1);
            sleepers = sleepers_ > 0;
        }
        if (sleepers) wake_.notify_all();
        Take();
        if (!SpinUntil([this] { return busy_.load() == 0; })) {
            std::unique_lock<std::mutex> lock(m_);
            done_.wait(lock, [this] { return busy_.load() == 0; });
        }
        std::lock_guard<std::mutex> lock(m_);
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
            bool mine;
            {
                SpinUntil([&] { return generation_.load(std::memory_order_relaxed) != seen || quit_.load(std::memory_order_relaxed); });
                std::unique_lock<std::mutex> lock(m_);
                ++sleepers_;
                wake_.wait(lock, [&] { return quit_ || generation_.load() != seen; });
                --sleepers_;
                if (quit_) return;
                // The job and whether it needs this worker, read together.
                seen = generation_.load();
                mine = index < helpers_;
            }
            if (!mine) continue;
            Take();
            if (busy_.fetch_sub(1) == 1) {
                std::lock_guard<std::mutex> lock(m_);
                done_.notify_one();
            }
        }
    }

    std::mutex run_, m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0, helpers_ = 0, sleepers_ = 0;
    std::atomic<int> next_{0}, busy_{0};
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<bool> quit_{false};
    std::exception_ptr error_;
};

TTaskPool& Pool() {
    static TTaskPool p;
    return p;
}

} // namespace taskpoolimpl

void RunParallelTasks(int count, int threads, const std::function<void(int)>& task) {
    if (count <= 0) return;
    taskpoolimpl::Pool().Run(count, std::max(1, threads), task);
}

int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}
