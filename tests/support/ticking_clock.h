#pragma once
// A clock that moves on by a step at every reading: every wait or throttle that reads it is due.
#include "platform/clock.h"

#include <cstdint>

namespace qvtest {

class TickingClock final : public qv::Clock {
public:
    explicit TickingClock(std::int64_t step) : step_(step) {}
    std::int64_t Milliseconds() const override { return now_ += step_; }
    mutable std::int64_t now_ = 0; // the time of the last reading

private:
    std::int64_t step_;
};

} // namespace qvtest
