// libFuzzer harness of every reader and data file. The harness comes from
// QV_FUZZ_TARGET: "recognition" (the file-kind tests on a head), a kind name
// such as jftGauss (the input goes through the dispatch with that kind forced,
// so recognition does not filter it), or a data file (bonds, fragments,
// isotopes, radii, scheme, options).
//   QV_FUZZ_LIST=1      prints every harness name and exits
//   QV_FUZZ_CLASSIFY=1  prints "kind<TAB>path" for each file argument and exits
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzztargets.h"
#include "readers/reader_registry.h"

namespace qvfuzz {
std::string gTarget;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv::GetHeadlessNotifier().quiet = true;
    RegisterAllReaders();
    if (std::getenv("QV_FUZZ_LIST")) {
        std::printf("recognition\n");
        for (int k = 0; k < JobFileTypeCount; ++k)
            if (qvfuzz::HasReader(static_cast<TJobFileType>(k)))
                std::printf("%s\n", JobFileTypeName(static_cast<TJobFileType>(k)));
        for (TJobFileType k : qvfuzz::OwnRoadKinds()) std::printf("%s\n", JobFileTypeName(k));
        for (const auto& d : qvfuzz::DataKinds()) std::printf("%s\n", d.c_str());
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
