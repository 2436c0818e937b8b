#include "results/step_threads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

#include "results/job_data.h"
#include "results/gaussian_keywords.h"

// The steps of a job read on threads: the batch read now, and what the read of each step of
// the whole read left to do in step order, or the exception it ended with.
struct TStepWorkBatch {
    struct TOutcome {
        std::vector<std::function<void()>> work;
        std::exception_ptr error;
    };
    std::vector<TOutcome> outcomes; // one for each step of the read
    std::vector<TStepGeometry*> steps; // the batch's steps
    int from = 0;                      // the read's index of the batch's first step
};

namespace {
// Points the job at the batch while its steps are read on threads.
class TStepWorkGuard {
public:
    TStepWorkGuard(TJobData& job, TStepWorkBatch& batch) : fjob(job) { fjob.FStepWork = &batch; }
    ~TStepWorkGuard() { fjob.FStepWork = nullptr; }
    TStepWorkGuard(const TStepWorkGuard&) = delete;
    TStepWorkGuard& operator=(const TStepWorkGuard&) = delete;

private:
    TJobData& fjob;
};

// Drops the steps from `from` on (they were added for a read that ended before them).
void DropStepsFrom(TJobData& job, int from) {
    if (from < job.GeometriesCount()) job.fGeometries.resize(static_cast<std::size_t>(from));
}

bool StepsReadOrbitals(const TJobData& job) { return job.FBasisData && job.FBasisData->BasisExists(); }
} // namespace

void InStepOrder(const TStepGeometry& step, std::function<void()> work) {
    if (TStepWorkBatch* batch = step.FParentJob ? step.FParentJob->FStepWork : nullptr) {
        const auto it = std::find(batch->steps.begin(), batch->steps.end(), &step);
        if (it != batch->steps.end()) {
            const auto i = static_cast<std::size_t>(batch->from + (it - batch->steps.begin()));
            batch->outcomes[i].work.push_back(std::move(work));
            return;
        }
    }
    work();
}

void ReadNewSteps(TJobData& job, int count, const std::function<void(TStepGeometry&, int)>& read,
                  const std::function<void(int)>& passed) {
    if (count <= 0) return;
    PrepareResultTables(); // the tables the step readers look up, made before any thread reads them
    const int first = job.GeometriesCount();
    if (ReadThreads() <= 1 || count == 1 || StepsReadOrbitals(job)) {
        // Each step is made when its read begins, once the text before it was given back.
        for (int i = 0; i < count; ++i) {
            try {
                job.PollReadingStop();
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
    TStepWorkBatch batch;
    batch.outcomes.resize(static_cast<std::size_t>(count));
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
                    job.PollReadingStop();
                } catch (...) {
                    stopped = true;
                    throw;
                }
            }
            try {
                read(*batch.steps[static_cast<std::size_t>(i - batch.from)], i);
            } catch (...) {
                batch.outcomes[static_cast<std::size_t>(i)].error = std::current_exception();
                for (int f = firstfailed.load(); i < f && !firstfailed.compare_exchange_weak(f, i);) {
                }
            }
        }
    };
    try {
        // The steps go in small batches, so that the text of the batches before is given
        // back while the rest is read (a batch's text stays in memory until the next one
        // begins); a batch's steps are made when it begins.
        const TStepWorkGuard guard(job, batch);
        const int batchsize = ReadThreads() * 8;
        for (int from = 0; from < count && firstfailed.load() == count; from += batchsize) {
            const int n = std::min(batchsize, count - from);
            batch.from = from;
            batch.steps.clear();
            for (int i = 0; i < n; ++i) batch.steps.push_back(job.AddStep());
            // Once a batch, so that Stop is heard even when the other threads take every step.
            job.PollReadingStop();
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
        TStepWorkBatch::TOutcome& out = batch.outcomes[static_cast<std::size_t>(i)];
        for (auto& work : out.work) work();
        if (out.error) {
            DropStepsFrom(job, first + i + 1);
            std::rethrow_exception(out.error);
        }
    }
}
