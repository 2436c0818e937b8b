#pragma once
// Starting other programs (formchk, xtb ...). Logic code starts them only
// through this seam; the Qt form (ui/QtProcessRunner.h) runs them with
// QProcess. The headless default cannot start anything and says so.
#include <memory>
#include <string>
#include <vector>

namespace qv {

struct ProcessStart {
    std::string program;                // a path, or a bare name searched in PATH
    std::vector<std::string> arguments; // passed as they are, no shell
    std::string workingFolder;          // empty: the current folder
    std::string outputFile;             // standard output and error go here; empty: discarded
    std::vector<std::string> environment; // "NAME=VALUE" set on top of the caller's environment
};

// A started process. Destroying the handle of a process that still runs ends it.
class RunningProcess {
public:
    virtual ~RunningProcess() = default;
    // Waits at most ms milliseconds; true once the process has ended.
    virtual bool WaitForEnd(int ms) = 0;
    // After the end: the exit code, and whether a signal ended it.
    virtual int ExitCode() const = 0;
    virtual bool Crashed() const = 0;
    // Ends the process and waits until it is gone.
    virtual void Kill() = 0;
    // Asks the process to end (SIGTERM), kills it when it is still there after gracems, and
    // waits until it is gone.
    virtual void End(int gracems) {
        (void)gracems;
        Kill();
    }
    // Lets the process run on by itself; it is reaped when it ends.
    virtual void Release() = 0;
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // The full path of the program to start: a bare name is searched in the
    // folders of PATH, a path must name an executable file. Empty when there is none.
    virtual std::string FindProgram(const std::string& program) = 0;
    // Starts the program (found as FindProgram finds it); nullptr with error
    // set to the reason when it cannot be started.
    virtual std::unique_ptr<RunningProcess> Start(const ProcessStart& start, std::string& error) = 0;
};

ProcessRunner& GetProcessRunner();
// Installs a runner (not owned); nullptr restores the headless one.
void SetProcessRunner(ProcessRunner* runner);

} // namespace qv
