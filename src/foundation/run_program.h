#pragma once
// Running another program (formchk, xtb ...) under the progress window with
// Stop while the user interface keeps running.
#include "platform/process_runner.h"

#include <string>

enum class TRunEnd { Ended, Stopped, FailedToStart };

struct TProgramRun {
    qv::ProcessStart Start;
    // Label of the progress window.
    std::string ProgressText;
    // Stop ends the program; false: Stop ends only the wait and the program runs on.
    bool EndOnStop = true;
};

struct TProgramRunResult {
    TRunEnd End = TRunEnd::FailedToStart;
    int ExitCode = -1;
    // Ended by a signal (crashed or killed from outside).
    bool Crashed = false;
    // Why it failed to start: "Failed to execute program NAME: REASON."
    std::string Error;
    bool Succeeded() const { return End == TRunEnd::Ended && !Crashed && ExitCode == 0; }
    // How a program that ended without success ended, for a message.
    std::string EndText() const;
};

// Starts the program and waits for its end in 10 ms slices under the
// "Processing" window with the button "Stop" (the program is busy meanwhile);
// no time limit. A program that cannot be started shows no window.
TProgramRunResult RunProgramWithStop(const TProgramRun& run);

// Starts the program and lets it run on by itself (no wait, no window). False with
// error "Failed to execute program NAME: REASON." when it cannot be started.
bool StartProgramDetached(const qv::ProcessStart& start, std::string& error);
