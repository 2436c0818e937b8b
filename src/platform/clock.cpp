/*
 * Supplies milliseconds from the installed clock, or else the system clock.
 */
#include "clock.h"
#include <chrono>

namespace qv {

std::int64_t SystemClock::Milliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
SystemClock& systemClock() { static SystemClock c; return c; }
Clock* g_clock = nullptr;
}

Clock& GetClock() { return g_clock ? *g_clock : systemClock(); }
void SetClock(Clock* clock) { g_clock = clock; }
// Keeps the low 32 bits, which wrap after about 49.7 days.
std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetClock().Milliseconds()); }

} // namespace qv
