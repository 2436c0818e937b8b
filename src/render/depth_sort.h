#pragma once
// Sorting of (depth, index) keys deepest first, as a stable sort does, by radix passes.
#include <cstddef>
#include <utility>
#include <vector>

// Sorts (depth, index) keys deepest first, the first of equal depths first, as a stable sort does;
// long lists on up to threads threads.
void SortDeepestFirst(int threads, std::vector<std::pair<double, int>>& keys, std::vector<std::pair<double, int>>& other);
// Sorts keys[0..n) so on this thread, other[0..n) holding them between the passes.
void SortDeepestFirst(std::pair<double, int>* keys, std::pair<double, int>* other, std::size_t n);
