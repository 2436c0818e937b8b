/*
 * Starts other programs through the process runner, either watched under the stop window or left
 * alone. RunProgramWithStop alternates short waits with a look at the window until the program
 * ends or the user stops it. Both functions share one wording for a failed start.
 */
#include "foundation/run_program.h"

#include "foundation/progress_windows.h"

#include <memory>

namespace runprogram_detail {
std::string FailedToStartText(const std::string& program, const std::string& why) {
    return "Failed to execute program " + program + ": " + why + ".";
}
} // namespace runprogram_detail

std::string TProgramRunResult::EndText() const {
    if (Crashed) return "the program ended abnormally";
    return "the program ended with exit code " + std::to_string(ExitCode);
}

TProgramRunResult RunProgramWithStop(const TProgramRun& run) {
    // Starts out as FailedToStart with exit code -1, so the early return below only has to add the
    // reason.
    TProgramRunResult result;
    std::string why;
    const std::unique_ptr<qv::RunningProcess> process = qv::GetProcessRunner().Start(run.Start, why);
    if (!process) {
        result.Error = runprogram_detail::FailedToStartText(run.Start.program, why);
        return result;
    }
    TOutProcNoPercentForm& form = OutProcNoPercentForm();
    form.Prepare(run.ProgressText, cbcStop);
    // Made right after Prepare, so both returns below pass through the guard.
    TFinishGuard<TOutProcNoPercentForm> finish(form);
    while (!process->WaitForEnd(10)) {
        // OutProc returning true means stop; otherwise the next 10 ms slice begins.
        if (!form.OutProc()) continue;
        if (run.EndOnStop) process->Kill();
        else process->Release();
        // ExitCode keeps its -1 here, so Succeeded() is false for a stopped run.
        result.End = TRunEnd::Stopped;
        return result;
    }
    result.End = TRunEnd::Ended;
    result.ExitCode = process->ExitCode();
    result.Crashed = process->Crashed();
    return result;
}

bool StartProgramDetached(const qv::ProcessStart& start, std::string& error) {
    std::string why;
    const std::unique_ptr<qv::RunningProcess> process = qv::GetProcessRunner().Start(start, why);
    if (!process) {
        error = runprogram_detail::FailedToStartText(start.program, why);
        return false;
    }
    // Gives up the hold on the process before the handle object is destroyed.
    process->Release();
    return true;
}
