#pragma once
// Threads that readers use for work that is independent per step (reading the
// steps of a job, bond perception of the steps of a run). Each step is worked out
// on its own and kept in its own slot, so the result is the same on any number of
// threads.

// Threads used: ReadThreads() (foundation/read_threads.h, QV_READ_THREADS).
#include "foundation/read_threads.h"

// Cuts 0 .. count - 1 into runs of consecutive indexes and calls run(first, last)
// for each on ReadThreads() threads (the caller is one of them); returns when all
// are done. No run starts after the program began to close.
template <class Run>
void ForEachStepRunInParallel(int count, const Run& run);

#include <functional>

class TJobData;
class TStepGeometry;

// Adds count steps to the job and reads step i with read(step, i) on ReadThreads()
// threads, each into its own slot. What a step read changes in the job or shows
// in the window goes through InStepOrder: on the reading threads it is kept with
// its step and done on the calling thread after all are read, in step order, so
// the job comes out as on one thread. The Stop of the reading (PollReadingStop) is
// polled on the calling thread before each of its steps; once stopped, the other
// threads end at their next step and EReadingStopped is thrown here. When a step
// read throws, the steps after it are dropped and its exception is thrown here,
// as when the steps are read one after another. A job whose steps read orbitals
// against the job's basis reads on the calling thread alone.
// passed(i), when given, is called on the calling thread once the steps before i
// are read, so that their text can be given back.
void ReadNewSteps(TJobData& job, int count, const std::function<void(TStepGeometry&, int)>& read,
                  const std::function<void(int)>& passed = {});

// Runs what the read of a step does to its job or the window: at once on the
// calling thread, after the reading in step order when the step is read on threads.
void InStepOrder(const TStepGeometry& step, std::function<void()> work);

#include "foundation/big_read_heap.h"
#include "foundation/task_pool.h"
#include "foundation/simple_helpers.h"

template <class Run>
void ForEachStepRunInParallel(int count, const Run& run) {
    if (count <= 0 || FProgramStopped) return;
    const int threads = ReadThreads();
    if (threads <= 1 || count == 1) {
        run(0, count - 1);
        return;
    }
    // Eight runs a thread, so that threads that are slowed down share the rest.
    const int chunk = count / (threads * 8) + 1;
    const int chunks = (count + chunk - 1) / chunk;
    RunParallelTasks(chunks, threads, [&](int c) {
        if (FProgramStopped) return;
        TBigReadHeap::AdviseThreadHeap();
        run(c * chunk, (c * chunk + chunk < count ? c * chunk + chunk : count) - 1);
    });
}
