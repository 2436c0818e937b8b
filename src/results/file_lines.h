#pragma once
// Lines of a file read in blocks, each with the offset it starts at; the reader can seek back to
// a line it has seen.
#include "foundation/simple_helpers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/types.h>
#include <vector>

class TFileLines {
public:
    explicit TFileLines(const std::string& filename) : FFile(std::fopen(filename.c_str(), "rb")), FBuf(65536) {
        if (!FFile) throw EQuorvantaError("Cannot open file \"" + filename + "\".");
    }
    ~TFileLines() { std::fclose(FFile); }
    TFileLines(const TFileLines&) = delete;
    TFileLines& operator=(const TFileLines&) = delete;

    void Seek(std::int64_t offset) {
        if (offset >= FBufStart && offset <= FBufStart + static_cast<std::int64_t>(FLen)) {
            FPos = static_cast<size_t>(offset - FBufStart);
            return;
        }
        if (fseeko(FFile, static_cast<off_t>(offset), SEEK_SET) != 0) throw EQuorvantaError("Cannot read the file.");
        FBufStart = offset;
        FPos = FLen = 0;
    }
    // The next line (a CR before its LF dropped) and where it starts; false at the end of the file.
    bool Next(std::string& line, std::int64_t& offset) {
        line.clear();
        offset = FBufStart + static_cast<std::int64_t>(FPos);
        bool any = false;
        for (;;) {
            if (FPos == FLen) {
                FBufStart += static_cast<std::int64_t>(FLen);
                FLen = std::fread(FBuf.data(), 1, FBuf.size(), FFile);
                FPos = 0;
                if (FLen == 0) {
                    if (any && !line.empty() && line.back() == '\r') line.pop_back();
                    return any;
                }
            }
            any = true;
            const char* b = FBuf.data() + FPos;
            const char* e = FBuf.data() + FLen;
            const char* lf = static_cast<const char*>(std::memchr(b, '\n', static_cast<size_t>(e - b)));
            if (!lf) {
                line.append(b, e);
                FPos = FLen;
                continue;
            }
            line.append(b, lf);
            FPos = static_cast<size_t>(lf - FBuf.data()) + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
    }

    bool Next(std::string& line) {
        std::int64_t offset = 0;
        return Next(line, offset);
    }

private:
    std::FILE* FFile;
    std::vector<char> FBuf;
    size_t FPos = 0, FLen = 0;
    std::int64_t FBufStart = 0; // the file offset of FBuf[0]
};

