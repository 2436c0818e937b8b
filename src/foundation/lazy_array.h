#pragma once
// A fixed number of items that are kept on the heap only once one is written: until then
// each reads as a default item and the whole array costs one pointer. For records that most
// objects of a kind never fill (thousands of trajectory frames, each with room for a few
// vector sets). Writing through the non-const access allocates all N items at once.
#include <array>
#include <memory>

template <class T, int N>
class TLazyArray {
public:
    TLazyArray() = default;
    TLazyArray(const TLazyArray& other) : FItems(Copy(other)) {}
    TLazyArray& operator=(const TLazyArray& other) {
        if (this != &other) FItems = Copy(other);
        return *this;
    }
    TLazyArray(TLazyArray&&) noexcept = default;
    TLazyArray& operator=(TLazyArray&&) noexcept = default;

    static constexpr int size() { return N; }
    bool Allocated() const { return FItems != nullptr; }
    // Every item back to its default, the heap block freed.
    void Reset() { FItems.reset(); }

    T& operator[](int i) { return Items()[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return Read()[static_cast<std::size_t>(i)]; }
    T* begin() { return Items().data(); }
    T* end() { return Items().data() + N; }
    const T* begin() const { return Read().data(); }
    const T* end() const { return Read().data() + N; }

private:
    using TItems = std::array<T, static_cast<std::size_t>(N)>;
    static std::unique_ptr<TItems> Copy(const TLazyArray& other) {
        return other.FItems ? std::make_unique<TItems>(*other.FItems) : nullptr;
    }
    TItems& Items() {
        if (!FItems) FItems = std::make_unique<TItems>();
        return *FItems;
    }
    const TItems& Read() const {
        static const TItems defaults{};
        return FItems ? *FItems : defaults;
    }

    std::unique_ptr<TItems> FItems;
};
