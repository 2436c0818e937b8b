/*
 * Runs a program under the stop window: it starts the process, waits in short slices while asking
 * the window for a stop, and records in the result how the run came out.
 */
#include "foundation/runprogram.h"

#include "foundation/outproc_u.h"

#include <memory>

std::string TProgramRunResult::EndText() const {
    if (Crashed) return "the program ended abnormally";
    return "the program ended with exit code " + std::to_string(ExitCode);
}

TProgramRunResult RunProgramWithStop(const TProgramRun& run) {
    TProgramRunResult result;
    std::string why;
    // Started before the window is prepared, so a failed start returns without touching the
    // window.
    const std::unique_ptr<qv::RunningProcess> process = qv::GetProcessRunner().Start(run.Start, why);
    if (!process) {
        result.Error = "Failed to execute program " + run.Start.program + ": " + why + ".";
        return result;
    }
    TOutProcNoPercentForm& form = OutProcNoPercentForm();
    form.Prepare(run.ProgressText, cbcStop);
    TFinishGuard<TOutProcNoPercentForm> finish(form);
    while (!process->WaitForEnd(10)) {
        if (!form.OutProc()) continue;
        if (run.EndOnStop) process->Kill();
        else process->Release();
        result.End = TRunEnd::Stopped;
        return result;
    }
    // Exit code and crash flag are read only here, after WaitForEnd has reported the end.
    result.End = TRunEnd::Ended;
    result.ExitCode = process->ExitCode();
    result.Crashed = process->Crashed();
    return result;
}
