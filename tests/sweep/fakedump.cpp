// A deliberately faulty stand-in for qvdump and for the program's conversion
// (-c file out.xyz), for the sweep's own test: the first word of the file
// says what it does (crash, hang, blow up, fail, read no atoms with or without a
// message, differ,
// convert wrongly); anything else reads as one job of one hydrogen atom.
#include <sys/mman.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char* path = argc == 4 ? argv[2] : argv[argc - 1];
    std::ifstream in(path);
    std::string word;
    in >> word;
    if (argc == 4 && std::strcmp(argv[1], "-c") == 0) {
        std::FILE* out = std::fopen(argv[3], "w");
        if (!out) return 1;
        std::fprintf(out, word == "BADCONVERT" ? "2\n\nH 0 0 0\nH 0 0 1\n" : "1\n\nH 0 0 0\n");
        std::fclose(out);
        return 0;
    }
    if (word == "CRASH") {
        std::raise(SIGSEGV);
    } else if (word == "HANG") {
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
    } else if (word == "BLOWUP") {
        // Resident at once, 16 MB a step, up to 16 GB.
        for (int i = 0; i < 1024; ++i)
            if (mmap(nullptr, std::size_t(16) << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                     -1, 0) == MAP_FAILED)
                return 4;
    } else if (word == "ERROR") {
        std::fprintf(stderr, "error: Cannot read the file.\n");
        return 1;
    } else if (word == "EMPTY") {
        std::printf("File: x\nKind: jftStandInp\nJobs: 1\nJob 1: \"Input\"\n  atoms 0:\n");
        return 0;
    } else if (word == "EMPTYSAID") {
        std::printf("File: x\nKind: jftStandInp\nMessage: The Z-matrix of this input is not read.\nJobs: 1\n"
                    "Job 1: \"Input\"\n  atoms 0:\n");
        return 0;
    } else if (word == "DIFFER") {
        std::printf("Kind: jftxyz\nJobs: 1\n");
        std::fprintf(stderr, "qvd round trip differs at summary line 3\n");
        return 3;
    }
    std::printf("File: x\nKind: jftxyz\nJobs: 1\nJob 1: \"Molecule\"\n  atoms 1: 1\n");
    return 0;
}
