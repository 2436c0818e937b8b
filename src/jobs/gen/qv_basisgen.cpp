// Writes share/quorvanta/basissets1.txt from the authored sets of data/basissets with the
// library's own writer. Each source: "#" comment lines naming its origin, "kind: gauss" or
// "kind: gamess", "name: ...", a line "----", then the set's text verbatim.
//   qv_basisgen <source folder> <output file>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "jobs/basis_library.h"

namespace fs = std::filesystem;

// Reads the sources in sorted path order, because a directory iterator promises no order and the
// library should come out the same each time. Returns 2 for wrong arguments, 1 for a bad source or
// a failed save, and 0 on success. A bad source ends the run before anything is saved.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qv_basisgen <source folder> <output file>\n";
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(argv[1]))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    TBasisSourceList lib;
    for (const fs::path& f : files) {
        std::ifstream in(f);
        std::string line, kind, name;
        std::vector<std::string> text;
        bool body = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Tested first: after the "----" line each line belongs to the set, even one that
            // looks like a header or is blank.
            if (body) {
                text.push_back(line);
            } else if (line.rfind("kind: ", 0) == 0) {
                kind = line.substr(6);
            } else if (line.rfind("name: ", 0) == 0) {
                name = line.substr(6);
            } else if (line == "----") {
                body = true;
            }
        }
        if ((kind != "gauss" && kind != "gamess") || name.empty() || text.empty()) {
            std::cerr << f << ": needs kind, name and a text after ----\n";
            return 1;
        }
        const TBasisesType t = kind == "gauss" ? btGauss : btGamess;
        lib.AddBasis(t, name, text);
        // The set just added is fetched as the last of its type, to check that the analysis
        // understood its text.
        const TBasisSource* b = lib.Get(t, lib.Count(t) - 1);
        int elements = 0;
        // Elements are numbered from 1, so index 0 is skipped.
        for (int a = 1; a < kBasisElementsCount; ++a) elements += b->HasFuncs(a) ? 1 : 0;
        if (elements == 0) {
            std::cerr << f << ": the analysis finds no element\n";
            return 1;
        }
    }
    try {
        lib.SaveToFile(argv[2]);
    } catch (const EQuorvantaError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
