#pragma once
// The countdown of the simple job scheduler: after a delay it shuts the computer
// down (a configurable command) or asks the window manager to close a window of
// another program (the window talks to the window manager: jobs/ui/x11_desktop_windows.h).
#include <cstdint>
#include <string>
#include <vector>

// A top-level window of the desktop as the window manager lists it.
struct TDesktopWindow {
    std::uint64_t Handle = 0;
    std::string Title;
    bool Visible = true;
    bool HasParent = false;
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
