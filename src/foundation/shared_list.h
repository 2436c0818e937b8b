#pragma once
// A list with the interface of std::vector that steps of a run can share: a
// copy shares the items, and the first change through a writing accessor gives
// the list its own items (copy on write). Readers go through the const
// accessors; a list that is only read is never copied. One pointer wide: the count of
// sharers sits with the items (a trajectory holds a list pair per step).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

template <class T>
class TSharedList {
public:
    using value_type = T;
    using size_type = std::size_t;

    TSharedList() = default;
    TSharedList(std::initializer_list<T> items) { *this = items; }
    TSharedList(const TSharedList& other) : fitems(Join(other.fitems)) {}
    TSharedList(TSharedList&& other) noexcept : fitems(std::exchange(other.fitems, nullptr)) {}
    TSharedList& operator=(const TSharedList& other) {
        Set(Join(other.fitems));
        return *this;
    }
    TSharedList& operator=(TSharedList&& other) noexcept {
        if (this != &other) Set(std::exchange(other.fitems, nullptr));
        return *this;
    }
    ~TSharedList() { Set(nullptr); }
    TSharedList& operator=(std::initializer_list<T> items) {
        if (items.size() == 0) clear();
        else Set(new TBlock{{1}, std::vector<T>(items)});
        return *this;
    }

    size_type size() const { return fitems ? fitems->items.size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_type i) const { return fitems->items[i]; }
    T& operator[](size_type i) { return Own()[i]; }
    const T* begin() const { return fitems ? fitems->items.data() : nullptr; }
    const T* end() const { return fitems ? fitems->items.data() + fitems->items.size() : nullptr; }
    T* begin() { return empty() ? nullptr : Own().data(); }
    T* end() { return empty() ? nullptr : Own().data() + fitems->items.size(); }

    void clear() { Set(nullptr); }
    void resize(size_type n) {
        if (n == 0) clear();
        else if (n != size()) Own().resize(n);
    }
    void reserve(size_type n) {
        if (n > 0) Own().reserve(n);
    }
    void push_back(const T& v) { Own().push_back(v); }

    // Items equal one by one.
    bool operator==(const TSharedList& other) const {
        return fitems == other.fitems || std::equal(begin(), end(), other.begin(), other.end());
    }
    // Takes the other list's items when they equal its own, freeing its own.
    void ShareIfEqual(const TSharedList& other) {
        if (fitems != other.fitems && fitems && *this == other) Set(Join(other.fitems));
    }
    bool SharesWith(const TSharedList& other) const { return fitems && fitems == other.fitems; }

private:
    struct TBlock {
        std::atomic<long> refs;
        std::vector<T> items;
    };
    static TBlock* Join(TBlock* block) {
        if (block) block->refs.fetch_add(1, std::memory_order_relaxed);
        return block;
    }
    // Holds `block` (whose count already includes this list) in place of the current one.
    void Set(TBlock* block) {
        TBlock* old = std::exchange(fitems, block);
        if (old && old->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete old;
    }
    std::vector<T>& Own() {
        if (!fitems)
            Set(new TBlock{{1}, {}});
        else if (fitems->refs.load(std::memory_order_acquire) > 1)
            Set(new TBlock{{1}, fitems->items});
        return fitems->items;
    }
    TBlock* fitems = nullptr;
};
