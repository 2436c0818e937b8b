#include "foundation/exec_program.h"

#include "foundation/progress_windows.h"
#include "foundation/run_program.h"
#include "foundation/simple_helpers.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"

#include <memory>
#include <optional>

bool ExecProg(const std::string& exefile, const std::vector<std::string>& arguments, std::string& error) {
    qv::ProcessStart start;
    start.program = exefile;
    start.arguments = arguments;
    return StartProgramDetached(start, error);
}

int CreateProcessAndWait(const qv::ProcessStart& start) {
    std::string why;
    const std::unique_ptr<qv::RunningProcess> process = qv::GetProcessRunner().Start(start, why);
    if (!process) {
        qv::GetNotifier().ShowMessage("Failed to execute program " + start.program, qv::MessageKind::Error);
        return 0;
    }
    while (!process->WaitForEnd(1000)) {
    }
    return process->ExitCode();
}

void ExecModalProg(const qv::ProcessStart& start) { CreateProcessAndWait(start); }

bool ExecuteAndWait(const qv::ProcessStart& start, bool showoutprocform, const std::string& outprocstr,
                    TExecuteEnd* end) {
    std::string why;
    const std::unique_ptr<qv::RunningProcess> process = qv::GetProcessRunner().Start(start, why);
    if (!process) throw EQuorvantaError("Failed to execute program " + start.program + ": " + why + ".");
    // Whatever the wait pumps must not free the data the caller works on.
    qv::BusyGuard busy;
    TOutProcNoPercentForm& form = OutProcNoPercentForm();
    std::optional<TFinishGuard<TOutProcNoPercentForm>> finish;
    if (showoutprocform) {
        form.Prepare(outprocstr, cbcStop);
        finish.emplace(form);
    }
    TExecuteEnd res;
    for (;;) {
        if (process->WaitForEnd(10)) {
            res.Ended = true;
            res.ExitCode = process->ExitCode();
            res.Crashed = process->Crashed();
            break;
        }
        bool stop;
        if (showoutprocform) stop = form.OutProc();
        else {
            qv::GetEventPump().ProcessMessages();
            stop = FProgramStopped || qv::GetEventPump().Terminating();
        }
        if (stop) {
            process->Release();
            break;
        }
    }
    if (end) *end = res;
    return res.Ended;
}

bool ExecuteAndWait(const qv::ProcessStart& start) { return ExecuteAndWait(start, false, ""); }
