#pragma once
#include <cstdint>
#include <random>

namespace qv {

// The program's uniform random source. Seeded; tests reseed it for
// reproducible results.
class Random {
public:
    explicit Random(std::uint64_t seed = 816) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    // Uniform in [0, 1).
    double Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
    // Uniform integer in [0, n); 0 when n <= 0.
    int NextInt(int n) {
        if (n <= 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(gen_);
    }
private:
    std::mt19937_64 gen_;
};

Random& GetRandom();

} // namespace qv
