#pragma once
// Base of every structure of the results model: coordinates with a parent job,
// a name, description lines copied from the file and source references.
#include <cstdint>
#include <string>

#include "foundation/arrays.h"
#include "foundation/simple_helpers.h"
#include "results/description_lines.h"
#include "results/parser_list.h"

class TJobData;
class TBigFilesParser;

// A source reference is kept bit for bit in one 8-byte item of a TDoubleArray:
// bytes 0-3 linenum, 4-5 beg, 6-7 last (little-endian).
double TextLineToItem(const TTextLine& line);
TTextLine ItemToTextLine(double item);
void AddTextLine(TDoubleArray& list, int linenum, int beg, int last);
TTextLine GetTextLine(const TDoubleArray& list, int index);

// Marker tables of the description-block searches: entry i describes marker i.
struct TConspectMarkers {
    const std::string* strings = nullptr;
    const int* firstchars = nullptr;
    const int* linecounts = nullptr;
    int strcount = 0;
};

// Start-to-end blocks: the start markers, their end markers and windows.
struct TConspectBlocks {
    const std::string* strings = nullptr;
    const std::string* endstrings = nullptr;
    const int* firstchars = nullptr;
    const int* endfirstchars = nullptr;
    const int* linecounts = nullptr;
    const int* searchfrom = nullptr;
    const int* searchto = nullptr;
    const int* backoffs = nullptr;
    int strcount = 0;
};

// Shared walkers of the two block searches; the sink receives each copied
// range, `before` being the count of blank lines to put in front of it.
namespace conspect {
bool CopyMarkerBlocks(const TParserList& list, const TConspectMarkers& m, int begline, int lastline,
                      TParserList& description, TDoubleArray* sources, int& firstfound, int& lastcopied);
bool CopyFromToBlocks(const TParserList& list, const TConspectBlocks& b, int begline, int lastline,
                      int conspectfillstrings, bool fillbeforeeach, bool findonlyone, TParserList& description,
                      TDoubleArray* sources, int& firstfound, int& lastcopied);
} // namespace conspect

class TGeometry : public TVectsArray {
public:
    TJobData* FParentJob = nullptr; // not owned
    std::string Name;
    TDescriptionLines Description; // none for most steps of a trajectory
    // The lines the structure was read from (-1: none). Plain numbers: a trajectory holds
    // millions of steps, and readers search between them as they stand.
    int sourcebeg = -1;
    int sourcelast = -1;
    TDoubleArray sourcelines;
    double TempVal = 0;
    // Last, so that a step's flags and counts fill the four bytes after it.
    int Tag = 0;

    explicit TGeometry(TJobData* parent);
    TGeometry(const TGeometry&) = delete;
    TGeometry& operator=(const TGeometry&) = delete;
    virtual ~TGeometry();

    virtual void Clear();
    // Appends a coordinate. Grows from a few items on (not by a thousand at
    // once), so trajectories of many small steps stay compact.
    void Add(const TVect& vect) {
        if (fcapacity <= fcount) SetCapacity(fcount * 2 + 4);
        TVectsArray::Add(vect);
    }
    // Orientation table with five header lines: x, y, z are the last three
    // words of each of the N atom lines; a conversion error reaches the caller.
    virtual void ReadFromList(const TParserList& list, int begline, int lastline, const TIntArray& atoms);

    void AddSourceLine(int linenum, int beg, int last);
    void AddSourceLine(int linenum, const TParserList& list);
    void AddSourceLineStrip(const TParserList& list, int begline, int lastline);
    void AddSourceSection(const TParserList& list, int linebeg, int linelast, int charbeg, int charlast);

    double SafeReadDoubleSource(const TParserList& list, int linenum, int beg, int last, double falsevalue);
    int SafeReadIntegerSource(const TParserList& list, int linenum, int beg, int last, int falsevalue);
    bool SafeReadDoubleSource(const TParserList& list, int linenum, int beg, int last, bool fulllinesource,
                              double& resval);

    bool SearchConspectE(const TParserList& list, const TConspectMarkers& markers, int& begline, int& lastline);
    bool SearchConspect(const TParserList& list, const TConspectMarkers& markers, int begline, int lastline);
    bool SearchConspectFromToE(const TParserList& list, const TConspectBlocks& blocks, int conspectfillstrings,
                               bool findonlyone, int& begline, int& lastline);
    // The same through the big-file parser; source references only when it
    // holds the whole file.
    bool SearchConspectE(TBigFilesParser& parser, const TConspectMarkers& markers, std::int64_t& begline,
                         std::int64_t& lastline);
    bool SearchConspect(TBigFilesParser& parser, const TConspectMarkers& markers, std::int64_t begline,
                        std::int64_t lastline);
};
