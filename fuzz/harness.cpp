// libFuzzer harness of every reader and data file. The harness comes from
// QV_FUZZ_TARGET: "recognition" (the file-kind tests on a head), a kind name
// such as jftGauss (the input goes through the dispatch with that kind forced,
// so recognition does not filter it), or a data file (bonds, fragments,
// isotopes, radii, scheme, options).
//   QV_FUZZ_LIST=1      prints every harness name and exits
//   QV_FUZZ_CLASSIFY=1  prints "kind<TAB>path" for each file argument and exits
//   QV_FUZZ_SEED=DIR    writes the seeds of every harness into DIR/<harness>/ from the
//                       files listed on stdin (seeds.h), prints the count of each, exits
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzztargets.h"
#include "readers/reader_registry.h"
#include "seeds.h"

namespace qvfuzz {
std::string gTarget;

std::vector<std::string> HarnessNames() {
    std::vector<std::string> names{"recognition"};
    for (int k = 0; k <= LastAddedFileKind; ++k)
        if (HasReader(static_cast<TJobFileType>(k))) names.emplace_back(JobFileTypeName(static_cast<TJobFileType>(k)));
    for (TJobFileType k : OwnRoadKinds()) names.emplace_back(JobFileTypeName(k));
    for (const auto& d : DataKinds()) names.push_back(d);
    return names;
}
} // namespace qvfuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv::GetHeadlessNotifier().quiet = true;
    RegisterAllReaders();
    if (std::getenv("QV_FUZZ_LIST")) {
        for (const std::string& name : qvfuzz::HarnessNames()) std::printf("%s\n", name.c_str());
        std::exit(0);
    }
    if (const char* dir = std::getenv("QV_FUZZ_SEED")) {
        qvfuzz::WriteSeeds(dir, qvfuzz::HarnessNames());
        std::exit(0);
    }
    if (std::getenv("QV_FUZZ_CLASSIFY")) {
        for (int i = 1; i < *argc; ++i) {
            const char* path = (*argv)[i];
            if (path[0] == '-') continue;
            TJobFileType kind = jftUnknown;
            try {
                kind = WatchFileType(path);
            } catch (const std::exception&) {
            }
            std::printf("%s\t%s\n", JobFileTypeName(kind), path);
        }
        std::exit(0);
    }
    const char* name = std::getenv("QV_FUZZ_TARGET");
    qvfuzz::gTarget = name ? name : "";
    if (!qvfuzz::RunInput(qvfuzz::gTarget, "")) {
        std::fprintf(stderr, "QV_FUZZ_TARGET names no harness (see QV_FUZZ_LIST=1): %s\n", name ? name : "");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    qvfuzz::RunInput(qvfuzz::gTarget, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
