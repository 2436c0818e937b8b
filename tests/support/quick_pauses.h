#pragma once
// Pauses that let the events run (SafeSleep: the new axes of the lattice tools shown one by one)
// end at once: every pump of events moves the program's clock on by a second, and the clock runs
// on as before otherwise. The clock and the pump before come back after.
#include "platform/clock.h"
#include "platform/event_pump.h"

#include <cstdint>

namespace qvtest {

class TQuickPauses final : public qv::Clock, public qv::EventPump {
public:
    TQuickPauses() : FClock(qv::GetClock()), FPump(qv::GetEventPump()) {
        qv::SetClock(this);
        qv::SetEventPump(this);
    }
    ~TQuickPauses() override {
        qv::SetEventPump(&FPump);
        qv::SetClock(&FClock);
    }
    TQuickPauses(const TQuickPauses&) = delete;
    TQuickPauses& operator=(const TQuickPauses&) = delete;

    std::int64_t Milliseconds() const override { return FClock.Milliseconds() + FAhead; }
    void ProcessMessages() override {
        FAhead += 1000;
        FPump.ProcessMessages();
    }
    bool Terminating() const override { return FPump.Terminating(); }

private:
    qv::Clock& FClock;
    qv::EventPump& FPump;
    std::int64_t FAhead = 0;
};

} // namespace qvtest
