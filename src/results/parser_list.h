#pragma once
// The line list every reader searches: markers at fixed 1-based columns,
// whole and trimmed lines, text anywhere, characters, blank lines, numbers in
// fixed columns. Line indexes are 0-based; a line range is inclusive at both
// ends; a line outside the list reads as an empty line. Searches never raise
// and return -1 (or false, or an empty array) when nothing is found.
//
// Border rules: "clamped" raises a begline below 0 to 0 and lowers a lastline
// at or past the count to count - 1; "two-sided" also raises a lastline below
// 0 to 0 and lowers a begline at or past the count to count - 1. Forward
// searches give -1 when begline > lastline; searches marked "either direction"
// go upward from begline down to lastline when begline > lastline.
#include "foundation/line_list.h"
#include "foundation/arrays.h"
#include "results/line_match.h"
#include "results/reading_stop.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TParserList : public TEAnsiStringList {
public:
    using TEAnsiStringList::TEAnsiStringList;
    TParserList() = default;

    // The line as a view (empty out of range).
    std::string_view LineView(int index) const { return GetLine(index); }
    // The characters of lines begline..lastline (clamped), a line break counted as one: the
    // most a count claimed by a header can be checked against before anything is allocated.
    std::int64_t CharsFromTo(int begline, int lastline) const;

    // ---- One marker at a column
    // First line holding S at column firstchar; clamped; forward.
    int FindCopyFromTo(std::string_view S, int firstchar, int begline, int lastline) const;
    // -1 at once when begline or lastline is past the last line; otherwise
    // two-sided and either direction.
    int FindCopyFromToUD(std::string_view S, int firstchar, int begline, int lastline) const;
    // As FindCopyFromTo with each line lower-cased (A-Z) first; S is given in lower case.
    int FindAnyCaseCopyFromTo(std::string_view S, int firstchar, int begline, int lastline) const;
    // Every line of the clamped range holding str at firstchar, ascending.
    TIntArray FindAllCopiesFromTo(std::string_view str, int firstchar, int begline,
                                  int lastline) const;
    // Finds str at begchar; linenum := that line and res := the number in the
    // valcharcount characters from valbegchar. False when the marker is absent
    // (linenum untouched) or the text is not a number (linenum set).
    bool SearchPropValueFromTo(std::string_view str, int begchar, int valbegchar, int valcharcount,
                               double& res, int& linenum, int begline, int lastline) const;
    bool SearchPropValueFromToUD(std::string_view str, int begchar, int valbegchar,
                                 int valcharcount, double& res, int& linenum, int begline,
                                 int lastline) const;

    // ---- Several markers, each at its own column
    // First line holding any marker; the lowest marker index wins on one line;
    // foundnum := -1, then the marker's index. Clamped; forward.
    int FindCopiesFromTo(std::span<const std::string_view> strings, std::span<const int> firstchars,
                         int strcount, int begline, int lastline, int& foundnum) const;
    int FindCopiesFromTo(std::span<const std::string> strings, std::span<const int> firstchars,
                         int strcount, int begline, int lastline, int& foundnum) const;
    int FindCopiesFromTo(std::initializer_list<TColumnMarker> markers, int begline, int lastline,
                         int& foundnum) const;
    int FindCopiesFromTo(const TMarkerSet& markers, int begline, int lastline, int& foundnum) const;
    // The same, clamped and either direction.
    int FindCopiesFromToUD(std::span<const std::string_view> strings,
                           std::span<const int> firstchars, int strcount, int begline,
                           int lastline, int& foundnum) const;
    int FindCopiesFromToUD(std::initializer_list<TColumnMarker> markers, int begline,
                           int lastline, int& foundnum) const;
    int FindCopiesFromToUD(const TMarkerSet& markers, int begline, int lastline,
                           int& foundnum) const;
    // Every matching line, ascending; nums receives the marker index of each line.
    TIntArray FindAllCopiesFromTo(std::span<const std::string_view> strings,
                                  std::span<const int> firstchars, int strcount, int begline,
                                  int lastline, TIntArray& nums) const;
    TIntArray FindAllCopiesFromTo(const TMarkerSet& markers, int begline, int lastline,
                                  TIntArray& nums) const;
    // The first line holding any marker and every further line holding that
    // same marker; foundnum is written only when a line was found.
    TIntArray FindSameCopiesFromTo(std::span<const std::string_view> strings,
                                   std::span<const int> firstchars, int strcount, int begline,
                                   int lastline, int& foundnum) const;

    // ---- Whole and trimmed lines
    int FindFromTo(std::string_view S, int begline, int lastline) const;
    int FindFromToUD(std::string_view S, int begline, int lastline) const;
    // Trimmed line equal to s; a blank line never matches.
    int FindCutten(std::string_view s, int begline, int lastline) const;
    // Every line of the clamped range whose trimmed text equals s, ascending.
    TIntArray FindAllCutten(std::string_view s, int begline, int lastline) const;
    int FindCuttenUD(std::string_view s, int begline, int lastline) const;
    // Line whose text after its leading blanks begins with s.
    int FindCuttenFirst(std::string_view s, int begline, int lastline) const;
    // Trimmed line equal to one of the first strcount strings (lowest index
    // wins); foundnum := -1, then the index; clamped; forward only.
    int FindCuttenStrings(std::span<const std::string_view> strings, int strcount, int begline,
                          int lastline, int& foundnum) const;

    // ---- Text anywhere in a line (an empty text is never found)
    int FindCopyFromToInAnyPosition(std::string_view S, int begline, int lastline) const;
    // Either direction.
    int FindSubString(std::string_view str, int firstindex, int lastindex) const;
    // The first line containing str and the 1-based position; with watchcase
    // false both sides are compared in lower case. Either direction.
    bool FindString(std::string_view str, int& linenum, int& strpos, bool watchcase,
                    int firstindex, int lastindex) const;
    // True when some non-empty line of the list occurs inside str.
    bool ContainsSubString(std::string_view str) const;

    // ---- Single characters
    int FindChar(char ch, int firstindex, int lastindex) const;
    int FindChar(char ch, int firstindex, int lastindex, int& charpos) const;
    // Line whose last character is ch; empty lines never match; either direction.
    int FindLastChar(char ch, int begline, int lastline) const;
    // First line whose character at charindex is not ch (a short line counts);
    // lastline limited to count - 1; forward. The Safe form gives lastline + 1
    // instead of -1.
    int FindCharAbsense(char ch, int charindex, int begline, int lastline) const;
    int FindCharAbsenseSafe(char ch, int charindex, int begline, int lastline) const;
    // First line without ch anywhere; the OrMax form gives lastline + 1 instead of -1.
    int FindCharAbsenseInAnyPosition(char ch, int begline, int lastline) const;
    int FindCharAbsenseInAnyPositionOrMax(char ch, int begline, int lastline) const;

    // ---- Blank lines
    // First blank line; forward; an index past the end reads as blank and is returned.
    int FindFreeString(int firstindex, int lastindex) const;
    // Both borders limited to count - 1; either direction.
    int FindFreeStringUD(int firstindex, int lastindex) const;
    void CutLastFreeStrings();

    // ---- Numbers ("." is the decimal separator)
    // One value per line of begline..lastline from a fixed column range; empty
    // when any text is not a number. The Safe form reads such a text as 0.
    TDoubleArray ExtractDoubleColumn(int begline, int lastline, int begchar, int charcount) const;
    TDoubleArray SafeExtractDoubleColumn(int begline, int lastline, int begchar,
                                         int charcount) const;
    // One vector per line from three fixed column ranges; raises
    // EQuorvantaError for a text that is not a number (the Safe form reads 0).
    TVectsArray ExtractCoordsColumn(int begline, int lastline, int begcharx, int charcountx,
                                    int begchary, int charcounty, int begcharz,
                                    int charcountz) const;
    TVectsArray SafeExtractCoordsColumn(int begline, int lastline, int begcharx, int charcountx,
                                        int begchary, int charcounty, int begcharz,
                                        int charcountz) const;
    // x, y, z are the numbers with the given 0-based ordinals among the numbers
    // around the decimal points of each line (0 where a line has fewer).
    TVectsArray ExtractCoordsColumnByPoints(int begline, int lastline, int xpointnum, int ypointnum,
                                            int zpointnum) const;
    // Free-format numbers of each line; stops at the first line that does not
    // hold exactly three numbers.
    TVectsArray ExtractCoordsColumnFreeFormat(int begline, int lastline) const;
    // The blank-separated numbers of whole lines from begline on until at
    // least DigitsCount were read. Raises EQuorvantaError for a word that is
    // not a number, or when the list ends first.
    TDoubleArray ReadDigitStrips(int begline, int DigitsCount) const;

    // ---- Building and measuring
    void AddStrings(const std::vector<std::string>& strlist);
    // Each value formatted with digformat ("%.6f" ...), padded on the left to
    // diglen characters, linedigscount values per line.
    void AddDigitsStrip(std::string_view digformat, int diglen, const TDoubleArray& values,
                        int linedigscount);
    void AddIntDigitsStrip(int diglen, int linedigscount, const TIntArray& values);
    std::string getcuttenstring(int index) const;
    // Size of the text with two-character line breaks.
    int64_t GetTextSize() const;
    // 1-based position of the first character of line linenum in that text.
    int64_t FindLineBeg(int linenum) const;

    // Border clamping of the searches (see above).
    void VerifySearchBorders(int& begline, int& lastline) const;
    void VerifySearchBordersUD(int& begline, int& lastline) const;

    // The Stop of the reading of these lines: long searches poll it, and so do the
    // readers once per step. Given by the opening road for big files; empty otherwise.
    void SetReadingStop(TReadingStop stop) { FReadingStop = std::move(stop); }
    void PollReadingStop() const { FReadingStop.Poll(); }

private:
    TReadingStop FReadingStop;
    int SearchMarkers(const TMarkerSet& markers, int begline, int lastline, int& foundnum,
                      bool eitherdirection) const;
};
