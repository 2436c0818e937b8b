#include "results/step_threads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

#include "results/job_data.h"
#include "results/gaussian_keywords.h"
#include "results/result_hooks.h"

namespace {
// What the step read on this thread left to do in step order, or none.
thread_local constinit std::vector<std::function<void()>>* CurStepWork = nullptr;

// Drops the steps from `from` on (they were added for a read that ended before them).
void DropStepsFrom(TJobData& job, int from) {
    for (int i = from; i < job.fGeometriesCount; ++i) job.fGeometries[static_cast<std::size_t>(i)].reset();
    job.fGeometriesCount = from;
}

bool StepsReadOrbitals(const TJobData& job) { return job.FBasisData && job.FBasisData->BasisExists(); }
} // namespace

void InStepOrder(std::function<void()> work) {
    if (CurStepWork)
        CurStepWork->push_back(std::move(work));
    else
        work();
}

void ReadNewSteps(TJobData& job, int count, const std::function<void(TStepGeometry&, int)>& read,
                  const std::function<void(int)>& passed) {
    if (count <= 0) return;
    PrepareResultTables(); // the tables the step readers look up, made before any thread reads them
    const int first = job.fGeometriesCount;
    if (ReadThreads() <= 1 || count == 1 || StepsReadOrbitals(job)) {
        // Each step is made when its read begins, once the text before it was given back.
        for (int i = 0; i < count; ++i) {
            try {
                PollReadingStop();
            } catch (...) {
                DropStepsFrom(job, first + i);
                throw;
            }
            if (passed) passed(i);
            job.AddStep();
            try {
                read(*job.Step(first + i), i);
            } catch (...) {
                DropStepsFrom(job, first + i + 1);
                throw;
            }
        }
        return;
    }
    struct TStepOutcome {
        std::vector<std::function<void()>> work;
        std::exception_ptr error;
    };
    std::vector<TStepOutcome> outcomes(static_cast<std::size_t>(count));
    std::atomic<bool> stopped{false};
    std::atomic<int> firstfailed{count};
    const std::thread::id caller = std::this_thread::get_id();
    const auto readrun = [&](int from, int last) {
        const bool oncaller = std::this_thread::get_id() == caller;
        for (int i = from; i <= last; ++i) {
            // Steps after one that failed are dropped anyway.
            if (stopped.load(std::memory_order_relaxed) || i > firstfailed.load(std::memory_order_relaxed)) return;
            if (oncaller) {
                try {
                    PollReadingStop();
                } catch (...) {
                    stopped = true;
                    throw;
                }
            }
            TStepOutcome& out = outcomes[static_cast<std::size_t>(i)];
            CurStepWork = &out.work;
            try {
                read(*job.Step(first + i), i);
            } catch (...) {
                out.error = std::current_exception();
                for (int f = firstfailed.load(); i < f && !firstfailed.compare_exchange_weak(f, i);) {
                }
            }
            CurStepWork = nullptr;
        }
    };
    try {
        // The steps go in small batches, so that the text of the batches before is given
        // back while the rest is read (a batch's text stays in memory until the next one
        // begins); a batch's steps are made when it begins.
        const int batch = ReadThreads() * 8;
        for (int from = 0; from < count && firstfailed.load() == count; from += batch) {
            const int n = std::min(batch, count - from);
            for (int i = 0; i < n; ++i) job.AddStep();
            // Once a batch, so that Stop is heard even when the other threads take every step.
            PollReadingStop();
            // The text before the batch is given back by the calling thread while the others
            // begin to read it.
            bool release = static_cast<bool>(passed); // the calling thread's alone
            ForEachStepRunInParallel(n, [&](int a, int b) {
                if (std::this_thread::get_id() == caller && release) {
                    release = false;
                    passed(from);
                }
                readrun(from + a, from + b);
            });
            if (release) passed(from); // the other threads took every run
        }
    } catch (...) {
        // Stopped: none of these steps is kept.
        DropStepsFrom(job, first);
        throw;
    }
    // The program began to close while the steps were read: what was read is dropped.
    if (FProgramStopped) {
        DropStepsFrom(job, first);
        return;
    }
    for (int i = 0; i < count; ++i) {
        TStepOutcome& out = outcomes[static_cast<std::size_t>(i)];
        for (auto& work : out.work) work();
        if (out.error) {
            DropStepsFrom(job, first + i + 1);
            std::rethrow_exception(out.error);
        }
    }
}
