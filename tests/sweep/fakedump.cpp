// A deliberately faulty stand-in for qvdump, for the sweep's own test: the
// first word of the file says what it does (crash, hang, blow up, fail,
// differ); anything else reads as one job.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char* path = argv[argc - 1];
    std::ifstream in(path);
    std::string word;
    in >> word;
    if (word == "CRASH") {
        std::raise(SIGSEGV);
    } else if (word == "HANG") {
        volatile unsigned long n = 0;
        for (;;) n = n + 1;
    } else if (word == "BLOWUP") {
        std::vector<std::vector<char>> hold;
        for (int i = 0; i < 1024; ++i) hold.emplace_back(std::size_t(64) << 20, char(i));
    } else if (word == "ERROR") {
        std::fprintf(stderr, "error: Cannot read the file.\n");
        return 1;
    } else if (word == "DIFFER") {
        std::printf("Kind: jftxyz\nJobs: 1\n");
        std::fprintf(stderr, "qvd round trip differs at summary line 3\n");
        return 3;
    }
    std::printf("File: x\nKind: jftxyz\nJobs: 1\nJob 1: Molecule\n");
    return 0;
}
