/*
 * Starts other programs with QProcess. Start checks program and folder, sets up environment and
 * output, and returns a handle that owns the process. Destroying the handle kills a process that
 * still runs, unless Release has moved it to a list that outlives the handle. Since no event loop
 * is assumed, the state of a process is brought up to date by waiting calls, and the released ones
 * are looked at on each Start.
 */
#include "platform/ui/qt_process_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv {
namespace qtprocessimpl {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Processes left to run on by themselves. Never freed: at exit they keep running.
std::vector<std::unique_ptr<QProcess>>& Released() {
    // Allocated without a delete because the destructor of a QProcess kills the program it runs.
    static auto* released = new std::vector<std::unique_ptr<QProcess>>;
    return *released;
}

// Collects the exit status of released processes that have ended.
void ReapReleased() {
    std::erase_if(Released(), [](const std::unique_ptr<QProcess>& p) {
        // A wait of 0 does not block; it lets QProcess notice an end that no event loop has
        // reported yet.
        if (p->state() != QProcess::NotRunning) p->waitForFinished(0);
        return p->state() == QProcess::NotRunning;
    });
}

// After Release p_ is null, and the handle answers as for an ended process: WaitForEnd is true,
// ExitCode is -1, Crashed is false, and Kill and End do nothing.
class QtRunningProcess final : public RunningProcess {
public:
    explicit QtRunningProcess(std::unique_ptr<QProcess> p) : p_(std::move(p)) {}
    ~QtRunningProcess() override {
        if (p_) Kill();
    }
    bool WaitForEnd(int ms) override {
        if (!p_) return true;
        if (p_->state() != QProcess::NotRunning) p_->waitForFinished(ms);
        // The state decides, not the result of waitForFinished, which is also false for a process
        // that had already ended.
        return p_->state() == QProcess::NotRunning;
    }
    int ExitCode() const override { return p_ ? p_->exitCode() : -1; }
    bool Crashed() const override { return p_ && p_->exitStatus() == QProcess::CrashExit; }
    void Kill() override {
        if (!p_ || p_->state() == QProcess::NotRunning) return;
        p_->kill();
        // -1 waits without a limit, which is acceptable as a program cannot ignore this signal.
        p_->waitForFinished(-1);
    }
    void End(int gracems) override {
        if (!p_ || p_->state() == QProcess::NotRunning) return;
        p_->terminate();
        // With gracems 2000 the program has two seconds to end by itself. Kill tests the state
        // again, in case it ended just after the wait.
        if (!p_->waitForFinished(gracems)) Kill();
    }
    void Release() override {
        if (p_) Released().push_back(std::move(p_));
    }

private:
    std::unique_ptr<QProcess> p_;
};

} // namespace qtprocessimpl

// A slash decides: "xtb" is searched in PATH, while "./xtb" is taken from the current folder of
// this program. The result is made absolute, so a different working folder for the new process
// does not change which file is started.
std::string QtProcessRunner::FindProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') == std::string::npos)
        return QStandardPaths::findExecutable(qtprocessimpl::ToQ(program)).toStdString();
    const QFileInfo fi(qtprocessimpl::ToQ(program));
    if (!fi.isFile() || !fi.isExecutable()) return {};
    return fi.absoluteFilePath().toStdString();
}

std::unique_ptr<RunningProcess> QtProcessRunner::Start(const ProcessStart& start, std::string& error) {
    using namespace qtprocessimpl;
    ReapReleased();
    const std::string path = FindProgram(start.program);
    if (path.empty()) {
        if (start.program.find('/') == std::string::npos) error = "it was not found in the folders of PATH";
        else if (QFileInfo::exists(ToQ(start.program))) error = "the file is not an executable program";
        else error = "there is no such file";
        return nullptr;
    }
    // Tested beforehand so that the message can name the folder.
    if (!start.workingFolder.empty() && !QFileInfo(ToQ(start.workingFolder)).isDir()) {
        error = "the folder " + start.workingFolder + " does not exist";
        return nullptr;
    }
    auto p = std::make_unique<QProcess>();
    p->setProgram(ToQ(path));
    QStringList args;
    for (const std::string& a : start.arguments) args << ToQ(a);
    p->setArguments(args);
    if (!start.workingFolder.empty()) p->setWorkingDirectory(ToQ(start.workingFolder));
    if (!start.environment.empty()) {
        // The new environment replaces the inherited one as a whole, so it has to start from a
        // copy of it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const std::string& e : start.environment) {
            const size_t eq = e.find('=');
            // Splits at the first "=": "A=b=c" sets A to "b=c". An entry without "=" is skipped.
            if (eq != std::string::npos) env.insert(ToQ(e.substr(0, eq)), ToQ(e.substr(eq + 1)));
        }
        p->setProcessEnvironment(env);
    }
    // A program that reads its input gets an immediate end of file instead of waiting for someone
    // to type.
    p->setStandardInputFile(QProcess::nullDevice());
    if (start.outputFile.empty()) {
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
    } else {
        // Sends standard error the same way as standard output, so both end up in the one file,
        // which is emptied first.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(ToQ(start.outputFile));
    }
    p->start();
    // Waits until the program has started or failed to, so that a failure is returned as an error
    // here and not as a handle.
    if (!p->waitForStarted(-1)) {
        error = p->errorString().toStdString();
        return nullptr;
    }
    return std::make_unique<QtRunningProcess>(std::move(p));
}

} // namespace qv
