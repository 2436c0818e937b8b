#pragma once
// Sorting of (depth, index) keys deepest first, as a stable sort does, by radix passes.
#include <cstddef>
#include <utility>
#include <vector>

// Sorts (depth, index) keys[0..n) deepest first, the first of equal depths first, as a stable sort
// does, by radix passes over order-keeping codes of the depths (other[0..n) holding the keys
// between passes). A list with a depth that is not a number goes to the stable sort itself.
void SortDeepestFirst(std::pair<double, int>* keys, std::pair<double, int>* other, std::size_t n);
// The same for a list, other sized to it.
void SortDeepestFirst(std::vector<std::pair<double, int>>& keys, std::vector<std::pair<double, int>>& other);
