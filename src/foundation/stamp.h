#pragma once
// A stamp: the values of a state added one by one into one 64-bit number. Two states that add the
// same values in the same order have the same stamp; states that differ in any value have another
// one (but with a chance of about one in 2^64). What is drawn keeps the stamp of what it was drawn
// from, so that a change of any of it is seen without the code that made the change saying so.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

class TStamp {
public:
    // One multiplication a value keeps a stamp of a big molecule cheap; Value() mixes the whole.
    TStamp& Add(std::uint64_t v) {
        FValue = std::rotl(FValue ^ v, 23) * 0x9E3779B97F4A7C15ull;
        return *this;
    }
    TStamp& Add(double v) { return Add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
    TStamp& Add(bool v) { return Add(std::uint64_t(v ? 1 : 2)); }
    template <class T>
        requires(std::is_integral_v<T> || std::is_enum_v<T>) && (!std::is_same_v<T, bool>)
    TStamp& Add(T v) {
        return Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    }
    TStamp& Add(std::string_view s) {
        Add(std::uint64_t(s.size()));
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            Add(w);
        }
        std::uint64_t rest = 0;
        std::memcpy(&rest, s.data() + i, s.size() - i);
        return Add(rest);
    }
    TStamp& Add(const char* s) { return Add(std::string_view(s ? s : "")); }
    // A pointer stands for the object it names (not for what the object holds).
    TStamp& Add(const void* p) { return Add(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
    // Several values in a row.
    template <class A, class B, class... More>
    TStamp& Add(const A& a, const B& b, const More&... more) {
        Add(a);
        Add(b);
        (Add(more), ...);
        return *this;
    }

    std::uint64_t Value() const { return Mix(FValue + 0x632BE59BD9B4E019ull); }

private:
    std::uint64_t FValue = 0x84222325CBF29CE4ull;

    static std::uint64_t Mix(std::uint64_t x) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
};
