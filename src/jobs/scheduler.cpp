#include "jobs/scheduler.h"

#include <fstream>

#include "foundation/number_format.h"
#include "foundation/safe_save.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "platform/clock.h"
#include "platform/paths.h"

std::vector<TDesktopWindow> ListableWindows(const std::vector<TDesktopWindow>& windows) {
    std::vector<TDesktopWindow> res;
    for (const TDesktopWindow& w : windows) {
        if (!w.Visible || w.HasParent) continue;
        TDesktopWindow c = w;
        if (c.Title.size() > 250) c.Title.resize(250);
        bool shown = false;
        for (unsigned char ch : c.Title)
            if (ch > 32) shown = true;
        if (shown) res.push_back(std::move(c));
    }
    return res;
}

std::int64_t SchedulerDelayMs(const std::string& minutestext) {
    return Round(FreeStrToFloat(minutestext) * 60.0 * 1000.0);
}

std::string SchedulerRemainingText(std::int64_t remainingms) {
    const std::int64_t hours = remainingms / 3600000;
    const std::int64_t minutes = (remainingms - hours * 3600000) / 60000;
    const std::int64_t seconds = (remainingms - hours * 3600000 - minutes * 60000) / 1000;
    return std::to_string(hours) + " hours " + std::to_string(minutes) + " minutes " + std::to_string(seconds) +
           " seconds remaining";
}

std::string TSchedulerPrefs::FileName() { return qv::Paths::UserFile("scheduler.txt").string(); }

void TSchedulerPrefs::Load() {
    *this = TSchedulerPrefs();
    std::ifstream in(FileName());
    std::string line;
    const std::string key = "ShutdownCommand=";
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, key.size(), key) == 0) ShutdownCommand = CuttenString(line.substr(key.size()));
    }
}

void TSchedulerPrefs::Save() const { SafeSaveLines(FileName(), {"ShutdownCommand=" + ShutdownCommand}, "\n"); }

std::vector<std::string> ShutdownCommandArgs(const std::string& command) {
    return SeekStringsSeparatedBy(command, std::string_view(" \t", 2));
}

void TSchedulerCountdown::Start(std::int64_t delayms) {
    FEndTime = qv::GetClock().Milliseconds() + delayms;
    FRunning = true;
}

std::int64_t TSchedulerCountdown::Remaining() const { return FEndTime - qv::GetClock().Milliseconds(); }
