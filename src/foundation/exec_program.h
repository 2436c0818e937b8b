#pragma once
// Starting other programs: handed over and left to run (ExecProg), run to their end with no
// events handled (CreateProcessAndWait, ExecModalProg), or waited for in 10 ms slices while
// the user interface keeps running (ExecuteAndWait).
#include "platform/process_runner.h"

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
    bool Ended = false; // false: the wait was stopped and the program runs on
    int ExitCode = -1;
    bool Crashed = false;
    bool Succeeded() const { return Ended && !Crashed && ExitCode == 0; }
};

// Starts the program and waits in 10 ms slices, handling events between them; with
// showoutprocform the "Processing" window shows outprocstr and its button ends the wait.
// A closing program or application ends it too. Stopping the wait leaves the program running
// (it is reaped when it ends). The program is busy meanwhile. True when the program ended by
// itself. A program that cannot be started raises "Failed to execute program NAME: REASON.".
bool ExecuteAndWait(const qv::ProcessStart& start, bool showoutprocform, const std::string& outprocstr,
                    TExecuteEnd* end = nullptr);
bool ExecuteAndWait(const qv::ProcessStart& start);
