#pragma once
// The file kinds the tests read by: the readers' kinds, registered once per process by the test
// main before the first case, as the program registers them at start-up. A case starts with them
// and must end with them: one that left them changed fails, and the next starts with them put back.
#include "results/file_kind_registry.h"

#include <vector>

namespace qvtest {

// Keeps the registered kinds and puts them back when it goes: within its life a case adds kinds,
// takes them out or puts stand-in readers in their place freely.
class TFileKindsKept {
public:
    TFileKindsKept() : FKept(RegisteredFileKinds()) {}
    ~TFileKindsKept() { RegisterFileKinds(FKept); }
    TFileKindsKept(const TFileKindsKept&) = delete;
    TFileKindsKept& operator=(const TFileKindsKept&) = delete;

private:
    std::vector<TFileKind> FKept;
};

} // namespace qvtest
