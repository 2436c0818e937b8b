// Entry point of the program. A conversion to a structure file runs in this process, which links
// no window toolkit and so starts fast; the window, and conversions that need the toolkit, run in
// the windowed program beside this one, started in its place with the same arguments.
#include "foundation/simple_helpers.h"
#include "mainwindow/main_window_core.h"
#include "readers/reader_registry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {
const char* const kWindowedProgram = "quorvanta-gui";

// The windowed program in this program's folder.
std::filesystem::path WindowedProgramPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path() : self.parent_path()) / kWindowedProgram;
}

int RunWindowedProgram(char** argv) {
    const std::string path = WindowedProgramPath().string();
    execv(path.c_str(), argv);
    std::fprintf(stderr, "Quorvanta: %s cannot be started: %s\n", path.c_str(), std::strerror(errno));
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const TCommandLine cl = ParseCommandLine(args);
    if (!cl.convert) return RunWindowedProgram(argv);
    if (!RegisterFileKindsAtStartUp(ReaderFileKinds()).empty()) return 1;
    if (ConversionNeedsToolkit(cl)) return RunWindowedProgram(argv);
    SetCommandLineArgs(args);
    return EndConversionProcess(RunStartupConversion(cl));
}
