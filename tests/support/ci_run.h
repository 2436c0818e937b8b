#pragma once
#include <cstdlib>
#include <string>

namespace qvtest {

// True when the environment says this is a CI run (CI set, and not "0" or "false"):
// missing test data then fails instead of skipping.
inline bool CiRun() {
    const char* v = std::getenv("CI");
    if (!v || !*v) return false;
    const std::string s = v;
    return s != "0" && s != "false" && s != "FALSE" && s != "False";
}

} // namespace qvtest
