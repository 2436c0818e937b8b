#pragma once
#include <functional>

namespace qv {

// Lets the user-interface loop run from inside a long operation
// (Application.ProcessMessages). Headless: does nothing. Code below the main window, and the
// main window's commands, pump events only through this.
class EventPump {
public:
    virtual ~EventPump() = default;
    // A pass: the events waiting now are handled; it waits for nothing.
    virtual void ProcessMessages() = 0;
    // Runs the loop, waiting for each next event, while `waiting` holds and the application is
    // not quitting: a window waits so for the user's answer. Headless: returns at once (no one
    // can answer).
    virtual void WaitWhile(const std::function<bool()>& waiting) { (void)waiting; }
    // True once the application has begun to quit.
    virtual bool Terminating() const = 0;
};

EventPump& GetEventPump();
// Installs a pump (not owned); nullptr restores the headless one.
void SetEventPump(EventPump* p);

// While a loop pumps events, commands that would free or replace what the
// loop works on (open, clear, delete, edit the molecule in use) consult
// IsBusy() and refuse. A BusyGuard marks such a loop; guards nest.
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    static bool IsBusy();
    // Text for a refused command.
    static const char* RefusalText() { return "Please wait until the running operation ends."; }
};

// Asked first by every command that opens, clears or deletes data, whichever window
// it comes from: true (after telling the user to wait) while a loop pumps events.
bool RefuseWhileBusy();

} // namespace qv
