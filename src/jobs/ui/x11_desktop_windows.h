#pragma once
// The desktop's window manager as the scheduler window uses it: listing the other programs'
// top-level windows and asking one to close. The X11 form is in the source of this name.
#include <cstdint>
#include <memory>
#include <vector>

#include "jobs/scheduler.h"

class TDesktopWindows {
public:
    virtual ~TDesktopWindows() = default;
    // False where other programs' windows cannot be listed or closed (no X11).
    virtual bool Available() const = 0;
    virtual std::vector<TDesktopWindow> TopLevelWindows() = 0;
    // Asks the window to close, as its close box would.
    virtual void CloseWindow(std::uint64_t handle) = 0;
};

// Without a desktop: nothing is listed.
class TNoDesktopWindows final : public TDesktopWindows {
public:
    bool Available() const override { return false; }
    std::vector<TDesktopWindow> TopLevelWindows() override { return {}; }
    void CloseWindow(std::uint64_t) override {}
};

// The X11 desktop when the program runs on one, else a desktop without windows.
std::unique_ptr<TDesktopWindows> CreateDesktopWindows();
