#pragma once
// The countdown of the simple job scheduler: after a delay it shuts the computer
// down (a configurable command) or asks the window manager to close a window of
// another program.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A top-level window of the desktop as the window manager lists it.
struct TDesktopWindow {
    std::uint64_t Handle = 0;
    std::string Title;
    bool Visible = true;
    bool HasParent = false;
};

// The desktop's window manager; the X11 form is installed by the window.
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

// The windows worth listing: visible, without a parent, with a title (at most 250
// characters) that holds a character above a blank.
std::vector<TDesktopWindow> ListableWindows(const std::vector<TDesktopWindow>& windows);

// The delay text in minutes (tolerant number parser, raises on a bad number) in
// milliseconds, rounded.
std::int64_t SchedulerDelayMs(const std::string& minutestext);

// "H hours M minutes S seconds remaining".
std::string SchedulerRemainingText(std::int64_t remainingms);

constexpr const char* DefaultShutdownCommand = "systemctl poweroff";

// Kept in the user data folder.
struct TSchedulerPrefs {
    std::string ShutdownCommand = DefaultShutdownCommand;
    static std::string FileName();
    void Load();
    void Save() const;
};

// The shutdown command as a program and its arguments (words at blanks, no shell);
// empty when the command is empty.
std::vector<std::string> ShutdownCommandArgs(const std::string& command);

enum class TSchedulerAction { ShutDown = 0, CloseWindow = 1 };

// The countdown on the program's 64-bit millisecond clock (qv::GetClock()).
class TSchedulerCountdown {
public:
    void Start(std::int64_t delayms);
    void Stop() { FRunning = false; }
    bool Running() const { return FRunning; }
    // Milliseconds left; negative once the time is up.
    std::int64_t Remaining() const;
    std::int64_t EndTime() const { return FEndTime; }

private:
    std::int64_t FEndTime = 0;
    bool FRunning = false;
};
