#pragma once
// The file kinds the tests read by: the readers' kinds, registered once per process by the test
// main before the first case, as the program registers them at start-up. A case starts with them
// and must end with them: one that left them changed fails, and the next starts with them put back.
// Cases and benchmarks put stand-ins in through the helpers here, which register the whole list
// anew as the program does.
#include "results/file_kind_registry.h"

#include <algorithm>
#include <vector>

namespace qvtest {

// Puts the kind among the registered ones: in place of the entry of its number and name (a
// stand-in), else after them. Raises EQuorvantaError, changing nothing, as RegisterFileKinds does.
inline void PutFileKind(const TFileKind& kind) {
    std::vector<TFileKind> kinds = RegisteredFileKinds();
    auto same = std::find_if(kinds.begin(), kinds.end(),
                             [&kind](const TFileKind& k) { return k.kind == kind.kind && k.name == kind.name; });
    if (same != kinds.end()) *same = kind;
    else kinds.push_back(kind);
    RegisterFileKinds(kinds);
}

// Takes the entry of that number out of the registered kinds.
inline void TakeOutFileKind(TJobFileType kind) {
    std::vector<TFileKind> kinds = RegisteredFileKinds();
    std::erase_if(kinds, [kind](const TFileKind& k) { return k.kind == kind; });
    RegisterFileKinds(kinds);
}

// A stand-in job reader for the kind, which keeps its splitting; a kind of the table not
// registered yet gets an entry.
inline void PutJobReader(TJobFileType kind, TJobListReader reader) {
    const TFileKind* registered = FindFileKind(kind);
    TFileKind entry = registered ? *registered : TFileKind{.kind = kind};
    entry.jobReader = reader;
    PutFileKind(entry);
}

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
