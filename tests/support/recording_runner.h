#pragma once
// A process runner that records the programs it is asked to start instead of starting them.
#include "platform/process_runner.h"

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

class RecordingRunner final : public qv::ProcessRunner {
public:
    std::string FindProgram(const std::string& p) override { return p; }
    std::unique_ptr<qv::RunningProcess> Start(const qv::ProcessStart& s, std::string& error) override {
        starts.push_back(s);
        if (failStart) {
            error = "not started in tests";
            return nullptr;
        }
        return std::make_unique<Ended>();
    }
    std::vector<qv::ProcessStart> starts;
    // Every start fails (as a missing program would).
    bool failStart = false;

private:
    struct Ended final : qv::RunningProcess {
        bool WaitForEnd(int) override { return true; }
        int ExitCode() const override { return 0; }
        bool Crashed() const override { return false; }
        void Kill() override {}
        void Release() override {}
    };
};

} // namespace qvtest
