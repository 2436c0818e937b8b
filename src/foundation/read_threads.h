#pragma once
// Threads that reading work may use: 1 works on the calling thread alone. The
// start value comes from the environment variable QV_READ_THREADS (0 or unset:
// the processors this process may run on, at most 8).
int ReadThreads();
void SetReadThreads(int count);
