#include "foundation/exec_program.h"

#include "foundation/progress_windows.h"
#include "foundation/run_program.h"
#include "foundation/simple_helpers.h"
#include "platform/clock.h"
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
                    TExecuteEnd* end, const std::function<std::string()>& stage) {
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
    std::string shownstage;
    std::uint32_t stageasked = qv::GetTickCount();
    for (;;) {
        if (process->WaitForEnd(10)) {
            res.Ended = true;
            res.ExitCode = process->ExitCode();
            res.Crashed = process->Crashed();
            break;
        }
        if (showoutprocform && stage && qv::GetTickCount() - stageasked >= 500) {
            stageasked = qv::GetTickCount();
            if (std::string now = stage(); now != shownstage) {
                shownstage = now;
                form.SetLabelText(shownstage.empty() ? outprocstr : outprocstr + "\n" + shownstage);
            }
        }
        bool stop;
        if (showoutprocform) stop = form.OutProc();
        else {
            qv::GetEventPump().ProcessMessages();
            stop = FProgramStopped || qv::GetEventPump().Terminating();
        }
        if (stop) {
            process->End(StopGraceMs);
            res.Stopped = true;
            break;
        }
    }
    if (end) *end = res;
    return res.Ended;
}

bool ExecuteAndWait(const qv::ProcessStart& start) { return ExecuteAndWait(start, false, ""); }
