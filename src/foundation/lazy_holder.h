#pragma once
// One object kept on the heap only once it is written: until then it reads as a default object
// and the holder costs one pointer. For records that most objects of a kind never fill
// (thousands of trajectory frames, each with room for crystal data, vector sets, description
// lines ...). Access through a non-const holder allocates the object; through a const one, or
// Read(), it does not. Copies copy the object (or its absence).
#include <array>
#include <cstddef>
#include <memory>

namespace lazy_holder_detail {
template <class T>
constexpr bool IsArray = false;
template <class T, std::size_t N>
constexpr bool IsArray<std::array<T, N>> = true;
} // namespace lazy_holder_detail

template <class T>
class TLazyHolder {
public:
    TLazyHolder() = default;
    TLazyHolder(const TLazyHolder& other) : FValue(Copy(other)) {}
    TLazyHolder& operator=(const TLazyHolder& other) {
        if (this != &other) FValue = Copy(other);
        return *this;
    }
    TLazyHolder(TLazyHolder&&) noexcept = default;
    TLazyHolder& operator=(TLazyHolder&&) noexcept = default;

    bool Allocated() const { return FValue != nullptr; }
    // Back to the default object, the heap block freed.
    void Reset() { FValue.reset(); }

    T& operator*() { return Value(); }
    T* operator->() { return &Value(); }
    const T& operator*() const { return Read(); }
    const T* operator->() const { return &Read(); }
    // The object, or the default one, without allocating (for readers holding a non-const holder).
    const T& Read() const {
        static const T defaults{};
        return FValue ? *FValue : defaults;
    }

    // The items of an array, allocating or not as above.
    auto& operator[](int i)
        requires lazy_holder_detail::IsArray<T>
    {
        return Value()[static_cast<std::size_t>(i)];
    }
    const auto& operator[](int i) const
        requires lazy_holder_detail::IsArray<T>
    {
        return Read()[static_cast<std::size_t>(i)];
    }

private:
    static std::unique_ptr<T> Copy(const TLazyHolder& other) {
        return other.FValue ? std::make_unique<T>(*other.FValue) : nullptr;
    }
    T& Value() {
        if (!FValue) FValue = std::make_unique<T>();
        return *FValue;
    }

    std::unique_ptr<T> FValue;
};
