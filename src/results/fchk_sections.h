#pragma once
// Sections of a Gaussian formatted checkpoint file held in a TParserList.
#include "foundation/simple_helpers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TParserList;

// One named section: a single value or an array of integers or reals.
struct TFCHSectionRec {
    std::string name;
    bool IsRational = false;
    std::vector<double> RValues;   // the values of a real section
    std::vector<int32_t> IValues;  // the values of an integer section
    std::string DigitString;       // the value text of a single-value section
    int sourcebeg = 0;             // first and last line of the section
    int sourcelast = 0;

    int ItemsCount() const { return static_cast<int>(IsRational ? RValues.size() : IValues.size()); }
};

class TFCHReader {
public:
    // Parses the whole list; `list` is kept and must outlive the reader.
    explicit TFCHReader(const TParserList& list);

    // Index of the first section named exactly `name`, or -1. Records the
    // section's lines as whole-line source references on every call.
    int FindSection(std::string_view name);

    std::vector<std::string> FDescription;  // the title line
    std::vector<std::string> FRoute;        // words of the second line (none when fewer than 3)
    std::vector<TFCHSectionRec> FSections;
    int SectionsCount() const { return static_cast<int>(FSections.size()); }
    // Every section was complete and every value was read.
    bool FCorrect = true;
    const TParserList* FSourceList = nullptr;
    std::vector<TTextLine> FSourceLines;

private:
    void Parse();
    // Reads the section whose header is `line`; returns the next header's line.
    int ReadSection(int line);
};
