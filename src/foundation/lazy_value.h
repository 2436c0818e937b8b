#pragma once
// One record kept on the heap only once it is written: until then it reads as a default
// record and costs one pointer. For records that most objects of a kind never fill
// (thousands of trajectory frames, each with room for crystal data, MO energies ...).
// Access through a non-const object allocates the record; through a const one it does not.
// Copies copy the record (or its absence).
#include <memory>

template <class T>
class TLazyValue {
public:
    TLazyValue() = default;
    TLazyValue(const TLazyValue& other) : FValue(Copy(other)) {}
    TLazyValue& operator=(const TLazyValue& other) {
        if (this != &other) FValue = Copy(other);
        return *this;
    }
    TLazyValue(TLazyValue&&) noexcept = default;
    TLazyValue& operator=(TLazyValue&&) noexcept = default;

    bool Allocated() const { return FValue != nullptr; }
    // Back to the default record, the heap block freed.
    void Reset() { FValue.reset(); }

    T& operator*() { return Value(); }
    T* operator->() { return &Value(); }
    const T& operator*() const { return Read(); }
    const T* operator->() const { return &Read(); }
    // The record, or the default one, without allocating (for readers holding a non-const object).
    const T& Read() const {
        static const T defaults{};
        return FValue ? *FValue : defaults;
    }

private:
    static std::unique_ptr<T> Copy(const TLazyValue& other) {
        return other.FValue ? std::make_unique<T>(*other.FValue) : nullptr;
    }
    T& Value() {
        if (!FValue) FValue = std::make_unique<T>();
        return *FValue;
    }

    std::unique_ptr<T> FValue;
};
