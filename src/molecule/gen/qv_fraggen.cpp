// Writes the shipped fragment library:
//   qv_fraggen SOURCE_FILE OUTPUT_FILE
// Every fragment of the source is captured by the program's own rules and the tree is written
// by the library's own writer, then read back to check it.
#include <fstream>
#include <iostream>
#include <sstream>

#include "foundation/safe_save.h"
#include "molecule/fragment_library_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qv_fraggen SOURCE_FILE OUTPUT_FILE\n";
        return 2;
    }
    try {
        std::ifstream f(argv[1], std::ios::binary);
        if (!f) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::ostringstream text;
        text << f.rdbuf();
        TFragments lib;
        BuildFragmentsFromSource(text.str(), lib);
        const std::string bytes = lib.SaveToBytes();
        TFragments check;
        check.LoadFromBytes(bytes);
        if (check.SaveToBytes() != bytes) throw std::runtime_error("the written library does not read back");
        SafeSaveBytes(argv[2], bytes);
    } catch (const std::exception& e) {
        std::cerr << "qv_fraggen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
