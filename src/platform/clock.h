#pragma once
#include <cstdint>

namespace qv {

// Millisecond time source. Time-bounded algorithms and throttled progress
// read it through GetClock() so that tests can inject a fake one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t Milliseconds() const = 0;
};

// Steady wall clock.
class SystemClock final : public Clock {
public:
    std::int64_t Milliseconds() const override;
};

// Clock that only moves when told to.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t start = 0) : now_(start) {}
    std::int64_t Milliseconds() const override { return now_; }
    void Advance(std::int64_t ms) { now_ += ms; }
    void Set(std::int64_t ms) { now_ = ms; }
private:
    std::int64_t now_;
};

Clock& GetClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

// The 32-bit millisecond tick counter of the program (wraps like the original).
std::uint32_t GetTickCount();

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& c) { SetClock(&c); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace qv
