#include "foundation/task_pool.h"

#include <algorithm>
#include <atomic>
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
