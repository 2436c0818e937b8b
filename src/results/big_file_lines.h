#pragma once
// Line access to files that may be larger than memory: a file below the
// whole-file limit is held in a TParserList; a larger one is read forward
// through a ring of three thirds, and lines are fetched by their number.
#include "foundation/arrays.h"
#include "foundation/geometry.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TFileLines;
class TParserList;

class TBigFilesParser {
public:
    static constexpr int64_t WholeFileLimit = 100000000;
    static constexpr int64_t DefaultMaxLinesInBuffer = 10000000;
    // A search to the end of the file.
    static constexpr int64_t ToEnd = INT64_MAX;

    // `filesize` is the caller's byte count of the file: below the whole-file
    // limit the file is loaded into a TParserList, otherwise read through the
    // ring of at most `maxlinescountinbuff` lines. Raises EQuorvantaError when
    // the file cannot be opened.
    TBigFilesParser(const std::string& filename, int64_t filesize,
                    int64_t maxlinescountinbuff = DefaultMaxLinesInBuffer);
    ~TBigFilesParser();
    TBigFilesParser(const TBigFilesParser&) = delete;
    TBigFilesParser& operator=(const TBigFilesParser&) = delete;

    bool SimplyKeepingParserList() const { return FParserList != nullptr; }
    // The whole-file list, or nullptr in ring mode.
    const TParserList* ParserList() const { return FParserList.get(); }

    // The line; false when it is past the end of the file or has left the ring.
    bool GetStr(int64_t index, std::string& res);
    // The same without copying; the view lasts until the next fetch.
    bool GetLine(int64_t index, std::string_view& res);

    // Searches: borders are not clamped; a line that cannot be fetched ends
    // the search with -1.
    int64_t FindCopyFromTo(std::string_view S, int firstchar, int64_t begline, int64_t lastline);
    int64_t FindCopiesFromTo(std::span<const std::string> strings, std::span<const int> firstchars,
                             int strcount, int64_t begline, int64_t lastline, int& foundnum);
    TIntArray FindAllCopiesFromTo(std::string_view str, int firstchar, int64_t begline,
                                  int64_t lastline);
    // First line whose character at `charindex` is not `ch`; a line that
    // cannot be fetched counts as such (also `begline` itself); -1 when none.
    int64_t FindCharAbsense(char ch, int charindex, int64_t begline, int64_t lastline);

    // One value per line of begline..lastline from a fixed column range;
    // emptied when a text is not a number. Stops at the first line that
    // cannot be fetched (the array keeps its length).
    TDoubleArray ExtractDoubleColumn(int64_t begline, int64_t lastline, int begchar, int charcount);
    // One vector per line; raises EQuorvantaError for a text that is not a number.
    TVectsArray ExtractCoordsColumn(int64_t begline, int64_t lastline, int begcharx, int charcountx,
                                    int begchary, int charcounty, int begcharz, int charcountz);

private:
    // One third of the ring: its lines in one byte buffer.
    struct TRingThird {
        int64_t firstline = -1;
        std::string bytes;
        std::vector<size_t> ends;  // end offset of each line in `bytes`
        int64_t Count() const { return int64_t(ends.size()); }
        std::string_view Line(int64_t k) const {
            const size_t b = k == 0 ? 0 : ends[size_t(k - 1)];
            return std::string_view(bytes).substr(b, ends[size_t(k)] - b);
        }
    };

    void AddLinesThirdSection();
    int64_t BufferedCount() const;

    std::unique_ptr<TParserList> FParserList;
    std::unique_ptr<TFileLines> FLines; // the file read forward, past the whole-file limit
    std::array<TRingThird, 3> FThirds;
    int64_t FThirdSize = 0;
    int64_t FLastReadLineInFile = -1;
    int64_t FFirstSortedLineNum = -1;
    int FLastSectionFilled = -1;
    bool FSectionsFilledFrom2 = false;
    bool FFileFinished = false;
};
