#pragma once
// A pool of worker threads for work split into independent tasks. The workers
// are made once, on first use, and sleep between jobs; one job runs at a time.
#include <functional>

// Runs task(0) .. task(count - 1) on up to threads threads (the caller is one
// of them) and returns when all are done; the first exception a task throws is
// thrown here. A job started from inside a task runs on that thread alone.
void RunParallelTasks(int count, int threads, const std::function<void(int)>& task);

// Processors this process may run on (its CPU affinity, as taskset or a container sets it),
// at least 1.
int UsableProcessors();
