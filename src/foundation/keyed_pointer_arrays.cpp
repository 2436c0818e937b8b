/*
 * Grows, sorts and de-duplicates arrays of number-and-pointer pairs, one array keyed by double and
 * one by int. Both keep fcount within fcapacity, and adding an item goes through Grow and
 * SetCapacity before the slot is written. Sorting moves whole pairs in place, so a pointer stays
 * with its key and is never dereferenced. De-duplication leaves the pairs as they are and returns
 * one flag per item instead.
 */
#include "foundation/keyed_pointer_arrays.h"

#include "foundation/simple_helpers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ---- TDoubleWithPointerArray ----

TDoubleWithPointer GetDoubleWithPointer(double doubl, void* point) { return TDoubleWithPointer{doubl, point}; }

void TDoubleWithPointerArray::SetCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > fcapacity) SetCapacity(newcount);
    fcount = newcount;
}

void TDoubleWithPointerArray::SetCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    if (newcapacity == fcapacity) return;
    fvalues.SetLength(newcapacity);
    fcapacity = newcapacity;
    // Shrinking below the count drops the items at the end.
    if (fcount > fcapacity) fcount = fcapacity;
}

void TDoubleWithPointerArray::Clear() {
    fcount = 0;
    SetCapacity(0);
}

void TDoubleWithPointerArray::Grow() { SetCapacity(arrays_detail::GrownCapacity(fcapacity, 1000)); }

void TDoubleWithPointerArray::Add(const TDoubleWithPointer& value) {
    // The copy is taken first because value may refer to an item of this array, whose storage Grow
    // may replace.
    const TDoubleWithPointer v = value;
    while (fcapacity < fcount + 1) Grow();
    fvalues[fcount] = v;
    ++fcount;
}

void TDoubleWithPointerArray::Add(double val, void* point) { Add(GetDoubleWithPointer(val, point)); }

// Ranges wait on an explicit stack, so uneven splits cannot exhaust the call stack. Ascending 4,
// 1, 7 has mean 4: 1 goes to first, 4 and 7 to second, and that pair is then settled by the
// two-item case.
void TDoubleWithPointerArray::QSort(bool Ascending) {
    std::vector<TDoubleWithPointer> first, second;
    first.reserve(std::size_t(fcount));
    second.reserve(std::size_t(fcount));
    std::vector<std::pair<int, int>> ranges;  // [begin, end) still to sort
    ranges.emplace_back(0, fcount);
    TDoubleWithPointer* items = fvalues.Data();
    while (!ranges.empty()) {
        const int lo = ranges.back().first, hi = ranges.back().second;
        ranges.pop_back();
        const int n = hi - lo;
        if (n < 2) continue;
        if (n == 2) {
            const bool greater = items[lo].val > items[lo + 1].val;
            // In descending order this also swaps two equal keys, since greater is false for them.
            if (greater == Ascending) std::swap(items[lo], items[lo + 1]);
            continue;
        }
        double sum = 0;
        for (int k = lo; k < hi; ++k) sum += items[k].val;
        double split = sum / n;
        // The sum of large finite values can overflow to infinity; dividing each value before
        // adding keeps the mean in range.
        if (!std::isfinite(split)) {
            split = 0;
            for (int k = lo; k < hi; ++k) split += items[k].val / n;
        }
        auto partition = [&](double at) {
            first.clear();
            second.clear();
            // Ascending puts values below the split first, descending those at or above it. Both
            // lists keep the incoming order.
            for (int k = lo; k < hi; ++k) ((items[k].val < at) == Ascending ? first : second).push_back(items[k]);
            return !first.empty() && !second.empty();
        };
        if (!partition(split)) {
            // The mean fell outside the values through rounding: split between the extremes,
            // unless all values are equal.
            double mn = items[lo].val, mx = items[lo].val;
            for (int k = lo; k < hi; ++k) {
                mn = std::min(mn, items[k].val);
                mx = std::max(mx, items[k].val);
            }
            if (!(mn < mx)) continue;
            double mid = mn / 2 + mx / 2;
            // For neighbouring doubles the midpoint can round to mn, which would leave nothing
            // below the split; splitting at mx still separates mn.
            if (!(mid > mn)) mid = mx;
            if (!partition(mid)) continue;
        }
        std::copy(first.begin(), first.end(), items + lo);
        std::copy(second.begin(), second.end(), items + lo + int(first.size()));
        const int cut = lo + int(first.size());
        ranges.emplace_back(cut, hi);
        ranges.emplace_back(lo, cut);
    }
}

// ---- TIntWithPointerArray ----

void TIntWithPointerArray::SetCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > fcapacity) SetCapacity(newcount);
    fcount = newcount;
}

void TIntWithPointerArray::SetCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    if (newcapacity == fcapacity) return;
    fvalues.SetLength(newcapacity);
    fcapacity = newcapacity;
    if (fcount > fcapacity) fcount = fcapacity;
}

void TIntWithPointerArray::Clear() {
    fcount = 0;
    SetCapacity(0);
}

void TIntWithPointerArray::Grow() { SetCapacity(arrays_detail::GrownCapacity(fcapacity, 1000)); }

void TIntWithPointerArray::Add(const TIntWithPointer& value) {
    const TIntWithPointer v = value;
    while (fcount >= fcapacity) Grow();
    fvalues[fcount] = v;
    ++fcount;
}

void TIntWithPointerArray::Add(int val, void* point) { Add(TIntWithPointer{val, point}); }

void TIntWithPointerArray::Sort(bool Ascending) {
    for (int p = 0; p + 1 < fcount; ++p) {
        int best = p;
        // The strict comparison picks the earliest of equal best keys, but the swap can carry a
        // displaced item behind its equals: 2a, 2b, 1 becomes 1, 2b, 2a.
        for (int k = p + 1; k < fcount; ++k)
            if (Ascending ? fvalues[k].val < fvalues[best].val : fvalues[k].val > fvalues[best].val) best = k;
        if (best != p) std::swap(fvalues[p], fvalues[best]);
    }
}

std::unique_ptr<TBoolArray> TIntWithPointerArray::QQRemoveRepeatingValues(
    int intervalscount, const TDoubleArray& kriterias, bool removebiggerkriterias,
    const TPercentOutProc& progressshowproccancel, double begperc, double allperc) const {
    auto remove = std::make_unique<TBoolArray>();
    remove->SetCount(fcount);
    if (fcount == 0) return remove;
    if (kriterias.Count() < fcount)
        throw EQuorvantaError("QQRemoveRepeatingValues: " + std::to_string(kriterias.Count()) +
                              " criteria for " + std::to_string(fcount) + " items");
    intervalscount = std::max(1, std::min(intervalscount, fcount / 5 + 1));
    // Held in 64 bits because the distance between two int keys can exceed the int range.
    std::int64_t lo = fvalues[0].val, hi = fvalues[0].val;
    for (int k = 1; k < fcount; ++k) {
        lo = std::min<std::int64_t>(lo, fvalues[k].val);
        hi = std::max<std::int64_t>(hi, fvalues[k].val);
    }
    std::int64_t step = (hi - lo) / intervalscount;
    if (step < 2) step = 1;
    // Equal keys share a bucket, so only items within one bucket need comparing. Keys 10 to 40 in
    // 3 intervals give step 10 and 5 buckets; key 40 lands at index 3 and the last bucket stays
    // empty.
    const std::int64_t bucketCount = (hi - lo) / step + 2;
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(bucketCount));
    for (int k = 0; k < fcount; ++k) buckets[std::size_t((fvalues[k].val - lo) / step)].push_back(k);

    for (std::size_t b = 0; b < buckets.size(); ++b) {
        const std::vector<int>& items = buckets[b];
        for (std::size_t qi = 0; qi < items.size(); ++qi) {
            const int q = items[qi];
            if (remove->fitems[q]) continue;
            for (std::size_t wi = qi + 1; wi < items.size(); ++wi) {
                const int w = items[wi];
                if (remove->fitems[w] || fvalues[w].val != fvalues[q].val) continue;
                // On equal criteria the earlier item survives when bigger ones are removed, and
                // the later item otherwise.
                const bool dropQ = removebiggerkriterias ? kriterias.GetItem(w) < kriterias.GetItem(q)
                                                         : kriterias.GetItem(w) >= kriterias.GetItem(q);
                if (dropQ) {
                    remove->fitems[q] = true;
                    // The item that beat q is still unflagged, so the outer loop reaches it and
                    // compares it with the rest.
                    break;
                }
                remove->fitems[w] = true;
            }
        }
        // Reported after each bucket, running from begperc to begperc + allperc; a true result
        // discards the flags.
        if (progressshowproccancel &&
            progressshowproccancel(begperc + double(b) / Safe(double(bucketCount - 1)) * allperc))
            return nullptr;
    }
    return remove;
}
