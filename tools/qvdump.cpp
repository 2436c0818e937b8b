// qvdump <file> [kind]: a stable text summary of what the result container
// read from a file, for golden tests of the readers. The kind is a name such
// as jftGauss or its number; without it the file's kind is recognised.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "qvdumptext.h"
#include "readers/readerregistry_u.h"
#include "results/resultdata_u.h"

namespace {

TJobFileType ParseKind(const std::string& text, bool& ok) {
    ok = true;
    for (int k = 0; k < JobFileTypeCount; ++k)
        if (text == JobFileTypeName(static_cast<TJobFileType>(k))) return static_cast<TJobFileType>(k);
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (end && *end == '\0' && n >= 0 && n < JobFileTypeCount) return static_cast<TJobFileType>(n);
    ok = false;
    return jftUnknown;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: qvdump <file> [kind]\n";
        return 2;
    }
    RegisterAllReaders();
    const std::string file = argv[1];
    TJobFileType kind = jftUnknown;
    try {
        if (argc == 3) {
            bool ok;
            kind = ParseKind(argv[2], ok);
            if (!ok) {
                std::cerr << "unknown kind: " << argv[2] << "\n";
                return 2;
            }
        } else {
            kind = WatchFileType(file);
        }
        TResultData data;
        std::error_code ec;
        data.FSourceFileSize = static_cast<std::int64_t>(std::filesystem::file_size(file, ec));
        data.ReadFromFile(file, kind);
        std::cout << QvDumpText(data, file);
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
