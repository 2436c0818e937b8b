#include "render/depth_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace depthsortimpl {
// Order-keeping code of a depth for sorting deepest first: a greater depth gets a smaller code;
// -0 and +0 get one code, as they compare equal.
inline std::uint64_t DeepestFirstCode(double z) {
    if (z == 0) z = 0;
    const std::uint64_t u = std::bit_cast<std::uint64_t>(z);
    const std::uint64_t ascending = (u >> 63) ? ~u : (u | (1ull << 63));
    return ~ascending;
}

using TDepthKey = std::pair<double, int>;
constexpr int DeepBits = 11, DeepPasses = (64 + DeepBits - 1) / DeepBits;
constexpr std::size_t DeepDigits = std::size_t{1} << DeepBits;

// Sorts keys a[0..n) by their codes in passes of 11 bits from the lowest (a pass where all share
// the digit is left out), b[0..n) taking the passes in turn; returns a or b, whichever holds the
// result, or null, with a untouched, when a key is not a number.
TDepthKey* RadixDeepestFirst(TDepthKey* a, TDepthKey* b, std::size_t n) {
    if (n < 2) return a;
    std::vector<std::array<std::uint32_t, DeepDigits>> count(DeepPasses);
    for (auto& c : count) c.fill(0);
    for (std::size_t i = 0; i < n; ++i) {
        if (std::isnan(a[i].first)) return nullptr;
        const std::uint64_t code = DeepestFirstCode(a[i].first);
        for (int p = 0; p < DeepPasses; ++p) ++count[p][(code >> (p * DeepBits)) & (DeepDigits - 1)];
    }
    TDepthKey* from = a;
    TDepthKey* to = b;
    for (int p = 0; p < DeepPasses; ++p) {
        auto& c = count[p];
        if (c[(DeepestFirstCode(a[0].first) >> (p * DeepBits)) & (DeepDigits - 1)] == n) continue;
        std::uint32_t at = 0;
        for (auto& v : c) at += std::exchange(v, at);
        for (std::size_t i = 0; i < n; ++i) to[c[(DeepestFirstCode(from[i].first) >> (p * DeepBits)) & (DeepDigits - 1)]++] = from[i];
        std::swap(from, to);
    }
    return from;
}
} // namespace depthsortimpl

void SortDeepestFirst(std::pair<double, int>* keys, std::pair<double, int>* other, std::size_t n) {
    using T = std::pair<double, int>;
    if (n < 2) return;
    const T* sorted = depthsortimpl::RadixDeepestFirst(keys, other, n);
    if (!sorted) std::stable_sort(keys, keys + n, [](const T& a, const T& b) { return a.first > b.first; });
    else if (sorted != keys) std::copy(other, other + n, keys);
}

void SortDeepestFirst(std::vector<std::pair<double, int>>& keys, std::vector<std::pair<double, int>>& other) {
    other.resize(keys.size());
    SortDeepestFirst(keys.data(), other.data(), keys.size());
}
