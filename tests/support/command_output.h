#pragma once
// Programs of the system run from tests: whether one is installed, and what a command prints.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace qvtest {

// Whether the program is found on the PATH.
inline bool ProgramOnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// What a shell command prints on its standard output (and on its standard error with witherrors).
inline std::string CommandOutput(const std::string& cmd, bool witherrors = false) {
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen((cmd + (witherrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r"),
                                            ::pclose);
    std::string out;
    if (!p) return out;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) out.append(buf, n);
    return out;
}

} // namespace qvtest
