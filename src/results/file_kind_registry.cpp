#include "results/file_kind_registry.h"

#include "foundation/simple_helpers.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace filekindregistry {

// One test of the recognition order: a kind's extensions, signature or own row.
struct TRecognitionStep {
    int rank;
    TJobFileType kind;
    int index;  // of the test within its kind
    std::function<std::optional<TJobFileType>(const TFileToRecognise&)> test;
};

// The registered kinds in the order of registration, and their tests by rising rank, then kind
// number, then their order within the kind (made anew whenever an entry changes).
struct TRegistry {
    std::vector<TFileKind> kinds;
    std::vector<TRecognitionStep> order;
};

TRegistry& Registered() {
    static TRegistry registry;
    return registry;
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

std::vector<TRecognitionStep> OrderOf(const std::vector<TFileKind>& kinds) {
    std::vector<TRecognitionStep> order;
    for (const TFileKind& k : kinds) AddStepsOf(k, order);
    std::sort(order.begin(), order.end(), [](const TRecognitionStep& a, const TRecognitionStep& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    });
    return order;
}

// The kinds become the registered ones, with their recognition order.
void Publish(std::vector<TFileKind> kinds) {
    std::vector<TRecognitionStep> order = OrderOf(kinds);
    Registered() = {std::move(kinds), std::move(order)};
}

const TFileKind* Find(const std::vector<TFileKind>& kinds, TJobFileType kind) {
    auto it = std::find_if(kinds.begin(), kinds.end(), [kind](const TFileKind& k) { return k.kind == kind; });
    return it == kinds.end() ? nullptr : &*it;
}

// The name the kind goes by: the table's for a number of the table, else its own.
std::string NameOf(const TFileKind& k) {
    return int(k.kind) < FirstAddedFileKind ? JobFileTypeName(k.kind) : k.name;
}

// The extensions the kind names alone: its own and those its recognition rows claim.
std::vector<std::string> ClaimedExtensions(const TFileKind& k) {
    std::vector<std::string> claimed = k.extensions;
    for (const TRecognitionRow& row : k.recognition) claimed.insert(claimed.end(), row.claims.begin(), row.claims.end());
    return claimed;
}

// The first extension both kinds claim; empty when none.
std::string SharedExtension(const TFileKind& a, const TFileKind& b) {
    const std::vector<std::string> others = ClaimedExtensions(b);
    for (const std::string& ext : ClaimedExtensions(a))
        if (std::find(others.begin(), others.end(), ext) != others.end()) return ext;
    return {};
}

// Why the entry cannot join the kinds; empty when it can. Its number, name and claimed
// extensions are its own.
std::string Refusal(const std::vector<TFileKind>& kinds, const TFileKind& k) {
    const std::string number = std::to_string(int(k.kind));
    if (k.kind == jftUnknown || int(k.kind) < 0 || int(k.kind) > LastAddedFileKind)
        return "File kind number " + number + " is no kind's.";
    const bool added = int(k.kind) >= FirstAddedFileKind;
    if (!added && !k.name.empty() && k.name != JobFileTypeName(k.kind))
        return "File kind " + number + " is " + JobFileTypeName(k.kind) + " of the kind-number table, not " + k.name +
               ".";
    if (added && k.name.empty()) return "File kind " + number + " has no name.";
    const std::string name = NameOf(k);
    for (const TFileKind& other : kinds) {
        if (other.kind == k.kind)
            return "File kind " + number + " is taken by " + NameOf(other) + "; " + name +
                   " needs a number of its own.";
        if (NameOf(other) == name)
            return "The name " + name + " is taken by file kind " + std::to_string(int(other.kind)) + "; file kind " +
                   number + " needs a name of its own.";
        if (const std::string ext = SharedExtension(k, other); !ext.empty())
            return "The extension " + ext + " is taken by " + NameOf(other) + "; " + name +
                   " needs extensions of its own.";
    }
    for (int table = 0; added && table < FirstAddedFileKind; ++table)
        if (name == JobFileTypeName(TJobFileType(table)))
            return "The name " + name + " is taken by file kind " + std::to_string(table) + "; file kind " + number +
                   " needs a name of its own.";
    return {};
}

// A file of one extension that holds nothing, as a test below RankHeadRead may meet it with its
// head unread too: a test that takes it takes every file of the extension by the name alone.
struct TNameProbe {
    std::string ext;
    TFileToRecognise empty, unread;
    explicit TNameProbe(const std::string& e)
        : ext(e), empty("/dev/null", "empty" + e, TFileHead()), unread("/dev/null", "empty" + e, std::nullopt) {}
};

// The probes of the extensions the kinds name or claim, and last of one that none does.
std::vector<TNameProbe> NameProbes(const std::vector<TFileKind>& kinds) {
    std::vector<std::string> known;
    for (const TFileKind& k : kinds)
        for (std::string& ext : ClaimedExtensions(k))
            if (std::find(known.begin(), known.end(), ext) == known.end()) known.push_back(std::move(ext));
    std::string unknown = ".unclaimed";
    while (std::find(known.begin(), known.end(), unknown) != known.end()) unknown += 'x';
    known.push_back(unknown);
    return {known.begin(), known.end()};
}

bool Takes(const TRecognitionRow& row, const TFileToRecognise& file) {
    try {
        return row.test(file).has_value();
    } catch (const EQuorvantaError&) {
        return false; // it went by what the file holds, and found nothing
    }
}

bool TakesByName(const TRecognitionRow& row, const TNameProbe& probe) {
    return Takes(row, probe.empty) || (row.rank < RankHeadRead && Takes(row, probe.unread));
}

// Why a recognition row of the entry cannot join: it takes files by a name alone that the entry
// does not claim. Empty when none does.
std::string NameAloneRefusal(const TFileKind& k, const std::vector<TNameProbe>& probes) {
    const std::vector<std::string> claimed = ClaimedExtensions(k);
    const std::string name = NameOf(k);
    for (const TRecognitionRow& row : k.recognition) {
        if (!row.test) continue;
        const std::string rank = std::to_string(row.rank);
        if (TakesByName(row, probes.back()))
            return "A file of any name is taken by name alone by " + name + " at rank " + rank + "; " + name +
                   " needs that row to test the content.";
        for (const TNameProbe& probe : probes)
            if (std::find(claimed.begin(), claimed.end(), probe.ext) == claimed.end() && TakesByName(row, probe))
                return "The extension " + probe.ext + " is taken by name alone by " + name + " at rank " + rank +
                       "; " + name + " needs it among the claims of that row.";
    }
    return {};
}

} // namespace filekindregistry

TFileToRecognise::TFileToRecognise(std::string path) : FPath(std::move(path)) {
    FName = filekindregistry::LowerAscii(std::filesystem::path(FPath).filename().string());
    const size_t dot = FName.rfind('.');
    if (dot != std::string::npos) FExt = FName.substr(dot);
}

TFileToRecognise::TFileToRecognise(std::string path, const std::string& name, std::optional<TFileHead> head)
    : TFileToRecognise(name) {
    FPath = std::move(path);
    FHead = std::move(head);
    FHeadRead = true;
}

const TFileHead* TFileToRecognise::Head() const {
    if (!FHeadRead) {
        FHead = GetFileHead(FPath);
        FHeadRead = true;
    }
    return FHead ? &*FHead : nullptr;
}

void RegisterFileKinds(const std::vector<TFileKind>& kinds) {
    const std::vector<filekindregistry::TNameProbe> probes = filekindregistry::NameProbes(kinds);
    std::vector<TFileKind> table;
    for (const TFileKind& k : kinds) {
        std::string refusal = filekindregistry::Refusal(table, k);
        if (refusal.empty()) refusal = filekindregistry::NameAloneRefusal(k, probes);
        if (!refusal.empty()) throw EQuorvantaError(refusal);
        table.push_back(k);
    }
    filekindregistry::Publish(std::move(table));
}

const TFileKind* FindFileKind(TJobFileType kind) {
    return filekindregistry::Find(filekindregistry::Registered().kinds, kind);
}

const std::vector<TFileKind>& RegisteredFileKinds() { return filekindregistry::Registered().kinds; }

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
    for (const filekindregistry::TRecognitionStep& step : filekindregistry::Registered().order) {
        if (step.rank >= RankHeadRead && !file.Head()) return jftUnknown;
        if (const auto kind = step.test(file)) return *kind;
    }
    return jftUnknown;
}
