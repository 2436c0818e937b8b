/*
 * Holds the runner that the program uses to start others. The pointer is not owned, so an
 * installed runner must outlive its use; while it is null, a built-in one refuses to start
 * anything.
 */
#include "process_runner.h"

namespace qv {
namespace {
class NoProcessRunner final : public ProcessRunner {
public:
    std::string FindProgram(const std::string&) override { return {}; }
    std::unique_ptr<RunningProcess> Start(const ProcessStart&, std::string& error) override {
        error = "other programs cannot be started in this mode";
        return nullptr;
    }
};
ProcessRunner* g_processrunner = nullptr;
} // namespace

ProcessRunner& GetProcessRunner() {
    static NoProcessRunner none;
    return g_processrunner ? *g_processrunner : none;
}
void SetProcessRunner(ProcessRunner* runner) { g_processrunner = runner; }

} // namespace qv
