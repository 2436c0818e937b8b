// qvdump [--check-qvd] <file> [kind]: a stable text summary of what the result
// container read from a file, for golden tests of the readers and the sweep.
// The kind is a name such as jftGauss or its number; without it the file's
// kind is recognised. --check-qvd also saves what was read as a .qvd file in
// the temporary folder, reads it back and compares the two summaries.
// Exit codes: 0 read, 1 clear error (the message on stderr), 2 usage,
// 3 the .qvd round trip differs, 4 out of memory.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <unistd.h>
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

// The summary without the lines that name the file and its kind, which a
// round trip through the own data file changes by design.
std::string ComparableDump(const std::string& dump) {
    std::istringstream in(dump);
    std::string out, line;
    while (std::getline(in, line))
        if (line.rfind("File: ", 0) != 0 && line.rfind("Kind: ", 0) != 0) out += line + "\n";
    return out;
}

// Saves, reloads and dumps again; the first differing line goes to stderr.
bool QvdRoundTripEqual(const TResultData& data, const std::string& file, const std::string& dump) {
    namespace fs = std::filesystem;
    const fs::path qvd = fs::temp_directory_path() / ("qvdump-" + std::to_string(getpid()) + ".qvd");
    TResultData back;
    try {
        data.SaveAllToQvdFile(qvd.string(), 816);
        back.ReadFromFile(qvd.string(), jftQuorvantaData);
    } catch (...) {
        std::error_code ec;
        fs::remove(qvd, ec);
        throw;
    }
    std::error_code ec;
    fs::remove(qvd, ec);
    const std::string a = ComparableDump(dump), b = ComparableDump(QvDumpText(back, file));
    if (a == b) return true;
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    int n = 0;
    while (true) {
        ++n;
        const bool ga = bool(std::getline(ia, la)), gb = bool(std::getline(ib, lb));
        if (!ga && !gb) break;
        if (!ga) la = "<end>";
        if (!gb) lb = "<end>";
        if (la != lb) {
            std::cerr << "qvd round trip differs at summary line " << n << ": \"" << la << "\" became \"" << lb
                      << "\"\n";
            break;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    bool checkqvd = argc > 1 && std::string(argv[1]) == "--check-qvd";
    if (checkqvd) {
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: qvdump [--check-qvd] <file> [kind]\n";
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
        const std::string dump = QvDumpText(data, file);
        std::cout << dump << std::flush;
        if (checkqvd && data.fjobscount > 0 && !QvdRoundTripEqual(data, file, dump))
            return 3;
    } catch (const std::bad_alloc&) {
        std::cerr << "error: out of memory\n";
        return 4;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
