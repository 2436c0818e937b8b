/*
 * Holds the current event pump and the count of running guarded loops, which commands check before
 * they touch data in use.
 */
#include "event_pump.h"

#include "notifier.h"

namespace qv {
namespace {
class NullPump final : public EventPump {
public:
    void ProcessMessages() override {}
    bool Terminating() const override { return false; }
};
EventPump* g_pump = nullptr;
// A count, not a flag: an inner guard's end leaves the outer loop busy.
int g_busy = 0;
}

EventPump& GetEventPump() { static NullPump p; return g_pump ? *g_pump : p; }
void SetEventPump(EventPump* p) { g_pump = p; }

BusyGuard::BusyGuard() { ++g_busy; }
BusyGuard::~BusyGuard() { --g_busy; }
bool BusyGuard::IsBusy() { return g_busy > 0; }

bool RefuseWhileBusy() {
    if (!BusyGuard::IsBusy()) return false;
    GetNotifier().ShowMessage(BusyGuard::RefusalText(), MessageKind::Information);
    return true;
}

} // namespace qv
