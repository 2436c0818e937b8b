#pragma once
// Sorting of (depth, index) keys deepest first, as a stable sort does, by radix passes.
#include <utility>
#include <vector>

// Sorts (depth, index) keys deepest first, the first of equal depths first, as a stable sort does;
// long lists on up to threads threads.
void SortDeepestFirst(int threads, std::vector<std::pair<double, int>>& keys, std::vector<std::pair<double, int>>& other);
