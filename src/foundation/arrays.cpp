/*
 * Implements growable arrays of integers, doubles and flags over a block with a separate count and
 * capacity, plus the sorting and index conversion that the double array uses. Items 0 .. fcount -
 * 1 are live, and every resize of the block goes through SetCapacity. When the capacity would fall
 * below the count, the integer and flag arrays drop the extra items, while the double array raises
 * an error. QSort10Sections copies its values to a vector, lets SectionSort split them until the
 * parts reach HoareQuickSort, and copies the result back. The interpolation methods turn a
 * position into an index through CheckedTrunc before they touch any item.
 */
#include "foundation/arrays.h"

#include "foundation/streams.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

TIntArray UnusedIntArray;
TBoolArray UnusedBoolArray;

namespace arrays_detail {

// Hoare's quicksort with the middle item as pivot. Recurses into the smaller part and
// falls back to heapsort when the depth budget runs out, so it stays O(n log n).
void HoareQuickSort(double* a, int low, int high, int depthBudget) {
    while (low < high) {
        // Each partition pass spends one unit, whether it comes from this loop or from a recursive
        // call, so a run of bad pivots ends in heapsort.
        if (depthBudget-- <= 0) {
            // Heapsort stays within the range whatever the values (NaN included).
            std::make_heap(a + low, a + high + 1);
            std::sort_heap(a + low, a + high + 1);
            return;
        }
        // The pivot is copied by value because the swaps below can move the item it came from.
        const double pivot = a[low + (high - low) / 2];
        int i = low, j = high;
        // The scans need no bounds check: the pivot itself stops them in the first pass, and the
        // items already swapped stop them in later ones.
        while (i <= j) {
            while (a[i] < pivot) ++i;
            while (pivot < a[j]) --j;
            // Items equal to the pivot are swapped too and both indexes step past them, so a run
            // of equal values is split near its middle and not all put on one side.
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        }
        // Here low .. j holds nothing above the pivot and i .. high nothing below it. Looping over
        // the larger part and recursing into the smaller keeps the stack depth near log2 of the
        // count.
        if (j - low < high - i) {
            if (low < j) HoareQuickSort(a, low, j, depthBudget);
            low = i;
        } else {
            if (i < high) HoareQuickSort(a, i, high, depthBudget);
            high = j;
        }
    }
}

void QuickSortDoubles(double* a, int count) {
    if (count < 2) return;
    // Allows about two passes per halving of the count. For 300 items the loop runs 8 times (300,
    // 150, 75, 37, 18, 9, 4, 2), which gives a budget of 18.
    int budget = 2;
    for (int n = count; n > 1; n >>= 1) budget += 2;
    HoareQuickSort(a, 0, count - 1, budget);
}

// Sorts by spreading the values over 100 sections of their range; a section holding
// more than half of the values (many equal values, or a lopsided spread) is sorted by
// quicksort, so every level of splitting at least halves the work.
void SectionSort(std::vector<double>& values) {
    const int count = int(values.size());
    // Ends the recursion: below 300 items there would be fewer than three per section on average.
    if (count < 300) {
        QuickSortDoubles(values.data(), count);
        return;
    }
    double minimum = 1e50, maximum = -1e50;
    for (double v : values) {
        if (v < minimum) minimum = v;
        if (v > maximum) maximum = v;
    }
    // The padding gives equal values a positive interval. For large values it is lost in rounding,
    // the interval becomes 0 and the check below catches it.
    minimum -= 1e-10;
    maximum += 1e-10;
    const double interval = maximum - minimum;
    // Written as a negated test so that a NaN interval is caught as well. If all values are NaN
    // the limits keep their starting values and the interval is negative; an infinite value makes
    // it infinite. Neither can be divided into sections.
    if (!(interval > 0) || !std::isfinite(interval)) {
        QuickSortDoubles(values.data(), count);
        return;
    }
    std::vector<std::vector<double>> sections(100);
    for (auto& s : sections) s.reserve(std::size_t(2 * (count / 100)));
    for (double v : values) {
        // The section number never falls as v grows, which is what lets the sorted sections simply
        // be joined. With a range of 0 to 100, the value 50 gives 49.5 and goes to section 49.
        const double pos = std::floor((v - minimum) * 99.0 / interval);
        // The clamp comes before the cast to int; NaN fails the first comparison and lands in
        // section 0.
        const int k = pos >= 0 ? (pos <= 99 ? int(pos) : 99) : 0;
        sections[std::size_t(k)].push_back(v);
    }
    // The values now live in the sections; clear keeps the vector's memory, so the inserts below
    // need no new allocation.
    values.clear();
    for (auto& s : sections) {
        if (int(s.size()) * 2 > count) QuickSortDoubles(s.data(), int(s.size()));
        else SectionSort(s);
        values.insert(values.end(), s.begin(), s.end());
        // Swapping with an empty vector frees the section's memory at once, which clear would not
        // do.
        std::vector<double>().swap(s);
    }
}

std::int64_t CheckedTrunc(double x) {
    // Casting a double that does not fit the integer type is undefined, so NaN, infinities and
    // huge values return a large negative number. Callers reject negative indexes, so these inputs
    // need no test of their own.
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return std::numeric_limits<std::int32_t>::min();
    return std::int64_t(x);  // towards zero
}

}  // namespace arrays_detail

// ---- TIntArray ----

std::unique_ptr<TIntArray> TIntArray::CreateAndSetCapacity(int newcapacity) {
    auto a = std::make_unique<TIntArray>();
    a->SetCapacity(newcapacity);
    return a;
}

void TIntArray::SetCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > fcapacity) SetCapacity(newcount);
    // The slots may still hold items from before an earlier shrink: going from 5 items to 2 and
    // back to 5 would otherwise bring the old ones back.
    for (int k = fcount; k < newcount; ++k) fitems[k] = 0;
    fcount = newcount;
}

void TIntArray::SetCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    if (newcapacity == fcapacity) return;
    fitems.SetLength(newcapacity);
    fcapacity = newcapacity;
    if (fcount > fcapacity) fcount = fcapacity;  // items beyond the block are gone
}

void TIntArray::Clear() {
    fcount = 0;
    SetCapacity(0);
}

void TIntArray::Grow() { SetCapacity(arrays_detail::GrownCapacity(fcapacity, 1000)); }

void TIntArray::Add(int value) {
    while (fcapacity < fcount + 1) Grow();
    fitems[fcount] = value;
    ++fcount;
}

void TIntArray::AddNew(int value) {
    if (Find(value) == -1) Add(value);
}

void TIntArray::AddArray(const TIntArray& otherarray) {
    const TIntArray* src = &otherarray;
    TIntArray copy;
    // Appending the array to itself reads from a copy, so the source stays fixed while this array
    // is resized and written.
    if (src == this) {
        copy = otherarray;
        src = &copy;
    }
    const int old = fcount;
    const int n = old + src->fcount;
    // Grows to exactly n without the spare room Grow gives, so a series of such appends to a full
    // array reallocates each time.
    if (n > fcapacity) SetCapacity(n);
    for (int k = 0; k < src->fcount; ++k) fitems[old + k] = src->fitems[k];
    fcount = n;
}

void TIntArray::AddNewValuesFromArray(const TIntArray& otherarray) {
    const TIntArray copy = otherarray;
    // Reserves for the case that every value is new, so the loop never has to grow. AddNew also
    // drops repeats within the other array: {1, 2} with {2, 3, 3} becomes {1, 2, 3} with capacity
    // 5.
    SetCapacity(fcount + copy.fcount);
    for (int k = 0; k < copy.fcount; ++k) AddNew(copy.fitems[k]);
}

void TIntArray::Assign(const TIntArray& otherarray) {
    if (&otherarray == this) return;
    SetCapacity(otherarray.fcount);
    fcount = otherarray.fcount;
    for (int k = 0; k < fcount; ++k) fitems[k] = otherarray.fitems[k];
}

void TIntArray::RoundAssign(const TDoubleArray& othervalarray) {
    SetCapacity(othervalarray.fcount);
    fcount = othervalarray.fcount;
    for (int k = 0; k < fcount; ++k) {
        const double r = std::nearbyint(othervalarray.fitems[k]);  // halves to even
        // The limits are tested before the cast because an out-of-range cast is undefined. So 2.5
        // gives 2, 3.5 gives 4 and 3e9 gives INT_MAX. NaN fails both limit tests and becomes 0.
        fitems[k] = r >= double(INT_MAX) ? INT_MAX : r <= double(INT_MIN) ? INT_MIN : std::isnan(r) ? 0 : int(r);
    }
}

int TIntArray::Find(int value) const {
    for (int k = 0; k < fcount; ++k)
        if (fitems[k] == value) return k;
    return -1;
}

// Removes the first match; later items with the same value stay.
bool TIntArray::TryFindDelete(int value) {
    const int k = Find(value);
    if (k == -1) return false;
    Delete(k);
    return true;
}

int TIntArray::CalculateNumberOfSpecifiedValues(int value) const {
    int n = 0;
    for (int k = 0; k < fcount; ++k)
        if (fitems[k] == value) ++n;
    return n;
}

// Closes the gap by shifting the later items down, so their indexes change while the capacity
// stays. The index must lie in 0 .. fcount - 1.
void TIntArray::Delete(int index) {
    for (int k = index + 1; k < fcount; ++k) fitems[k - 1] = fitems[k];
    --fcount;
}

// ind may run from 0 to fcount; with ind equal to fcount nothing is shifted and the value is
// appended.
void TIntArray::Insert(int ind, int value) {
    while (fcapacity < fcount + 1) Grow();
    // Runs from the end so that each item is moved before its slot is overwritten.
    for (int k = fcount; k > ind; --k) fitems[k] = fitems[k - 1];
    fitems[ind] = value;
    ++fcount;
}

// Items before itemnum move up by one and keep their order: {5, 6, 7} with itemnum 2 becomes {7,
// 5, 6}.
void TIntArray::MoveItemToTheFirst(int itemnum) {
    const int v = fitems[itemnum];
    for (int k = itemnum; k > 0; --k) fitems[k] = fitems[k - 1];
    fitems[0] = v;
}

void TIntArray::ExcludeOtherArray(const TIntArray& otherarray) {
    // The set is complete before anything is deleted, so passing this same array works and empties
    // it.
    const std::unordered_set<int> other(otherarray.begin(), otherarray.end());
    // Going backwards matters because Delete shifts later items down; those have already been
    // checked, so none is skipped.
    for (int k = fcount - 1; k >= 0; --k)
        if (other.count(fitems[k])) Delete(k);
}

void TIntArray::KeepOtherArray(const TIntArray& otherarray) {
    const std::unordered_set<int> other(otherarray.begin(), otherarray.end());
    // Backwards for the same reason as in ExcludeOtherArray. The items that stay keep their order
    // and their repeats.
    for (int k = fcount - 1; k >= 0; --k)
        if (!other.count(fitems[k])) Delete(k);
}

std::unique_ptr<TIntArray> TIntArray::GetUniqueValsArray() const {
    auto res = std::make_unique<TIntArray>();
    std::unordered_set<int> seen;
    for (int k = 0; k < fcount; ++k)
        if (seen.insert(fitems[k]).second) res->Add(fitems[k]);
    return res;
}

std::unique_ptr<TIntArray> TIntArray::GetUniqueValsNumbers() const {
    auto res = std::make_unique<TIntArray>();
    res->SetCapacity(fcount);
    std::unordered_map<int, int> index;
    for (int k = 0; k < fcount; ++k) {
        // The map size is read before the insertion, so a new value gets the number of distinct
        // values seen so far, while a known value keeps its first number. {7, 3, 7, 9} gives {0,
        // 1, 0, 2}.
        const auto it = index.try_emplace(fitems[k], int(index.size())).first;
        res->Add(it->second);
    }
    return res;
}

void TIntArray::DeleteNonUnique() {
    std::unordered_set<int> seen;
    int n = 0;
    // Compacts in place: n never passes k, so no unread item is overwritten.
    for (int k = 0; k < fcount; ++k)
        if (seen.insert(fitems[k]).second) fitems[n++] = fitems[k];
    fcount = n;
}

void TIntArray::IncValues(int add) {
    for (int k = 0; k < fcount; ++k) fitems[k] += add;
}

void TIntArray::FillWithValues(int val) {
    for (int k = 0; k < fcount; ++k) fitems[k] = val;
}

void TIntArray::InitAndFillWithIncrValues(int valuesbeg, int valueslast) {
    Clear();
    if (valueslast < valuesbeg) return;
    SetCapacity(valueslast - valuesbeg + 1);
    // The test comes after Add and before the increment, so v does not overflow when valueslast is
    // INT_MAX.
    for (int v = valuesbeg;; ++v) {
        Add(v);
        if (v == valueslast) break;
    }
}

void TIntArray::SetBackPointers(const TIntArray& otherarray) {
    // The fill comes before otherarray is read, so otherarray must be a different object.
    FillWithValues(-1);
    for (int v = 0; v < otherarray.fcount; ++v) {
        const int target = otherarray.fitems[v];
        // Targets outside this array are skipped, and with repeated targets the last one wins.
        // With 4 items here and {2, 0} in the other array the result is {1, -1, 0, -1}.
        if (target >= 0 && target < fcount) fitems[target] = v;
    }
}

void TIntArray::sfAddIncrIndex(int ind) {
    if (ind < 0) return;
    while (fcount <= ind) Add(0);
    ++fitems[ind];
}

void TIntArray::Sort(bool ascending) {
    // The number of comparisons grows with the square of the count, though there is at most one
    // swap per pass; QSort suits long arrays better.
    for (int p = 0; p + 1 < fcount; ++p) {
        int best = p;
        for (int k = p + 1; k < fcount; ++k)
            if (ascending ? fitems[k] < fitems[best] : fitems[k] > fitems[best]) best = k;
        if (best != p) std::swap(fitems[p], fitems[best]);
    }
}

void TIntArray::QSort(bool ascending) {
    int* first = fitems.Data();
    if (ascending) std::sort(first, first + fcount);
    else std::sort(first, first + fcount, [](int a, int b) { return a > b; });
}

void TIntArray::SwapPoints(int pointnum1, int pointnum2) { std::swap(fitems[pointnum1], fitems[pointnum2]); }

bool TIntArray::ValuesEqual(const TIntArray& otherarray) const {
    // The counts must match first, because std::equal reads as many items from the other array as
    // this one has.
    if (fcount != otherarray.fcount) return false;
    return std::equal(begin(), end(), otherarray.begin());
}

void TIntArray::FillWithRandomValues(int valuescount, int valsmin, int valsmax) {
    SetCount(valuescount);
    for (int k = 0; k < fcount; ++k) fitems[k] = valsmin + RandomInteger(valsmax - valsmin + 1);
}

void TIntArray::FillWithRandomUniqueValues(int valuescount, int valsmin, int valsmax) {
    // Both limits are included. If valsmax is below valsmin the range is not positive and the
    // count is clamped to 0.
    const int range = valsmax - valsmin + 1;
    // No more distinct values than the range holds.
    valuescount = std::clamp(valuescount, 0, std::max(range, 0));
    fcount = 0;
    SetCapacity(valuescount);
    std::vector<bool> taken(std::size_t(std::max(range, 0)), false);
    for (int k = 0; k < valuescount; ++k) {
        // n picks among the offsets still free, so the loop below needs it in 0 .. range - k - 1
        // to stop inside taken. With offset 1 taken and n = 1, offset 0 uses up n, 1 is skipped
        // and 2 is chosen.
        int n = RandomInteger(range - k);
        int offset = 0;
        for (;; ++offset) {
            if (taken[std::size_t(offset)]) continue;
            if (n == 0) break;
            --n;
        }
        taken[std::size_t(offset)] = true;
        Add(offset);
    }
    // Up to here the items are offsets from 0; this turns them into values, so offset 2 with
    // valsmin 10 becomes 12.
    IncValues(valsmin);
}

void TIntArray::AddToStream(TStream& stream) const {
    stream.hfWriteInteger(fcount);
    std::vector<std::uint8_t> b(std::size_t(fcount) * 4);
    for (int k = 0; k < fcount; ++k) {
        // Going through an unsigned value and writing the low byte first makes the bytes
        // independent of the machine's byte order: 258 is stored as 2, 1, 0, 0.
        const auto u = std::uint32_t(fitems[k]);
        for (int i = 0; i < 4; ++i) b[std::size_t(k) * 4 + std::size_t(i)] = std::uint8_t(u >> (8 * i));
    }
    stream.WriteBuffer(b.data(), b.size());
}

void TIntArray::ReadFromStream(TStream& stream) {
    const int n = stream.hfReadInteger();
    // The count is checked before memory is taken for it, and the array is not touched until the
    // bytes are read, so an error raised in either step leaves the old contents in place.
    stream.CheckCountFits(n, 4, "integers");
    std::vector<std::uint8_t> b(std::size_t(n) * 4);
    stream.ReadBuffer(b.data(), b.size(), "an integer array");
    SetCount(n);
    for (int k = 0; k < n; ++k) {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= std::uint32_t(b[std::size_t(k) * 4 + std::size_t(i)]) << (8 * i);
        fitems[k] = std::int32_t(u);
    }
}

// ---- TDoubleArray ----

void TDoubleArray::SetCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > fcapacity) SetCapacity(newcount);
    fcount = newcount;
}

void TDoubleArray::SetCapacity(int newcapacity) {
    // Since live items are never cut here, Clear, Assign and SetBlankValues set fcount to 0 before
    // they change the capacity.
    if (newcapacity < fcount) throw EQuorvantaError("NewCapacity=" + std::to_string(newcapacity));
    if (newcapacity == fcapacity) return;
    fitems.SetLength(newcapacity);
    fcapacity = newcapacity;
}

void TDoubleArray::Clear() {
    fcount = 0;
    SetCapacity(0);
}

void TDoubleArray::Grow() { SetCapacity(arrays_detail::GrownCapacity(fcapacity, 100)); }

void TDoubleArray::Add(double value) {
    while (fcapacity < fcount + 1) Grow();
    fitems[fcount] = value;
    ++fcount;
}

bool TDoubleArray::AddNew(double newval) {
    // Find compares with a tolerance, so a value very close to an existing item counts as present
    // and is not added.
    if (Find(newval) != -1) return false;
    Add(newval);
    return true;
}

void TDoubleArray::AddArray(const TDoubleArray& otherarray) {
    // The copy keeps the source and its count fixed when an array is added to itself; otherwise
    // the loop limit would grow with each Add.
    const TDoubleArray copy = otherarray;
    SetCapacity(std::max(fcapacity, fcount + copy.fcount));
    for (int k = 0; k < copy.fcount; ++k) Add(copy.fitems[k]);
}

void TDoubleArray::Assign(const TDoubleArray& otherarray) {
    if (&otherarray == this) return;
    fcount = 0;
    SetCapacity(otherarray.fcount);
    for (int k = 0; k < otherarray.fcount; ++k) Add(otherarray.fitems[k]);
}

void TDoubleArray::AddValues(double val) {
    for (int k = 0; k < fcount; ++k) fitems[k] += val;
}

void TDoubleArray::MultValues(double val) {
    for (int k = 0; k < fcount; ++k) fitems[k] *= val;
}

int TDoubleArray::Find(double val) const {
    for (int k = 0; k < fcount; ++k)
        if (Equal(fitems[k], val)) return k;
    return -1;
}

bool TDoubleArray::HasNonZeroValues() const {
    for (int k = 0; k < fcount; ++k)
        if (!Equal(fitems[k], 0.0)) return true;
    return false;
}

double TDoubleArray::SumValues() const {
    double s = 0;
    for (int k = 0; k < fcount; ++k) s += fitems[k];
    return s;
}

double TDoubleArray::MaxValue() const {
    // An empty array gives 0, which looks the same as a real maximum of 0; callers that care must
    // check the count.
    if (fcount == 0) return 0;
    double m = fitems[0];
    for (int k = 1; k < fcount; ++k)
        if (fitems[k] > m) m = fitems[k];
    return m;
}

double TDoubleArray::SafeGetItem(int ind, double errval) const {
    return ind >= 0 && ind < fcount ? fitems[ind] : errval;
}

bool TDoubleArray::TryGetItem(int ind, double& value) const {
    if (ind < 0 || ind >= fcount) return false;
    value = fitems[ind];
    return true;
}

std::unique_ptr<TIntArray> TDoubleArray::GetSortedNums(bool ascending) const {
    auto nums = std::make_unique<TIntArray>();
    nums->InitAndFillWithIncrValues(0, fcount - 1);
    std::vector<double> v(begin(), end());
    for (int p = 0; p + 1 < fcount; ++p) {
        int best = p;
        for (int k = p + 1; k < fcount; ++k)
            if (ascending ? v[std::size_t(k)] < v[std::size_t(best)] : v[std::size_t(k)] > v[std::size_t(best)]) best = k;
        // The same swaps are applied to the copied values and to the indexes, so nums[p] stays the
        // original place of v[p]. {30, 10, 20} ascending gives {1, 2, 0}.
        if (best != p) {
            std::swap(v[std::size_t(p)], v[std::size_t(best)]);
            nums->SwapPoints(p, best);
        }
    }
    return nums;
}

void TDoubleArray::SortByGrowing() {
    for (int p = 0; p + 1 < fcount; ++p) {
        int best = p;
        for (int k = p + 1; k < fcount; ++k)
            if (fitems[k] < fitems[best]) best = k;
        if (best != p) std::swap(fitems[p], fitems[best]);
    }
}

void TDoubleArray::QSort10Sections() {
    std::vector<double> v(begin(), end());
    arrays_detail::SectionSort(v);
    std::copy(v.begin(), v.end(), fitems.Data());
}

// Tests for evenly spaced values: {2, 4, 6} gives beg 2 and step 2, and equal values give step 0.
// An empty array leaves both outputs alone, but a failure at a later item has already set them, so
// use them only when the result is true.
bool TDoubleArray::ValuesAreSubsequent(double& beg, double& step) const {
    if (fcount == 0) return false;
    beg = fitems[0];
    if (fcount == 1) {
        step = 1;
        return true;
    }
    step = fitems[1] - fitems[0];
    for (int k = 1; k + 1 < fcount; ++k)
        if (!Equal(fitems[k + 1] - fitems[k], step)) return false;
    return true;
}

double TDoubleArray::LinInterValue(double kx) const {
    const std::int64_t i = arrays_detail::CheckedTrunc(kx);
    // An item after i is needed to blend with; without one the result is 0.
    if (i < 0 || i > fcount - 2) return 0;
    const double d = kx - double(i);
    // For {10, 20, 40} and kx = 1.25, i is 1 and d is 0.25, so the result is 20 * 0.75 + 40 * 0.25
    // = 25.
    return fitems[int(i)] * (1 - d) + fitems[int(i) + 1] * d;
}

double TDoubleArray::LagrInterpValue(int polnum, double kx) const {
    const std::int64_t m64 = arrays_detail::CheckedTrunc(kx);
    if (m64 < 0 || m64 >= fcount - 1) return 0;
    const int m = int(m64);
    // Chooses the items around kx that the polynomial passes through: polnum 4 gives a = 1 and
    // items m - 1 .. m + 2, polnum 3 gives a = 0 and items m - 1 .. m + 1. Near the ends the
    // window is cut, so fewer points and a lower degree are used.
    const int a = (polnum - 2) / 2;
    const int first = std::max(0, polnum % 2 != 0 ? m - a - 1 : m - a);
    const int last = std::min(fcount - 1, m + a + 1);
    double sum = 0;
    for (int i = first; i <= last; ++i) {
        // Each item is weighted by a product that is 1 at its own index and 0 at the other indexes
        // of the window, so the curve goes exactly through the items.
        double term = fitems[i];
        for (int j = first; j <= last; ++j)
            if (j != i) term *= (kx - j) / double(i - j);
        sum += term;
    }
    return sum;
}

void TDoubleArray::SmoothAdjacentAveraging(int numpoints) {
    if (fcount == 0) return;
    // The window reaches h items to each side, so numpoints 4 and 5 both average 5 items.
    const int h = std::max(0, numpoints / 2);
    // Averages are taken from a copy; otherwise smoothed values would feed into the averages of
    // the items after them.
    std::vector<double> old(begin(), end());
    for (int i = 0; i < fcount; ++i) {
        const int lo = std::max(0, i - h), hi = std::min(fcount - 1, i + h);
        double s = 0;
        for (int k = lo; k <= hi; ++k) s += old[std::size_t(k)];
        // Divides by the items really inside the window: at i = 0 with h = 2 that is 3, not 5.
        fitems[i] = s / (hi - lo + 1);
    }
}

void TDoubleArray::SetBlankValues(int newcount, double newval) {
    fcount = 0;
    SetCapacity(std::max(newcount, 0));
    for (int k = 0; k < newcount; ++k) Add(newval);
}

// arr must have room for fcount values.
void TDoubleArray::CopyToSimpleArray(double* arr) const { std::copy(begin(), end(), arr); }

bool TDoubleArray::ValuesEqual(const TIntArray& otherarray) const {
    if (fcount != otherarray.fcount) return false;
    // An int converts to double without loss, so the exact comparison is sound here, unlike the
    // tolerance used in Find.
    for (int k = 0; k < fcount; ++k)
        if (fitems[k] != double(otherarray.fitems[k])) return false;
    return true;
}

void TDoubleArray::SwapPoints(int pointnum1, int pointnum2) { std::swap(fitems[pointnum1], fitems[pointnum2]); }

// ---- TBoolArray ----

void TBoolArray::SetCount(int newcount) {
    if (newcount < 0) newcount = 0;
    if (newcount > fcapacity) SetCapacity(newcount);
    // Slots above the count may hold flags from before a shrink, so they are reset.
    for (int k = fcount; k < newcount; ++k) fitems[k] = false;
    fcount = newcount;
}

void TBoolArray::SetCapacity(int newcapacity) {
    if (newcapacity < 0) newcapacity = 0;
    if (newcapacity == fcapacity) return;
    fitems.SetLength(newcapacity);
    fcapacity = newcapacity;
    if (fcount > fcapacity) fcount = fcapacity;  // items beyond the block are gone
}

void TBoolArray::Clear() {
    fcount = 0;
    SetCapacity(0);
}

void TBoolArray::Grow() { SetCapacity(arrays_detail::GrownCapacity(fcapacity, 1000)); }

void TBoolArray::Add(bool value) {
    while (fcapacity < fcount + 1) Grow();
    fitems[fcount] = value;
    ++fcount;
}

void TBoolArray::Assign(const TBoolArray& otherarray) {
    if (&otherarray == this) return;
    SetCapacity(otherarray.fcount);
    fcount = otherarray.fcount;
    for (int k = 0; k < fcount; ++k) fitems[k] = otherarray.fitems[k];
}

int TBoolArray::GetTruesCount() const {
    int n = 0;
    for (int k = 0; k < fcount; ++k)
        if (fitems[k]) ++n;
    return n;
}

int TBoolArray::GetFalsesCount() const { return fcount - GetTruesCount(); }
