#pragma once
// Starting other programs: handed over and left to run (ExecProg), run to their end with no
// events handled (CreateProcessAndWait, ExecModalProg), or waited for in 10 ms slices while
// the user interface keeps running (ExecuteAndWait).
#include "platform/process_runner.h"

#include <functional>
#include <string>
#include <vector>

// False with error "Failed to execute program NAME: REASON." when it cannot be started.
bool ExecProg(const std::string& exefile, const std::vector<std::string>& arguments, std::string& error);

// Runs the program to its end without handling events; its exit code, or 0 after the message
// "Failed to execute program NAME" when it cannot be started.
int CreateProcessAndWait(const qv::ProcessStart& start);
// The same, the exit code dropped.
void ExecModalProg(const qv::ProcessStart& start);

// How a waited-for program ended.
struct TExecuteEnd {
    bool Ended = false; // false: the wait was stopped (and the program ended by it)
    bool Stopped = false;
    int ExitCode = -1;
    bool Crashed = false;
    bool Succeeded() const { return Ended && !Crashed && ExitCode == 0; }
};

// Starts the program and waits in 10 ms slices, handling events between them; with
// showoutprocform the "Processing" window shows outprocstr, under it what stage() says (asked
// twice a second when given), and its button stops. A closing program or application stops
// too. Stop ends the program: asked to end, then killed after StopGraceMs. The program is busy
// meanwhile. True when the program ended by itself. A program that cannot be started raises
// "Failed to execute program NAME: REASON.".
constexpr int StopGraceMs = 1500;
bool ExecuteAndWait(const qv::ProcessStart& start, bool showoutprocform, const std::string& outprocstr,
                    TExecuteEnd* end = nullptr, const std::function<std::string()>& stage = {});
bool ExecuteAndWait(const qv::ProcessStart& start);
