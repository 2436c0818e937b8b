#include "render/depth_sort.h"

#include "foundation/task_pool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace depthsortimpl {
// Sorts keys as std::stable_sort does: up to threads parts are sorted at once and merged in
// pairs (through other), each merge taking the earlier part first among equal keys.
template <class T, class Less>
void StableSortOnThreads(int threads, std::vector<T>& keys, std::vector<T>& other, Less less) {
    constexpr std::size_t minpart = 8192;
    const int parts = std::min(threads, static_cast<int>(keys.size() / minpart));
    if (parts <= 1) {
        std::stable_sort(keys.begin(), keys.end(), less);
        return;
    }
    const std::size_t n = keys.size();
    std::vector<std::size_t> at(static_cast<std::size_t>(parts) + 1);
    for (int p = 0; p <= parts; ++p) at[p] = n * p / parts;
    RunParallelTasks(parts, parts, [&](int p) {
        std::stable_sort(keys.begin() + static_cast<std::ptrdiff_t>(at[p]), keys.begin() + static_cast<std::ptrdiff_t>(at[p + 1]), less);
    });
    other.resize(n);
    std::vector<T>* from = &keys;
    std::vector<T>* to = &other;
    for (int width = 1; width < parts; width *= 2) {
        const int pairs = (parts + 2 * width - 1) / (2 * width);
        RunParallelTasks(pairs, parts, [&, width](int q) {
            const std::size_t b = at[2 * q * width], m = at[std::min(parts, (2 * q + 1) * width)], e = at[std::min(parts, (2 * q + 2) * width)];
            std::merge(from->begin() + static_cast<std::ptrdiff_t>(b), from->begin() + static_cast<std::ptrdiff_t>(m),
                       from->begin() + static_cast<std::ptrdiff_t>(m), from->begin() + static_cast<std::ptrdiff_t>(e),
                       to->begin() + static_cast<std::ptrdiff_t>(b), less);
        });
        std::swap(from, to);
    }
    if (from != &keys) keys.swap(*from);
}
} // namespace depthsortimpl

namespace depthsortimpl {
// Order-keeping code of a depth for sorting deepest first: a greater depth gets a smaller code;
// -0 and +0 get one code, as they compare equal.
inline std::uint64_t DeepestFirstCode(double z) {
    if (z == 0) z = 0;
    const std::uint64_t u = std::bit_cast<std::uint64_t>(z);
    const std::uint64_t ascending = (u >> 63) ? ~u : (u | (1ull << 63));
    return ~ascending;
}

} // namespace depthsortimpl

namespace depthsortimpl {
using TDepthKey = std::pair<double, int>;
constexpr int DeepBits = 11, DeepPasses = (64 + DeepBits - 1) / DeepBits;
constexpr std::size_t DeepDigits = std::size_t{1} << DeepBits;
// Fewer keys than this are sorted on one thread.
constexpr std::size_t MinKeysForThreads = 16384;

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

// SortDeepestFirst on threads: the keys are parted stably by the highest 11 bits in which their
// codes differ, then each thread sorts a run of whole parts by the full code.
void SortDeepestFirstOnThreads(int threads, std::vector<TDepthKey>& keys, std::vector<TDepthKey>& other) {
    const std::size_t n = keys.size();
    const int parts = threads;
    std::vector<std::size_t> at(static_cast<std::size_t>(parts) + 1);
    for (int p = 0; p <= parts; ++p) at[p] = n * static_cast<std::size_t>(p) / static_cast<std::size_t>(parts);
    struct TSpan {
        std::uint64_t lo = ~std::uint64_t{0}, hi = 0;
        bool nan = false;
    };
    std::vector<TSpan> spans(static_cast<std::size_t>(parts));
    RunParallelTasks(parts, parts, [&](int p) {
        TSpan s;
        for (std::size_t i = at[p]; i < at[p + 1]; ++i) {
            if (std::isnan(keys[i].first)) s.nan = true;
            const std::uint64_t code = DeepestFirstCode(keys[i].first);
            s.lo = std::min(s.lo, code);
            s.hi = std::max(s.hi, code);
        }
        spans[p] = s;
    });
    TSpan all;
    for (const TSpan& s : spans) {
        all.lo = std::min(all.lo, s.lo);
        all.hi = std::max(all.hi, s.hi);
        all.nan = all.nan || s.nan;
    }
    if (all.nan) {
        StableSortOnThreads(1, keys, other, [](const TDepthKey& a, const TDepthKey& b) { return a.first > b.first; });
        return;
    }
    if (all.lo == all.hi) return;
    // The codes share the bits above top.
    const int top = 63 - std::countl_zero(all.lo ^ all.hi);
    const int shift = std::max(0, top + 1 - DeepBits);
    auto digit = [shift](const TDepthKey& k) { return (DeepestFirstCode(k.first) >> shift) & (DeepDigits - 1); };
    std::vector<std::array<std::uint32_t, DeepDigits>> count(static_cast<std::size_t>(parts));
    RunParallelTasks(parts, parts, [&](int p) {
        auto& c = count[p];
        c.fill(0);
        for (std::size_t i = at[p]; i < at[p + 1]; ++i) ++c[digit(keys[i])];
    });
    // Where each part's keys of each digit go, and where each digit begins.
    std::vector<std::uint32_t> digitat(DeepDigits + 1);
    std::uint32_t run = 0;
    for (std::size_t d = 0; d < DeepDigits; ++d) {
        digitat[d] = run;
        for (int p = 0; p < parts; ++p) run += std::exchange(count[p][d], run);
    }
    digitat[DeepDigits] = run;
    other.resize(n);
    RunParallelTasks(parts, parts, [&](int p) {
        auto& c = count[p];
        for (std::size_t i = at[p]; i < at[p + 1]; ++i) other[c[digit(keys[i])]++] = keys[i];
    });
    // Runs of whole digits of about equal size, one a thread.
    std::vector<std::size_t> groupat(static_cast<std::size_t>(parts) + 1, n);
    groupat[0] = 0;
    for (int g = 1, d = 0; g < parts; ++g) {
        while (d < static_cast<int>(DeepDigits) && digitat[d] < n * static_cast<std::size_t>(g) / static_cast<std::size_t>(parts)) ++d;
        groupat[g] = std::max<std::size_t>(groupat[g - 1], digitat[d]);
    }
    RunParallelTasks(parts, parts, [&](int g) {
        const std::size_t b = groupat[g], e = groupat[g + 1];
        if (RadixDeepestFirst(other.data() + b, keys.data() + b, e - b) == other.data() + b)
            std::copy(other.begin() + static_cast<std::ptrdiff_t>(b), other.begin() + static_cast<std::ptrdiff_t>(e),
                      keys.begin() + static_cast<std::ptrdiff_t>(b));
    });
}
} // namespace depthsortimpl

// Sorts keys as the stable sort deepest first does, by their codes in passes of 11 bits from the
// lowest. Keys that are not numbers compare equal to every key, which has no order of its own:
// those lists go to the stable sort. Long lists are sorted on up to threads threads alike.
void SortDeepestFirst(int threads, std::vector<std::pair<double, int>>& keys, std::vector<std::pair<double, int>>& other) {
    using T = std::pair<double, int>;
    const std::size_t n = keys.size();
    if (n < 2) return;
    if (threads > 1 && n >= depthsortimpl::MinKeysForThreads) {
        depthsortimpl::SortDeepestFirstOnThreads(threads, keys, other);
        return;
    }
    other.resize(n);
    const T* sorted = depthsortimpl::RadixDeepestFirst(keys.data(), other.data(), n);
    if (!sorted) depthsortimpl::StableSortOnThreads(1, keys, other, [](const T& a, const T& b) { return a.first > b.first; });
    else if (sorted != keys.data()) keys.swap(other);
}

void SortDeepestFirst(std::pair<double, int>* keys, std::pair<double, int>* other, std::size_t n) {
    using T = std::pair<double, int>;
    if (n < 2) return;
    const T* sorted = depthsortimpl::RadixDeepestFirst(keys, other, n);
    if (!sorted) std::stable_sort(keys, keys + n, [](const T& a, const T& b) { return a.first > b.first; });
    else if (sorted != keys) std::copy(other, other + n, keys);
}
