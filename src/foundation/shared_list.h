#pragma once
// A list with the interface of std::vector that steps of a run can share: a
// copy shares the items, and the first change through a writing accessor gives
// the list its own items (copy on write). Readers go through the const
// accessors; a list that is only read is never copied.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

template <class T>
class TSharedList {
public:
    using value_type = T;
    using size_type = std::size_t;

    TSharedList() = default;
    TSharedList(std::initializer_list<T> items) { *this = items; }
    TSharedList& operator=(std::initializer_list<T> items) {
        if (items.size() == 0) clear();
        else fitems = std::make_shared<std::vector<T>>(items);
        return *this;
    }

    size_type size() const { return fitems ? fitems->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_type i) const { return (*fitems)[i]; }
    T& operator[](size_type i) { return Own()[i]; }
    const T* begin() const { return fitems ? fitems->data() : nullptr; }
    const T* end() const { return fitems ? fitems->data() + fitems->size() : nullptr; }
    T* begin() { return empty() ? nullptr : Own().data(); }
    T* end() { return empty() ? nullptr : Own().data() + fitems->size(); }

    void clear() { fitems.reset(); }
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
        if (fitems != other.fitems && fitems && *this == other) fitems = other.fitems;
    }
    bool SharesWith(const TSharedList& other) const { return fitems && fitems == other.fitems; }

private:
    std::vector<T>& Own() {
        if (!fitems)
            fitems = std::make_shared<std::vector<T>>();
        else if (fitems.use_count() > 1)
            fitems = std::make_shared<std::vector<T>>(*fitems);
        return *fitems;
    }
    std::shared_ptr<std::vector<T>> fitems;
};
