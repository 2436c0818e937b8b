#include "results/file_kind_registry.h"

#include "foundation/simple_helpers.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace filekindregistry {

std::vector<TFileKind>& Kinds() {
    static std::vector<TFileKind> kinds;
    return kinds;
}

// One test of the recognition order: a kind's extensions, signature or own row.
struct TRecognitionStep {
    int rank;
    TJobFileType kind;
    int index;  // of the test within its kind
    std::function<std::optional<TJobFileType>(const TFileToRecognise&)> test;
};

// The tests of the registered kinds by rising rank, then kind number, then their order within
// the kind; made anew whenever an entry changes (registration happens before any file is read).
std::vector<TRecognitionStep>& Order() {
    static std::vector<TRecognitionStep> order;
    return order;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

void AddStepsOf(const TFileKind& k, std::vector<TRecognitionStep>& order) {
    int index = 0;
    if (!k.extensions.empty())
        order.push_back({RankExtensions, k.kind, index++,
                         [kind = k.kind, exts = k.extensions](const TFileToRecognise& f) -> std::optional<TJobFileType> {
                             if (std::find(exts.begin(), exts.end(), f.Ext()) != exts.end()) return kind;
                             return std::nullopt;
                         }});
    if (k.signature)
        order.push_back({k.rank, k.kind, index++,
                         [kind = k.kind, sig = k.signature](const TFileToRecognise& f) -> std::optional<TJobFileType> {
                             if (const TFileHead* head = f.Head(); head && sig(*head)) return kind;
                             return std::nullopt;
                         }});
    for (const TRecognitionRow& row : k.recognition)
        if (row.test) order.push_back({row.rank, k.kind, index++, row.test});
}

void RebuildOrder() {
    std::vector<TRecognitionStep> order;
    for (const TFileKind& k : Kinds()) AddStepsOf(k, order);
    std::sort(order.begin(), order.end(), [](const TRecognitionStep& a, const TRecognitionStep& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    });
    Order() = std::move(order);
}

TFileKind* Find(TJobFileType kind) {
    auto& kinds = Kinds();
    auto it = std::find_if(kinds.begin(), kinds.end(), [kind](const TFileKind& k) { return k.kind == kind; });
    return it == kinds.end() ? nullptr : &*it;
}

TFileKind& FindOrAdd(TJobFileType kind) {
    if (TFileKind* k = Find(kind)) return *k;
    Kinds().push_back(TFileKind{.kind = kind});
    return Kinds().back();
}

// The name the kind goes by: the table's for a number of the table, else its own.
std::string NameOf(const TFileKind& k) {
    return int(k.kind) < FirstAddedFileKind ? JobFileTypeName(k.kind) : k.name;
}

// Why the entry cannot be registered beside the registered ones; empty when it can. Its
// number and name are its own: another kind's entry may only be replaced by one of the same
// name (stand-ins in tests).
std::string Refusal(const TFileKind& k) {
    const std::string number = std::to_string(int(k.kind));
    if (k.kind == jftUnknown || int(k.kind) < 0 || int(k.kind) > LastAddedFileKind)
        return "File kind number " + number + " is no kind's.";
    if (int(k.kind) < FirstAddedFileKind) {
        if (!k.name.empty() && k.name != JobFileTypeName(k.kind))
            return "File kind " + number + " is " + JobFileTypeName(k.kind) + " of the kind-number table, not " +
                   k.name + ".";
        return {};
    }
    if (k.name.empty()) return "File kind " + number + " has no name.";
    for (const TFileKind& other : Kinds())
        if (other.kind == k.kind && NameOf(other) != k.name)
            return "File kind " + number + " is taken by " + NameOf(other) + "; " + k.name + " needs a number of its own.";
    if (const auto named = FileKindNamed(k.name); named && *named != k.kind)
        return "The name " + k.name + " is taken by file kind " + std::to_string(int(*named)) + ".";
    return {};
}

} // namespace filekindregistry

TFileToRecognise::TFileToRecognise(std::string path) : FPath(std::move(path)) {
    FName = filekindregistry::LowerAscii(std::filesystem::path(FPath).filename().string());
    const size_t dot = FName.rfind('.');
    if (dot != std::string::npos) FExt = FName.substr(dot);
}

const TFileHead* TFileToRecognise::Head() const {
    if (!FHeadRead) {
        FHead = GetFileHead(FPath);
        FHeadRead = true;
    }
    return FHead ? &*FHead : nullptr;
}

void RegisterFileKind(const TFileKind& kind) {
    if (const std::string refusal = filekindregistry::Refusal(kind); !refusal.empty()) throw EQuorvantaError(refusal);
    filekindregistry::FindOrAdd(kind.kind) = kind;
    filekindregistry::RebuildOrder();
}

void UnregisterFileKind(TJobFileType kind) {
    std::erase_if(filekindregistry::Kinds(), [kind](const TFileKind& k) { return k.kind == kind; });
    filekindregistry::RebuildOrder();
}

const TFileKind* FindFileKind(TJobFileType kind) { return filekindregistry::Find(kind); }

const std::vector<TFileKind>& RegisteredFileKinds() { return filekindregistry::Kinds(); }

void RegisterJobReader(TJobFileType kind, TJobListReader reader) {
    filekindregistry::FindOrAdd(kind).jobReader = reader;
}

void RegisterContainerReader(TJobFileType kind, TContainerListReader reader) {
    filekindregistry::FindOrAdd(kind).containerReader = reader;
}

TJobListReader GetJobReader(TJobFileType kind) {
    const TFileKind* k = FindFileKind(kind);
    return k ? k->jobReader : nullptr;
}

bool ReadOrbitalsOfKind(TJobFileType kind, TStepOrbitalsBase& orbitals, const TParserList& list, int begline,
                        int lastline) {
    const TFileKind* k = FindFileKind(kind);
    if (!k || !k->orbitalsReader) return false;
    k->orbitalsReader(orbitals, list, begline, lastline);
    return true;
}

bool ReadStateOrbitalsOfKind(TJobFileType kind, TStepOrbitalsBase& orbitals, const TParserList& list, int begline,
                             int lastline) {
    const TFileKind* k = FindFileKind(kind);
    if (!k || !k->stateOrbitalsReader) return false;
    k->stateOrbitalsReader(orbitals, list, begline, lastline);
    return true;
}

bool ReadFchOrbitalsOfKind(TJobFileType kind, TStepOrbitalsBase& orbitals, TFCHReader& reader) {
    const TFileKind* k = FindFileKind(kind);
    if (!k || !k->fchOrbitalsReader) return false;
    k->fchOrbitalsReader(orbitals, reader);
    return true;
}

TContainerListReader GetContainerReader(TJobFileType kind) {
    const TFileKind* k = FindFileKind(kind);
    return k ? k->containerReader : nullptr;
}

std::optional<int> FileKindRank(TJobFileType kind) {
    const TFileKind* k = FindFileKind(kind);
    return k ? std::optional<int>(k->rank) : std::nullopt;
}

TJobFileType RecogniseFileKind(const TFileToRecognise& file) {
    for (const filekindregistry::TRecognitionStep& step : filekindregistry::Order()) {
        if (step.rank >= RankHeadRead && !file.Head()) return jftUnknown;
        if (const auto kind = step.test(file)) return *kind;
    }
    return jftUnknown;
}
