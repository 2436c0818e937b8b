// Writes the shipped display schemes from their readable sources:
//   qv_schemegen SOURCE_DIR OUTPUT_DIR
// schemes.txt lists the scheme sources in list order ("*" marks the current one); each source
// becomes its scheme file, written by the program's own scheme writer and read back to check
// it, and the index schemdat.txt lists them.
#include "foundation/safe_save.h"
#include "scene/scheme_files.h"
#include "scene/scheme_source.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    SafeSaveBytes(p.string(), bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qv_schemegen SOURCE_DIR OUTPUT_DIR\n";
        return 2;
    }
    const fs::path src = argv[1], out = argv[2];
    try {
        fs::create_directories(out);
        const TSchemeSourceReader reader = [&](const std::string& name) { return ReadAll(src / name); };
        std::istringstream list(ReadAll(src / "schemes.txt"));
        std::string line, index;
        int count = 0;
        while (std::getline(list, line)) {
            std::istringstream words(line);
            std::string file, mark;
            words >> file >> mark;
            if (file.empty() || file[0] == '#') continue;
            TScheme scheme;
            TSchemeSourceInfo info;
            ReadSchemeSource(ReadAll(src / file), file, reader, scheme, info);
            if (info.file.empty()) throw std::runtime_error(file + ": no file name");
            const std::string bytes = scheme.SaveToBytes(SchemeBuildNum);
            WriteAll(out / info.file, bytes);
            TScheme reread;
            reread.LoadFromFile((out / info.file).string());
            if (reread.SaveToBytes(SchemeBuildNum) != bytes) throw std::runtime_error(info.file + " does not read back");
            index += SchemesIndexLine(info.name, info.file, mark == "*") + "\r\n";
            ++count;
        }
        if (count == 0) throw std::runtime_error("schemes.txt lists no scheme");
        WriteAll(out / "schemdat.txt", index);
    } catch (const std::exception& e) {
        std::cerr << "qv_schemegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
