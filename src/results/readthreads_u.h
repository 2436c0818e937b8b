#pragma once
// Threads that readers use for work that is independent per step (bond
// perception of the steps of a run). Each step is worked out on its own and
// kept in its own slot, so the result is the same on any number of threads.

// Threads used: 1 works on the calling thread alone. The start value comes from
// the environment variable QV_READ_THREADS (0 or unset: the number of
// processors, at most 8).
int ReadThreads();
void SetReadThreads(int count);

// Runs task(0) .. task(count - 1) on ReadThreads() threads (the caller is one of
// them) and returns when all are done. A task started after the program began
// to close is skipped.
template <class Task>
void ForEachStepInParallel(int count, const Task& task);

#include "render/rowbands.h"
#include "foundation/simplefuncs.h"

template <class Task>
void ForEachStepInParallel(int count, const Task& task) {
    if (count <= 0) return;
    const int threads = ReadThreads();
    if (threads <= 1 || count == 1) {
        for (int i = 0; i < count && !FProgramStopped; ++i) task(i);
        return;
    }
    // Tasks are taken in chunks so that small steps do not cost a hand-over each.
    const int chunk = count / (threads * 8) + 1;
    const int chunks = (count + chunk - 1) / chunk;
    RunParallelTasks(chunks, threads, [&](int c) {
        const int last = c * chunk + chunk < count ? c * chunk + chunk : count;
        for (int i = c * chunk; i < last && !FProgramStopped; ++i) task(i);
    });
}
