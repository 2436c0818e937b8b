#pragma once
#include "platform/process_runner.h"

namespace qv {

// Runs programs with QProcess (no QCoreApplication needed). Standard input is
// empty; a bare program name is searched in PATH. Released processes are
// kept until they end and are reaped at the next start (or by the event loop).
class QtProcessRunner final : public ProcessRunner {
public:
    std::string FindProgram(const std::string& program) override;
    std::unique_ptr<RunningProcess> Start(const ProcessStart& start, std::string& error) override;
};

} // namespace qv
