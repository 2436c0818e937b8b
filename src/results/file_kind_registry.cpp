#include "results/file_kind_registry.h"

#include <algorithm>

namespace filekindregistry {

std::vector<TFileKind>& Kinds() {
    static std::vector<TFileKind> kinds;
    return kinds;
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

} // namespace filekindregistry

void RegisterFileKind(const TFileKind& kind) { filekindregistry::FindOrAdd(kind.kind) = kind; }

void UnregisterFileKind(TJobFileType kind) {
    std::erase_if(filekindregistry::Kinds(), [kind](const TFileKind& k) { return k.kind == kind; });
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

TContainerListReader GetContainerReader(TJobFileType kind) {
    const TFileKind* k = FindFileKind(kind);
    return k ? k->containerReader : nullptr;
}

std::optional<TJobFileType> RegisteredKindByExtension(const std::string& ext) {
    for (const TFileKind& k : RegisteredFileKinds())
        if (std::find(k.extensions.begin(), k.extensions.end(), ext) != k.extensions.end()) return k.kind;
    return std::nullopt;
}

std::optional<TJobFileType> RegisteredKindBySignature(const TFileHead& head, TJobFileType before) {
    for (const TFileKind& k : RegisteredFileKinds())
        if (k.signature && k.signatureBefore == before && k.signature(head)) return k.kind;
    return std::nullopt;
}
