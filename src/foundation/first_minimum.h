#pragma once
// Searching many candidates (orientations, rotations) for the smallest value, optionally on
// several threads with the result of one thread: the first of equal minima in index order.
#include <functional>

// The index of the first strictly smallest eval(i) over 0 .. count - 1 that is also below
// startbest (-1 when none is), and its value in best. Candidates go in blocks to `threads`
// threads (0: one per core); the calling thread works too and alone calls progress(done), which
// stops the search by answering true (then false is returned). eval must be safe to call from
// several threads at once.
bool FindFirstMinimum(long long count, const std::function<double(long long)>& eval, double startbest,
                      const std::function<bool(long long)>& progress, int threads, long long& bestindex, double& best);
